// A refused document's own text, typed again (a key typed and taken back),
// is read as typed: the editor gives what an editor opened from a valid
// document gives for the same keys, never the document's refusal again. Each
// case beside the same keys typed into a fresh editor, the PNGs read by
// zxing-cpp; check digits by the GS1 rule, worked by hand.
#include "editors/support/EditorHarness.h"

#include "editor/panel/EditorDocument.h"
#include "editors/books/BarcodeISMNWin.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "editors/twowidth/BarcodeInterleaved2of5Win.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopTextField.h"

#include <QFile>
#include <QTest>

namespace {

class RetypedRefusalTest : public EditorHarness::Harness {
protected:
    QString Drawn(StandardEditorWindow* editor, const QString& name)
    {
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), name);
        if (png.isEmpty()) return {};
        const QString read = DecodePNG(png).text;
        QFile::remove(png);
        return read;
    }
};

TEST_F(RetypedRefusalTest, ARefusedDocumentsTextTypedAgainIsReadAsTyped)
{
    struct Case {
        EditorPanel::EditorRecord record;
        QByteArray document; // refused by the tool
        QByteArray fresh;    // the same editor's valid settings the keys are typed into
        const char* drawn;   // what the retyped text draws
    };
    const Case cases[] = {
        // The data 12345671 and their check digit (from the right 1x3 + 7 + 6x3 + 5 + 4x3 + 3 + 2x3 +
        // 1 = 55: 5), a 0 in front of the odd count.
        {EditorPanel::RecordOf<BarcodeInterleaved2of5Win>(),
         "% Symbology: Interleaved 2 of 5\n% Value: 12345671\n% Check Digit: Yes\n",
         "% Symbology: Interleaved 2 of 5\n% Value: 12345670\n% Check Digit: Yes\n", "0123456715"},
        // "1 00 12345 67890 2" is 10012345678902, its own check digit.
        {EditorPanel::RecordOf<BarcodeITF14Win>(),
         "% Symbology: ITF-14\n% Value: 10012345678902\n% Value Input: 99999\n",
         "% Symbology: ITF-14\n% Value: 15400141288763\n", "10012345678902"},
        // A typed text that gives no value: the field shows the value, 9790 2345678 1 and its check digit 3.
        {EditorPanel::RecordOf<BarcodeISMNWin>(), "% Symbology: ISMN\n% Value: 23456781\n% Value Input: abc\n",
         "% Symbology: ISMN\n% Value: 11111111\n", "9790234567813"},
        // "12 34 56" typed with the check digit: 123456 and 5 (from the right 6x3 + 5 + 4x3 + 3 + 2x3 + 1 = 45).
        {EditorPanel::RecordOf<BarcodeInterleaved2of5Win>(),
         "% Symbology: Interleaved 2 of 5\n% Value: 12345\n% Check Digit: Yes\n% Value Input: 12 34 56\n",
         "% Symbology: Interleaved 2 of 5\n% Value: 12345670\n% Check Digit: Yes\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        const ToolVerdict tool = Tool("%SETTINGS\n" + c.document);
        EXPECT_EQ(tool.exitCode, 2) << "the tool refuses the document";

        StandardEditorWindow* editor = Open(c.record, Settings(c.document));
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(),
                  EditorPanel::EditorDocument::AsShown(tool.message).toStdString())
            << "opened in the tool's words";
        auto* field = editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
        ASSERT_NE(field, nullptr);
        const QString shown = field->Text();
        field->setFocus();
        field->end(false);
        // A blank, which each field takes beside a full count of digits, typed and taken back.
        Type(field, QStringLiteral(" "));
        QTest::keyClick(field, Qt::Key_Backspace);
        clock.Advance(1000);
        ASSERT_EQ(field->Text(), shown);
        const QString retyped = editor->ErrorMessage();
        const QString read = retyped.isEmpty() ? Drawn(editor, QStringLiteral("retyped.png")) : QString();
        editor->close();

        // The same keys in an editor opened from a valid document.
        StandardEditorWindow* valid = Open(c.record, Settings(c.fresh));
        clock.Advance(1000);
        auto* validField = valid->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
        ASSERT_NE(validField, nullptr);
        validField->SetText(QString());
        Type(validField, shown);
        clock.Advance(1000);
        EXPECT_EQ(retyped.toStdString(), valid->ErrorMessage().toStdString()) << "one verdict for the same keys";
        EXPECT_EQ(read.toStdString(), Drawn(valid, QStringLiteral("valid.png")).toStdString());
        valid->close();
        if (c.drawn) {
            EXPECT_EQ(read.toStdString(), c.drawn);
        }
    }
}

} // namespace
