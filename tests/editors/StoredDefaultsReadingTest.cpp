// A new editor made from the stored defaults holds what the render tool
// reads of them: of stored entries whose keys differ only in letter case the
// new document holds the one the tool reads, once. Each is judged by the
// tool's reading and picture of the stored document, and by zxing-cpp's
// decoding.
#include "editors/support/EditorHarness.h"

#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace {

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

} // namespace
