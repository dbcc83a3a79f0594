// A new editor made from the stored defaults holds what the render tool
// reads of them: an input type the Data Matrix editor stored for itself is
// shown only where it reads the stored document as the tool does, and of
// stored entries whose keys differ only in letter case the new document
// holds the one the tool reads, once. Each is judged by the tool's reading
// and picture of the stored document, and by zxing-cpp's decoding.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/EditorDocument.h"
#include "editors/RegisterEditors.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/TestSupport.h"
#include "symbologies/twod/ZephralDataMatrix.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <array>

namespace {

using Area = GS1ElementStringTextAreaDesktopControl;

class StoredDefaultsReadingTest : public EditorHarness::Harness {
protected:
    void SetUp() override
    {
        Harness::SetUp();
        // The faces the application registers at start-up, which the render tool has too.
        TestSupport::ReloadApplicationFonts();
    }
    static std::shared_ptr<BarcodeSettings> Stored(const QString& key)
    {
        return BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(key).toLatin1());
    }
    static void Store(const QString& key, const BarcodeSettings& settings)
    {
        ASSERT_TRUE(Preferences::SetTextWithinLimit(key, QString::fromLatin1(settings.ToBase64())).words.isEmpty());
    }
    static const EditorPanel::EditorRecord* RecordNamed(const QString& windowClass)
    {
        for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
            if (record.description.windowClass == windowClass) return &record;
        }
        return nullptr;
    }
    static QByteArray FileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static TestSupport::Decoded Decoded(const QImage& picture)
    {
        return TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20));
    }
    void CloseAll(StandardEditorWindow* editor)
    {
        if (editor) editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The new editor from the stored defaults, judged against the tool's
    // picture of them: drawn unrefused, its PNG the tool's picture and read
    // as the tool's, its EPS read by the tool as the stored defaults are.
    // The editor, left open.
    StandardEditorWindow* ExpectDrawnAsTheToolDraws(const EditorPanel::EditorRecord& record,
                                                    const BarcodeSettings& stored)
    {
        const ToolVerdict tool = Tool(stored.ToString());
        EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
        const QByteArray reading = ToolBlock(stored.ToString());
        const TestSupport::Decoded toolRead = Decoded(tool.picture);
        EXPECT_FALSE(toolRead.text.isEmpty());
        StandardEditorWindow* editor = Open(record);
        if (!editor) return nullptr;
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("new.eps"));
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("new.png"));
        EXPECT_FALSE(eps.isEmpty()) << "Save As EPS wrote nothing";
        EXPECT_FALSE(png.isEmpty()) << "Save As PNG wrote nothing";
        if (!png.isEmpty()) {
            const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(TestSupport::Differing(picture, tool.picture), 0) << "the PNG is not the tool's picture";
            const TestSupport::Decoded read = Decoded(picture);
            EXPECT_EQ(read.text, toolRead.text);
            EXPECT_EQ(read.symbologyIdentifier, toolRead.symbologyIdentifier);
        }
        if (!eps.isEmpty()) {
            EXPECT_EQ(ToolBlock(FileBytes(eps)).toStdString(), reading.toStdString())
                << "the EPS is read otherwise than the stored defaults";
        }
        QFile::remove(eps);
        QFile::remove(png);
        return editor;
    }
};

// Stored defaults of a Data Matrix document and an input type of the
// editor's: where the type would read the document otherwise than the tool
// (plain text that looks like element strings under Auto, element strings
// under Plain Text), the new editor reads it as the tool does; elsewhere it
// shows the stored type. Closing untouched stores what the tool reads.
TEST_F(StoredDefaultsReadingTest, AStoredInputTypeIsShownOnlyWhereItReadsTheDocumentAsTheToolDoes)
{
    struct Case {
        const char* name;
        bool elements; // the document holds element strings (input mode 2), else plain text (0)
        QString content;
        const char* type; // the stored input type
        bool agrees;      // the type reads the document as the tool does
    };
    const QString gtin = QStringLiteral("(01)09501101530003");
    const EditorPanel::EditorRecord& record = EditorPanel::RecordOf<BarcodeDataMatrixWin>();
    const QString key = record.description.preferenceKey;
    for (const Case& c : {
             Case{"plain text like element strings, Auto", false, gtin, "Auto", false},
             Case{"element strings, Plain Text", true, gtin, "Plain Text", false},
             Case{"plain text like element strings, Plain Text", false, gtin, "Plain Text", true},
             Case{"element strings, GS1 Element Strings", true, gtin, "GS1 Element Strings", true},
             Case{"element strings, Auto", true, gtin, "Auto", true},
             Case{"plain text, Plain Text", false, QStringLiteral("Tessaly"), "Plain Text", true},
             // Auto writes these digits as typed, as plain text does, and
             // refuses them in the editor's own words alone.
             Case{"plain digits like an element string, Auto", false, QStringLiteral("0109501101530003"), "Auto",
                  false},
         }) {
        SCOPED_TRACE(c.name);
        ZephralDataMatrix dm;
        if (c.elements) {
            dm.SetElements(
                {std::make_shared<GS1ElementString>(QStringLiteral("01"), QStringLiteral("09501101530003"))});
        } else {
            dm.SetValue(c.content);
        }
        BarcodeSettings stored = *dm.SymbSettings();
        stored.Add(QStringLiteral("Editor Input Mode"), QString::fromLatin1(c.type));
        Store(key, stored);
        const TestSupport::Decoded toolRead = Decoded(Tool(stored.ToString()).picture);
        ASSERT_EQ(toolRead.symbologyIdentifier, c.elements ? "]d2" : "]d1");

        auto* editor = dynamic_cast<BarcodeDataMatrixWin*>(ExpectDrawnAsTheToolDraws(record, stored));
        ASSERT_NE(editor, nullptr);
        Area* area = editor->ContentField();
        EXPECT_EQ(area->ElementStringIntent(), c.elements) << "the content is read otherwise than the tool reads it";
        if (c.agrees) {
            EXPECT_EQ(Area::TypeToString(area->Type()).toStdString(), c.type) << "the stored type";
        }
        CloseAll(editor);

        // Closed untouched: the defaults the tool reads as it read the stored ones.
        const auto closed = Stored(key);
        ASSERT_TRUE(closed);
        const ToolVerdict again = Tool(closed->ToString());
        ASSERT_EQ(again.exitCode, 0) << again.message.toStdString();
        const TestSupport::Decoded read = Decoded(again.picture);
        EXPECT_EQ(read.text, toolRead.text);
        EXPECT_EQ(read.symbologyIdentifier, toolRead.symbologyIdentifier);
        Preferences::Prefs()->RemoveKey(key);
    }
}

// Stored defaults holding, beside an entry the tool reads, another of its key
// in another letter case, before or after it: the new editor's document and
// each file it writes hold the key once, with the value the tool reads, and
// draw as the tool draws the stored defaults.
TEST_F(StoredDefaultsReadingTest, OfStoredEntriesDifferingInLetterCaseTheNewDocumentHoldsTheOneTheToolReads)
{
    struct Case {
        const char* editor;
        const char* key;                                   // the entry the stored defaults hold
        const char* variant;                               // the key in another letter case
        QString value;                                     // the variant's value
        bool before;                                       // the variant stands before the entry, else after it
        std::vector<std::pair<QString, QString>> set = {}; // entries of the stored defaults set first
    };
    const QString plain = QString::fromLatin1(QByteArray("Tessaly Zwei").toBase64());
    const QString bracketed = QString::fromLatin1(QByteArray("[01]09501101530003").toBase64());
    for (const Case& c : {
             Case{"BarcodeDataMatrixWin", "Value", "value", plain, false},
             Case{"BarcodeDataMatrixWin", "Value", "VALUE", plain, true},
             Case{"BarcodeDataMatrixWin",
                  "Input Mode",
                  "input mode",
                  QStringLiteral("2"),
                  false,
                  {{QStringLiteral("Value"), bracketed}, {QStringLiteral("Input Mode"), QStringLiteral("0")}}},
             Case{"BarcodeDataMatrixWin", "Foreground", "FOREGROUND", QStringLiteral(".000 .000 .000 .700"), false},
             Case{"BarcodeEAN13Win", "Value", "value", QStringLiteral("4006381333931"), false},
             Case{"BarcodeEAN13Win", "Foreground", "FOREGROUND", QStringLiteral(".800 .600 .000 .200"), true},
         }) {
        SCOPED_TRACE(std::string(c.editor) + " " + c.variant + (c.before ? " before" : " after"));
        const EditorPanel::EditorRecord* record = RecordNamed(QString::fromLatin1(c.editor));
        ASSERT_NE(record, nullptr);
        const QString key = record->description.preferenceKey;
        // The defaults a drawn document leaves, the variant beside its key.
        CloseAll(Open(*record, std::make_shared<BarcodeSettings>(DrawnFreshDocument(*record))));
        auto closed = Stored(key);
        ASSERT_TRUE(closed);
        ASSERT_TRUE(closed->HasKey(QString::fromLatin1(c.key)));
        for (const auto& [k, v] : c.set) closed->SetValue(k, v);
        BarcodeSettings stored;
        for (std::int64_t i = 0; i < closed->Count(); ++i) {
            const bool ofKey = closed->Key(i) == QLatin1String(c.key);
            if (ofKey && c.before) stored.Add(QString::fromLatin1(c.variant), c.value);
            stored.Add(closed->Key(i), closed->Value(i));
            if (ofKey && !c.before) stored.Add(QString::fromLatin1(c.variant), c.value);
        }
        Store(key, stored);
        // The tool reads the entry it takes: the variant where it stands last.
        const QByteArray reading = ToolBlock(stored.ToString());
        const auto read = BarcodeSettings::FromString(reading);
        ASSERT_TRUE(read);
        const QString toolValue = read->Value(QString::fromLatin1(c.key));
        if (!c.before) {
            EXPECT_EQ(toolValue, c.value) << "the tool reads the last entry of a key";
        }

        StandardEditorWindow* editor = ExpectDrawnAsTheToolDraws(*record, stored);
        ASSERT_NE(editor, nullptr);
        // The key once, wherever the document goes: the settings Copy, Print,
        // Send To, Export, the drag and a batch carry, and an EPS.
        const auto carried = editor->GetFinishing()->SavedSettings();
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("once.eps"));
        ASSERT_FALSE(eps.isEmpty());
        const auto written = BarcodeSettings::FromString(SettingsBlock(eps));
        QFile::remove(eps);
        for (const auto& [what, settings] :
             {std::pair{"the carried settings", carried}, std::pair{"the EPS", written}}) {
            SCOPED_TRACE(what);
            ASSERT_TRUE(settings);
            std::int64_t entries = 0;
            QString value;
            for (std::int64_t i = 0; i < settings->Count(); ++i) {
                if (!SettingsText::SameKey(settings->Key(i), QString::fromLatin1(c.key))) continue;
                ++entries;
                value = settings->Value(i);
            }
            EXPECT_EQ(entries, 1) << settings->ToString().toStdString();
            EXPECT_EQ(BarcodeSettings::FromString(ToolBlock(settings->ToString()))->Value(QString::fromLatin1(c.key)),
                      toolValue);
        }
        CloseAll(editor);
        Preferences::Prefs()->RemoveKey(key);
    }
}

// The values of a key in each text object of the settings, an object's
// entries ending with its text: one list for each object.
std::vector<QStringList> PerTextObject(const BarcodeSettings& settings, const QString& key)
{
    std::vector<QStringList> objects(1);
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (SettingsText::SameKey(settings.Key(i), key)) objects.back() << settings.Value(i);
        if (SettingsText::SameKey(settings.Key(i), QStringLiteral("Text Object Text"))) objects.emplace_back();
    }
    objects.pop_back();
    return objects;
}

// Each text object of the stored defaults is read as the tool reads it,
// however many share their keys: two objects, each ended by its text, are
// both drawn, and of a key written twice in one object, in two letter
// cases, the new document holds the entry the tool reads, once.
TEST_F(StoredDefaultsReadingTest, EveryTextObjectTheStoredDefaultsHoldIsDrawnAsTheToolDrawsIt)
{
    const EditorPanel::EditorRecord* record = RecordNamed(QStringLiteral("BarcodeEAN13Win"));
    ASSERT_NE(record, nullptr);
    const QString key = record->description.preferenceKey;
    BarcodeSettings stored = DrawnFreshDocument(*record);
    for (const auto& [k, v] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Text Object Side", "1"},
                                                                    {"Text Object Text Size", "12"},
                                                                    {"text object text size", "30"},
                                                                    {"Text Object Text", "Lot 7"},
                                                                    {"Text Object Side", "2"},
                                                                    {"Text Object Text", "Best before 2027"}}) {
        stored.Add(QString::fromLatin1(k), QString::fromLatin1(v));
    }
    Store(key, stored);
    StandardEditorWindow* editor = ExpectDrawnAsTheToolDraws(*record, stored);
    ASSERT_NE(editor, nullptr);
    const auto carried = editor->GetFinishing()->SavedSettings();
    ASSERT_TRUE(carried);
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("objects.eps"));
    ASSERT_FALSE(eps.isEmpty());
    const auto written = BarcodeSettings::FromString(SettingsBlock(eps));
    QFile::remove(eps);
    ASSERT_TRUE(written);
    const auto toolRead = BarcodeSettings::FromString(ToolBlock(stored.ToString()));
    ASSERT_TRUE(toolRead);
    const std::vector<QStringList> toolSizes = PerTextObject(*toolRead, QStringLiteral("Text Object Text Size"));
    ASSERT_EQ(toolSizes.size(), 2U);
    ASSERT_EQ(toolSizes.front().size(), 1);
    for (const auto& [what, settings] : {std::pair{"the carried settings", carried}, std::pair{"the EPS", written}}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(PerTextObject(*settings, QStringLiteral("Text Object Text")),
                  (std::vector<QStringList>{{QStringLiteral("Lot 7")}, {QStringLiteral("Best before 2027")}}));
        EXPECT_EQ(PerTextObject(*settings, QStringLiteral("Text Object Side")),
                  (std::vector<QStringList>{{QStringLiteral("1")}, {QStringLiteral("2")}}));
        // The first object's size once, the one the tool reads.
        const std::vector<QStringList> sizes = PerTextObject(*settings, QStringLiteral("Text Object Text Size"));
        ASSERT_EQ(sizes.size(), 2U);
        ASSERT_EQ(sizes.front().size(), 1) << sizes.front().join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(sizes.front().front().toDouble(), toolSizes.front().front().toDouble());
    }
    CloseAll(editor);
    Preferences::Prefs()->RemoveKey(key);
}

// Stored defaults holding, before an entry of a key of the editor's
// document, an entry of the key in another letter case with a text the tool
// refuses for it: the new editor refuses them where the tool refuses them,
// in its words, and writes nothing; where the tool reads the refused entry
// over, it draws them as the tool does. The keys are those the drawn
// document holds once and the artwork's (the entries that choose the
// encoder, an element's and a text object's aside); an artwork key the
// document does not hold is given a text the tool takes after the refused one.
TEST_F(StoredDefaultsReadingTest, AnEarlierEntryOfAKeyIsJudgedAsTheToolJudgesIt)
{
    const QStringList refusedTexts = {QStringLiteral("#GG0000"),    QStringLiteral("Maybe"), QStringLiteral("-7"),
                                      QStringLiteral("1000000000"), QStringLiteral("1,200"), QStringLiteral("x")};
    const QStringList takenTexts = {QStringLiteral("No"), QStringLiteral("1"), QStringLiteral("#000000")};
    int refused = 0, drawn = 0;
    for (const char* name : {"BarcodeEAN13Win", "BarcodeDataMatrixWin"}) {
        SCOPED_TRACE(name);
        const EditorPanel::EditorRecord* record = RecordNamed(QString::fromLatin1(name));
        ASSERT_NE(record, nullptr);
        const QString prefKey = record->description.preferenceKey;
        const BarcodeSettings document = DrawnFreshDocument(*record);
        QStringList keys;
        for (std::int64_t k = 0; k < document.Count(); ++k) keys << document.Key(k);
        for (const ArtisticLayer::Key& layer : ArtisticLayer::Keys()) keys << layer.key;
        keys.removeDuplicates();
        // The first text of the list with which the document is refused for
        // the key (or, refused false, drawn), the key's entries set to it.
        const auto judgedWith = [&](const QString& key, const QStringList& texts, bool refusedFor) {
            for (const QString& text : texts) {
                auto with = std::make_shared<BarcodeSettings>(document);
                with->SetValue(key, text);
                const auto judged = DocumentVerdict::Judged(with);
                if (refusedFor ? judged && SettingsText::SameKey(judged->key, key) : !judged) return text;
            }
            return QString();
        };
        for (const QString& key : keys) {
            if (SettingsText::SameKey(key, QStringLiteral("Library")) ||
                SettingsText::SameKey(key, QStringLiteral("Symbology")) || SettingsText::IsElementKey(key) ||
                ArtisticLayer::IsTextObjectKey(key)) {
                continue;
            }
            std::int64_t entries = 0, place = -1;
            for (std::int64_t i = 0; i < document.Count(); ++i) {
                if (!SettingsText::SameKey(document.Key(i), key)) continue;
                ++entries;
                place = i;
            }
            if (entries > 1) continue;
            const QString text = judgedWith(key, refusedTexts, true);
            const QString taken = place >= 0 ? document.Value(place) : judgedWith(key, takenTexts, false);
            if (text.isEmpty() || taken.isEmpty()) continue;
            SCOPED_TRACE(key.toStdString() + ": " + text.toStdString() + ", then " + taken.toStdString());
            BarcodeSettings stored;
            for (std::int64_t i = 0; i < document.Count(); ++i) {
                if (i != place) stored.Add(document.Key(i), document.Value(i));
                if (i == place || (place < 0 && i == document.Count() - 1)) {
                    stored.Add(key, text);
                    stored.Add(key.toUpper(), taken);
                }
            }
            Store(prefKey, stored);
            const ToolVerdict tool = Tool(stored.ToString());
            if (tool.exitCode == 0) {
                ++drawn;
                CloseAll(ExpectDrawnAsTheToolDraws(*record, stored));
            } else {
                ++refused;
                StandardEditorWindow* editor = Open(*record);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                const QString shown = EditorPanel::EditorDocument::AsShown(tool.message);
                EXPECT_TRUE(editor->ErrorMessage().startsWith(shown))
                    << "the editor shows \"" << editor->ErrorMessage().toStdString() << "\" where the tool says \""
                    << tool.message.toStdString() << "\"";
                const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("refused.png"));
                EXPECT_TRUE(png.isEmpty()) << "Save As PNG wrote what the tool refuses";
                if (!png.isEmpty()) QFile::remove(png);
                CloseAll(editor);
                // Closed, the refused entry goes alone and the valid one
                // after it stays, though a new editor holds another: the
                // tool reads what is stored as the defaults without it.
                const QString other = judgedWith(
                    key, {QStringLiteral("#0000FF"), QStringLiteral("Yes"), QStringLiteral("2"), QStringLiteral("No")},
                    false);
                std::int64_t refusedAt = 0;
                while (refusedAt < stored.Count() && stored.Value(refusedAt) != text) ++refusedAt;
                if (!other.isEmpty() && other != taken && refusedAt + 1 < stored.Count()) {
                    BarcodeSettings withOther, without;
                    for (std::int64_t i = 0; i < stored.Count(); ++i) {
                        const QString value = i == refusedAt + 1 ? other : stored.Value(i);
                        withOther.Add(stored.Key(i), value);
                        if (i != refusedAt) without.Add(stored.Key(i), value);
                    }
                    Store(prefKey, withOther);
                    CloseAll(Open(*record));
                    const std::shared_ptr<BarcodeSettings> closed = Stored(prefKey);
                    ASSERT_NE(closed, nullptr);
                    const ToolVerdict reopened = Tool(closed->ToString());
                    EXPECT_EQ(reopened.exitCode, 0) << reopened.message.toStdString();
                    EXPECT_EQ(ToolBlock(closed->ToString()).toStdString(), ToolBlock(without.ToString()).toStdString())
                        << "closing stored another reading than the defaults without the refused entry";
                }
            }
            Preferences::Prefs()->RemoveKey(prefKey);
        }
    }
    // Both readings are met: an artwork entry and a colour are judged each
    // time they come, the encoder's other entries where they are read.
    EXPECT_GT(refused, 0);
    EXPECT_GT(drawn, 0);
}

} // namespace

// A refused entry the tool reads over, judged after another refusal of the
// stored defaults: the new editor's document keeps it, so that once the
// first refusal is ended the editor refuses what the tool refuses.
TEST_F(StoredDefaultsReadingTest, AnEntryReadOverAndRefusedBehindAnotherRefusalIsKept)
{
    const EditorPanel::EditorRecord* record = RecordNamed(QStringLiteral("BarcodeEAN13Win"));
    ASSERT_NE(record, nullptr);
    const BarcodeSettings document = DrawnFreshDocument(*record);
    const QString firstKey = QStringLiteral("Background");
    // Each pair: the key, its refused text read over, the text read after it.
    const std::vector<std::array<QString, 3>> pairs = {
        {QStringLiteral("Foreground"), QStringLiteral("#GG0000"), QStringLiteral("#000000")},
        {QStringLiteral("Foreground"), QStringLiteral("0 0 0 2"), QStringLiteral("0 0 0 1")}};
    int judged = 0;
    for (const auto& [key, refused, taken] : pairs) {
        SCOPED_TRACE(key.toStdString());
        BarcodeSettings stored = document;
        stored.SetValue(firstKey, QStringLiteral("#GG0000"));
        stored.Add(key, refused);
        stored.Add(key.toUpper(), taken);
        BarcodeSettings withoutFirst = stored;
        withoutFirst.Remove(firstKey);
        // Only where the tool names the first refusal, and the read-over
        // entry once the first is gone.
        const ToolVerdict tool = Tool(stored.ToString());
        const ToolVerdict behind = Tool(withoutFirst.ToString());
        if (tool.exitCode == 0 || !tool.message.contains(firstKey) || behind.exitCode == 0 ||
            !behind.message.contains(key, Qt::CaseInsensitive)) {
            continue;
        }
        ++judged;
        Store(record->description.preferenceKey, stored);
        StandardEditorWindow* editor = Open(*record);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        BarcodeSettings opened = *editor->GetFinishing()->SavedSettings();
        opened.Remove(firstKey);
        const ToolVerdict reopened = Tool(opened.ToString());
        EXPECT_EQ(reopened.exitCode, behind.exitCode) << reopened.message.toStdString();
        EXPECT_EQ(reopened.message.toStdString(), behind.message.toStdString())
            << "the new editor's document, the first refusal ended, is refused as the tool refuses the defaults";
        CloseAll(editor);
    }
    EXPECT_GT(judged, 0) << "no read-over entry refused behind the first refusal";
}
