/*
 * Describes the QR Code editor and prepares its content for the encoder. The chosen kind steers
 * the window: ShowKind sets the label and the button, AskForContent opens the kind's dialog, and
 * EncodedValue adapts the line ends of a vCard. The field and the batch rows both pass through
 * EncodedValue, so equal text of one kind reaches the encoder equally. SymbolError and the batch
 * share the wording of their faults. Kinds are known by number in the menu tags and by text in the
 * encoder, with ApplicationToString and ApplicationFromString between the two.
 */
#include "editors/twod/BarcodeQRCodeWin.h"

#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editors/twod/BarcodeQRCodeAdvancedWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeAppStoreWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeContactWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeTelephoneWin.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "symbologies/twod/ZephralQRCode.h"

namespace {

using Applications = BarcodeQRCodeWin::Applications;

// These names link the description, ShowKind, the dialogs' target and the accessors; each control
// must keep one name in all of them.
const QString kApplication = QStringLiteral("ApplicationMenu");
const QString kContentLabel = QStringLiteral("ContentLabel");
const QString kValue = QStringLiteral("ValueField");
const QString kButton = QStringLiteral("ApplicationBtn");
const QString kTelephonePrefix = QStringLiteral("tel:");

// Shared by SymbolError and the batch, so both name this fault in the same words.
QString NULText()
{
    return QStringLiteral("A QR Code's value ends at a NUL character; this one goes on after it.");
}

// Compares texts, not numbers, and ignores letter case: "VCARD" is the vCard kind. A text that
// names no kind matches none.
bool IsKind(const QString& text, Applications kind)
{
    return text.compare(BarcodeQRCodeWin::ApplicationToString(static_cast<std::int64_t>(kind)), Qt::CaseInsensitive) ==
           0;
}

// The content label and the kind's button as the chosen kind shows them.
void ShowKind(const EditorPanel::Values& values)
{
    auto* label = dynamic_cast<Platform::DesktopLabel*>(values.Widget(kContentLabel));
    auto* button = dynamic_cast<Platform::DesktopButton*>(values.Widget(kButton));
    // Both widgets are needed; if either is absent or of another type, nothing is changed.
    if (!label || !button) return;
    const QVariant tag = values.Tag(kApplication);
    // Without a tag there is no kind to show, so the label and the button stay as they are.
    if (!tag.isValid()) return;
    struct Shown {
        const char* label;
        const char* button; // null: the button is hidden
    };
    Shown shown{};
    switch (static_cast<Applications>(tag.toLongLong())) {
    case Applications::Text: shown = {"Content", nullptr}; break;
    case Applications::URL: shown = {"URL", nullptr}; break;
    case Applications::VCard: shown = {"Content", "Edit vCard\u2026"}; break;
    case Applications::Telephone: shown = {"Content", "Edit Phone #\u2026"}; break;
    case Applications::AppStore: shown = {"URL", "Select App\u2026"}; break;
    // A number outside the kinds also leaves both widgets alone.
    default: return;
    }
    label->SetText(QString::fromUtf8(shown.label));
    if (shown.button) {
        // The caption ends in an ellipsis character outside Latin-1, so it has to be decoded as
        // UTF-8.
        button->SetCaption(QString::fromUtf8(shown.button));
        button->SetVisible(true);
    } else {
        button->SetVisible(false);
    }
}

// The content of the kind's dialog; empty when it was cancelled or the kind has none.
QString AskForContent(const EditorPanel::Values& values)
{
    const QString kind = values.RowText(kApplication);
    if (IsKind(kind, Applications::VCard)) {
        return BarcodeQRCodeContactWin::Instance()->Prompt();
    }
    if (IsKind(kind, Applications::Telephone)) {
        const QString number = BarcodeQRCodeTelephoneWin::Instance()->Prompt();
        // The prefix is added only to a real number: 555 gives "tel:555". A cancelled dialog must
        // stay empty, since a bare "tel:" would look like content.
        return number.isEmpty() ? QString() : kTelephonePrefix + number;
    }
    if (IsKind(kind, Applications::AppStore)) {
        return BarcodeQRCodeAppStoreWin::Instance()->Prompt();
    }
    // Text and URL have no dialog; their button is hidden by ShowKind.
    return {};
}

} // namespace

// These texts serve as menu rows and as the application stored in the encoder, so changing one
// also changes which stored texts ApplicationFromString recognises.
QString BarcodeQRCodeWin::ApplicationToString(std::int64_t kind)
{
    switch (kind) {
    case 0: return QStringLiteral("Text");
    case 1: return QStringLiteral("URL");
    case 2: return QStringLiteral("vCard");
    case 3: return QStringLiteral("Telephone #");
    case 4: return QStringLiteral("App Store");
    default: return {};
    }
}

// Tries the numbers 0 to 4 in turn, so a new kind must widen this range as well as the loop that
// fills the menu.
BarcodeQRCodeWin::Applications BarcodeQRCodeWin::ApplicationFromString(const QString& text)
{
    for (std::int64_t kind = 0; kind <= 4; ++kind) {
        if (text.compare(ApplicationToString(kind), Qt::CaseInsensitive) == 0) {
            return static_cast<Applications>(kind);
        }
    }
    return Applications::Text;
}

QString BarcodeQRCodeWin::WithCRLF(const QString& text)
{
    QString lines = text;
    // Pairs are joined first; if a lone CR were replaced before them, "a\r\nb" would turn into
    // "a\n\nb" and gain an empty line.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only LF is left at this point, so no CR is doubled, and text that already has CR LF comes
    // out unchanged.
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return lines;
}

// The vCard format ends its lines with CR LF, while a text field may hold other line ends.
QString BarcodeQRCodeWin::EncodedValue(const QString& kind, const QString& text)
{
    return IsKind(kind, Applications::VCard) ? WithCRLF(text) : text;
}

namespace {
// A value beyond the largest symbol at the level, as the batch and the
// render tool name it.
QString OversizeText(const QString& value, ZephralQRCode::QRecLevel level)
{
    // With no fault text to be had, the general message stands in.
    const std::optional<QString> fault = ZephralQRCode::OversizeFault(value, level);
    if (!fault) return QStringLiteral("Input is too long.");
    // Makes a sentence of the fault by raising its first letter and adding a full stop; the fault
    // text must not be empty, as its first character is read.
    return fault->at(0).toUpper() + fault->mid(1) + QLatin1Char('.');
}

} // namespace

// The order of the checks decides the message: an empty value first, then a NUL, and only then the
// size.
QString BarcodeQRCodeWin::SymbolError(ZephralQRCode& encoder)
{
    // The encoder takes the UTF-8 bytes up to the first NUL.
    const QByteArray bytes = encoder.Value().toUtf8();
    if (bytes.isEmpty()) return BarcodeBase::NoValueText(ZephralQRCode::SymbologyName);
    if (!ZephralQRCode::Carries(encoder.Value())) {
        return NULText();
    }
    // A positive width means that a symbol was encoded. With an empty value and a NUL ruled out
    // above, a width of 0 is reported as too much content.
    if (encoder.MillimeterWidth() > 0) return QString();
    return OversizeText(encoder.Value(), encoder.ErrorCorrection());
}

EditorPanel::Description BarcodeQRCodeWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralQRCode>(QStringLiteral("QR Code"), QStringLiteral("BarcodeQRCodeWin"),
                                     SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                     QStringLiteral("QR Code Settings"));
    d.width = 900;
    d.height = 500;
    d.minimumWidth = 690;
    d.minimumHeight = 312;
    d.preview = {305, 0, 595, 500};
    d.previewTab = 32;
    d.separator = {20, 373, 265, 4};
    d.separatorAnchors = {true, false, false, true};
    d.separatorTab = 21;
    d.valueCaption.clear();
    EditorPanel::WithSheet<BarcodeQRCodeAdvancedWin>(d);

    QStringList kinds;
    QList<QVariant> tags;
    // Row n gets the text and the number of kind n, so row 3 is "Telephone #" with tag 3, which
    // ShowKind casts back to the enum.
    for (std::int64_t kind = 0; kind <= 4; ++kind) {
        kinds << ApplicationToString(kind);
        tags << QVariant::fromValue(static_cast<qint64>(kind));
    }
    EditorPanel::Control application = MenuControl(kApplication, {20, 32, 130, 20}, kinds, tags);
    Captioned(application, QStringLiteral("Application"), {20, 14, 100, 16}, 4, 13, 14);
    // A document's application no row names (the tool draws and keeps any) stands in a row of its own.
    application.keys = {QStringLiteral("Application")};
    application.rowValues = kinds;
    application.changed = ShowKind;
    // The encoder stores the row's text, not its tag.
    application.apply = Typed<ZephralQRCode>(
        [](ZephralQRCode& qr, const Values& values) { qr.SetSrApplication(values.RowText(kApplication)); });
    // A kind stored as text; none leaves the menu as it is.
    application.load = Typed<ZephralQRCode>([](ZephralQRCode& qr) {
        if (qr.srApplication().isEmpty()) return QVariant();
        return QVariant::fromValue(static_cast<qint64>(ApplicationFromString(qr.srApplication())));
    });

    EditorPanel::Control label =
        TextControl(Control::Kinds::Label, kContentLabel, QStringLiteral("Content"), {20, 64, 265, 16}, 15);

    EditorPanel::Control content = TextAreaControl(kValue, {20, 82, 265, 279});
    content.anchors = {true, true, false, true};
    content.tabIndex = 33;
    content.keys = {QStringLiteral("Value")};
    // The kind is read together with the text, so switching from vCard to Text can change the
    // encoded line ends while the field stays the same.
    content.apply = Typed<ZephralQRCode>([](ZephralQRCode& qr, const Values& values) {
        qr.SetValue(EncodedValue(values.RowText(kApplication), values.Text(kValue)));
    });
    // A vCard comes back with CR LF line ends; applying it again through EncodedValue does not
    // alter them.
    content.load = Typed<ZephralQRCode>([](ZephralQRCode& qr) { return QVariant(qr.Value()); });

    // This caption is only a start: CreateControls hides the button, and ShowKind sets another
    // caption whenever it shows it.
    EditorPanel::Control button =
        TextControl(Control::Kinds::Button, kButton, QStringLiteral("Shorten URL\u2026"), {162, 32, 123, 20}, 34);
    button.target = kValue;
    // The text from the dialog is meant for the target field; an empty one means there is nothing
    // to take over.
    button.pressed = [](Platform::DesktopWindow&, const Values& values) { return AskForContent(values); };

    d.controls = {application, label, content, button};
    d.openingFocus = kValue;
    // A number outside the kinds, such as the constructor's default of -1, has no text and leaves
    // the stored application alone.
    d.contentKind = Typed<ZephralQRCode>([](ZephralQRCode& qr, std::int64_t kind) {
        const QString text = ApplicationToString(kind);
        if (!text.isEmpty()) qr.SetSrApplication(text);
    });

    d.resolution.caption = QStringLiteral("Output Device Resolution");
    d.resolution.captionPlace = {20, 389, 150, 16};
    d.resolution.captionIndex = 1;
    d.resolution.anchors = {true, false, false, true};
    d.resolution.tabIndex = 17;
    d.resolution.menu = {20, 408, 100, 20};
    // Gives 24 rows in steps of 100, so row 5, used below and in the reset, is "600 dpi".
    for (int dpi = 100; dpi <= 2400; dpi += 100) {
        d.resolution.rows << QString::number(dpi) + QStringLiteral(" dpi");
    }
    d.resolution.custom = false;
    d.resolution.layoutRow = 5;
    d.resolution.fallbackRow = 5;

    d.factor.kind = FactorGroup::Kinds::ModuleSize;
    d.factor.captionPlace = {20, 441, 265, 16};
    d.factor.anchors = {true, false, false, true};
    d.factor.tabIndex = 22;
    d.factor.menu = {20, 460, 60, 20};
    // In millimetres, equal to the module width for n = 1 below; n = 3 gives 0.762.
    d.factor.base = 0.254;
    // n hundredths of an inch.
    d.factor.moduleWidth = [](int n) { return n / 100.0 * 25.4; };
    d.factor.openingRow = 2;
    d.barHeight.present = false;

    // Returns to the Text kind and to the same resolution and module size rows that are set as
    // fallback and opening row above.
    d.reset = {
        ResetStep::Row(kApplication, 0),
        ResetStep::Text(kValue),
        ResetStep::Row(QStringLiteral("ResolutionMenu"), 5),
        ResetStep::Row(QStringLiteral("FactorMenu"), 2),
    };
    d.errorText = Typed<ZephralQRCode>([](ZephralQRCode& qr, const Values&) { return SymbolError(qr); });
    d.suggestedFileName = Typed<ZephralQRCode>([](ZephralQRCode& qr) { return qr.Value(); });

    d.batchKeep = Typed<ZephralQRCode>([](ZephralQRCode& qr) { return QStringList{qr.Value()}; });
    // A row the symbol cannot hold whole fails before anything is drawn: one
    // with a NUL, or beyond the largest symbol at the level, which counting
    // its bytes tells but for a mix of modes near the limit, encoded here
    // only.
    d.batchApply = Typed<ZephralQRCode>([](ZephralQRCode& qr, const EditorBatch::Entry& entry, const Values& values) {
        const QString value = EncodedValue(values.RowText(kApplication), entry.Barcode);
        // Asked before SetValue, so a refused row does not replace the encoder's value.
        BatchRows::Require(ZephralQRCode::Carries(value), [] { return NULText(); });
        qr.SetValue(value);
        // Counting may give no verdict; only then is the width read, which needs the row's value
        // already set in the encoder.
        const std::optional<bool> held = ZephralQRCode::HeldByCount(value, qr.ErrorCorrection());
        BatchRows::Require(held ? *held : qr.MillimeterWidth() > 0,
                           [&] { return OversizeText(value, qr.ErrorCorrection()); });
    });
    // Puts back the value that batchKeep saved; an empty list gives an empty value.
    d.batchRestore =
        Typed<ZephralQRCode>([](ZephralQRCode& qr, const QStringList& kept) { qr.SetValue(kept.value(0)); });
    return d;
}

BarcodeQRCodeWin::BarcodeQRCodeWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs,
                                   std::int64_t contentKind)
    : TypedEditorWindow(MakeDescription(), std::move(settings), loadFromPrefs, contentKind)
{
}

void BarcodeQRCodeWin::CreateControls()
{
    // The base class has to build the controls first, as the lookups below find them by name.
    StandardEditorWindow::CreateControls();
    // Only the kinds with a dialog show the button.
    if (Platform::DesktopButton* button = ApplicationBtn()) {
        button->SetVisible(false);
    }
    // The Tab key moves the focus on; content never holds a typed tab.
    if (Platform::DesktopTextArea* field = ContentField()) {
        field->setTabChangesFocus(true);
    }
}

// Finds the control by its name in the description, as the accessors below do; the type asked for
// must fit the control's kind.
Platform::DesktopPopupMenu* BarcodeQRCodeWin::ApplicationMenu() const
{
    return Control<Platform::DesktopPopupMenu>(kApplication);
}

Platform::DesktopLabel* BarcodeQRCodeWin::ContentLabel() const
{
    return Control<Platform::DesktopLabel>(kContentLabel);
}

Platform::DesktopTextArea* BarcodeQRCodeWin::ContentField() const
{
    return Control<Platform::DesktopTextArea>(kValue);
}

Platform::DesktopButton* BarcodeQRCodeWin::ApplicationBtn() const
{
    return Control<Platform::DesktopButton>(kButton);
}
