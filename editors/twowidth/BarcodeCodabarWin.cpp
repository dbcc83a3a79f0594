#include "editors/twowidth/BarcodeCodabarWin.h"

#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editor/panel/WholeValue.h"
#include "editors/twowidth/BarcodeCodabarAdvancedWin.h"
#include "editors/twowidth/TwoWidthPanel.h"
#include "platform/MessageText.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "symbologies/twowidth/ZephralCodabar.h"

namespace {

const QString kStartMenu = QStringLiteral("StartMenu");
const QString kEndMenu = QStringLiteral("EndMenu");
const QString kValueField = QStringLiteral("ValueField");

const QList<QVariant> kLetters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};

// A menu of the four start and stop characters under their names, tagged by
// the letter, its caption a label of its own; applied at once.
EditorPanel::Control LetterMenu(const QString& name, const QStringList& rows, const EditorPanel::Place& place,
                                const QString& caption, const QString& captionName,
                                const EditorPanel::Place& captionPlace, int tab)
{
    EditorPanel::Control menu = EditorPanel::MenuControl(name, place, rows, kLetters);
    menu.caption = caption;
    menu.captionName = captionName;
    menu.captionPlace = captionPlace;
    menu.captionTabIndex = tab;
    menu.tabIndex = tab + 1;
    return menu;
}

} // namespace

QString BarcodeCodabarWin::StartStopOf(QChar character)
{
    switch (character.toUpper().unicode()) {
    case 'A':
    case 'T': return QStringLiteral("A");
    case 'B':
    case 'N': return QStringLiteral("B");
    case 'C':
    case '*': return QStringLiteral("C");
    case 'D':
    case 'E': return QStringLiteral("D");
    default: return {};
    }
}

EditorPanel::Description BarcodeCodabarWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralCodabar>(QStringLiteral("Codabar"), QStringLiteral("BarcodeCodabarWin"),
                                      SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                      QStringLiteral("Codabar Settings"));
    d.minimumWidth = 690;
    d.minimumHeight = 248;
    TwoWidthPanel::Column<BarcodeCodabarAdvancedWin>(d, FactorFamily::Codabar);
    d.resolution.tabIndex = 15;
    d.separatorTab = 19;
    d.previewTab = 30;
    // The custom height's field stands right of the others' and a point lower.
    d.barHeight.field = {127, 205, 55, 22};

    d.valueCaptionPlace = {82, 14, 100, 16};
    d.valueCaptionTab = 13;
    EditorPanel::Control value = FieldControl(kValueField, {82, 32, 126, 22}, QStringLiteral("Codabar Value"));
    value.maxLength = 60;
    value.tabIndex = 14;
    value.keys = {QStringLiteral("Value")};
    // Only the menus choose start and stop: the encoder's rule refuses a
    // letter in the field.
    value.apply = Typed<ZephralCodabar>(
        [](ZephralCodabar& code, const Values& values) { code.SetValue(values.Text(kValueField)); });
    value.load = Typed<ZephralCodabar>([](ZephralCodabar& code) { return QVariant(code.Value()); });

    // After the value in the keyboard order, though beside it on screen.
    EditorPanel::Control start =
        LetterMenu(kStartMenu, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
                   {20, 33, 50, 20}, QStringLiteral("Start"), QStringLiteral("StaticText1"), {20, 14, 50, 16}, 32);
    start.apply = Typed<ZephralCodabar>(
        [](ZephralCodabar& code, const Values& values) { code.SetStartChar(values.Tag(kStartMenu).toString()); });
    start.load = Typed<ZephralCodabar>([](ZephralCodabar& code) { return QVariant(code.StartChar().toUpper()); });

    EditorPanel::Control end = LetterMenu(
        kEndMenu, {QStringLiteral("A/T"), QStringLiteral("B/N"), QStringLiteral("C/*"), QStringLiteral("D/E")},
        {220, 33, 65, 20}, QStringLiteral("End"), QStringLiteral("StaticText2"), {220, 14, 65, 16}, 34);
    end.apply = Typed<ZephralCodabar>(
        [](ZephralCodabar& code, const Values& values) { code.SetEndChar(values.Tag(kEndMenu).toString()); });
    end.load = Typed<ZephralCodabar>([](ZephralCodabar& code) { return QVariant(code.EndChar().toUpper()); });
    d.controls = {value, start, end};
    // A value the encoder did not take (past its limit) is shown as written,
    // its start and stop characters with it: the menus take them too, so
    // that the value is read as written once it is edited.
    d.loadWritten = [](const BarcodeSettings& settings, const Values& values) {
        const QString written = WholeValue::WrittenValue(settings);
        auto* startMenu = dynamic_cast<Platform::DesktopPopupMenu*>(values.Widget(kStartMenu));
        auto* endMenu = dynamic_cast<Platform::DesktopPopupMenu*>(values.Widget(kEndMenu));
        if (written.size() < 2 || !startMenu || !endMenu) return;
        // As the encoder reads them, as a loaded value's are shown.
        ZephralCodabar read;
        read.SetStartChar(written.left(1));
        read.SetEndChar(written.right(1));
        startMenu->SelectRowWithTag(read.StartChar().toUpper());
        endMenu->SelectRowWithTag(read.EndChar().toUpper());
    };

    d.reset = WithSizeResets({ResetStep::Row(kStartMenu, 0), ResetStep::Text(kValueField), ResetStep::Row(kEndMenu, 0)},
                             FactorRow(4));
    d.openingFocus = kValueField;

    d.suggestedFileName = Typed<ZephralCodabar>([](ZephralCodabar& code) { return code.Value(); });
    d.batchKeep = Typed<ZephralCodabar>([](ZephralCodabar& code) {
        return QStringList{code.StartChar(), code.Value(), code.EndChar()};
    });
    // A row's first and last characters may name its start and stop
    // characters; the menus stand in for them. A row with other characters
    // between them than Codabar carries, or with none, fails.
    d.batchApply =
        Typed<ZephralCodabar>([](ZephralCodabar& code, const EditorBatch::Entry& entry, const Values& values) {
            QString body = entry.Barcode;
            QString start = body.isEmpty() ? QString() : StartStopOf(body.front());
            if (start.isEmpty()) {
                start = values.Tag(kStartMenu).toString();
            } else {
                body.remove(0, 1);
            }
            QString stop = body.isEmpty() ? QString() : StartStopOf(body.back());
            if (stop.isEmpty()) {
                stop = values.Tag(kEndMenu).toString();
            } else {
                body.chop(1);
            }
            BatchRows::Require(ZephralCodabar::Carries(body), [] {
                return QStringLiteral("Codabar takes %1 between its start and stop characters.")
                    .arg(ZephralCodabar::Takes());
            });
            // No data between them is no symbol, as the render tool says.
            BatchRows::Require(!body.isEmpty(), [&entry] {
                return QStringLiteral("Codabar takes %1 between its start and stop characters: %2 has no data "
                                      "between them.")
                    .arg(ZephralCodabar::Takes(), Platform::QuotedInMessage(entry.Barcode));
            });
            code.SetStartChar(start);
            code.SetValue(body);
            code.SetEndChar(stop);
        });
    d.batchRestore = Typed<ZephralCodabar>([](ZephralCodabar& code, const QStringList& kept) {
        code.SetStartChar(kept.value(0));
        code.SetValue(kept.value(1));
        code.SetEndChar(kept.value(2));
    });
    return d;
}
