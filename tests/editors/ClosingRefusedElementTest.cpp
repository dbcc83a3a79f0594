// Closing an editor of element strings of which one is refused keeps every
// valid element: over every editor whose panel writes element strings x
// element sets (a refused element at each place beside the valid ones) x
// closing as opened or after Drop Refused Entry. The tool draws what is
// stored, which holds the valid elements in their order, and the next
// editor of the kind opens unrefused and saves its symbol. Drop is offered
// unless a field shows the refused data (which ends it there), answers that
// it ended the refusal only where its words are gone, and answers so no
// more once nothing is refused.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/common/ElementStringSettings.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

const QString kIdentifier = QStringLiteral("Element Application Identifier");
const QString kDataField = QStringLiteral("Element Data Field");

using Elements = std::vector<std::pair<QString, QString>>;

Elements ElementsOf(const BarcodeSettings& settings)
{
    Elements elements;
    for (const auto& element : SettingsText::ReadElementStrings(settings))
        elements.emplace_back(element->ApplicationIdentifier(), element->DataField());
    return elements;
}

std::string Named(const Elements& elements)
{
    QString named;
    for (const auto& [identifier, data] : elements) named += QStringLiteral("(%1)%2 ").arg(identifier, data);
    return named.trimmed().toStdString();
}

// Whether a control of the editor's panel writes element strings.
bool WritesElements(const EditorPanel::EditorRecord& record)
{
    return std::any_of(record.description.controls.begin(), record.description.controls.end(),
                       [](const EditorPanel::Control& control) {
                           return control.kind == EditorPanel::Control::Kinds::ElementStringList ||
                                  control.keys.contains(kIdentifier, Qt::CaseInsensitive);
                       });
}

class ClosingRefusedElementTest : public EditorHarness::Harness {
protected:
    std::shared_ptr<BarcodeSettings> Restarted(const EditorPanel::EditorRecord& record)
    {
        prefs.reset();
        prefs = std::make_unique<EditorTests::TestPreferences>(prefsDir.filePath(QStringLiteral("prefs.json")));
        return BarcodeSettings::FromBase64(
            Preferences::Prefs()->StringValue(record.description.preferenceKey).toLatin1());
    }
    static void Closed(StandardEditorWindow* editor)
    {
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ClosingRefusedElementTest, ClosingKeepsEveryValidElementAndTheNextEditorOpensUnrefused)
{
    const bool table = std::getenv("TESSALY_CLOSING_TABLE") != nullptr;
    // Valid elements put beside the drawn document's own where the tool still draws them.
    const Elements besides = {{QStringLiteral("10"), QStringLiteral("ABC123")},
                              {QStringLiteral("21"), QStringLiteral("XYZ9")}};
    // A character outside the AI's set; a date of a thirteenth month.
    const Elements refusedElements = {{QStringLiteral("10"), QString::fromUtf8("ABC\u20ac")},
                                      {QStringLiteral("17"), QStringLiteral("991399")}};
    int editors = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!WritesElements(record)) continue;
        const std::string name = record.description.catalogueName.toStdString();
        SCOPED_TRACE(name);
        ++editors;
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        BarcodeSettings base = drawn;
        SettingsText::RemoveElementStrings(base);
        const auto with = [&](const Elements& elements) {
            auto document = std::make_shared<BarcodeSettings>(base);
            for (const auto& [identifier, data] : elements) {
                document->Add(kIdentifier, identifier);
                document->Add(kDataField, data);
            }
            return document;
        };
        Elements valid = ElementsOf(drawn);
        ASSERT_FALSE(valid.empty()) << drawn.ToString().toStdString();
        for (const auto& element : besides) {
            Elements more = valid;
            more.push_back(element);
            if (!DocumentVerdict::Judged(with(more))) valid = more;
        }
        // Drop or not x (closings, stored drawn, valid kept, next unrefused,
        // Drop ended it, a field showed it and Drop was not offered)
        int counts[2][6] = {};
        for (const auto& refused : refusedElements) {
            for (std::size_t place = 0; place <= valid.size(); ++place) {
                Elements elements = valid;
                elements.insert(elements.begin() + std::ptrdiff_t(place), refused);
                const auto document = with(elements);
                // The tool refuses the document for the refused element's entries.
                const auto refusals = DocumentVerdict::Refusals(document);
                ASSERT_FALSE(refusals.empty()) << Named(elements);
                const DocumentVerdict::Judgement* verdict = &refusals.front();
                const std::vector<std::int64_t> entries = SettingsText::ElementEntriesWith(*document, verdict->index);
                ASSERT_EQ(entries.size(), 2u) << verdict->message.toStdString();
                ASSERT_EQ(document->Value(entries.front()), refused.first) << verdict->message.toStdString();
                for (const bool drop : {false, true}) {
                    SCOPED_TRACE(Named(elements) + (drop ? ", dropped" : ""));
                    StandardEditorWindow* editor = Open(record, document);
                    ASSERT_NE(editor, nullptr);
                    clock.Advance(1000);
                    const QString words = editor->ErrorMessage();
                    EXPECT_FALSE(words.isEmpty()) << "opened refused";
                    // A field of the panel that shows the refused data as
                    // written ends it there: Drop is not offered and ends nothing.
                    const auto fields = editor->findChildren<Platform::DesktopTextField*>();
                    const bool shown = std::any_of(fields.begin(), fields.end(), [&](const auto* field) {
                        return field->isVisible() && field->Text() == refused.second;
                    });
                    if (drop && shown) {
                        EXPECT_FALSE(editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry")));
                        EXPECT_FALSE(editor->EditDropRefusedEntryAction()) << "Drop ends nothing";
                        EXPECT_EQ(editor->ErrorMessage(), words);
                        ++counts[1][5];
                    } else if (drop) {
                        EXPECT_TRUE(editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry")))
                            << "Drop is offered";
                        const bool ended = editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
                        clock.Advance(1000);
                        // Its answer is whether the refusal's words are gone.
                        EXPECT_EQ(ended, editor->ErrorMessage() != words) << editor->ErrorMessage().toStdString();
                        EXPECT_TRUE(ended) << "Drop ends the refused element";
                        counts[1][4] += ended && editor->ErrorMessage().isEmpty();
                        EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "the valid elements draw";
                        const QString after = editor->ErrorMessage();
                        EXPECT_FALSE(editor->EditDropRefusedEntryAction()) << "nothing is left to end";
                        EXPECT_EQ(editor->ErrorMessage(), after);
                    }
                    Closed(editor);
                    auto& count = counts[drop];
                    ++count[0];

                    const auto stored = Restarted(record);
                    ASSERT_TRUE(stored);
                    const auto storedVerdict = DocumentVerdict::Judged(stored);
                    EXPECT_FALSE(storedVerdict)
                        << "the tool draws what is stored: " << storedVerdict->message.toStdString() << "\n"
                        << stored->ToString().toStdString();
                    count[1] += !storedVerdict;
                    EXPECT_EQ(Named(ElementsOf(*stored)), Named(valid)) << "every valid element, in its order";
                    count[2] += ElementsOf(*stored) == valid;

                    StandardEditorWindow* next = Open(record);
                    ASSERT_NE(next, nullptr);
                    clock.Advance(1000);
                    EXPECT_EQ(next->ErrorMessage().toStdString(), "") << "the next editor opens unrefused";
                    // and writes its symbol, as the tool draws what it holds.
                    const QString png = Save(next, QStringLiteral("FileSaveAsPNG"), QStringLiteral("next.png"));
                    EXPECT_FALSE(png.isEmpty()) << "the next editor saves its symbol";
                    const bool drawn = Tool(next->GetFinishing()->SavedSettings()->ToString()).exitCode == 0;
                    EXPECT_TRUE(drawn) << "the tool draws the next editor's document";
                    count[3] += next->ErrorMessage().isEmpty() && !png.isEmpty() && drawn;
                    if (!png.isEmpty()) QFile::remove(png);
                    Closed(next);
                }
            }
        }
        if (table) {
            std::cout << name << " (" << Named(valid) << ")";
            for (const auto& way : counts)
                std::cout << '\t' << way[0] << ' ' << way[1] << ' ' << way[2] << ' ' << way[3];
            std::cout << ' ' << counts[1][4] << ' ' << counts[1][5] << '\n';
        }
    }
    EXPECT_GT(editors, 0);
}

} // namespace
