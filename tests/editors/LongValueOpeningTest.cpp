// A document whose value is as long as the linear encoders take, and one
// character longer, opened through the application's document path in every
// editor of the editor table whose symbol the tool draws at that length: the
// value the tool draws opens unrefused and draws the tool's picture, zxing-cpp
// reading the value; the one past it opens refused in the tool's words.
#include "editors/support/EditorHarness.h"

#include "editor/panel/EditorDocument.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "symbologies/common/LinearLimits.h"

#include <QFile>
#include <QTest>

namespace {

class LongValueOpeningTest : public EditorHarness::Harness {
protected:
    // The faces the render tool draws the human-readable text with.
    static void SetUpTestSuite() { TestSupport::ReloadApplicationFonts(); }
};

// The value made characters long from its own: its first and last character
// kept (a start and a stop character) and those between repeated.
QString Lengthened(const QString& value, qsizetype characters)
{
    if (value.size() < 3) {
        QString made;
        while (made.size() < characters) made += value;
        return made.left(characters);
    }
    const QString between = value.mid(1, value.size() - 2);
    QString made = value.left(1);
    while (made.size() < characters - 1) made += between;
    return made.left(characters - 1) + value.right(1);
}

QByteArray WithValue(const BarcodeSettings& document, const QString& value)
{
    BarcodeSettings made = document;
    made.SetValue(QStringLiteral("Value"), value);
    return made.ToString();
}

TEST_F(LongValueOpeningTest, AValueAtTheLimitDrawsAndOnePastItOpensRefusedInTheToolsWords)
{
    // Around the linear encoders' limit; a start and a stop character or a
    // number of digits may leave the symbol's own limit a character off it.
    constexpr qsizetype kLimit = LinearLimits::ValueCharacters;
    TestSupport::DecodeOptions read;
    read.code39Extended = true;
    read.codabarStartStop = true;
    int limited = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        const BarcodeSettings fresh = DrawnFreshDocument(record);
        const QString value = fresh.Value(QStringLiteral("Value"));
        if (value.isEmpty()) continue;
        // The longest value the tool draws there, where a longer one is refused.
        qsizetype longest = 0;
        for (qsizetype characters = kLimit - 2; characters <= kLimit + 3; ++characters) {
            if (Tool(WithValue(fresh, Lengthened(value, characters))).exitCode == 0) longest = characters;
        }
        if (longest == 0 || longest == kLimit + 3) continue;
        SCOPED_TRACE(d.windowClass.toStdString());
        for (const qsizetype characters : {longest, longest + 1, longest + 2}) {
            const QString text = Lengthened(value, characters);
            const QByteArray document = WithValue(fresh, text);
            SCOPED_TRACE(std::to_string(characters) + " characters");
            const ToolVerdict tool = Tool(document);
            const QString path = dir.filePath(QStringLiteral("long.eps"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(document);
            file.close();
            StandardEditorWindow* editor = Reopen(path);
            QFile::remove(path);
            ASSERT_NE(editor, nullptr) << "the document opens";
            clock.Advance(1000);
            EXPECT_EQ(editor->metaObject()->className(), d.windowClass.toStdString());
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("long.png"));
            if (characters == longest) {
                ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                ASSERT_FALSE(png.isEmpty());
                EXPECT_TRUE(QImage(png).convertToFormat(QImage::Format_RGB32) == tool.picture)
                    << "drawn as the tool draws it";
                // zxing-cpp reads the value, a check character after it where the symbol draws one.
                const QString decoded = TestSupport::DecodeOneWith(TestSupport::OnWhite(QImage(png), 20), read).text;
                EXPECT_TRUE(decoded == text || decoded.chopped(1) == text) << decoded.toStdString();
            } else {
                ASSERT_EQ(tool.exitCode, 2) << tool.message.toStdString();
                EXPECT_TRUE(editor->ErrorMessage().startsWith(EditorPanel::EditorDocument::AsShown(tool.message)))
                    << editor->ErrorMessage().toStdString() << "\nthe tool: " << tool.message.toStdString();
                EXPECT_EQ(png.toStdString(), "") << "nothing drawn";
            }
            // One character taken back from the field: the longest value drawn.
            if (characters == longest + 1) {
                if (!png.isEmpty()) QFile::remove(png);
                Platform::DesktopTextField* field = editor->ValueField();
                ASSERT_NE(field, nullptr);
                ASSERT_EQ(field->Text(), text);
                field->setFocus();
                // Before the last, which may be a stop character.
                field->end(false);
                QTest::keyClick(field, Qt::Key_Left);
                QTest::keyClick(field, Qt::Key_Backspace);
                clock.Advance(1000);
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                const QString taken = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("taken.png"));
                ASSERT_FALSE(taken.isEmpty());
                const ToolVerdict shorter = Tool(WithValue(fresh, field->Text()));
                ASSERT_EQ(shorter.exitCode, 0) << shorter.message.toStdString();
                EXPECT_TRUE(QImage(taken).convertToFormat(QImage::Format_RGB32) == shorter.picture)
                    << "drawn as the tool draws the field's value" << QImage(taken).width() << "x"
                    << QImage(taken).height() << " tool " << shorter.picture.width() << "x" << shorter.picture.height()
                    << "\n"
                    << editor->GetFinishing()->Settings()->ToString().toStdString() << "\n"
                    << WithValue(fresh, field->Text()).toStdString();
                QFile::remove(taken);
            }
            if (!png.isEmpty()) QFile::remove(png);
            editor->close();
        }
        ++limited;
    }
    EXPECT_GT(limited, 0);
}

} // namespace
