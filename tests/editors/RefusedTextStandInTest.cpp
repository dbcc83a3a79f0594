// A refused entry is never read as a number: Drop Refused Entry of every key
// of the layer (its switches, lengths, colours and each text object's keys)
// in every editor of the editor table leaves the layer holding what a new
// editor holds of the key and of every key that follows it, so that what the
// writers would write is drawn by the tool and the sheet's next OK brings no
// refusal back. A bar width adjustment is fitted to a resolution chosen from
// what the user chose or a new editor's resolution, never from a refused
// text, and a refused adjustment stands refused until it is chosen anew; the
// Finishing sheet's help names a new editor's resolution in place of a
// refused one. The expected adjustments are the test's own arithmetic. In
// every editor's Text sheet, a refused entry of the first or second text
// object is shown marked on its own object.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/panel/EditorDocument.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "editor/sheets/BarcodeTextWin.h"
#include "editors/RegisterEditors.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "support/ApplicationFonts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using EditorHarness::SheetsHarness;

// Texts a reader refuses for one layer key or another.
const QStringList kRefusedTexts = {QStringLiteral("2 pt"), QStringLiteral("1000000000"), QStringLiteral("Maybe"),
                                   QStringLiteral("red"),  QStringLiteral("x"),          QStringLiteral("9"),
                                   QStringLiteral("-7")};

QStringList ValuesOf(const BarcodeSettings& settings, const QString& key)
{
    QStringList values;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (SettingsText::SameKey(settings.Key(i), key)) values << settings.Value(i);
    }
    return values;
}

// Whether the key is a text object's: written alone, it belongs to no object.
bool TextObjectKey(const QString& key)
{
    BarcodeSettings alone;
    alone.Add(key, QStringLiteral("1"));
    return ArtisticLayer::TextObjectEntryAfterLastText(alone) >= 0;
}

// The switch of the layer's key: the yes-or-no key that turns its group on
// (the key itself for a switch), as the layer's table orders them.
QString SwitchOf(const QString& key)
{
    QString last;
    for (const ArtisticLayer::Key& row : ArtisticLayer::Keys()) {
        if (row.form == ArtisticLayer::Key::Forms::YesNo) last = row.key;
        if (SettingsText::SameKey(row.key, key)) return last;
    }
    return {};
}

// One document: the entries written after the neighbour's.
struct Case {
    QString key;
    std::vector<std::pair<QString, QString>> entries;
    std::string label;
};

std::shared_ptr<BarcodeSettings> With(const BarcodeSettings& neighbour,
                                      const std::vector<std::pair<QString, QString>>& entries)
{
    auto settings = std::make_shared<BarcodeSettings>(neighbour);
    for (const auto& [key, text] : entries) {
        if (settings->HasKey(key) && !TextObjectKey(key)) {
            settings->SetValue(key, text);
        } else {
            settings->Add(key, text);
        }
    }
    return settings;
}

// The layer's keys with a text the tool refuses them for, each in the
// documents that show it: a group's key with its switch on; a text object's
// key before its text, and also after it, the object's other entries left.
std::vector<Case> Cases(const BarcodeSettings& neighbour)
{
    std::vector<Case> cases;
    const QString text = QStringLiteral("Text Object Text");
    for (const ArtisticLayer::Key& row : ArtisticLayer::Keys()) {
        if (ValuesOf(neighbour, row.key).size() > 1 || SettingsText::SameKey(row.key, text)) continue;
        const bool object = TextObjectKey(row.key);
        // A length both of a unit no length takes and beyond what the editor gives.
        int wanted = row.form == ArtisticLayer::Key::Forms::Length && !object ? 2 : 1;
        for (const QString& refused : kRefusedTexts) {
            std::vector<std::pair<QString, QString>> entries;
            const QString on = SwitchOf(row.key);
            if (object) {
                entries = {{row.key, refused}, {text, QStringLiteral("One")}};
            } else if (!on.isEmpty() && !SettingsText::SameKey(on, row.key)) {
                entries = {{on, QStringLiteral("Yes")}, {row.key, refused}};
            } else {
                entries = {{row.key, refused}};
            }
            const auto judged = DocumentVerdict::Judged(With(neighbour, entries));
            if (!judged || !SettingsText::SameKey(judged->key, row.key)) continue;
            const std::string label = row.key.toStdString() + ": \"" + refused.toStdString() + "\"";
            cases.push_back({row.key, entries, label});
            if (object) {
                // The same entry of a second object, whose text is left after it.
                cases.push_back({row.key,
                                 {{text, QStringLiteral("One")},
                                  {row.key, refused},
                                  {QStringLiteral("Text Object Justification"), QStringLiteral("1")},
                                  {text, QStringLiteral("Two")}},
                                 label + " in the second object"});
            }
            if (--wanted == 0) break;
        }
    }
    return cases;
}

// What a new editor holds of the case's keys: the neighbour with the
// group's switch on, and a text object of the document's texts.
std::shared_ptr<BarcodeSettings> Fresh(const EditorPanel::Description& d, const BarcodeSettings& neighbour,
                                       const Case& c)
{
    std::vector<std::pair<QString, QString>> kept;
    for (const auto& [key, text] : c.entries) {
        if (SettingsText::SameKey(key, c.key)) continue;
        if (TextObjectKey(key) && !SettingsText::SameKey(key, QStringLiteral("Text Object Text"))) continue;
        kept.push_back({key, text});
    }
    ArtisticLayer layer(d.newEncoder());
    layer.SetSettings(With(neighbour, kept));
    return layer.Settings();
}

class RefusedTextStandInTest : public SheetsHarness {
protected:
    static void SetUpTestSuite() { TestSupport::ReloadApplicationFonts(); }
};

TEST_F(RefusedTextStandInTest, DropSetsEveryLayerKeyToANewEditorsValueAndTheNextOKKeepsIt)
{
    int cases = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        SCOPED_TRACE(d.catalogueName.toStdString());
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        ASSERT_FALSE(DocumentVerdict::Judged(std::make_shared<BarcodeSettings>(neighbour)));
        bool toolRun = false;
        for (const Case& c : Cases(neighbour)) {
            SCOPED_TRACE(c.label);
            ++cases;
            StandardEditorWindow* editor = Open(record, With(neighbour, c.entries));
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            ASSERT_FALSE(editor->ErrorMessage().isEmpty()) << "opened refused";
            // Drop until the editor is unrefused, the editor's verdict the
            // tool's on what the writers would write at each step.
            for (int drops = 0; drops < 3 && !editor->ErrorMessage().isEmpty(); ++drops) {
                ASSERT_TRUE(editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry")))
                    << "Drop ends " << editor->ErrorMessage().toStdString();
                clock.Advance(1000);
                const auto written = editor->GetFinishing()->SavedSettings();
                const auto judged = DocumentVerdict::Judged(std::make_shared<BarcodeSettings>(*written));
                if (judged) {
                    EXPECT_TRUE(
                        editor->ErrorMessage().startsWith(EditorPanel::EditorDocument::AsShown(judged->message)))
                        << "the editor says \"" << editor->ErrorMessage().toStdString() << "\", the tool \""
                        << judged->message.toStdString() << "\"";
                } else {
                    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                }
            }
            const auto expectFresh = [&](const char* when) {
                const auto written = editor->GetFinishing()->SavedSettings();
                const auto fresh = Fresh(d, neighbour, c);
                for (const ArtisticLayer::Key& row : ArtisticLayer::Keys()) {
                    EXPECT_EQ(ValuesOf(*written, row.key).join(" | ").toStdString(),
                              ValuesOf(*fresh, row.key).join(" | ").toStdString())
                        << row.key.toStdString() << " " << when << "\n"
                        << written->ToString().toStdString();
                }
                EXPECT_FALSE(DocumentVerdict::Judged(std::make_shared<BarcodeSettings>(*written)))
                    << when << ": " << written->ToString().toStdString();
                return written;
            };
            const auto dropped = expectFresh("after Drop");
            if (!toolRun) {
                // The render tool itself draws what is written.
                toolRun = true;
                const ToolVerdict tool = Tool(dropped->ToString());
                EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
            }
            // The sheet that shows the layer's keys, opened and accepted.
            const QString sheet =
                TextObjectKey(c.key) ? QStringLiteral("TextButton") : QStringLiteral("FinishingButton");
            if (SheetItems(editor).contains(sheet)) {
                EXPECT_TRUE(ActOnSheet(editor, sheet, [](SymbologySettingsWindow& shown) { shown.Accept(); }));
                clock.Advance(1000);
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "after OK";
                expectFresh("after OK");
            }
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_GT(cases, 0);
}

// The rows either side of "No Adjustment" for a module of x mm at dpi: one
// dot less than the module covers.
std::int64_t MenuSteps(double x, std::int64_t dpi)
{
    const auto dots = static_cast<std::int64_t>(std::ceil(double(dpi) * x / 25.4 - 1e-9));
    return std::max<std::int64_t>(dots - 1, 0);
}

// dots at fromDPI as the same width at dpi, rounded, then the nearest row.
std::int64_t Fitted(std::int64_t dots, std::int64_t fromDPI, double x, std::int64_t dpi)
{
    const auto same = static_cast<std::int64_t>(std::lround(double(dots) * double(dpi) / double(fromDPI)));
    const std::int64_t most = MenuSteps(x, dpi);
    return std::clamp(same, -most, most);
}

TEST_F(RefusedTextStandInTest, AWidthAdjustmentIsFittedFromWhatTheUserChoseNeverFromARefusedText)
{
    const EditorPanel::EditorRecord record = EditorPanel::RecordOf<BarcodeEAN13Win>();
    const BarcodeSettings neighbour = DrawnFreshDocument(record);
    const std::int64_t freshDPI = record.description.newEncoder()->DPI();
    const double x = 0.33;
    const QString adjustment = QStringLiteral("Width Adjustment");
    struct Case {
        const char* name;
        const char* dpi;        // as written
        std::int64_t dots;      // as written
        bool noAdjustment;      // "No Adjustment" chosen in the Finishing sheet first
        const char* resolution; // then chosen in the panel
        std::int64_t saved;     // written; -1: refused for the adjustment as written
    };
    const Case cases[] = {
        // The valid neighbour: a valid document's adjustment keeps its width.
        {"1200 dpi, 12 dots, then 300", "1200", 12, false, "300 dpi", Fitted(12, 1200, x, 300)},
        {"3OO, 7 dots, then 300", "3OO", 7, false, "300 dpi", -1},
        {"3OO, 7 dots, No Adjustment, then 300", "3OO", 7, true, "300 dpi", 0},
        {"3OO, 2 dots, then 300", "3OO", 2, false, "300 dpi", Fitted(2, freshDPI, x, 300)},
        {"3OO, 2 dots, then 1200", "3OO", 2, false, "1200 dpi", Fitted(2, freshDPI, x, 1200)},
        {"3OO, 2 dots, No Adjustment, then 1200", "3OO", 2, true, "1200 dpi", 0},
        {"300 dpi, 7 dots, then 1200", "300", 7, false, "1200 dpi", 7},
        {"300 dpi, 7 dots, then 600", "300", 7, false, "600 dpi", 7},
        {"300 dpi, 7 dots, No Adjustment, then 1200", "300", 7, true, "1200 dpi", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = std::make_shared<BarcodeSettings>(neighbour);
        document->SetValue(QStringLiteral("Output DPI"), QString::fromLatin1(c.dpi));
        document->SetValue(adjustment, QString::number(c.dots));
        StandardEditorWindow* editor = Open(record, document);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        if (c.noAdjustment) {
            ASSERT_TRUE(ActOnSheet(editor, QStringLiteral("FinishingButton"), [](SymbologySettingsWindow& sheet) {
                sheet.Control<Platform::DesktopPopupMenu>(QStringLiteral("BarWidthAdjustmentMenu"))
                    ->SelectRowWithText(QStringLiteral("No Adjustment"));
                sheet.Accept();
            }));
            clock.Advance(1000);
        }
        editor->ResolutionMenu()->SelectRowWithText(QString::fromLatin1(c.resolution));
        clock.Advance(1000);
        const auto written = editor->GetFinishing()->SavedSettings();
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("fitted.eps"));
        if (c.saved < 0) {
            // Refused in words, the adjustment as written.
            EXPECT_EQ(DocumentVerdict::LastValue(*written, adjustment), QString::number(c.dots));
            const auto judged = DocumentVerdict::Judged(std::make_shared<BarcodeSettings>(*written));
            ASSERT_TRUE(judged);
            EXPECT_EQ(judged->key, adjustment);
            EXPECT_TRUE(editor->ErrorMessage().startsWith(EditorPanel::EditorDocument::AsShown(judged->message)))
                << editor->ErrorMessage().toStdString();
            EXPECT_TRUE(eps.isEmpty()) << "Save As refuses";
        } else {
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
            ASSERT_FALSE(eps.isEmpty());
            const auto saved = Settings(SettingsBlock(eps));
            // An adjustment of none is written as no entry.
            EXPECT_EQ(SettingsText::LeadingInteger(DocumentVerdict::LastValue(*saved, adjustment)), c.saved)
                << saved->ToString().toStdString();
            EXPECT_EQ(DocumentVerdict::LastValue(*saved, QStringLiteral("Output DPI")).toStdString(),
                      QString::fromLatin1(c.resolution).section(u' ', 0, 0).toStdString());
            const ToolVerdict tool = Tool(saved->ToString());
            EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
            QFile::remove(eps);
        }
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RefusedTextStandInTest, TheFinishingHelpNamesANewEditorsResolutionInPlaceOfARefusedOne)
{
    const EditorPanel::EditorRecord record = EditorPanel::RecordOf<BarcodeEAN13Win>();
    const BarcodeSettings neighbour = DrawnFreshDocument(record);
    const std::int64_t freshDPI = record.description.newEncoder()->DPI();
    const double x = 0.33;
    struct Case {
        const char* dpi;
        std::int64_t shown;
    };
    for (const Case& c : {Case{"1200", 1200}, Case{"3OO", freshDPI}}) {
        SCOPED_TRACE(c.dpi);
        auto document = std::make_shared<BarcodeSettings>(neighbour);
        document->SetValue(QStringLiteral("Output DPI"), QString::fromLatin1(c.dpi));
        StandardEditorWindow* editor = Open(record, document);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        QString help;
        std::int64_t rows = 0;
        ASSERT_TRUE(ActOnSheet(editor, QStringLiteral("FinishingButton"), [&](SymbologySettingsWindow& sheet) {
            auto& finishing = dynamic_cast<BarcodeFinishingWin&>(sheet);
            help = finishing.StaticText4()->Text();
            rows = finishing.BarWidthAdjustmentMenu()->RowCount();
            sheet.Cancel();
        }));
        const QString dpi = QString::number(c.shown);
        EXPECT_TRUE(help.contains(QStringLiteral("for a %1 DPI resolution").arg(dpi))) << help.toStdString();
        EXPECT_TRUE(help.contains(QStringLiteral("1/%1th of an inch").arg(dpi))) << help.toStdString();
        EXPECT_TRUE(help.contains(QStringLiteral("0.330"))) << help.toStdString();
        // The rows either side of "No Adjustment", at that resolution.
        EXPECT_EQ(rows, 2 * MenuSteps(x, c.shown) + 1);
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RefusedTextStandInTest, ARefusedEntryOfEitherTextObjectIsMarkedOnItsOwnObject)
{
    const QString side = QStringLiteral("Text Object Side"),
                  justification = QStringLiteral("Text Object Justification"),
                  text = QStringLiteral("Text Object Text");
    const QString mark = EditorPanel::EditorDocument::RefusedMark();
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> entries;
        int object; // the object the editor's refusal names, selected
        QString side;
        QString justification;  // as its menus show them
        QStringList placements; // each object's placement as the list shows it
    };
    const std::vector<Case> cases = {
        // One's side, and Two's justification, refused.
        {"the first object's side",
         {{side, "9"}, {text, "One"}, {side, "2"}, {justification, "5"}, {text, "Two"}},
         0,
         "9" + mark,
         "",
         {"9" + mark + " Left", "Bottom 5" + mark}},
        // Only Two's side refused.
        {"the second object's side",
         {{side, "2"}, {text, "One"}, {side, "9"}, {justification, "1"}, {text, "Two"}},
         1,
         "9" + mark,
         "",
         {"Bottom Left", "9" + mark + " Left"}},
        // Only Two's justification refused.
        {"the second object's justification",
         {{side, "2"}, {text, "One"}, {side, "1"}, {justification, "5"}, {text, "Two"}},
         1,
         "",
         "5" + mark,
         {"Bottom Left", "Top 5" + mark}},
    };
    int sheets = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.catalogueName.toStdString());
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto document = std::make_shared<BarcodeSettings>(neighbour);
            for (const auto& [key, value] : c.entries) document->Add(key, value);
            const auto judged = DocumentVerdict::Judged(document);
            ASSERT_TRUE(judged);
            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            if (!SheetItems(editor).contains(QStringLiteral("TextButton"))) {
                editor->close();
                break;
            }
            ++sheets;
            EXPECT_TRUE(editor->ErrorMessage().startsWith(EditorPanel::EditorDocument::AsShown(judged->message)));
            EXPECT_TRUE(ActOnSheet(editor, QStringLiteral("TextButton"), [&](SymbologySettingsWindow& sheet) {
                auto& texts = dynamic_cast<BarcodeTextWin&>(sheet);
                EXPECT_EQ(texts.CustomList()->SelectedRowIndex(), c.object);
                const QString shownSide = texts.CustomSideMenu()->SelectedRowText();
                const QString shownJustification = texts.CustomJustificationMenu()->SelectedRowText();
                if (c.side.isEmpty()) {
                    EXPECT_FALSE(shownSide.endsWith(mark)) << shownSide.toStdString();
                } else {
                    EXPECT_EQ(shownSide.toStdString(), c.side.toStdString());
                }
                if (c.justification.isEmpty()) {
                    EXPECT_FALSE(shownJustification.endsWith(mark)) << shownJustification.toStdString();
                } else {
                    EXPECT_EQ(shownJustification.toStdString(), c.justification.toStdString());
                }
                // The list marks each refused entry as written, never the fallback it draws with.
                Platform::DesktopListBox* list = texts.CustomList();
                ASSERT_EQ(list->RowCount(), c.placements.size());
                for (int row = 0; row < list->RowCount(); ++row) {
                    EXPECT_EQ(list->CellTextAt(row, 0).toStdString(), c.placements[row].toStdString()) << row;
                    EXPECT_GT(list->ColumnWidthAt(0), QFontMetrics(list->font()).horizontalAdvance(c.placements[row]))
                        << "whole";
                }
                // A row chosen for the shown entry ends it in the list too.
                Platform::DesktopPopupMenu* menu =
                    c.side.isEmpty() ? texts.CustomJustificationMenu() : texts.CustomSideMenu();
                menu->SetSelectedRowIndex(0);
                clock.Advance(1000);
                EXPECT_FALSE(list->CellTextAt(c.object, 0).contains(mark))
                    << list->CellTextAt(c.object, 0).toStdString();
                sheet.Cancel();
            }));
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_GT(sheets, 0);
}

} // namespace
