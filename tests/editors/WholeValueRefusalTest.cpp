// The editors whose value field takes the check digit: a value typed whole
// whose check digit is not its own is no value. The preview gives the
// refusal naming the digit it should be, and saving or copying it shows that
// refusal and writes nothing; the valid neighbour saves a PNG that zxing-cpp
// reads as typed. A shorter value keeps its zero fill and computed check
// digit as it is typed. Check digits are the test's own arithmetic
// (support/ReferenceValues.h and the modulo-11 sum below).
#include "editors/support/EditorHarness.h"

#include "editors/books/BarcodeISSNWin.h"
#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/eanupc/BarcodeEAN8Win.h"
#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ReferenceValues.h"

#include <QDir>

namespace {

using TestSupport::WithCheck;

// The ISSN's modulo-11 check character of seven digits (weights 8 to 2), 10 as X.
QString Mod11Check(const QString& body)
{
    int sum = 0;
    for (qsizetype i = 0; i < body.size(); ++i) sum += int(body.size() + 1 - i) * (body[i].unicode() - '0');
    const int check = (11 - sum % 11) % 11;
    return check == 10 ? QStringLiteral("X") : QString::number(check);
}

QString ShouldBe(const QString& takes, const QString& value, const QString& digit)
{
    return takes + ": \"" + value + "\" ends in " + value.right(1) + ", but its check digit should be " + digit + ".";
}

struct Case {
    EditorPanel::EditorRecord record;
    const char* editor;
    QString shorter;   // typed
    QString completed; // the encoder's value for it
    QString wrong;     // typed whole, refused
    QString refusal;
    QString valid; // its neighbour, typed whole
    QString read;  // what zxing-cpp reads in its PNG
};

class WholeValueRefusalTest : public EditorHarness::Harness {};

TEST_F(WholeValueRefusalTest, AWholeValueWithAnotherCheckDigitIsRefusedAndItsNeighbourIsWritten)
{
    const QString ean13 = WithCheck("590123412345");
    const QString ean8 = WithCheck("9638507");
    const QString upca = WithCheck("03600029145");
    const QString ndc = WithCheck("30123456789");
    const QString upce = "0123456" + TestSupport::UPCEAsUPCA("123456").right(1);
    const QString gtin = WithCheck("1540014128876");
    const QString databar = WithCheck("0950110153000");
    const QString issn = "0317847" + Mod11Check("0317847");
    const Case cases[] = {
        {EditorPanel::RecordOf<BarcodeEAN13Win>(), "EAN-13", "590123", WithCheck("590123000000"), "5901234123458",
         ShouldBe("EAN-13 takes 12 digits, or 13 with its check digit", "5901234123458", ean13.right(1)), ean13, ean13},
        {EditorPanel::RecordOf<BarcodeEAN8Win>(), "EAN-8", "123", WithCheck("1230000"), "96385070",
         ShouldBe("EAN-8 takes 7 digits, or 8 with its check digit", "96385070", ean8.right(1)), ean8, ean8},
        {EditorPanel::RecordOf<BarcodeUPCAWin>(), "UPC-A", "0-36", WithCheck("03600000000"), "0-36000-29145-0",
         ShouldBe("UPC-A takes 11 digits, or 12 with its check digit", "036000291450", upca.right(1)),
         "0-36000-29145-" + upca.right(1), upca},
        {EditorPanel::RecordOf<BarcodeUPCANDCWin>(), "UPC-A NDC", "3 45-6", WithCheck("34560000000"), "301234567890",
         ShouldBe("UPC-A NDC takes a drug code of 10 digits, or 11 digits beginning with 3, or 12 with its check digit",
                  "301234567890", ndc.right(1)),
         ndc, ndc},
        {EditorPanel::RecordOf<BarcodeUPCEWin>(), "UPC-E", "0123",
         "0123000" + TestSupport::UPCEAsUPCA("123000").right(1), "01234560",
         ShouldBe("UPC-E takes 6 digits, or 7 or 8 (with its check digit) beginning with 0", "01234560", upce.right(1)),
         upce, upce},
        {EditorPanel::RecordOf<BarcodeITF14Win>(), "ITF-14", "12345", WithCheck("1234500000000"), "15400141288760",
         ShouldBe("ITF-14 takes 13 digits, or 14 with its check digit", "15400141288760", gtin.right(1)), gtin, gtin},
        {EditorPanel::RecordOf<BarcodeDataBarOmnidirectionalWin>(), "DataBar Omnidirectional", "12345",
         WithCheck("1234500000000"), "09501101530001",
         ShouldBe("DataBar Omnidirectional takes 13 digits, or 14 with its check digit", "09501101530001",
                  databar.right(1)),
         databar, databar},
        {EditorPanel::RecordOf<BarcodeDataBarStackedWin>(), "DataBar Stacked", "12345", WithCheck("1234500000000"),
         "09501101530001",
         ShouldBe("DataBar Stacked takes 13 digits, or 14 with its check digit", "09501101530001", databar.right(1)),
         databar, databar},
        // The field's mask puts in the hyphen; its digits are the value.
        {EditorPanel::RecordOf<BarcodeISSNWin>(), "ISSN", "0317", "0317000" + Mod11Check("0317000"), "03178472",
         ShouldBe("ISSN takes 7 digits, or 8 with its check digit", "03178472", issn.right(1)), issn,
         WithCheck("977031784700")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        StandardEditorWindow* editor = Open(c.record);
        auto* field = editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
        ASSERT_NE(field, nullptr);
        const auto type = [&](const QString& text) {
            field->SetText(QString());
            Type(field, text);
            clock.Advance(50);
        };
        // The encoder's value, as its settings write it.
        const auto value = [&] {
            const auto settings = editor->Barcode()->SymbSettings();
            return settings ? settings->Value(QStringLiteral("Value")) : QString();
        };

        type(c.shorter);
        EXPECT_EQ(value(), c.completed) << "zeros and the computed check digit while typing";
        EXPECT_EQ(editor->ErrorMessage(), "");

        type(c.wrong);
        EXPECT_EQ(value(), "") << "no value for the refused one";
        EXPECT_EQ(editor->ErrorMessage(), c.refusal);
        const std::size_t messages = dialogs->Messages().size();
        editor->RunMenuHandler(QStringLiteral("FileSaveAsPNG"));
        editor->EditCopyPictureAction();
        ASSERT_EQ(dialogs->Messages().size(), messages + 2);
        EXPECT_EQ(dialogs->Messages()[messages].Message, c.refusal) << "saving shows the refusal";
        EXPECT_EQ(dialogs->Messages()[messages + 1].Message, c.refusal) << "copying shows the refusal";
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty());

        type(c.valid);
        EXPECT_EQ(editor->ErrorMessage(), "");
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("valid.png"));
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(DecodePNG(png).text.toStdString(), c.read.toStdString());
        QFile::remove(png);
        editor->close();
    }
}

} // namespace
