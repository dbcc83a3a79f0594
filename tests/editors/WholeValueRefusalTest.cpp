// The editors whose value field takes the check digit: a value typed whole
// whose check digit is not its own is no value. The preview gives the
// refusal naming the digit it should be, and saving or copying it shows that
// refusal and writes nothing; the valid neighbour saves a PNG that zxing-cpp
// reads as typed. A shorter value keeps its zero fill and computed check
// digit as it is typed. Check digits are the test's own arithmetic
// (support/ReferenceValues.h).
#include "catalogue/RenderToolRun.h"
#include "editors/support/EditorHarness.h"

#include "editors/books/BarcodeISBNWin.h"
#include "editors/books/BarcodeISMNWin.h"
#include "editors/books/BarcodeISSNWin.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedWin.h"
#include "editors/databar/BarcodeDataBarTruncatedWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/eanupc/BarcodeEAN8Win.h"
#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ReferenceValues.h"
#include "symbologies/code128/ZephralGS1128.h"

#include <QTemporaryDir>

#include <QDir>
#include <QRegularExpression>

#include <functional>

namespace {

using TestSupport::Mod11Check;
using TestSupport::WithCheck;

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
    // The encoder's value; without one, as its settings write it.
    std::function<QString(StandardEditorWindow&)> valueOf = nullptr;
};

class WholeValueRefusalTest : public EditorHarness::Harness {};

// The valid values the cases' neighbours carry, each with its check character
// computed by its own weights.
struct ValidValues {
    QString ean13, ean8, upca, ndc, upce, gtin, databar, issn, ismn;
};
const ValidValues& Valid()
{
    static const ValidValues values{WithCheck("590123412345"),
                                    WithCheck("9638507"),
                                    WithCheck("03600029145"),
                                    WithCheck("30123456789"),
                                    "0123456" + TestSupport::UPCEAsUPCA("123456").right(1),
                                    WithCheck("1540014128876"),
                                    WithCheck("0950110153000"),
                                    "0317847" + Mod11Check("0317847"),
                                    WithCheck("979023067223")};
    return values;
}

TEST_F(WholeValueRefusalTest, AWholeValueWithAnotherCheckDigitIsRefusedAndItsNeighbourIsWritten)
{
    [[maybe_unused]] const auto& [ean13, ean8, upca, ndc, upce, gtin, databar, issn, ismn] = Valid();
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
        // The SSCC's data field; zxing-cpp reads it after its identifier 00.
        {EditorPanel::RecordOf<BarcodeSSCC18Win>(), "SSCC-18", "12345", WithCheck("12345000000000000"),
         "006141411234567891",
         ShouldBe("SSCC-18 takes 17 digits, or 18 with its check digit", "006141411234567891",
                  WithCheck("00614141123456789").right(1)),
         WithCheck("00614141123456789"), "00" + WithCheck("00614141123456789"),
         [](StandardEditorWindow& editor) {
             const auto& elements = std::dynamic_pointer_cast<ZephralGS1128>(editor.Barcode())->ElementStrings;
             return elements.empty() || !elements.front() ? QString() : elements.front()->DataField();
         }},
        // An ISBN-10 after the prefix 978 ends in its own check character, X
        // here, or in the ISBN-13's (978-0-8044-2957-3 with its prefix in the
        // menu); 0-306-40615 ends in 2 or 7, never 3. Its price type is None:
        // no add-on.
        {EditorPanel::RecordOf<BarcodeISBNWin>(), "ISBN", "0-8044", WithCheck("978080440000"), "0-306-40615-3",
         ShouldBe("ISBN takes 9 digits after the prefix, or 10 with the ISBN-10 check digit after 978 or the ISBN-13 "
                  "check digit after 979, or an ISBN-13 of 12 digits beginning with 978 or 979, or 13 with its check "
                  "digit",
                  "0306406153", Mod11Check("030640615")),
         "0-8044-2957-" + Mod11Check("080442957"), WithCheck("978080442957")},
        // The encoder keeps an ISMN's eight digits; its check digit is its
        // ISMN-13's; the number quoted with its "M", as a batch row quotes it.
        {EditorPanel::RecordOf<BarcodeISMNWin>(), "ISMN", "M-2306", "23060000", "M-2306-7223-4",
         ShouldBe("ISMN takes 8 digits, or 9 with its check digit, after an optional \"M\", or an ISMN-13 of 12 "
                  "digits beginning with 9790, or 13 with its check digit",
                  "M230672234", WithCheck("979023067223").right(1)),
         "M-2306-7223-" + WithCheck("979023067223").right(1), WithCheck("979023067223")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        StandardEditorWindow* editor = Open(c.record);
        if (auto* price = editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("PriceTypeMenu"))) {
            price->SetSelectedRowIndex(0);
            ASSERT_EQ(price->SelectedRowText(), "None");
        }
        auto* field = editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
        ASSERT_NE(field, nullptr);
        const auto type = [&](const QString& text) {
            field->SetText(QString());
            Type(field, text);
            clock.Advance(50);
        };
        // The encoder's value, as its settings write it.
        const auto value = [&] {
            if (c.valueOf) return c.valueOf(*editor);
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

// A document's value written whole with another check digit than its own
// opens as written: the field shows it, the preview refuses it in the render
// tool's words, naming the fault typing it names, and nothing is saved. An
// ISBN-10 written as the value opens in the field after 978; an ISBN-13 is
// judged as the ISBN-13 it is. The valid neighbour opens, saves the value as
// written and its PNG reads.
struct DocumentCase {
    EditorPanel::EditorRecord record;
    const char* editor;
    QByteArray written; // the document's "Value"
    QString shown;      // the field's text
    QString refusal;    // empty: the same as typing shown, checked below
    QByteArray valid;   // its neighbour's "Value"
    QString read;       // what zxing-cpp reads in the neighbour's PNG
    QString fault = {}; // the fault the document's refusal names; empty: typing shown names it
};

// The fault a refusal names: the value quoted, its last character and the
// check character it should be.
QString FaultIn(const QString& refusal)
{
    static const QRegularExpression fault(QStringLiteral("\"[^\"]*\" ends in [^,]+, but its check digit should be ."));
    return fault.match(refusal).captured(0);
}

TEST_F(WholeValueRefusalTest, ADocumentsValueWithAnotherCheckDigitOpensAsWrittenAndIsRefused)
{
    [[maybe_unused]] const auto& [ean13, ean8, upca, ndc, upce, gtin, databar, issn, ismn] = Valid();
    const auto gs1 = [](const char* name) {
        return ShouldBe(QString::fromLatin1(name) + " takes 13 digits, or 14 with its check digit", "09501101530001",
                        WithCheck("0950110153000").right(1));
    };
    const QString isbnTakes =
        "ISBN takes 9 digits after the prefix, or 10 with the ISBN-10 check digit after 978 or the ISBN-13 check "
        "digit after 979, or an ISBN-13 of 12 digits beginning with 978 or 979, or 13 with its check digit";
    const DocumentCase cases[] = {
        {EditorPanel::RecordOf<BarcodeEAN13Win>(), "EAN-13", "5901234123458", "5901234123458",
         ShouldBe("EAN-13 takes 12 digits, or 13 with its check digit", "5901234123458", ean13.right(1)),
         ean13.toLatin1(), ean13},
        {EditorPanel::RecordOf<BarcodeEAN8Win>(), "EAN-8", "96385070", "96385070",
         ShouldBe("EAN-8 takes 7 digits, or 8 with its check digit", "96385070", ean8.right(1)), ean8.toLatin1(), ean8},
        {EditorPanel::RecordOf<BarcodeUPCAWin>(), "UPC-A", "036000291450", "036000291450",
         ShouldBe("UPC-A takes 11 digits, or 12 with its check digit", "036000291450", upca.right(1)), upca.toLatin1(),
         upca},
        {EditorPanel::RecordOf<BarcodeUPCANDCWin>(), "UPC-A NDC", "301234567890", "301234567890",
         ShouldBe("UPC-A NDC takes a drug code of 10 digits, or 11 digits beginning with 3, or 12 with its check digit",
                  "301234567890", ndc.right(1)),
         ndc.toLatin1(), ndc},
        {EditorPanel::RecordOf<BarcodeUPCEWin>(), "UPC-E", "01234560", "01234560",
         ShouldBe("UPC-E takes 6 digits, or 7 or 8 (with its check digit) beginning with 0", "01234560", upce.right(1)),
         upce.toLatin1(), upce},
        {EditorPanel::RecordOf<BarcodeITF14Win>(), "ITF-14", "15400141288760", "15400141288760",
         ShouldBe("ITF-14 takes 13 digits, or 14 with its check digit", "15400141288760", gtin.right(1)),
         gtin.toLatin1(), gtin},
        {EditorPanel::RecordOf<BarcodeDataBarOmnidirectionalWin>(), "DataBar Omnidirectional", "09501101530001",
         "09501101530001", gs1("DataBar Omnidirectional"), databar.toLatin1(), databar},
        {EditorPanel::RecordOf<BarcodeDataBarStackedWin>(), "DataBar Stacked", "09501101530001", "09501101530001",
         gs1("DataBar Stacked"), databar.toLatin1(), databar},
        {EditorPanel::RecordOf<BarcodeDataBarStackedOmnidirectionalWin>(), "DataBar Stacked Omnidirectional",
         "09501101530001", "09501101530001", gs1("DataBar Stacked Omnidirectional"), databar.toLatin1(), databar},
        {EditorPanel::RecordOf<BarcodeDataBarTruncatedWin>(), "DataBar Truncated", "09501101530001", "09501101530001",
         gs1("DataBar Truncated"), databar.toLatin1(), databar},
        {EditorPanel::RecordOf<BarcodeISSNWin>(), "ISSN", "03178472", "0317-8472",
         ShouldBe("ISSN takes 7 digits, or 8 with its check digit", "03178472", issn.right(1)), issn.toLatin1(),
         WithCheck("977031784700")},
        // 0-306-40615 ends in 2 as an ISBN-10 (or 7 after 978).
        {EditorPanel::RecordOf<BarcodeISBNWin>(), "ISBN-10", "0306406150", "0306406150",
         ShouldBe(isbnTakes, "0306406150", Mod11Check("030640615")), "030640615" + Mod11Check("030640615").toLatin1(),
         WithCheck("978030640615")},
        {EditorPanel::RecordOf<BarcodeISBNWin>(), "ISBN-13", "9780306406158", "0306406158", QString(),
         WithCheck("978030640615").toLatin1(), WithCheck("978030640615"),
         "\"9780306406158\" ends in 8, but its check digit should be " + WithCheck("978030640615").right(1)},
        {EditorPanel::RecordOf<BarcodeISMNWin>(), "ISMN", "230672234", "230672234",
         ShouldBe("ISMN takes 8 digits, or 9 with its check digit, after an optional \"M\", or an ISMN-13 of 12 "
                  "digits beginning with 9790, or 13 with its check digit",
                  "230672234", ismn.right(1)),
         "23067223" + ismn.right(1).toLatin1(), ismn},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.editor);
        const auto field = [](StandardEditorWindow* editor) {
            return editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
        };
        // What typing the shown text gives, the oracle for the document's refusal.
        StandardEditorWindow* typed = Open(c.record);
        ASSERT_NE(field(typed), nullptr);
        field(typed)->SetText(QString());
        Type(field(typed), QString(c.shown).remove(QLatin1Char('-')));
        clock.Advance(50);
        const QString typedRefusal = typed->ErrorMessage();
        ASSERT_FALSE(typedRefusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(typedRefusal.toStdString(), c.refusal.toStdString());
        }
        typed->close();

        StandardEditorWindow* editor = Open(c.record, Settings("% Value: " + c.written + "\n"));
        ASSERT_NE(field(editor), nullptr);
        clock.Advance(1000);
        EXPECT_EQ(field(editor)->Text().toStdString(), c.shown.toStdString());
        if (auto* prefix = editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("PrefixMenu"))) {
            EXPECT_EQ(prefix->SelectedRowText(), "978");
        }
        const QString fault = c.fault.isEmpty() ? FaultIn(typedRefusal) : c.fault;
        ASSERT_FALSE(fault.isEmpty()) << typedRefusal.toStdString();
        // The tool's words, given the editor's symbology.
        {
            const auto own = editor->Barcode()->SymbSettings();
            ASSERT_TRUE(own);
            QByteArray lines;
            for (const char* key : {"Library", "Symbology"}) {
                if (own->HasKey(QString::fromLatin1(key))) {
                    lines = QByteArray("% ") + key + ": " + own->Value(QString::fromLatin1(key)).toLatin1() + "\n";
                    break;
                }
            }
            QTemporaryDir toolDir;
            const RenderToolRun::ToolRun tool =
                RenderToolRun::Render(toolDir, lines + "% Value: " + c.written + "\n", QStringLiteral("png"));
            ASSERT_EQ(tool.exitCode, 2) << tool.error.toStdString();
            QString words = tool.error.trimmed().remove(QStringLiteral("tessaly-render: "));
            words[0] = words[0].toUpper();
            EXPECT_EQ(editor->ErrorMessage().toStdString(), words.toStdString());
        }
        EXPECT_TRUE(editor->ErrorMessage().contains(fault)) << editor->ErrorMessage().toStdString();
        const std::size_t messages = dialogs->Messages().size();
        editor->RunMenuHandler(QStringLiteral("FileSaveAsEPS"));
        ASSERT_EQ(dialogs->Messages().size(), messages + 1);
        EXPECT_EQ(dialogs->Messages()[messages].Message, editor->ErrorMessage());
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.eps")}, QDir::Files).isEmpty());
        editor->close();

        StandardEditorWindow* valid = Open(c.record, Settings("% Value: " + c.valid + "\n"));
        clock.Advance(1000);
        EXPECT_EQ(valid->ErrorMessage(), "");
        if (auto* price = valid->Control<Platform::DesktopPopupMenu>(QStringLiteral("PriceTypeMenu"))) {
            price->SetSelectedRowIndex(0);
            ASSERT_EQ(price->SelectedRowText(), "None");
        }
        const QString png = Save(valid, QStringLiteral("FileSaveAsPNG"), QStringLiteral("valid.png"));
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(DecodePNG(png).text.toStdString(), c.read.toStdString());
        QFile::remove(png);
        valid->close();
    }
}

} // namespace
