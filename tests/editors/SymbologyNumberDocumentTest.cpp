// A "Symbology ID" in the document of every editor whose encoder is a
// symbology of its own on zint (Data Matrix, PDF417): one that names another
// symbology, or none, is refused in the render tool's words, a batch row of
// it is refused alike, and Drop Refused Entry ends it, the saved file then
// drawn by the tool as the editor's symbology; the editor's own number draws,
// is carried as written through Save As, and the file draws that symbology.
#include "editors/support/EditorHarness.h"

#include "editors/RegisterEditors.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "support/TestSupport.h"
#include "support/ZintSymbologyNumbers.h"
#include "symbologies/twod/ZephralZint.h"

#include <QFile>

#include <map>
#include <typeinfo>

namespace {

using EditorHarness::Harness;

class SymbologyNumberDocumentTest : public Harness {};

// zxing-cpp's names of the symbologies, by zint's numbers.
const std::map<int, QString> kFormats = {{BARCODE_DATAMATRIX, QStringLiteral("DataMatrix")},
                                         {BARCODE_PDF417, QStringLiteral("PDF417")}};

TEST_F(SymbologyNumberDocumentTest, AnotherSymbologysNumberIsRefusedUntilDroppedAndTheOwnOneDraws)
{
    const QString drop = QStringLiteral("EditDropRefusedEntry");
    int editors = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const std::shared_ptr<BarcodeBase> made = record.description.newEncoder();
        const auto* zint = dynamic_cast<const ZephralZint*>(made.get());
        if (!zint || typeid(*zint) == typeid(ZephralZint)) continue;
        ++editors;
        const int own = int(zint->Symbology());
        ASSERT_TRUE(kFormats.count(own)) << record.description.windowClass.toStdString();
        const QByteArray lines = SymbologyLine(record) + "% Value: MTIzNDU2\n% Output DPI: 300\n";
        // The saved file given to the tool draws the editor's symbology with the value; removed after.
        const auto ExpectDrawnAsOwn = [&](const QString& eps) {
            QFile file(eps);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const ToolVerdict drawn = Tool(file.readAll());
            file.close();
            QFile::remove(eps);
            EXPECT_EQ(drawn.exitCode, 0) << drawn.message.toStdString();
            const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(drawn.picture, 20));
            EXPECT_EQ(read.format.toStdString(), kFormats.at(own).toStdString());
            EXPECT_EQ(read.text.toStdString(), "123456");
        };
        for (const TestSupport::ZintSymbologyNumber& n : TestSupport::ZintSymbologyNumbers(own)) {
            SCOPED_TRACE(record.description.windowClass.toStdString() + ", " + n.what + " " + n.written.toStdString());
            const QByteArray document = lines + "% Symbology ID: " + n.written + "\n";
            const ToolVerdict tool = Tool("%SETTINGS\n" + document);
            StandardEditorWindow* editor = Open(record, Settings(document));
            ASSERT_TRUE(editor);
            clock.Advance(1000);
            if (n.zint == own) {
                EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                EXPECT_FALSE(editor->HasMenuHandler(drop));
                EXPECT_FALSE(editor->BatchDocumentRefusal().has_value());
                EXPECT_TRUE(BatchRow(editor, {QStringLiteral("654321"), {}, {}}));
                const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("own.eps"));
                ASSERT_FALSE(eps.isEmpty());
                EXPECT_TRUE(SettingsBlock(eps).contains("% Symbology ID: " + n.written + "\n")) << "as written";
                ExpectDrawnAsOwn(eps);
                editor->close();
                continue;
            }
            ASSERT_EQ(tool.exitCode, 2);
            ASSERT_TRUE(tool.message.contains(
                QStringLiteral(" encoder refuses \"Symbology ID\": \"%1\"").arg(QString::fromLatin1(n.written))))
                << tool.message.toStdString();
            QString words = tool.message;
            words[0] = words[0].toUpper();
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      (words + " Drop Refused Entry in the Edit menu removes it.").toStdString());
            EXPECT_EQ(editor->BatchDocumentRefusal().value_or(QString()).toStdString(), words.toStdString());
            ExpectRowRefused(editor, {QStringLiteral("654321"), {}, {}}, words);
            EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("refused.eps")).isEmpty());

            ASSERT_TRUE(editor->HasMenuHandler(drop));
            EXPECT_TRUE(editor->RunMenuHandler(drop));
            clock.Advance(1000);
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
            EXPECT_FALSE(editor->HasMenuHandler(drop));
            EXPECT_FALSE(editor->BatchDocumentRefusal().has_value());
            const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("dropped.eps"));
            ASSERT_FALSE(eps.isEmpty());
            EXPECT_FALSE(SettingsBlock(eps).toLower().contains("symbology id")) << SettingsBlock(eps).toStdString();
            ExpectDrawnAsOwn(eps);
            editor->close();
        }
    }
    EXPECT_GT(editors, 0);
}

} // namespace
