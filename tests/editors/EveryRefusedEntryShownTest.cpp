// Documents with two refused entries in different controls, from the editor
// table and the keys each sheet's controls declare: both entries are shown
// marked at once, in the panel and in the sheets; the preview's words are the
// render tool's for the first and say one more entry is refused; a row chosen
// for one leaves the other shown. A repeated block's refused entry is shown
// on its own object.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "catalogue/Symbology.h"
#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/panel/EditorDocument.h"
#include "editor/sheets/BarcodeTextWin.h"
#include "editor/sheets/RegisterSheets.h"
#include "editors/RegisterEditors.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/twowidth/BarcodeCode39Win.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopTextField.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>

namespace {

using EditorHarness::Harness;

class EveryRefusedEntryShownTest : public Harness {
protected:
    void TearDown() override
    {
        EditorToolbar::InstallSheets({});
        Harness::TearDown();
    }
};

// A declared control of one of an editor's sheets.
struct SheetControl {
    QString item; // the toolbar item that opens its sheet
    QString name;
    QString key; // its first key
    QString words;
    enum class Kinds { Menu, Box, Well, Field, Other } kind = Kinds::Other;
};

SheetControl::Kinds KindOf(const QWidget* widget)
{
    if (qobject_cast<const Platform::DesktopPopupMenu*>(widget)) return SheetControl::Kinds::Menu;
    if (qobject_cast<const Platform::DesktopCheckBox*>(widget)) return SheetControl::Kinds::Box;
    if (qobject_cast<const Platform::DesktopTextField*>(widget)) return SheetControl::Kinds::Field;
    if (widget->inherits("ZephralColorPicker")) return SheetControl::Kinds::Well;
    return SheetControl::Kinds::Other;
}

// Texts an entry of the kind's control is refused for, the tool judging.
QStringList RefusedTexts(SheetControl::Kinds kind)
{
    switch (kind) {
    case SheetControl::Kinds::Box: return {QStringLiteral("Maybe")};
    case SheetControl::Kinds::Well: return {QStringLiteral("red")};
    case SheetControl::Kinds::Field: return {QStringLiteral("x"), QStringLiteral("-1"), QStringLiteral("99999")};
    case SheetControl::Kinds::Menu: return {QStringLiteral("Pink"), QStringLiteral("9"), QStringLiteral("x")};
    case SheetControl::Kinds::Other: break;
    }
    return {};
}

// One refused entry: its key, its text and the words of the control that shows it.
struct Refused {
    QString key;
    QString text;
    QString item; // the sheet's toolbar item; empty for a panel menu
    QString control;
    QString words;
};

// Whether a control showing a refused entry is drawn as refused: a menu's
// row, a check box's caption and a field's text in the rejected colour, as
// the panel's fields are; a colour well crossed out.
bool LooksRefused(QWidget* control)
{
    const QColor rejected = StandardEditorWindow::RejectedTextColors().Value();
    if (qobject_cast<Platform::DesktopPopupMenu*>(control)) return EditorHarness::DrawsInRejectedColour(*control);
    if (qobject_cast<Platform::DesktopCheckBox*>(control)) {
        return control->palette().color(QPalette::WindowText) == rejected;
    }
    if (qobject_cast<Platform::DesktopTextField*>(control)) return control->palette().color(QPalette::Text) == rejected;
    return true;
}

bool IsObjectKey(const QString& key)
{
    return key.startsWith(QStringLiteral("Text Object "), Qt::CaseInsensitive);
}

} // namespace

// Every editor of the editor table: a pair of refused entries shown by
// different controls (the first refusable control of each sheet with the
// first of the next sheet, and a panel menu with the first sheet's), each
// pair in both orders, each drawn as refused.
TEST_F(EveryRefusedEntryShownTest, TwoRefusedEntriesInDifferentControlsAreShownMarkedAtOnce)
{
    EditorSheets::RegisterSettingsSheets();
    const QString mark = EditorPanel::EditorDocument::RefusedMark();
    std::map<QString, bool> pairsSeen; // a pair of controls is tried in the first editor that has it
    int pairs = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const BarcodeSettings base = DrawnFreshDocument(record);
        SCOPED_TRACE(record.description.windowClass.toStdString());
        const auto with = [&](const std::vector<std::pair<QString, QString>>& entries) {
            auto document = std::make_shared<BarcodeSettings>(base);
            for (const auto& [key, text] : entries) {
                document->Add(key, text);
                if (IsObjectKey(key)) document->Add(QStringLiteral("Text Object Text"), QStringLiteral("Sample"));
            }
            return document;
        };
        // The first key of each sheet (and of the panel's menus) the tool refuses alone, naming it.
        const auto refusable = [&](const QString& key, SheetControl::Kinds kind) -> std::optional<QString> {
            for (const QString& text : RefusedTexts(kind)) {
                const ToolVerdict tool = Tool(with({{key, text}})->ToString());
                if (tool.exitCode == 2 && tool.message.contains(QLatin1Char('"') + key + QLatin1Char('"'))) {
                    return text;
                }
            }
            return std::nullopt;
        };
        std::vector<Refused> firsts;
        StandardEditorWindow* probe = Open(record, std::make_shared<BarcodeSettings>(base));
        clock.Advance(1000);
        std::vector<SheetControl> controls;
        for (const QString& item : SheetItems(probe)) {
            ActOnSheet(probe, item, [&](SymbologySettingsWindow& sheet) {
                for (QWidget* widget : SheetKeys::ControlsOf(sheet)) {
                    if (!widget->isEnabled()) continue;
                    controls.push_back({item, widget->objectName(), SheetKeys::KeysOf(widget).front(),
                                        SheetKeys::WordsOf(widget), KindOf(widget)});
                }
                sheet.Cancel();
            });
        }
        std::optional<Refused> panelMenu;
        for (const auto& declared : probe->PanelMenus()) {
            if (!declared.field.isEmpty() || declared.keys.size() != 1) continue;
            if (const auto text = refusable(declared.keys.front(), SheetControl::Kinds::Menu)) {
                panelMenu = Refused{declared.keys.front(), *text, {}, declared.menu, {}};
                break;
            }
        }
        probe->close();
        QStringList itemsDone;
        for (const SheetControl& control : controls) {
            if (itemsDone.contains(control.item) || control.kind == SheetControl::Kinds::Other) continue;
            if (const auto text = refusable(control.key, control.kind)) {
                firsts.push_back({control.key, *text, control.item, control.name, control.words});
                itemsDone << control.item;
            }
        }
        std::vector<std::pair<Refused, Refused>> cases;
        for (std::size_t i = 0; i + 1 < firsts.size(); ++i) cases.emplace_back(firsts[i], firsts[i + 1]);
        if (panelMenu && !firsts.empty()) cases.emplace_back(*panelMenu, firsts.front());
        for (const auto& [a, b] : cases) {
            const QString pair = a.item + a.control + QLatin1Char('|') + b.item + b.control;
            if (pairsSeen[pair] || SettingsText::SameKey(a.key, b.key)) continue;
            pairsSeen[pair] = true;
            for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
                const auto document = with({{first.key, first.text}, {second.key, second.text}});
                SCOPED_TRACE(document->ToString().toStdString());
                ++pairs;
                if (std::getenv("TESSALY_REFUSED_PAIRS")) {
                    std::cout << record.description.windowClass.toStdString() << '\t' << first.key.toStdString() << ": "
                              << first.text.toStdString() << '\t' << second.key.toStdString() << ": "
                              << second.text.toStdString() << '\n';
                }
                const ToolVerdict tool = Tool(document->ToString());
                ASSERT_EQ(tool.exitCode, 2) << tool.message.toStdString();
                StandardEditorWindow* editor = Open(record, document);
                clock.Advance(1000);
                // The tool's words for the first, and one more.
                const QString error = editor->ErrorMessage();
                EXPECT_TRUE(error.startsWith(EditorPanel::EditorDocument::AsShown(tool.message)))
                    << error.toStdString() << "\nthe tool: " << tool.message.toStdString();
                EXPECT_TRUE(error.endsWith(QStringLiteral(" 1 more entry is refused."))) << error.toStdString();
                // Each shown marked in its control, the other's sheet or panel menu at the same time.
                const auto shownIn = [&](const Refused& refused) {
                    if (refused.item.isEmpty()) {
                        auto* menu = editor->findChild<Platform::DesktopPopupMenu*>(refused.control);
                        return menu && menu->SelectedRowText() == refused.text + mark && LooksRefused(menu);
                    }
                    bool shown = false;
                    ActOnSheet(editor, refused.item, [&](SymbologySettingsWindow& sheet) {
                        QWidget* control = sheet.findChild<QWidget*>(refused.control);
                        shown = SymbologySettingsWindow::ShowsWritten(control) && LooksRefused(control);
                        sheet.Cancel();
                    });
                    return shown;
                };
                EXPECT_TRUE(shownIn(first)) << first.key.toStdString();
                EXPECT_TRUE(shownIn(second)) << second.key.toStdString();
                editor->close();
            }
        }
    }
    EXPECT_GT(pairs, 0);
}

// A refused entry of a sheet's control and another of a panel menu, the sheet's
// ended by one of its rows with OK: the panel menu still shows its entry marked,
// and the preview names it in the tool's words for the document as it then stands.
TEST_F(EveryRefusedEntryShownTest, EndingOneRefusedEntryLeavesTheOtherShownAndNamed)
{
    EditorSheets::RegisterSettingsSheets();
    const QString mark = EditorPanel::EditorDocument::RefusedMark();
    const EditorPanel::EditorRecord record = EditorPanel::RecordOf<BarcodeCode39Win>();
    const BarcodeSettings base = DrawnFreshDocument(record);
    auto document = std::make_shared<BarcodeSettings>(base);
    document->Add(QStringLiteral("Output DPI"), QStringLiteral("3OO"));
    document->Add(QStringLiteral("Trim Marks"), QStringLiteral("Maybe"));
    ASSERT_EQ(Tool(document->ToString()).exitCode, 2);
    StandardEditorWindow* editor = Open(record, document);
    clock.Advance(1000);
    EXPECT_TRUE(editor->ErrorMessage().endsWith(QStringLiteral(" 1 more entry is refused.")))
        << editor->ErrorMessage().toStdString();
    QString resolutionMenu;
    for (const auto& declared : editor->PanelMenus()) {
        if (declared.keys.contains(QStringLiteral("Output DPI"), Qt::CaseInsensitive)) resolutionMenu = declared.menu;
    }
    auto* menu = editor->findChild<Platform::DesktopPopupMenu*>(resolutionMenu);
    ASSERT_NE(menu, nullptr);
    // The custom row where the menu has one, its field showing the entry as written; else a row of its own.
    const auto resolutionShown = [&] {
        for (const auto& declared : editor->PanelMenus()) {
            if (declared.menu != resolutionMenu || declared.field.isEmpty()) continue;
            auto* field = editor->findChild<Platform::DesktopTextField*>(declared.field);
            return field && menu->SelectedRowIndex() == menu->LastRowIndex() && field->Text() == QStringLiteral("3OO");
        }
        return menu->SelectedRowText() == QStringLiteral("3OO") + mark;
    };
    EXPECT_TRUE(resolutionShown()) << menu->SelectedRowText().toStdString();
    // The Finishing sheet's box for Trim Marks, ticked and OK.
    bool ended = false;
    ActOnSheet(editor, QStringLiteral("FinishingButton"), [&](SymbologySettingsWindow& sheet) {
        for (QWidget* widget : SheetKeys::ControlsOf(sheet)) {
            if (!SheetKeys::KeysOf(widget).contains(QStringLiteral("Trim Marks"), Qt::CaseInsensitive)) continue;
            EXPECT_TRUE(SymbologySettingsWindow::ShowsWritten(widget));
            if (auto* box = qobject_cast<Platform::DesktopCheckBox*>(widget)) {
                box->SetValue(true);
                ended = !SymbologySettingsWindow::ShowsWritten(widget);
            }
        }
        sheet.Accept();
    });
    ASSERT_TRUE(ended);
    clock.Advance(1000);
    EXPECT_TRUE(resolutionShown()) << menu->SelectedRowText().toStdString();
    const ToolVerdict tool = Tool(editor->GetFinishing()->SavedSettings()->ToString());
    ASSERT_EQ(tool.exitCode, 2) << "the resolution stays refused";
    EXPECT_EQ(editor->ErrorMessage().toStdString(), EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
}

// Three text objects whose sides are 2, 9 and 2: the Text sheet selects the
// second object and its side menu shows the refused 9, not the third's 2.
TEST_F(EveryRefusedEntryShownTest, ARepeatedBlocksRefusedEntryIsShownOnItsOwnObject)
{
    EditorSheets::RegisterSettingsSheets();
    const EditorPanel::EditorRecord record = EditorPanel::RecordOf<BarcodeCode39Win>();
    auto document = std::make_shared<BarcodeSettings>(DrawnFreshDocument(record));
    const QStringList sides{QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("2")};
    for (qsizetype i = 0; i < sides.size(); ++i) {
        document->Add(QStringLiteral("Text Object Side"), sides[i]);
        document->Add(QStringLiteral("Text Object Text"), QStringLiteral("Line %1").arg(i + 1));
    }
    const ToolVerdict tool = Tool(document->ToString());
    ASSERT_EQ(tool.exitCode, 2);
    ASSERT_TRUE(tool.message.contains(QStringLiteral("\"Text Object Side\""))) << tool.message.toStdString();
    StandardEditorWindow* editor = Open(record, document);
    clock.Advance(1000);
    bool acted = ActOnSheet(editor, QStringLiteral("TextButton"), [&](SymbologySettingsWindow& sheet) {
        auto* list = sheet.findChild<Platform::DesktopListBox*>(QStringLiteral("CustomList"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->SelectedRowIndex(), 1);
        QWidget* side = nullptr;
        for (QWidget* widget : SheetKeys::ControlsOf(sheet)) {
            if (SheetKeys::KeysOf(widget).contains(QStringLiteral("Text Object Side"), Qt::CaseInsensitive)) {
                side = widget;
            }
        }
        auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(side);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(SymbologySettingsWindow::ShowsWritten(menu));
        EXPECT_EQ(menu->SelectedRowText().toStdString(),
                  ("9" + EditorPanel::EditorDocument::RefusedMark()).toStdString());
        sheet.Cancel();
    });
    EXPECT_TRUE(acted);
}

// A refused entry a panel menu's custom field shows as written is in the
// rejected colour, as a sheet's field is, until its text is edited.
TEST_F(EveryRefusedEntryShownTest, APanelFieldShowingARefusedEntryIsInTheRejectedColourUntilEdited)
{
    const QColor rejected(StandardEditorWindow::RejectedTextColor);
    int fields = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        auto document = std::make_shared<BarcodeSettings>(DrawnFreshDocument(record));
        document->Add(QStringLiteral("Output DPI"), QStringLiteral("3OO"));
        if (Tool(document->ToString()).exitCode != 2) continue;
        StandardEditorWindow* editor = Open(record, document);
        clock.Advance(1000);
        for (const auto& declared : editor->PanelMenus()) {
            if (declared.field.isEmpty() ||
                !declared.keys.contains(QStringLiteral("Output DPI"), Qt::CaseInsensitive)) {
                continue;
            }
            auto* field = editor->findChild<Platform::DesktopTextField*>(declared.field);
            ASSERT_NE(field, nullptr);
            ++fields;
            EXPECT_EQ(field->Text().toStdString(), "3OO");
            EXPECT_EQ(field->palette().color(QPalette::Text), rejected);
            field->selectAll();
            Type(field, QStringLiteral("300"));
            clock.Advance(1000);
            EXPECT_EQ(field->Text().toStdString(), "300");
            EXPECT_NE(field->palette().color(QPalette::Text), rejected);
        }
        editor->close();
    }
    EXPECT_GT(fields, 0);
}

// A refused value beside another refused entry, the editor's own value (a
// new editor's, empty) standing in for it: the preview's words are the
// tool's for the value and say one more entry is refused; with the value
// valid the other entry alone is named.
TEST_F(EveryRefusedEntryShownTest, ARefusedValueIsNamedWithTheOtherRefusedEntry)
{
    const EditorPanel::EditorRecord record = EditorPanel::RecordOf<BarcodeCode128Win>();
    const BarcodeSettings fresh = DrawnFreshDocument(record);
    const auto withValue = [&](const QString& value) {
        auto document = std::make_shared<BarcodeSettings>();
        for (std::int64_t i = 0; i < fresh.Count(); ++i) {
            if (!SettingsText::SameKey(fresh.Key(i), QStringLiteral("Value")))
                document->Add(fresh.Key(i), fresh.Value(i));
        }
        document->Add(QStringLiteral("Value"), value);
        document->Add(QStringLiteral("Trim Marks"), QStringLiteral("Maybe"));
        return document;
    };
    const auto refused = withValue(QStringLiteral("ABC\u00e9\u20ac"));
    const ToolVerdict tool = Tool(refused->ToString());
    ASSERT_EQ(tool.exitCode, 2);
    ASSERT_TRUE(tool.message.contains(QStringLiteral("\"Value\""))) << tool.message.toStdString();
    StandardEditorWindow* editor = Open(record, refused);
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage(),
              EditorPanel::EditorDocument::AsShown(tool.message) + QStringLiteral(" 1 more entry is refused."));
    editor->close();

    const auto neighbour = withValue(QStringLiteral("ABC"));
    const ToolVerdict other = Tool(neighbour->ToString());
    ASSERT_EQ(other.exitCode, 2);
    ASSERT_TRUE(other.message.contains(QStringLiteral("\"Trim Marks\""))) << other.message.toStdString();
    editor = Open(record, neighbour);
    clock.Advance(1000);
    const QString words = editor->ErrorMessage();
    EXPECT_TRUE(words.startsWith(EditorPanel::EditorDocument::AsShown(other.message))) << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("more entr"))) << words.toStdString();
    editor->close();
}

// Every editor whose value the tool can refuse, with each row of each of
// its one-key panel menus that keeps the value to characters none of the
// catalogue's samples of its symbology is of (a code set of digits in pairs,
// or of capitals): a refused value beside another refused entry, a new
// editor's empty value standing in for it, lists both, the value in the
// words the tool refuses it in with the row, the other in the words its
// valid neighbour (the editor's document that draws, with the other entry)
// is refused in; the editor shows the tool's words and one more.
TEST_F(EveryRefusedEntryShownTest, ARefusedValueBesideARowThatKeepsItToFewerCharactersLeavesTheOtherListed)
{
    const std::pair<QString, QString> other{QStringLiteral("Trim Marks"), QStringLiteral("Maybe")};
    const QStringList refusedValues{QStringLiteral("ABC\u00e9\u20ac"), QStringLiteral("\u20ac")};
    const auto standIn = Settings("% Value: \n");
    QStringList judged;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        if (!neighbour.HasKey(QStringLiteral("Value"))) continue;
        SCOPED_TRACE(d.catalogueName.toStdString());
        // The catalogue's sample values of the symbology.
        const QString symbology = DocumentVerdict::LastValue(neighbour, QStringLiteral("Symbology"));
        QStringList samples;
        for (const auto& catalogued : Zephral::Symbology::Symbologies()) {
            const auto sample = BarcodeSettings::FromString(catalogued->PreviewSettings().toLatin1());
            if (!sample || DocumentVerdict::LastValue(*sample, QStringLiteral("Symbology")) != symbology) continue;
            const QString value = DocumentVerdict::LastValue(*sample, QStringLiteral("Value"));
            if (!value.isEmpty()) samples << value;
        }
        const auto with = [&](const std::vector<std::pair<QString, QString>>& entries) {
            auto made = std::make_shared<BarcodeSettings>(neighbour);
            for (const auto& [key, value] : entries) {
                if (made->HasKey(key)) {
                    made->SetValue(key, value);
                } else {
                    made->Add(key, value);
                }
            }
            return made;
        };
        const auto validNeighbour = with({other});
        const auto otherJudged = DocumentVerdict::Judged(validNeighbour);
        ASSERT_TRUE(otherJudged && otherJudged->key == other.first);
        for (const EditorPanel::Control& control : d.controls) {
            if (control.kind != EditorPanel::Control::Kinds::Menu || control.keys.size() != 1) continue;
            const QString key = control.keys.front();
            for (const QString& row : control.rowValues) {
                if (row.isEmpty()) continue;
                const bool keeps =
                    !samples.isEmpty() && std::all_of(samples.begin(), samples.end(), [&](const QString& v) {
                        const auto verdict = DocumentVerdict::Judged(with({{key, row}, {QStringLiteral("Value"), v}}));
                        return verdict && verdict->key == QStringLiteral("Value");
                    });
                if (!keeps) continue;
                for (const QString& value : refusedValues) {
                    const auto alone = DocumentVerdict::Judged(with({{key, row}, {QStringLiteral("Value"), value}}));
                    if (!alone || alone->key != QStringLiteral("Value")) continue;
                    SCOPED_TRACE((key + QStringLiteral(": ") + row + QStringLiteral(" / ") + value).toStdString());
                    judged << d.catalogueName + QStringLiteral(" ") + key + QStringLiteral(": ") + row;
                    const auto settings = with({{key, row}, {QStringLiteral("Value"), value}, other});
                    const auto refusals = DocumentVerdict::Refusals(settings, standIn.get());
                    QStringList words;
                    for (const auto& refusal : refusals) words << refusal.message;
                    ASSERT_EQ(refusals.size(), 2u) << words.join(QStringLiteral(" | ")).toStdString();
                    EXPECT_EQ(refusals[0].message, DocumentVerdict::Judged(settings)->message);
                    const bool valueFirst = refusals[0].key == QStringLiteral("Value");
                    const auto& valueRefusal = valueFirst ? refusals[0] : refusals[1];
                    const auto& otherRefusal = valueFirst ? refusals[1] : refusals[0];
                    EXPECT_EQ(valueRefusal.key, QStringLiteral("Value"));
                    EXPECT_EQ(valueRefusal.message, alone->message);
                    EXPECT_EQ(otherRefusal.key, other.first);
                    EXPECT_EQ(otherRefusal.message, otherJudged->message);
                    // The editor's words: the tool's, and one more.
                    const ToolVerdict tool = Tool(settings->ToString());
                    ASSERT_EQ(tool.exitCode, 2);
                    StandardEditorWindow* editor = Open(record, settings);
                    clock.Advance(1000);
                    EXPECT_EQ(editor->ErrorMessage().toStdString(),
                              (EditorPanel::EditorDocument::AsShown(tool.message) +
                               QStringLiteral(" 1 more entry is refused."))
                                  .toStdString());
                    editor->close();
                    break;
                }
            }
        }
    }
    EXPECT_TRUE(judged.contains(QStringLiteral("Code 128 Code Set: C"))) << judged.join(", ").toStdString();
}

// Two text objects each with a refused side: two refused entries, the
// preview's words the tool's for the first and one more, and the Text sheet
// selects the first object, its side menu showing its own refused side.
TEST_F(EveryRefusedEntryShownTest, TwoRefusedTextObjectsAreTwoRefusedEntries)
{
    EditorSheets::RegisterSettingsSheets();
    const EditorPanel::EditorRecord record = EditorPanel::RecordOf<BarcodeCode39Win>();
    auto document = std::make_shared<BarcodeSettings>(DrawnFreshDocument(record));
    const QStringList sides{QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("7")};
    for (qsizetype i = 0; i < sides.size(); ++i) {
        document->Add(QStringLiteral("Text Object Side"), sides[i]);
        document->Add(QStringLiteral("Text Object Text"), QStringLiteral("Line %1").arg(i + 1));
    }
    const ToolVerdict tool = Tool(document->ToString());
    ASSERT_EQ(tool.exitCode, 2);
    ASSERT_TRUE(tool.message.contains(QStringLiteral("\"Text Object Side\""))) << tool.message.toStdString();
    StandardEditorWindow* editor = Open(record, document);
    clock.Advance(1000);
    const QString words = editor->ErrorMessage();
    EXPECT_TRUE(words.startsWith(EditorPanel::EditorDocument::AsShown(tool.message))) << words.toStdString();
    EXPECT_TRUE(words.endsWith(QStringLiteral(" 1 more entry is refused."))) << words.toStdString();
    bool acted = ActOnSheet(editor, QStringLiteral("TextButton"), [&](SymbologySettingsWindow& sheet) {
        auto* list = sheet.findChild<Platform::DesktopListBox*>(QStringLiteral("CustomList"));
        ASSERT_NE(list, nullptr);
        const std::int64_t selected = list->SelectedRowIndex();
        ASSERT_TRUE(selected == 0 || selected == 2) << selected;
        auto* menu = sheet.findChild<Platform::DesktopPopupMenu*>(QStringLiteral("CustomSideMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(SymbologySettingsWindow::ShowsWritten(menu));
        EXPECT_EQ(menu->SelectedRowText().toStdString(),
                  (sides[selected] + EditorPanel::EditorDocument::RefusedMark()).toStdString());
        sheet.Cancel();
    });
    EXPECT_TRUE(acted);
}
