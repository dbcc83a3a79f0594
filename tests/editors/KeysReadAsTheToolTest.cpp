// A document's key written twice is read as the tool reads it: the last
// entry, in any letter case. The editor a document opens in, for every key
// that chooses an editor of its own, is the one the tool's picture of it is
// drawn by (the key's editor where the tool reads the key on), its key
// written Yes and No in two letter cases in either order; and every editor's panel opens a document holding one of
// its encoder's own keys twice, drawn or refused, as it opens the document
// of the entry the tool reads.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/TableTurn.h"
#include "symbologies/common/ElementStringSettings.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdlib>

namespace {

class KeysReadAsTheToolTest : public EditorHarness::Harness {
protected:
    // The faces the render tool draws the human-readable text with.
    static void SetUpTestSuite() { TestSupport::ReloadApplicationFonts(); }

    // The editor the application opens for the document from its file.
    StandardEditorWindow* OpenFile(const BarcodeSettings& document)
    {
        const QString path = dir.filePath(QStringLiteral("twice.eps"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(document.ToString());
        file.close();
        StandardEditorWindow* editor = Reopen(path);
        QFile::remove(path);
        return editor;
    }
};

const EditorPanel::EditorRecord* RecordFor(const QString& windowClass)
{
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (record.description.windowClass == windowClass) return &record;
    }
    return nullptr;
}

// The document with the entries of the key in its place replaced by those given.
BarcodeSettings WithEntries(const BarcodeSettings& document, const QString& key,
                            const std::vector<std::pair<QString, QString>>& entries)
{
    BarcodeSettings made;
    bool placed = false;
    for (std::int64_t i = 0; i < document.Count(); ++i) {
        if (document.Key(i).compare(key, Qt::CaseInsensitive) != 0) {
            made.Add(document.Key(i), document.Value(i));
        } else if (!placed) {
            for (const auto& [k, v] : entries) made.Add(k, v);
            placed = true;
        }
    }
    for (std::size_t i = 0; !placed && i < entries.size(); ++i) made.Add(entries[i].first, entries[i].second);
    return made;
}

TEST_F(KeysReadAsTheToolTest, AnEncodersKeyWrittenTwiceOpensTheEditorOfTheToolsPicture)
{
    // The keys that choose an editor of their own, as the document format
    // gives them, beside the editor of the symbology without them: the one
    // opened where the tool reads the key off.
    struct Variant {
        QString key;
        QString windowClass;
        QString plain;
    };
    const Variant variants[] = {
        {QStringLiteral("NDC"), QStringLiteral("BarcodeUPCANDCWin"), QStringLiteral("BarcodeUPCAWin")},
        {QStringLiteral("BIPAD"), QStringLiteral("BarcodeBIPADWin"), QStringLiteral("BarcodeUPCAWin")},
        {QStringLiteral("SSCC-18"), QStringLiteral("BarcodeSSCC18Win"), QStringLiteral("BarcodeGS1128Win")},
    };
    int cases = 0;
    for (const Variant& variant : variants) {
        const QString& plain = variant.plain;
        const EditorPanel::EditorRecord* record = RecordFor(variant.windowClass);
        ASSERT_NE(record, nullptr) << variant.windowClass.toStdString();
        SCOPED_TRACE(variant.windowClass.toStdString());
        // Without its text size, which the automatic size of each editor's symbol gives.
        BarcodeSettings marked = DrawnFreshDocument(*record);
        ASSERT_EQ(DocumentVerdict::LastValue(marked, QStringLiteral("Text Size Automatic")), QStringLiteral("Yes"));
        marked.Remove(QStringLiteral("Text Size"));
        const QString key = variant.key;
        // What the tool reads of the key: it writes the key only where it reads it on.
        const QByteArray on = QStringLiteral("% %1: Yes\n").arg(key).toLatin1();
        ASSERT_TRUE(ToolBlock(WithEntries(marked, key, {{key, QStringLiteral("Yes")}}).ToString()).contains(on));
        ASSERT_FALSE(ToolBlock(WithEntries(marked, key, {{key, QStringLiteral("No")}}).ToString()).contains(on));
        const QString lower = key.toLower();
        const std::vector<std::vector<std::pair<QString, QString>>> twice = {
            {{key, QStringLiteral("Yes")}, {lower, QStringLiteral("no")}},
            {{key, QStringLiteral("No")}, {lower, QStringLiteral("yes")}},
            {{lower, QStringLiteral("YES")}, {key, QStringLiteral("No")}},
            {{lower, QStringLiteral("NO")}, {key, QStringLiteral("Yes")}},
        };
        for (const auto& entries : twice) {
            const BarcodeSettings document = WithEntries(marked, key, entries);
            SCOPED_TRACE(document.ToString().toStdString());
            const ToolVerdict tool = Tool(document.ToString());
            ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
            const bool drawnMarked = ToolBlock(document.ToString()).contains(on);

            StandardEditorWindow* editor = OpenFile(document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            EXPECT_EQ(editor->metaObject()->className(), (drawnMarked ? variant.windowClass : plain).toStdString());
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("twice.png"));
            ASSERT_FALSE(png.isEmpty());
            const QImage picture(png);
            EXPECT_EQ(picture.size(), tool.picture.size()) << "the tool's picture";
            const TestSupport::Decoded read = DecodePNG(png);
            const TestSupport::Decoded toolRead = TestSupport::DecodeOne(TestSupport::OnWhite(tool.picture, 20));
            EXPECT_FALSE(read.text.isEmpty());
            EXPECT_EQ(read.text.toStdString(), toolRead.text.toStdString());
            QFile::remove(png);
            editor->close();
            ++cases;
        }
    }
    EXPECT_GT(cases, 0);
}

// A panel's refusal without the count of the other entries it refuses.
QString FirstRefusal(QString message)
{
    static const QRegularExpression others(QStringLiteral(" \\d+ more entr(y is|ies are) refused\\.$"));
    return message.remove(others);
}

// The settings written by a value with another last digit: a check digit refused.
std::optional<BarcodeSettings> WithAnotherLastDigit(const BarcodeSettings& document)
{
    QString value = DocumentVerdict::LastValue(document, QStringLiteral("Value"));
    if (value.isEmpty() || !value.back().isDigit()) return std::nullopt;
    value.back() = QChar(u'0' + (value.back().unicode() - u'0' + 1) % 10);
    BarcodeSettings made = document;
    made.SetValue(QStringLiteral("Value"), value);
    return made;
}

TEST_F(KeysReadAsTheToolTest, AKeyWrittenTwiceOpensAsItsLastEntryAlone)
{
    // Whole with TESSALY_KEYS_TABLE, else one case in kPeriod, turning with the commit.
    constexpr std::size_t kPeriod = 8;
    TestSupport::TableSample sample(kPeriod, std::getenv("TESSALY_KEYS_TABLE") != nullptr);
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    int compared = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        SCOPED_TRACE(d.windowClass.toStdString());
        // The encoder's own keys, the value among them; the common ones are
        // read by one reader, an element string's entries in their places.
        QStringList keys;
        for (const QString& key : d.newEncoder()->ReadKeys()) {
            const bool common = std::any_of(
                BarcodeBase::CommonKeys().begin(), BarcodeBase::CommonKeys().end(),
                [&](const BarcodeBase::CommonKey& row) { return row.key.compare(key, Qt::CaseInsensitive) == 0; });
            if (!common && !SettingsText::IsElementKey(key) && !keys.contains(key, Qt::CaseInsensitive)) {
                keys << key;
            }
        }
        const BarcodeSettings fresh = DrawnFreshDocument(record);
        std::vector<BarcodeSettings> documents = {fresh};
        if (const auto refused = WithAnotherLastDigit(fresh); refused && Tool(refused->ToString()).exitCode == 2) {
            documents.push_back(*refused);
        }
        for (const BarcodeSettings& document : documents) {
            for (const QString& key : keys) {
                // The key written once, as the document writes it and empty;
                // then an entry of another value before it: an empty one
                // before a value, a value before an empty one.
                for (const QString& written : {DocumentVerdict::LastValue(document, key), QString()}) {
                    if (!sample.Next()) continue;
                    const BarcodeSettings once = WithEntries(document, key, {{key, written}});
                    const QString other = written.isEmpty() ? QStringLiteral("1") : QString();
                    const BarcodeSettings twice = WithEntries(document, key, {{key, other}, {key.toLower(), written}});
                    const ToolVerdict tool = Tool(once.ToString());
                    const ToolVerdict again = Tool(twice.ToString());
                    // Only where the tool reads them alike.
                    if (again.exitCode != tool.exitCode || again.message != tool.message ||
                        !(again.picture == tool.picture)) {
                        continue;
                    }
                    SCOPED_TRACE(twice.ToString().toStdString());
                    StandardEditorWindow* alone = Open(record, std::make_shared<BarcodeSettings>(once));
                    clock.Advance(1000);
                    const QString panel = EditorHarness::PanelState(*alone);
                    const QString refusal = alone->ErrorMessage();
                    alone->close();
                    StandardEditorWindow* editor = Open(record, std::make_shared<BarcodeSettings>(twice));
                    clock.Advance(1000);
                    EXPECT_EQ(EditorHarness::PanelState(*editor).toStdString(), panel.toStdString());
                    // The tool's words alike; how many entries the panel counts refused besides is its own.
                    EXPECT_EQ(FirstRefusal(editor->ErrorMessage()).toStdString(), FirstRefusal(refusal).toStdString());
                    editor->close();
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
}

} // namespace
