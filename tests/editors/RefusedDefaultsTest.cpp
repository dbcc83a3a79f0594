// Every key an editor's encoder reads (the render tool's reader, walked from
// the encoder's own tables), in every editor of the editor table, written
// with a value the tool refuses for that key: the editor opens the document
// refused and is closed, unchanged and after a change of the panel; the
// defaults closing stored hold no refused entry, the key's entry being what
// a new editor holds (its empty value written, where it has one, which a
// refused element gives way to only where it is of its identifier), never
// what the editor made of the refused text, and a fresh editor after a
// restart (the preference store read again from its file) opens unrefused
// and draws, its PNG read by zxing-cpp where the valid neighbour's is.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "settings/Preferences.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>
#include <iostream>
#include <map>

namespace {

using EditorHarness::Harness;

class RefusedDefaultsTest : public Harness {};

// The values of the key's entries, in any letter case.
QStringList ValuesOf(const BarcodeSettings& settings, const QString& key)
{
    QStringList values;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (SettingsText::SameKey(settings.Key(i), key)) values << settings.Value(i);
    }
    return values;
}

int Count(const BarcodeSettings& settings, const QString& key)
{
    int count = 0;
    for (std::int64_t i = 0; i < settings.Count(); ++i) count += settings.Key(i).compare(key, Qt::CaseInsensitive) == 0;
    return count;
}

// Texts a reader refuses for one key or another: no Yes or No, no colour,
// no number, a number beyond every range, a number not written as settings
// write numbers.
const QStringList kRefusedTexts = {QStringLiteral("Maybe"),         QStringLiteral("Pink"),  QStringLiteral("-7"),
                                   QStringLiteral("1000000000"),    QStringLiteral("1,200"), QStringLiteral("x"),
                                   QStringLiteral("1000000000 mm"), QStringLiteral("#12")};

TEST_F(RefusedDefaultsTest, ClosingARefusedDocumentStoresDefaultsAFreshEditorDraws)
{
    const bool table = std::getenv("TESSALY_DEFAULTS_TABLE") != nullptr;
    int documents = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        const std::string name = d.catalogueName.toStdString();
        SCOPED_TRACE(name);
        // Whether an editor opened with nothing stored draws, and its error.
        StandardEditorWindow* first = Open(record);
        ASSERT_NE(first, nullptr);
        clock.Advance(1000);
        const QString firstPng = Save(first, QStringLiteral("FileSaveAsPNG"), QStringLiteral("first.png"));
        const bool firstDraws = !firstPng.isEmpty();
        const QString firstError = first->ErrorMessage();
        QFile::remove(firstPng);
        first->close();
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        ASSERT_FALSE(DocumentVerdict::Judged(std::make_shared<BarcodeSettings>(neighbour)))
            << "the valid neighbour draws: " << neighbour.ToString().toStdString();
        // Whether the symbology is one zxing-cpp reads: the neighbour's picture is read.
        const ToolVerdict drawn = Tool(neighbour.ToString());
        ASSERT_EQ(drawn.exitCode, 0) << drawn.message.toStdString();
        const bool readable = !TestSupport::DecodeOne(drawn.picture).text.isEmpty();
        const auto own = d.newEncoder()->SymbSettings();
        const QString selector = own ? DocumentVerdict::SelectorKey(*own) : QString();
        QStringList keys;
        for (const QString& key : d.newEncoder()->ReadKeys()) {
            if (!keys.contains(key, Qt::CaseInsensitive) && !SettingsText::SameKey(key, selector)) keys << key;
        }
        int tried = 0, storedDrawn = 0, freshDrawn = 0, freshRead = 0;
        const auto newVerdict = DocumentVerdict::Judged(d.newEncoder()->SymbSettings());
        std::map<QByteArray, std::pair<bool, bool>> looked;
        for (const QString& key : keys) {
            // One entry of a key the document holds at most once (a block's keys repeat).
            if (Count(neighbour, key) > 1) continue;
            std::shared_ptr<BarcodeSettings> document;
            for (const QString& text : kRefusedTexts) {
                auto candidate = std::make_shared<BarcodeSettings>(neighbour);
                candidate->SetValue(key, text);
                const auto judged = DocumentVerdict::Judged(candidate);
                if (judged && SettingsText::SameKey(judged->key, key)) {
                    document = candidate;
                    break;
                }
            }
            if (!document) continue;
            for (const bool change : {false, true}) {
                SCOPED_TRACE(key.toStdString() + ": \"" + document->Value(key).toStdString() + "\"" +
                             (change ? ", after a change" : ", unchanged"));
                ++tried;
                StandardEditorWindow* editor = Open(record, document);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "opened refused";
                if (change) {
                    // Another row of the resolution menu.
                    ASSERT_NE(editor->ResolutionMenu(), nullptr);
                    if (EditorHarness::ChooseAnotherResolution(*editor)) clock.Advance(1000);
                }
                const QStringList held = [&] {
                    QStringList values;
                    const auto layer = editor->GetFinishing()->Settings();
                    for (std::int64_t i = 0; i < layer->Count(); ++i) {
                        if (SettingsText::SameKey(layer->Key(i), key)) values << layer->Value(i);
                    }
                    return values;
                }();
                editor->close();
                // The closed windows go, as the event loop deletes them.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

                const auto stored = Restarted(record);
                ASSERT_TRUE(stored);
                // Refused only as a new encoder's own document is: a value
                // left empty, which a fresh editor opens as with nothing stored.
                const auto verdict = DocumentVerdict::Judged(stored);
                const bool asNew = verdict && newVerdict && verdict->key == newVerdict->key &&
                                   DocumentVerdict::LastValue(*stored, verdict->key).isEmpty();
                // Or its element strings left empty beside a value of its own
                // that the document wrote, kept as written (the coupon's),
                // which a fresh editor opens as a new one's.
                const QString value = QStringLiteral("Value");
                const bool elementsLeftEmpty =
                    verdict && SettingsText::IsElementKey(verdict->key) &&
                    !stored->HasKey(QStringLiteral("Element Application Identifier")) &&
                    !DocumentVerdict::LastValue(*stored, value).isEmpty() &&
                    DocumentVerdict::LastValue(*stored, value) == DocumentVerdict::LastValue(*document, value);
                EXPECT_TRUE(!verdict || asNew || elementsLeftEmpty)
                    << "stored refused: " << verdict->message.toStdString() << "\n"
                    << stored->ToString().toStdString();
                storedDrawn += !verdict;
                QStringList entries;
                for (std::int64_t i = 0; i < stored->Count(); ++i) {
                    if (SettingsText::SameKey(stored->Key(i), key)) entries << stored->Value(i);
                }
                // What a new encoder holds of the key (nothing where it holds
                // none), never what the layer made of the refused text.
                const auto newEncoder = d.newEncoder()->SymbSettings();
                QStringList made = ValuesOf(*newEncoder, key);
                // What a new editor holds: the one the editor's empty value
                // writes too (an SSCC-18's (00)).
                std::shared_ptr<BarcodeSettings> valuedDocument = newEncoder;
                if (d.emptyValue) {
                    const auto encoder = d.newEncoder();
                    d.emptyValue(*encoder);
                    valuedDocument = encoder->SymbSettings();
                }
                QStringList valued = ValuesOf(*valuedDocument, key);
                // An entry the editor writes itself, as its documents hold it.
                for (const EditorPanel::Description::EditorEntry& own : d.editorEntries) {
                    if (SettingsText::SameKey(own.key, key)) made = valued = QStringList{own.value};
                }
                // Another resolution row chosen is the user's, stored as the layer holds it.
                if (change && d.resolution.present && d.resolution.keys.contains(key, Qt::CaseInsensitive)) {
                    EXPECT_EQ(entries, held) << "the resolution chosen";
                } else {
                    // The one answer: what a new editor holds of the key, its
                    // empty value written where it has one; but a refused
                    // element gives way to the empty value's only where that
                    // is of its identifier or it was the document's only
                    // one (the value then left holds the empty value's), and
                    // else goes, nothing of a new encoder's in its place.
                    const QString identifier = QStringLiteral("Element Application Identifier");
                    const bool givesWay = !SettingsText::IsElementKey(key) ||
                                          ValuesOf(*valuedDocument, identifier).contains(document->Value(identifier)) ||
                                          ValuesOf(*document, identifier).size() == 1;
                    const QStringList expected = givesWay ? valued : made;
                    // Left out only where the tool refuses that entry beside
                    // the rest (a size beside its automatic choice), or
                    // reads it of the defaults without it (a size the
                    // automatic choice writes).
                    const bool leftOut = [&] {
                        if (!entries.isEmpty() || expected.size() != 1) return false;
                        auto with = std::make_shared<BarcodeSettings>(*stored);
                        with->SetValue(key, expected.front());
                        const auto judged = DocumentVerdict::Judged(with);
                        if (judged && SettingsText::SameKey(judged->key, key)) return true;
                        const auto read = BarcodeSettings::FromString(ToolBlock(stored->ToString()));
                        return read && read->HasKey(key) && DocumentVerdict::LastValue(*read, key) == expected.front();
                    }();
                    EXPECT_TRUE(entries == expected || leftOut)
                        << "the key's stored entries [" << entries.join(QStringLiteral(", ")).toStdString()
                        << "] are not a new editor's [" << expected.join(QStringLiteral(", ")).toStdString()
                        << "]; the layer held [" << held.join(QStringLiteral(", ")).toStdString() << "]";
                }

                // The same defaults open the same fresh editor: looked at once.
                const auto seen = looked.find(stored->ToString());
                if (seen != looked.end()) {
                    freshDrawn += seen->second.first;
                    freshRead += seen->second.second;
                    continue;
                }
                StandardEditorWindow* fresh = Open(record);
                ASSERT_NE(fresh, nullptr);
                clock.Advance(1000);
                // No error, or the one an editor opened with nothing stored shows.
                if (!fresh->ErrorMessage().isEmpty()) {
                    EXPECT_EQ(fresh->ErrorMessage().toStdString(), firstError.toStdString()) << "the fresh editor";
                }
                const QString png = Save(fresh, QStringLiteral("FileSaveAsPNG"), QStringLiteral("fresh.png"));
                if (firstDraws) {
                    EXPECT_FALSE(png.isEmpty()) << "the fresh editor draws";
                }
                const bool saved = !png.isEmpty(), shown = saved && fresh->ErrorMessage().isEmpty();
                bool read = false;
                if (saved) {
                    read = !DecodePNG(png).text.isEmpty();
                    QFile::remove(png);
                    if (readable) {
                        EXPECT_TRUE(read) << "the fresh editor's symbol reads";
                    }
                }
                freshDrawn += shown;
                freshRead += read;
                looked.emplace(stored->ToString(), std::make_pair(shown, read));
                fresh->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            ++documents;
        }
        if (table) {
            std::cout << name << "\tdocuments " << tried << "\tstored drawn " << storedDrawn << "\tfresh drawn "
                      << freshDrawn << "\tfresh read " << freshRead << (readable ? "" : " (not read by zxing-cpp)")
                      << '\n';
        }
    }
    EXPECT_GT(documents, 0);
}

} // namespace
