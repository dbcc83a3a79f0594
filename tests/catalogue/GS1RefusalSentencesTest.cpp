// The refusals of the encoders, as the tool words them: each ends its last
// sentence with one full stop.
#include "catalogue/DocumentVerdict.h"
#include "engine/BarcodeSettings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace {

// Writes each pair as an identifier line followed by its data line, in list order. An empty string
// still writes its line with nothing after the colon and space, so {"10", ""} asks for an element
// whose data is empty rather than for no element.
QByteArray Elements(const QList<std::pair<QByteArray, QByteArray>>& elements)
{
    QByteArray lines;
    for (const auto& [ai, data] : elements) {
        lines += "% Element Application Identifier: " + ai + "\n% Element Data Field: " + data + "\n";
    }
    return lines;
}

// Used for the cases whose Value line holds Base64, such as QR Code, PDF417 and the generic
// generator; "ABC" becomes "QUJD". The linear symbologies above and below it take their value as
// plain text.
QByteArray Base64(const QByteArray& text)
{
    return text.toBase64();
}

// Gives the element string as one encoded value instead of as element lines, with each AI in
// square brackets. Base64 lets a control character such as \x01 travel inside a line of text.
QByteArray DataMatrixValue(const QByteArray& zintText)
{
    return "% Symbology: Data Matrix\n% Value: " + zintText.toBase64() + "\n% Input Mode: 2\n";
}

} // namespace

// Each case pairs settings that must be refused with a fragment of the expected sentence. The
// fragment matters because a refusal for some other reason could pass the punctuation checks just
// as well.
TEST(GS1RefusalSentences, EveryRefusalOfElementStringsEndsWithOneFullStop)
{
    // Both coupon prefixes carry a number without its check digit, 11 digits for UPC-A and 12 for
    // EAN-13. The elements appended to them are what each case varies.
    const QByteArray upca = "% Symbology: UPC-A Plus GS1-128\n% Value: 03600029145\n";
    const QByteArray ean13 = "% Symbology: EAN-13 Plus GS1-128\n% Value: 590123412345\n";
    // Three of these fields hold 90 characters of data before their AIs are counted, well past the
    // 48 that the GS1-128 refusal quotes. One field with its two-digit AI is only 32.
    const QByteArray thirty(30, 'A');
    // The check digit case changes only the last digit of 09501101530003. Weighting its first 13
    // digits 3, 1, 3 and so on gives 47, so the digit must be 3 to reach 50, and 4 is refused.
    const struct {
        QByteArray settings;
        const char* words; // a part of the refusal that tells which it is
    } cases[] = {
        {"% Symbology: GS1-128\n" + Elements({{"01", "09501101530003"}, {"10", ""}}), "(10) has no data"},
        {"% Symbology: GS1-128\n" + Elements({{"", "ABC"}}), "an element has no application identifier"},
        {"% Symbology: GS1-128\n" + Elements({{"21", "X(Y"}}), "which opens the next element"},
        {"% Symbology: GS1-128\n" + Elements({{"21", "\xE9"}}), "outside the AI's character set"},
        {"% Symbology: GS1-128\n" + Elements({{"01", "09501101530004"}}), "Incorrect GS1 check digit"},
        {"% Symbology: GS1-128\n" + Elements({{"8110", "x"}}), "Data field is not in the required format"},
        {"% Symbology: GS1-128\n" + Elements({{"91", thirty}, {"92", thirty}, {"93", thirty}}),
         "carries at most 48 characters"},
        {"% Symbology: GS1-128\n% SSCC-18: Yes\n" + Elements({{"01", "09501101530003"}}), "not an SSCC"},
        {upca + Elements({{"9999", "123"}}), "is no AI of the coupon"},
        {upca + Elements({{"8100", "ABCDEF"}}), "(8100) takes 6 digits"},
        {upca + Elements({{"8110", ""}}), "(8110) has no data"},
        {ean13 + Elements({{"8100", "A B"}}), "(8100) takes 6 digits"},
        {ean13 + Elements({{"", "123456"}}), "an element has no application identifier"},
        {"% Symbology: DataBar Expanded\n", "Input is too short"},
        {"% Symbology: DataBar Expanded\n" + Elements({{"91", thirty}, {"92", thirty}, {"93", thirty}}),
         "Input is too long"},
        {"% Symbology: DataBar Expanded\n" + Elements({{"01", ""}}), "(01) has no data"},
        {"% Symbology: DataBar Expanded Stacked\n", "Input is too short"},
        {"% Symbology: DataBar Expanded Stacked\n" + Elements({{"21", "\xE9"}}), "outside the AI's character set"},
        {"% Symbology: Data Matrix\n" + Elements({{"01", ""}}), "(01) has no data"},
        {"% Symbology: Data Matrix\n" + Elements({{"21", "X(Y"}}), "which opens the next element"},
        {DataMatrixValue("[01]09501101530003[10]"), "(10) has no data"},
        {DataMatrixValue("[10]AB(1)"), "which opens the next element"},
        {DataMatrixValue("[10]A\x01"), "outside the AI's character set"},
        {DataMatrixValue("[99"), "digits in brackets"},
        {DataMatrixValue("[01]0950110153000"), "Data field must be 14 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        const std::optional<QString> refusal = DocumentVerdict::Refusal(BarcodeSettings::FromString(c.settings));
        // An empty result means the settings would be drawn. The failure is recorded without
        // leaving the test, so the remaining cases still run, and the continue keeps the empty
        // optional from being dereferenced below.
        if (!refusal) {
            ADD_FAILURE() << "drawn";
            continue;
        }
        const std::string words = refusal->toStdString();
        EXPECT_TRUE(refusal->contains(QString::fromUtf8(c.words))) << words;
        EXPECT_TRUE(refusal->endsWith(u'.')) << words;
        // The check for a final full stop also accepts "..", so a doubled stop needs its own test.
        EXPECT_FALSE(refusal->endsWith(QStringLiteral(".."))) << words;
        // Catches a stop added after a sentence that was already closed and followed by a space.
        // Text ending in ". ." passes both checks above.
        EXPECT_FALSE(refusal->contains(QStringLiteral(". ."))) << words;
    }
}

// Covers plain values and options across the symbologies, where the fragment is often just the
// name of the symbology or setting that the refusal must mention.
TEST(RefusalSentences, EveryEncodersRefusalEndsWithOneFullStop)
{
    // These are base documents to which a case appends one option line. The EAN-13 number has its
    // correct check digit, 7, so the appended option is what the case puts to the test; the same
    // number ending in 8 appears below as a refused value.
    const QByteArray ean13 = "% Symbology: EAN-13\n% Value: 5901234123457\n";
    const QByteArray code128 = "% Symbology: Code 128\n% Value: ABC\n";
    const QByteArray qr = "% Symbology: QR Code\n% Value: " + Base64("ABC") + "\n";
    const QByteArray dataMatrix = "% Symbology: Data Matrix\n% Value: " + Base64("ABC") + "\n";
    const QByteArray pdf417 = "% Symbology: PDF417\n% Value: " + Base64("ABC") + "\n";
    // Repeated to exceed what a symbol can hold. QR Code takes at most 7089 digits, so it needs
    // three copies, 9000 digits, while two copies are enough for PDF417 and Data Matrix.
    const QByteArray long3000(3000, '7');
    const struct {
        QByteArray settings;
        const char* words; // a part of the refusal that tells which it is
    } cases[] = {
        // Values too long, too short, of characters refused, with a wrong check digit.
        {"% Symbology: EAN-13\n% Value: 59012341234571\n", "EAN-13"},
        {"% Symbology: EAN-13\n% Value: 59012A4123457\n", "EAN-13"},
        {"% Symbology: EAN-13\n% Value: 5901234123458\n", "EAN-13"},
        {"% Symbology: EAN-8\n% Value: 965038\n", "EAN-8"},
        {"% Symbology: UPC-A\n% Value: 03600029145X\n", "UPC-A"},
        {"% Symbology: UPC-E\n% Value: 99999999999\n", "UPC-E"},
        {"% Symbology: ISBN\n% Value: 9780306406158\n", "ISBN"},
        {"% Symbology: ISSN\n% Value: 03178\n", "ISSN"},
        {"% Symbology: ISMN\n% Value: 9790260000439\n", "ISMN"},
        {"% Symbology: ITF-14\n% Value: 1540014128876A\n", "ITF-14"},
        {"% Symbology: Interleaved 2 of 5\n% Value: 12AB\n", "Interleaved 2 of 5"},
        {"% Symbology: Code 39\n% Value: abc\xE9\n", "Code 39"},
        {"% Symbology: Code 93\n% Value: \xE9\n", "Code 93"},
        {"% Symbology: Codabar\n% Value: A12X4B\n", "Codabar"},
        {"% Library: Barcode Generator\n% Symbology ID: 13\n% Value: " + Base64("ABC") + "\n", "Invalid value"},
        {"% Library: Barcode Generator\n% Symbology ID: 9999\n% Value: " + Base64("ABC") + "\n", "Symbology ID"},
        {"% Symbology: DataBar Omnidirectional\n% Value: 09501101530001\n", "DataBar"},
        {"% Symbology: DataBar Limited\n% Value: 2501101530003\n", "DataBar"},
        {"% Symbology: Code 11\n% Value: 12A\n", "Code 11"},
        {"% Symbology: Code 128\n% Value: \n", "Value"},
        {"% Symbology: QR Code\n% Value: " + Base64(long3000 + long3000 + long3000) + "\n", "QR Code"},
        {"% Symbology: PDF417\n% Value: " + Base64(long3000 + long3000) + "\n", "PDF417"},
        {"% Symbology: Data Matrix\n% Value: " + Base64(long3000 + long3000) + "\n", "Data Matrix"},
        // Options and sizes the editor does not give.
        {dataMatrix + "% Input Mode: 9\n", "Input Mode"},
        {qr + "% Error Correction: Medium\n", "is not one the editor gives"},
        {code128 + "% Code Set: 7\n", "is not one the editor gives"},
        {ean13 + "% X-Dimension: 0.1 mm\n", "is not one the editor gives"},
        {ean13 + "% X-Dimension: 0.5 in\n", "X-Dimension"},
        {ean13 + "% Bar Height: 2 mm\n", "Bar Height"},
        {ean13 + "% Output DPI: 1,200\n", "Output DPI"},
        {code128 + "% Bar Height: 4 mm\n", "Bar Height"},
        {pdf417 + "% Option 2: 99\n", "Option 2"},
        {pdf417 + "% Option 1: 9\n", "Option 1"},
        {dataMatrix + "% Option 2: 999\n", "Option 2"},
        {dataMatrix + "% Module Shape: Oval\n", "Module Shape"},
        {ean13 + "% Color: Purple\n", "Color"},
        {"% Symbology: Nonsense\n", "unknown symbology"},
    };
    for (const auto& c : cases) {
        // The trace is cut because the longest value, 9000 digits, becomes 12000 Base64
        // characters. The first 200 still show the symbology and, in the option cases, the whole
        // document.
        SCOPED_TRACE(c.settings.left(200).toStdString());
        const std::optional<QString> refusal = DocumentVerdict::Refusal(BarcodeSettings::FromString(c.settings));
        if (!refusal) {
            ADD_FAILURE() << "drawn";
            continue;
        }
        const std::string words = refusal->toStdString();
        EXPECT_TRUE(refusal->contains(QString::fromUtf8(c.words))) << words;
        EXPECT_TRUE(refusal->endsWith(u'.')) << words;
        EXPECT_FALSE(refusal->endsWith(QStringLiteral(".."))) << words;
        // Looks anywhere in the text for a closed sentence that was joined to more punctuation,
        // for example a reason ending in a full stop that was then followed by a colon or
        // semicolon.
        for (const char* joined : {". .", ".:", ".;", ". :"}) {
            EXPECT_FALSE(refusal->contains(QLatin1String(joined))) << words;
        }
    }
}
