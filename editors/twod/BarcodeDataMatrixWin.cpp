#include "editors/twod/BarcodeDataMatrixWin.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editors/twod/BarcodeDataMatrixAdvancedWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "gs1/GS1ElementStringValidator.h"
#include "gs1/ValidatorErrorDescription.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "symbologies/twod/ZephralDataMatrix.h"

#include <algorithm>

namespace {

using Area = GS1ElementStringTextAreaDesktopControl;
using Zephral::GS1ElementStringValidator;

const QString kContent = QStringLiteral("ContentField");
const QString kSize = QStringLiteral("SizeMenu");
const QString kInputMode = QStringLiteral("Editor Input Mode");
// zint's "Input Mode" of element strings.
constexpr std::int64_t GS1InputMode = 2;
// zint's error of data beyond the symbol's size.
constexpr std::int64_t TooLong = 5;

Area* AreaOf(const EditorPanel::Values& values)
{
    auto* area = dynamic_cast<Area*>(values.Widget(kContent));
    if (!area) {
        throw Platform::KeyNotFoundException(QStringLiteral("The editor has no content area."));
    }
    return area;
}

// The element strings of a text written as "(AI)data"; a faulty one is an
// error, with the reason the content area gives for it.
ZephralDataMatrix::Elements_t ReadElements(const QString& text)
{
    ZephralDataMatrix::Elements_t elements;
    for (const auto& validator : GS1ElementStringValidator::ValidateFormattedString(text)) {
        if (validator->HasError() || validator->ApplicationIdentifier().isEmpty() || validator->DataField().isEmpty()) {
            const QString reason = validator->HasError()
                                       ? GS1ElementStringMessages::ValidatorErrorDescription(*validator).trimmed()
                                       : QString();
            throw Platform::InvalidArgumentException(reason.isEmpty() ? BarcodeDataMatrixWin::ContentInputError()
                                                                      : BarcodeDataMatrixWin::ContentInputError() +
                                                                            QLatin1Char(' ') + reason);
        }
        elements.push_back(
            std::make_shared<GS1ElementString>(validator->ApplicationIdentifier(), validator->DataField(), QString()));
    }
    return elements;
}

QString FormattedElements(const ZephralDataMatrix::Elements_t& elements)
{
    QString text;
    for (const auto& element : elements) {
        text += QLatin1Char('(') + element->ApplicationIdentifier() + QLatin1Char(')') + element->DataField();
    }
    return text;
}

// The area's text of the encoder's content: its element strings as
// "(AI)data", else zint's text, the value as written where it reads as no
// element strings.
QString ShownContent(const ZephralDataMatrix& dm)
{
    const ZephralDataMatrix::Elements_t elements = dm.Elements();
    return elements.empty() ? dm.ZephralZint::Value() : FormattedElements(elements);
}

// Whether a batch row's text is element strings, as the content area judges typed text.
bool RowIsElementStrings(Area::Types type, const QString& text)
{
    if (type == Area::Types::GS1ElementStrings) return true;
    if (type != Area::Types::Auto || text.isEmpty()) return false;
    // An application identifier is digits, in brackets or, unbracketed, at
    // the start after the line ends and group separators that the raw form
    // takes: a text with neither is none, and no pattern need be matched.
    const qsizetype start =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c != u'\r' && c != u'\n' && c != QChar(29); }) -
        text.cbegin();
    const bool digitFirst = start < text.size() && text.at(start) >= u'0' && text.at(start) <= u'9';
    const bool bracket = text.contains(u'(');
    if (!digitFirst && !bracket) return false;
    // The bracketed forms begin with "(": without one only the raw form is
    // left to try. A bracketed identifier found says so without reading the
    // elements, which the row's element strings then are, once.
    if (!bracket) return GS1ElementStringValidator::StringIsValidRaw(text);
    return GS1ElementStringValidator::StringContainsApplicationIdentifierFormatted(text) ||
           GS1ElementStringValidator::StringIsValid(text);
}

// Whether the area's text is element strings it refuses, judged afresh: its
// own check runs after its update delay, after a loaded text's first apply.
bool RefusedElements(const Area& area, bool intent)
{
    const QString text = area.Text();
    return intent && !text.isEmpty() && !GS1ElementStringValidator::StringIsValidFormatted(text);
}

// The plain content the settings give the encoder; empty for element strings.
QString PlainContent(const BarcodeSettings& settings)
{
    ZephralDataMatrix probe;
    try {
        probe.SetSymbSettings(std::make_shared<BarcodeSettings>(settings));
    } catch (const std::exception&) {
        return {};
    }
    return probe.Value();
}

} // namespace

QString BarcodeDataMatrixWin::SizeCaption(const ZephralDataMatrixSize& size)
{
    return QString::number(size.Rows()) + QStringLiteral(" \u00D7 ") + QString::number(size.Columns()) +
           (size.DMRE() ? QStringLiteral(" (DMRE)") : QString());
}

QString BarcodeDataMatrixWin::ContentInputError()
{
    return QStringLiteral("Content input error.");
}

EditorPanel::Description BarcodeDataMatrixWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralDataMatrix>(QStringLiteral("Data Matrix"), QStringLiteral("BarcodeDataMatrixWin"),
                                         SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                         QStringLiteral("Data Matrix Settings"));
    d.width = 900;
    d.height = 440;
    d.minimumWidth = 690;
    d.minimumHeight = 440;
    d.preview = {305, 0, 595, 440};
    d.previewTab = 0;
    d.separator = {20, 313, 265, 4};
    d.separatorAnchors = {true, false, false, true};
    d.separatorTab = 5;
    d.valueCaption.clear();
    d.editorEntries = {{QStringLiteral("Symbology"), ZephralDataMatrix::SymbologyName}};
    EditorPanel::WithSheet<BarcodeDataMatrixAdvancedWin>(d);

    // "Auto", "Auto Square", "Auto + DMRE" untagged, then every size tagged with itself.
    QStringList rows = {QStringLiteral("Auto"), QStringLiteral("Auto Square"), QStringLiteral("Auto + DMRE")};
    QList<QVariant> tags = {QVariant(), QVariant(), QVariant()};
    for (const ZephralDataMatrixSize::Ptr& size : ZephralDataMatrixSize::AllSizes()) {
        rows << SizeCaption(*size);
        tags << QVariant::fromValue(size);
    }
    EditorPanel::Control size = MenuControl(kSize, {20, 33, 140, 20}, rows, tags);
    Captioned(size, QStringLiteral("Size"), {20, 14, 100, 16}, 0, 1, 2);
    size.dropFailures = true;
    // Its rows are loaded with the editor's own value area (LoadOwnValueArea).
    size.keys = {QStringLiteral("Option 3"), QStringLiteral("Option 2")};
    size.apply = Typed<ZephralDataMatrix>([](ZephralDataMatrix& dm, const Values& values) {
        const int row = values.Row(kSize);
        if (row >= 0 && row <= 2) {
            dm.SetSizeMode(static_cast<ZephralDataMatrix::SizeModes>(row));
            return;
        }
        // A row without a size, or none selected, leaves the size as it is.
        const QVariant tag = values.Tag(kSize);
        if (!tag.canConvert<ZephralDataMatrixSize::Ptr>()) return;
        const ZephralDataMatrixSize::Ptr fixed = tag.value<ZephralDataMatrixSize::Ptr>();
        if (!fixed) return;
        dm.SetSizeMode(ZephralDataMatrix::SizeModes::Fixed);
        dm.SetFixedSize(fixed->ZintVersion());
    });

    EditorPanel::Control content;
    content.kind = Control::Kinds::ElementStringText;
    content.name = kContent;
    content.place = {20, 65, 265, 236};
    content.anchors = {true, true, false, true};
    content.tabIndex = 12;
    content.dropFailures = true;
    // zint's input mode, which the area's input type writes, and the plain
    // value or the element strings, which its text shows and writes.
    content.keys = {QStringLiteral("Input Mode")};
    content.textKeys = {QStringLiteral("Value"), QStringLiteral("Element Application Identifier"),
                        QStringLiteral("Element Data Field"), QStringLiteral("Element Display Text")};
    content.apply = Typed<ZephralDataMatrix>([](ZephralDataMatrix& dm, const Values& values) {
        const Area* area = AreaOf(values);
        // The value's own element strings, as the area shows them, stay the value's.
        if (dm.ElementsOfValue() && area->Type() != Area::Types::PlainText && area->Text() == ShownContent(dm)) return;
        if (RefusedElements(*area, values.ElementIntent(kContent))) {
            // Refused element strings are held whole, the faulty ones with the
            // others (or as the text typed where they do not read as
            // elements), so that they are stored and come back as typed.
            const ZephralDataMatrix::Elements_t all = area->Elements(true);
            if (!all.empty() && FormattedElements(all) == area->Text()) {
                dm.SetElements(all);
            } else {
                dm.SetValue(area->Text());
            }
        } else if (values.ElementIntent(kContent)) {
            dm.SetElements(values.Elements(kContent));
        } else {
            dm.SetValue(values.Text(kContent));
        }
    });
    content.load = Typed<ZephralDataMatrix>([](ZephralDataMatrix& dm) {
        const ZephralDataMatrix::Elements_t elements = dm.Elements();
        if (!elements.empty()) return QVariant::fromValue(EditorPanel::ElementList(elements));
        return QVariant(ShownContent(dm));
    });
    d.controls = {size, content};
    d.openingFocus = kContent;

    ModuleSizes(d, 329, 6, 10);
    d.resolution.anchors = {true, false, false, true};
    d.factor.anchors = {true, false, false, true};

    d.reset = WithSizeResets({ResetStep::Row(kSize, 0), ResetStep::Row(kContent, static_cast<int>(Area::Types::Auto)),
                              ResetStep::Text(kContent)},
                             FactorRow(2), false);

    // Only element strings the area could not read are refused: plain text
    // that merely looks like them is written as typed, with the area's warning.
    d.errorText = Typed<ZephralDataMatrix>([](ZephralDataMatrix& dm, const Values& values) {
        const Area* area = AreaOf(values);
        if (RefusedElements(*area, area->ElementStringIntent())) return ContentInputError();
        return dm.LastError() != 0 ? dm.ErrorText() : QString();
    });

    d.storeExtras = [](BarcodeSettings& settings, const Values& values) {
        settings.SetValue(kInputMode, Area::TypeToString(AreaOf(values)->Type()));
    };
    d.loadExtras = [](const BarcodeSettings& settings, const Values& values) {
        Area* area = AreaOf(values);
        Area::Types type = Area::Types::Auto;
        const QString stored = DocumentVerdict::Reading(settings, kInputMode);
        bool ok = false;
        const std::int64_t zintMode = DocumentVerdict::Reading(settings, QStringLiteral("Input Mode")).toLongLong(&ok);
        if (!stored.isEmpty()) {
            try {
                type = Area::TypeFromString(stored);
            } catch (const std::exception&) {
                type = Area::Types::Auto;
            }
        } else if (RowIsElementStrings(Area::Types::Auto, PlainContent(settings))) {
            // A file carries no input type: Auto, unless it would read the
            // plain content as element strings, which stays plain text.
            type = Area::Types::PlainText;
        }
        // Element strings typed with no element strings stored show as Auto.
        if (type == Area::Types::GS1ElementStrings && !(ok && zintMode == GS1InputMode)) {
            type = Area::Types::Auto;
        }
        area->SetType(type);
    };
    // The input type is the area's alone: zint reads "Input Mode".
    d.editorKeys = {kInputMode};

    // The plain content; none while the encoder holds element strings, so the
    // writers offer their own name.
    d.suggestedFileName = Typed<ZephralDataMatrix>([](ZephralDataMatrix& dm) { return dm.Value(); });
    // What the encoder held: "E" and each element string's identifier and
    // data field, "V" and its value, or "B" and zint's bracketed text where
    // the element strings are the value's. Put back as they were, refused
    // ones too.
    d.batchKeep = Typed<ZephralDataMatrix>([](ZephralDataMatrix& dm) {
        if (dm.ElementsOfValue()) return QStringList{QStringLiteral("B"), dm.ZephralZint::Value()};
        const ZephralDataMatrix::Elements_t elements = dm.Elements();
        if (elements.empty()) return QStringList{QStringLiteral("V"), dm.Value()};
        QStringList kept{QStringLiteral("E")};
        kept.reserve(1 + 2 * qsizetype(elements.size()));
        for (const auto& element : elements) kept << element->ApplicationIdentifier() << element->DataField();
        return kept;
    });
    d.batchApply =
        Typed<ZephralDataMatrix>([](ZephralDataMatrix& dm, const EditorBatch::Entry& entry, const Values& values) {
            if (RowIsElementStrings(AreaOf(values)->Type(), entry.Barcode)) {
                dm.SetElements(ReadElements(entry.Barcode));
            } else {
                dm.SetValue(entry.Barcode);
            }
            // Beyond the symbol's size, as counting tells or, near it, zint:
            // encoded only where the count does not tell.
            const std::optional<bool> held = dm.HeldByCount();
            BatchRows::Require(held ? *held : dm.LastError() != TooLong, [&] { return dm.OversizeText(); });
        });
    d.batchRestore = Typed<ZephralDataMatrix>([](ZephralDataMatrix& dm, const QStringList& kept) {
        if (kept.value(0) == QLatin1String("B")) {
            dm.SetZintArgument(kept.value(1));
            return;
        }
        if (kept.value(0) != QLatin1String("E")) {
            dm.SetValue(kept.value(1));
            return;
        }
        ZephralDataMatrix::Elements_t elements;
        for (qsizetype i = 1; i + 1 < kept.size(); i += 2) {
            elements.push_back(std::make_shared<GS1ElementString>(kept[i], kept[i + 1], QString()));
        }
        dm.SetElements(elements);
    });
    return d;
}

GS1ElementStringTextAreaDesktopControl* BarcodeDataMatrixWin::ContentField() const
{
    return Control<GS1ElementStringTextAreaDesktopControl>(kContent);
}

Platform::DesktopPopupMenu* BarcodeDataMatrixWin::SizeMenu() const
{
    return Control<Platform::DesktopPopupMenu>(kSize);
}

bool BarcodeDataMatrixWin::BatchTakesElementStrings() const
{
    const Area* area = ContentField();
    return area && area->Type() != Area::Types::PlainText;
}

void BarcodeDataMatrixWin::LoadOwnValueArea(BarcodeBase& encoder)
{
    // The size rows by the encoder's mode; a fixed size without a row loads "Auto".
    auto* dm = dynamic_cast<ZephralDataMatrix*>(&encoder);
    Platform::DesktopPopupMenu* menu = SizeMenu();
    if (!dm || !menu) return;
    const ZephralDataMatrix::SizeModes mode = dm->SizeMode();
    std::int64_t row = 0;
    if (mode != ZephralDataMatrix::SizeModes::Fixed) {
        row = static_cast<std::int64_t>(mode);
    } else {
        for (std::int64_t i = 3; i < menu->RowCount(); ++i) {
            const auto size = menu->RowTagAt(i).value<ZephralDataMatrixSize::Ptr>();
            if (size && size->ZintVersion() == dm->FixedSize()) {
                row = i;
                break;
            }
        }
    }
    menu->SetSelectedRowIndex(row);
}
