// A refused entry is never read as a number: Drop Refused Entry of every key
// of the layer (its switches, lengths, colours and each text object's keys)
// in every editor of the editor table leaves the layer holding what a new
// editor holds of the key and of every key that follows it, so that what the
// writers would write is drawn by the tool and the sheet's next OK brings no
// refusal back.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/panel/EditorDocument.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "support/ApplicationFonts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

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

} // namespace
