// An editor's picture after its refusals are ended is the render tool's
// picture of the EPS it writes: a refused value beside another refused entry
// (a layer's key, a size the tool reads), each ended where the editor shows
// it (the value retyped, Drop Refused Entry), then Save As PNG and EPS, the
// EPS drawn by tessaly-render; a valid neighbour of each editor beside them.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/EditorBatch.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/panel/EditorDocument.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"
#include "engine/NimbiFont.h"
#include "engine/OCRFonts.h"
#include "engine/SettingsText.h"
#include "engine/ZephralFont.h"
#include "platform/ResourceLocator.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ApplicationFonts.h"
#include "support/TableTurn.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <iostream>

namespace {

struct Case {
    const char* editor;   // the editor's catalogue name
    const char* replaced; // a key of the fresh document the entries replace; null: none
    // Entries set on the drawn fresh document; none: the valid neighbour.
    std::vector<std::pair<const char*, const char*>> entries;
    bool valueDropped = false; // Drop Refused Entry tried on the value's refusal (not offered), then retyped
    int factorRow = -1;        // the X-dimension menu's row that ends its refusal; -1: the first other row
};

const Case kCases[] = {
    {"SSCC-18", "Element", {}},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"Trim Marks", "Maybe"}}},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"X-Dimension", "x"}}},
    {"SSCC-18", "Element", {{"Trim Marks", "Maybe"}, {"Value", "\u00e9\u20ac"}}},
    {"SSCC-18", "Element", {{"X-Dimension", "x"}, {"Value", "\u00e9\u20ac"}}},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"Trim Marks", "Maybe"}}, true},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"X-Dimension", "x"}}, true},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"X-Dimension", "x"}}, false, 10},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"X-Dimension", "x"}}, true, 10},
    {"Code 128", nullptr, {}},
    {"Code 128", nullptr, {{"Value", "\u00e9\u20ac"}, {"Trim Marks", "Maybe"}}},
    {"Code 128", nullptr, {{"Value", "\u00e9\u20ac"}, {"X-Dimension", "x"}}},
};

class EndedRefusalPictureTest : public EditorHarness::SheetsHarness {
protected:
    void SetUp() override
    {
        SheetsHarness::SetUp();
        TestSupport::ReloadApplicationFonts();
    }
};

TEST_F(EndedRefusalPictureTest, TheEditorsPictureAfterItsRefusalsAreEndedIsTheToolsPictureOfItsEPS)
{
    for (const Case& c : kCases) {
        const auto record = std::find_if(
            Editors::EditorRecords().begin(), Editors::EditorRecords().end(),
            [&](const EditorPanel::EditorRecord& r) { return r.description.catalogueName == QLatin1String(c.editor); });
        ASSERT_NE(record, Editors::EditorRecords().end()) << c.editor;
        std::string label = c.editor;
        for (const auto& [key, text] : c.entries) label += std::string(", ") + key + ": " + text;
        SCOPED_TRACE(label);
        const BarcodeSettings fresh = DrawnFreshDocument(*record);
        // The value field's text that draws.
        QString valueText;
        {
            StandardEditorWindow* shown = Open(*record, std::make_shared<BarcodeSettings>(fresh));
            ASSERT_NE(shown, nullptr);
            clock.Advance(1000);
            ASSERT_NE(shown->ValueField(), nullptr);
            valueText = shown->ValueField()->Text();
            shown->close();
        }
        // The entries in place of the value's own where they replace it.
        BarcodeSettings base = fresh;
        if (c.replaced && !c.entries.empty()) {
            for (std::int64_t i = 0; i < fresh.Count(); ++i) {
                if (fresh.Key(i).startsWith(QLatin1String(c.replaced))) base.Remove(fresh.Key(i));
            }
        }
        auto settings = std::make_shared<BarcodeSettings>(base);
        for (const auto& [key, text] : c.entries) {
            if (settings->HasKey(QString::fromUtf8(key)))
                settings->SetValue(QString::fromUtf8(key), QString::fromUtf8(text));
            else
                settings->Add(QString::fromUtf8(key), QString::fromUtf8(text));
        }
        StandardEditorWindow* editor = Open(*record, settings);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        // Each refusal ended where it is shown, as the tool names it: the
        // value retyped, any other entry dropped.
        std::vector<std::pair<const char*, const char*>> left = c.entries;
        while (!left.empty() && !editor->ErrorMessage().isEmpty()) {
            auto remaining = std::make_shared<BarcodeSettings>(base);
            for (const auto& [key, text] : left) {
                if (remaining->HasKey(QString::fromUtf8(key)))
                    remaining->SetValue(QString::fromUtf8(key), QString::fromUtf8(text));
                else
                    remaining->Add(QString::fromUtf8(key), QString::fromUtf8(text));
            }
            const auto judged = DocumentVerdict::Judged(remaining);
            ASSERT_TRUE(judged) << "the tool refuses the entries left: " << remaining->ToString().toStdString();
            const auto named = std::find_if(left.begin(), left.end(), [&](const auto& entry) {
                return SettingsText::SameKey(judged->key, QString::fromUtf8(entry.first));
            });
            ASSERT_NE(named, left.end()) << judged->key.toStdString();
            if (SettingsText::SameKey(judged->key, QStringLiteral("Value")) && c.valueDropped) {
                // The value stands in its field as written: Drop is not its
                // ending, a value typed there is.
                EXPECT_FALSE(editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry")));
                clock.Advance(1000);
                EXPECT_EQ(editor->ValueField()->Text(), QString::fromUtf8(named->second));
                EXPECT_NE(editor->ErrorMessage().toStdString(), "");
            }
            if (SettingsText::SameKey(judged->key, QStringLiteral("Value"))) {
                editor->ValueField()->SetText(QString());
                Type(editor->ValueField(), valueText);
            } else if (auto* menu = editor->findChild<Platform::DesktopPopupMenu*>(QStringLiteral("FactorMenu"));
                       menu && SettingsText::SameKey(judged->key, QStringLiteral("X-Dimension"))) {
                // Its menu: another row of it.
                std::int64_t row = 0;
                while (row < menu->RowCount() && (row == menu->SelectedRowIndex() || menu->RowIsSeparator(row) ||
                                                  menu->RowTextAt(row).startsWith(QLatin1String("Custom")))) {
                    ++row;
                }
                if (c.factorRow >= 0) row = c.factorRow;

                ASSERT_LT(row, menu->RowCount());
                menu->SetSelectedRowIndex(row);
            } else {
                ASSERT_TRUE(editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry")))
                    << judged->key.toStdString();
            }
            clock.Advance(1000);
            left.erase(named);
        }
        ASSERT_EQ(editor->ErrorMessage().toStdString(), "");
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("ended.png"));
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("ended.eps"));
        ASSERT_FALSE(png.isEmpty());
        ASSERT_FALSE(eps.isEmpty());
        const QImage saved(png);

        QFile written(eps);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const ToolVerdict tool = Tool(written.readAll());
        written.close();
        ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
        EXPECT_EQ(saved.size(), tool.picture.size()) << QString::fromUtf8(SettingsBlock(eps)).toStdString();
        EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), tool.picture.convertToFormat(QImage::Format_RGB32))
            << "pixels of the saved PNG unlike the tool's";
        QFile::remove(png);
        QFile::remove(eps);
        editor->close();
    }
}

} // namespace

// Every editor, its value refused where it has a value field, beside a
// refused size of its panel (the resolution, the X-dimension) or a refused
// entry of the Finishing sheet (Trim Marks), each ended in the ways the
// editor offers: a menu row, the menu's custom field typed, the sheet's box
// and OK, Drop Refused Entry; the value typed or pasted in its field, before
// or after; the document given as settings or opened from its file. Until
// the value is typed the editor refuses it in the tool's words, whatever
// field filters its characters, and the file then written carries no entry
// of it; the saved PNG is the tool's picture of the saved EPS. A valid
// neighbour of each editor goes the same way. TESSALY_REFUSALS_TABLE=1 runs
// every ending in both orders, both openings, the value typed and pasted,
// and prints each case's outcome; the regular run takes one case of every
// kEndedPeriod, the table turn's sample.
namespace {

constexpr std::size_t kEndedPeriod = 12;

enum class Ending { MenuRow, CustomField, SheetBox, Drop };

const char* EndingName(Ending ending)
{
    switch (ending) {
    case Ending::MenuRow: return "a menu row";
    case Ending::CustomField: return "the custom field typed";
    case Ending::SheetBox: return "the Finishing sheet's box";
    case Ending::Drop: return "Drop Refused Entry";
    }
    return "";
}

struct Place {
    QString key;
    QString refused;
    std::vector<Ending> endings;
};

const QString kRefusedValue = QStringLiteral("\u00e9\u20ac");

// The places an editor's panel and sheets give a refused entry beside its value.
std::vector<Place> PlacesOf(const StandardEditorWindow& editor)
{
    const EditorPanel::Description& d = editor.PanelDescription();
    std::vector<Place> places;
    if (editor.ResolutionMenu() && !d.resolution.keys.isEmpty()) {
        std::vector<Ending> endings = {Ending::MenuRow};
        if (editor.ResolutionField()) endings.push_back(Ending::CustomField);
        places.push_back({d.resolution.keys.front(), QStringLiteral("3OO"), endings});
    }
    if (editor.FactorMenu() && !d.factor.keys.isEmpty()) {
        std::vector<Ending> endings = {Ending::MenuRow};
        if (editor.FactorField()) endings.push_back(Ending::CustomField);
        places.push_back({d.factor.keys.front(), QStringLiteral("x"), endings});
    }
    places.push_back({QStringLiteral("Trim Marks"), QStringLiteral("Maybe"), {Ending::SheetBox, Ending::Drop}});
    return places;
}

// The value field's keys in the description: the first field whose keys a batch row replaces.
QStringList ValueKeys(const StandardEditorWindow& editor)
{
    const Platform::DesktopTextField* field = editor.ValueField();
    for (const EditorPanel::Control& control : editor.PanelDescription().controls) {
        if (field && control.name == field->objectName() && !control.keys.isEmpty() &&
            std::all_of(control.keys.begin(), control.keys.end(), EditorBatch::RowReplaces)) {
            return control.keys;
        }
    }
    return {};
}

class EndedBesideValueTest : public EndedRefusalPictureTest {
protected:
    // Ends the place's entry as the ending does; false where the editor offers no such way.
    bool End(StandardEditorWindow* editor, const Place& place, Ending ending)
    {
        Platform::DesktopPopupMenu* menu = SettingsText::SameKey(place.key, QStringLiteral("X-Dimension"))
                                               ? editor->FactorMenu()
                                               : editor->ResolutionMenu();
        switch (ending) {
        case Ending::MenuRow: {
            // Another row than the one shown, 150% where the menu has it.
            std::int64_t chosen = -1;
            for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
                if (row == menu->SelectedRowIndex() || menu->RowIsSeparator(row) ||
                    menu->RowTextAt(row).startsWith(QLatin1String("Custom")) ||
                    menu->RowTextAt(row).endsWith(EditorPanel::EditorDocument::RefusedMark())) {
                    continue;
                }
                if (chosen < 0 || menu->RowTextAt(row) == QLatin1String("150%")) chosen = row;
            }
            if (chosen < 0) return false;
            menu->SetSelectedRowIndex(chosen);
            break;
        }
        case Ending::CustomField: {
            const bool factor = menu == editor->FactorMenu();
            Platform::DesktopTextField* field = factor ? editor->FactorField() : editor->ResolutionField();
            menu->SetSelectedRowIndex(menu->LastRowIndex());
            clock.Advance(1000);
            field->SetText(QString());
            const double base = editor->PanelDescription().factor.base;
            Type(field, factor ? QString::number(base * 1.5, 'f', 4) : QStringLiteral("300"));
            break;
        }
        case Ending::SheetBox: {
            bool ticked = false;
            ActOnSheet(editor, QStringLiteral("FinishingButton"), [&](SymbologySettingsWindow& sheet) {
                for (QWidget* widget : SheetKeys::ControlsOf(sheet)) {
                    if (!SheetKeys::KeysOf(widget).contains(place.key, Qt::CaseInsensitive)) continue;
                    if (auto* box = qobject_cast<Platform::DesktopCheckBox*>(widget)) {
                        box->SetValue(true);
                        ticked = true;
                    }
                }
                sheet.Accept();
            });
            if (!ticked) return false;
            break;
        }
        case Ending::Drop:
            if (!editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"))) return false;
            break;
        }
        clock.Advance(1000);
        return true;
    }

    void EnterValue(StandardEditorWindow* editor, const QString& text, bool pasted)
    {
        editor->ValueField()->SetText(QString());
        Type(editor->ValueField(), text);
        if (pasted) {
            // A paste of what the field took as typed: one it cannot carry
            // whole is refused whole.
            const QString taken = editor->ValueField()->Text();
            editor->ValueField()->SetText(QString());
            editor->activateWindow();
            QApplication::setActiveWindow(editor);
            Paste(editor->ValueField(), taken);
        }
        clock.Advance(1000);
    }

    // The editor the application opens for the document written to a file, as a second launch hands it over.
    StandardEditorWindow* OpenFile(const BarcodeSettings& document)
    {
        const QString path = dir.filePath(QStringLiteral("opened.eps"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
        file.write(document.ToString());
        file.close();
        StandardEditorWindow* editor = Reopen(path);
        QFile::remove(path);
        return editor;
    }

    // The tool's judgement of what the editor would write now: its exit code and words.
    ToolVerdict Written(StandardEditorWindow* editor)
    {
        return Tool(editor->GetFinishing()->SavedSettings()->ToString());
    }
};

TEST_F(EndedBesideValueTest, ARefusedValueStaysRefusedUntilTypedAndTheEditorThenDrawsWhatItWrites)
{
    const bool table = std::getenv("TESSALY_REFUSALS_TABLE") != nullptr;
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    TestSupport::TableSample sample(kEndedPeriod, table);
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const std::string name = record.description.catalogueName.toStdString();
        SCOPED_TRACE(name);
        const BarcodeSettings fresh = DrawnFreshDocument(record);
        StandardEditorWindow* probe = Open(record, std::make_shared<BarcodeSettings>(fresh));
        ASSERT_NE(probe, nullptr);
        clock.Advance(1000);
        const QStringList valueKeys = ValueKeys(*probe);
        const QString valueText = probe->ValueField() ? probe->ValueField()->Text() : QString();
        const std::vector<Place> places = PlacesOf(*probe);
        probe->close();
        // The document: the fresh one with its value's entries replaced by
        // the refused value; without a value field, the fresh one.
        const bool hasValue = !valueKeys.isEmpty();
        BarcodeSettings withValue = fresh;
        if (hasValue) {
            for (const QString& key : valueKeys) withValue.Remove(key);
            withValue.Remove(QStringLiteral("Value"));
            withValue.Add(QStringLiteral("Value"), kRefusedValue);
            ASSERT_TRUE(DocumentVerdict::Judged(std::make_shared<BarcodeSettings>(withValue)));
        }

        for (const Place& place : places) {
            for (std::size_t e = 0; e < place.endings.size(); ++e) {
                // Each step an order, an opening, the value typed or pasted.
                for (int step = 0; step < 8; ++step) {
                    const bool valueFirst = step % 2 == 1;
                    const bool fromFile = step / 2 % 2 == 1;
                    const bool pasted = step / 4 == 1;
                    if ((valueFirst || pasted) && !hasValue) continue;
                    if (!sample.Next()) continue;
                    const Ending ending = place.endings[e];
                    SCOPED_TRACE(place.key.toStdString() + ": " + place.refused.toStdString() + ", ended by " +
                                 EndingName(ending) + (valueFirst ? " after" : " before") + " the value " +
                                 (pasted ? "pasted" : "typed") + (fromFile ? ", opened from its file" : ""));
                    for (int neighbour = 0; neighbour < 2; ++neighbour) {
                        SCOPED_TRACE(neighbour ? "the valid neighbour" : "refused");
                        auto document = std::make_shared<BarcodeSettings>(neighbour ? fresh : withValue);
                        if (!neighbour) {
                            if (document->HasKey(place.key))
                                document->SetValue(place.key, place.refused);
                            else
                                document->Add(place.key, place.refused);
                        }
                        StandardEditorWindow* editor = fromFile ? OpenFile(*document) : Open(record, document);
                        ASSERT_NE(editor, nullptr);
                        ASSERT_EQ(editor->PanelDescription().catalogueName, record.description.catalogueName);
                        clock.Advance(1000);
                        ASSERT_EQ(editor->ErrorMessage().isEmpty(), neighbour == 1)
                            << editor->ErrorMessage().toStdString();
                        // Drop ends only the entry the refusal names: the value first where the tool names it.
                        bool first = valueFirst;
                        if (!neighbour && hasValue && ending == Ending::Drop) {
                            const auto judged = DocumentVerdict::Judged(document);
                            ASSERT_TRUE(judged);
                            if (!SettingsText::SameKey(judged->key, place.key)) first = true;
                        }
                        if (first && hasValue) EnterValue(editor, valueText, pasted);
                        if (neighbour && ending == Ending::Drop) {
                            EXPECT_FALSE(editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry")))
                                << "Drop offered where nothing is refused";
                        } else {
                            ASSERT_TRUE(End(editor, place, ending));
                        }
                        // What the editor did once the place was ended, for the table.
                        QString outcome;
                        if (!first && hasValue) {
                            // The value alone is refused now, in the tool's words, with nothing drawn.
                            const ToolVerdict tool = Written(editor);
                            if (!neighbour) {
                                outcome = tool.exitCode != 2 ? QStringLiteral("value replaced without a word")
                                          : editor->ErrorMessage() != EditorPanel::EditorDocument::AsShown(tool.message)
                                              ? QStringLiteral("value refused in other words")
                                              : QStringLiteral("value refused in the tool's words");
                            }
                            if (neighbour) {
                                EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                            } else {
                                EXPECT_EQ(tool.exitCode, 2);
                                EXPECT_TRUE(tool.message.contains(QStringLiteral("\"Value\"")))
                                    << tool.message.toStdString();
                                EXPECT_EQ(editor->ErrorMessage().toStdString(),
                                          EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
                                EXPECT_TRUE(
                                    Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("v.eps")).isEmpty())
                                    << "written while the value is refused";
                            }
                            EnterValue(editor, valueText, pasted);
                        }
                        ASSERT_EQ(editor->ErrorMessage().toStdString(), "")
                            << "the field: " << (editor->ValueField() ? editor->ValueField()->Text().toStdString() : "")
                            << "; " << editor->GetFinishing()->SavedSettings()->ToString().toStdString();
                        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("ended.png"));
                        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("ended.eps"));
                        ASSERT_FALSE(png.isEmpty());
                        ASSERT_FALSE(eps.isEmpty());
                        const QByteArray block = SettingsBlock(eps);
                        EXPECT_FALSE(block.contains("&#8364;")) << "the refused value written: " << block.toStdString();
                        QFile written(eps);
                        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
                        const ToolVerdict tool = Tool(written.readAll());
                        written.close();
                        ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                        const QImage saved(png);
                        EXPECT_EQ(saved.size(), tool.picture.size()) << block.toStdString();
                        EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
                                  tool.picture.convertToFormat(QImage::Format_RGB32))
                            << "pixels of the saved PNG unlike the tool's";
                        if (table) {
                            if (outcome.isEmpty())
                                outcome = neighbour ? QStringLiteral("valid") : QStringLiteral("ended");
                            const bool equal = saved.convertToFormat(QImage::Format_RGB32) ==
                                               tool.picture.convertToFormat(QImage::Format_RGB32);
                            std::cout << name << " | " << place.key.toStdString() << " | " << EndingName(ending)
                                      << " | " << (first ? "value first" : "place first") << " | "
                                      << (pasted ? "pasted" : "typed") << " | " << (fromFile ? "file" : "settings")
                                      << " | " << outcome.toStdString() << " | "
                                      << (block.contains("&#8364;") ? "refused value written"
                                                                    : "nothing refused written")
                                      << " | " << saved.width() << "x" << saved.height() << " vs "
                                      << tool.picture.width() << "x" << tool.picture.height()
                                      << (equal ? " equal" : " differ") << "\n";
                        }
                        QFile::remove(png);
                        QFile::remove(eps);
                        editor->close();
                        clock.Advance(1000);
                    }
                }
            }
        }
    }
}

// Any kEndedPeriod turns one after another take every case of the table once.
TEST(EndedBesideValueSample, AnyPeriodOfTurnsTakesEveryCaseOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(kEndedPeriod), "");
}

} // namespace
