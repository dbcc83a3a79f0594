// Closing an editor of a refused document stores defaults the tool judges,
// whatever the editor showed: over the editor table x refused places x three
// ways of closing (unchanged; after a change of the panel; after every
// refusal was ended and then a value the field refuses typed). After a
// restart with the same profile a fresh editor opens unrefused and draws,
// or, for a value typed and refused, shows that value as typed in the
// panel's own words, the tool refusing nothing else of the defaults.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/EditorBatch.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>
#include <iostream>

namespace {

class ClosingRefusedTest : public EditorHarness::Harness {
protected:
    static std::shared_ptr<BarcodeSettings> FreshEncoderSettings(const EditorPanel::EditorRecord& record)
    {
        return record.description.newEncoder()->SymbSettings();
    }
    // Ends the editor's refusals where they can be ended: the valid value
    // typed, another resolution, Drop Refused Entry.
    void EndRefusals(StandardEditorWindow* editor, Platform::DesktopTextField* field, const QString& valid)
    {
        field->SetText(QString());
        Type(field, valid);
        clock.Advance(1000);
        if (editor->ErrorMessage().contains(QStringLiteral("Output DPI")) &&
            EditorHarness::ChooseAnotherResolution(*editor)) {
            clock.Advance(1000);
        }
        for (int drops = 0; !editor->ErrorMessage().isEmpty() && drops < 4; ++drops) {
            if (!editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"))) break;
            clock.Advance(1000);
        }
    }
};

enum class Way { Unchanged, Changed, EndedThenRefusedTyped };

TEST_F(ClosingRefusedTest, EveryClosingStoresWhatTheToolDrawsOrTheValueAsTyped)
{
    const bool table = std::getenv("TESSALY_CLOSING_TABLE") != nullptr;
    // Texts a value field refuses in one editor or another.
    const QStringList refusedTexts = {
        QStringLiteral("1"),  QStringLiteral("ABC"),           QStringLiteral("123456789012345678901234567890123"),
        QStringLiteral("a!"), QStringLiteral("1234567890123"), QStringLiteral("12345")};
    int closings = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const std::string name = record.description.catalogueName.toStdString();
        SCOPED_TRACE(name);
        const EditorPanel::Control* value = record.description.Find(QStringLiteral("ValueField"));
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        const QString valueKey = value && !value->keys.isEmpty() ? value->keys.front() : QString();
        if (valueKey.isEmpty() || !neighbour.HasKey(valueKey)) continue;
        QString valid;
        {
            StandardEditorWindow* editor = Open(record, std::make_shared<BarcodeSettings>(neighbour));
            clock.Advance(1000);
            auto* field = editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
            valid = field ? field->Text() : QString();
            Closed(editor);
        }
        if (valid.isEmpty()) continue;
        // An editor opened with nothing stored (the defaults the editors
        // above stored removed): its error, and whether the tool draws what
        // it writes.
        QString firstError;
        bool firstDraws = false;
        Preferences::Prefs()->RemoveKey(record.description.preferenceKey);
        {
            StandardEditorWindow* first = Open(record);
            clock.Advance(1000);
            firstError = first->ErrorMessage();
            firstDraws = Tool(first->GetFinishing()->SavedSettings()->ToString()).exitCode == 0;
            Closed(first);
        }
        const auto newVerdict = DocumentVerdict::Judged(FreshEncoderSettings(record));
        std::vector<std::pair<QString, QString>> places = {{QStringLiteral("Foreground"), QStringLiteral("red")},
                                                           {QStringLiteral("Output DPI"), QStringLiteral("3OO")},
                                                           {QStringLiteral("Trim Marks"), QStringLiteral("Maybe")}};
        for (const QString& key : value->keys) {
            if (!SettingsText::SameKey(key, valueKey) && neighbour.HasKey(key))
                places.emplace_back(key, QStringLiteral("0") + neighbour.Value(key));
        }
        int counts[3][3] = {}; // way x (closings, stored drawn or typed alone, fresh editor as expected)
        for (const auto& [key, text] : places) {
            auto document = std::make_shared<BarcodeSettings>();
            for (std::int64_t i = 0; i < neighbour.Count(); ++i) {
                if (SettingsText::SameKey(neighbour.Key(i), valueKey)) {
                    document->Add(key, text);
                    document->Add(valueKey, QStringLiteral("ABC"));
                } else if (!SettingsText::SameKey(neighbour.Key(i), key)) {
                    document->Add(neighbour.Key(i), neighbour.Value(i));
                }
            }
            for (const Way way : {Way::Unchanged, Way::Changed, Way::EndedThenRefusedTyped}) {
                SCOPED_TRACE(key.toStdString() + ": " + text.toStdString() + ", way " +
                             std::to_string(static_cast<int>(way)));
                StandardEditorWindow* editor = Open(record, document);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                auto* field = editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
                ASSERT_NE(field, nullptr);
                QString typedError;
                if (way == Way::Changed && EditorHarness::ChooseAnotherResolution(*editor)) clock.Advance(1000);
                if (way == Way::EndedThenRefusedTyped) {
                    EndRefusals(editor, field, valid);
                    if (!editor->ErrorMessage().isEmpty()) {
                        if (table) std::cout << "  not ended: " << editor->ErrorMessage().toStdString() << '\n';
                        // Not every refusal ends here: no third way for this place.
                        Closed(editor);
                        continue;
                    }
                    for (const QString& refused : refusedTexts) {
                        field->SetText(QString());
                        Type(field, refused);
                        clock.Advance(1000);
                        typedError = editor->ErrorMessage();
                        if (!typedError.isEmpty()) break;
                    }
                    if (typedError.isEmpty()) {
                        if (table) std::cout << "  no refused text\n";
                        Closed(editor);
                        continue;
                    }
                }
                const QString typed = field->Text();
                Closed(editor);
                auto& count = counts[static_cast<int>(way)];
                ++count[0];
                ++closings;

                const auto stored = Restarted(record);
                ASSERT_TRUE(stored);
                // The tool refuses nothing but a value typed and refused, or
                // a value left empty as a new encoder's own document is.
                bool asExpected = true;
                for (const DocumentVerdict::Judgement& refusal : DocumentVerdict::Refusals(stored)) {
                    const bool ofValue = refusal.key.isEmpty() || EditorBatch::RowReplaces(refusal.key) ||
                                         value->keys.contains(refusal.key, Qt::CaseInsensitive);
                    if (way == Way::EndedThenRefusedTyped && ofValue) continue;
                    const bool asNew = newVerdict && SettingsText::SameKey(refusal.key, newVerdict->key) &&
                                       DocumentVerdict::LastValue(*stored, refusal.key).isEmpty();
                    if (asNew) continue;
                    ADD_FAILURE() << "stored refused: " << refusal.message.toStdString() << "\n"
                                  << stored->ToString().toStdString();
                    asExpected = false;
                }
                if (way == Way::EndedThenRefusedTyped) {
                    // The value's entries stored together: with the valid
                    // value's in their place the tool draws the defaults.
                    auto revalued = std::make_shared<BarcodeSettings>(*stored);
                    for (const QString& key : value->keys) {
                        if (neighbour.HasKey(key)) {
                            revalued->SetValue(key, DocumentVerdict::LastValue(neighbour, key));
                        } else {
                            revalued->Remove(key);
                        }
                    }
                    const auto judged = DocumentVerdict::Judged(revalued);
                    EXPECT_FALSE(judged) << "stored beside the typed value: " << judged->message.toStdString() << "\n"
                                         << stored->ToString().toStdString();
                    asExpected = asExpected && !judged;
                }
                count[1] += asExpected;

                StandardEditorWindow* fresh = Open(record);
                ASSERT_NE(fresh, nullptr);
                clock.Advance(1000);
                auto* freshField = fresh->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
                bool freshAsExpected = true;
                if (way == Way::EndedThenRefusedTyped) {
                    // The value as typed, refused, as it was.
                    EXPECT_EQ(freshField ? freshField->Text().toStdString() : std::string(), typed.toStdString());
                    EXPECT_FALSE(fresh->ErrorMessage().isEmpty()) << "the typed value refused again";
                    freshAsExpected = freshField && freshField->Text() == typed && !fresh->ErrorMessage().isEmpty();
                } else {
                    // Unrefused, or refused as an editor opened with nothing stored is.
                    EXPECT_EQ(fresh->ErrorMessage().toStdString(), firstError.toStdString())
                        << "the fresh editor opens as a new one";
                    const QString png = Save(fresh, QStringLiteral("FileSaveAsPNG"), QStringLiteral("fresh.png"));
                    if (firstDraws) {
                        EXPECT_FALSE(png.isEmpty())
                            << "the fresh editor draws: "
                            << (dialogs->Messages().empty() ? std::string()
                                                            : dialogs->Messages().back().Message.toStdString())
                            << "\n"
                            << stored->ToString().toStdString();
                    }
                    freshAsExpected = fresh->ErrorMessage() == firstError && (!firstDraws || !png.isEmpty());
                    if (!png.isEmpty()) QFile::remove(png);
                }
                count[2] += freshAsExpected;
                Closed(fresh);
            }
        }
        if (table) {
            std::cout << name;
            for (const auto& way : counts) std::cout << '\t' << way[0] << ' ' << way[1] << ' ' << way[2];
            std::cout << '\n';
        }
    }
    EXPECT_GT(closings, 0);
}

} // namespace
