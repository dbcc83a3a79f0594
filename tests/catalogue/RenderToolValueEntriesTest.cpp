// The render tool reads a symbol's value as its editor's field and batch rows
// read it: fewer DataBar and ITF-14 digits completed with zeros and their
// check digit, a drug code of 10 digits after its number system 3, and the
// entries an editor keeps beside the value (its typed text, its printed text,
// its ISBN-13, an ISMN's typed text) giving that value or refused as not
// giving it, never drawn as another number; a symbol with no value, one beyond its capacity and a module shape
// the symbology is not drawn in are refused in words that say so. Each
// refusal beside a neighbour that draws and reads (zxing-cpp) as its number;
// check digits by the GS1 rule, worked by hand.
#include "RenderToolRun.h"

namespace {

using RenderToolRun::Case;

const QByteArray kDPI = "% Output DPI: 300\n";

TEST(RenderToolValueEntries, EveryValueEntryGivesOneNumberOrIsRefused)
{
    const QByteArray sscc = "% Symbology: GS1-128\n% SSCC-18: Yes\n";
    const Case cases[] = {
        // SSCC-18 of another first AI than (00): refused, never drawn as zeros.
        {sscc +
             "% Element Application Identifier: 01\n% Element Data Field: 09501101530003\n"
             "% Element Display Text: (01)09501101530003\n" +
             kDPI,
         "Element Data Field",
         "the first element is (01), not an SSCC: with \"SSCC-18: Yes\" it takes (00) and 17 digits, or 18 with its "
         "check digit",
         nullptr},
        {sscc + "% Element Application Identifier: 00\n% Element Data Field: 006141411234567890\n" + kDPI, nullptr,
         nullptr, "00006141411234567890"},
        // 1230000000000: 1x3 + 2x1 + 3x3 = 14, check digit 6.
        {"% Symbology: DataBar Stacked\n% Value: 123\n" + kDPI, nullptr, nullptr, "12300000000006"},
        {"% Symbology: DataBar Omnidirectional\n% Value: 12345\n" + kDPI, nullptr, nullptr, "12345000000007"},
        {"% Symbology: ITF-14\n% Value: 123\n" + kDPI, nullptr, nullptr, "12300000000006"},
        {"% Symbology: DataBar Truncated\n% Value: 123456789012345\n" + kDPI, "Value",
         "\"123456789012345\" has 15 digits", nullptr},
        // 3 0123456789: 3x3 + 0 + 1x3 + 2 + 3x3 + 4 + 5x3 + 6 + 7x3 + 8 + 9x3 = 104, check digit 6;
        // the NDC entry before or after the value.
        {"% Symbology: UPC-A\n% Value: 0123456789\n% NDC: Yes\n" + kDPI, nullptr, nullptr, "301234567896"},
        {"% Symbology: UPC-A\n% NDC: Yes\n% Value: 0123456789\n" + kDPI, nullptr, nullptr, "301234567896"},
        {"% Symbology: UPC-A\n% NDC: Yes\n% Value: 123\n" + kDPI, "Value",
         "\"123\" has 3 digits: it takes a drug code of 10 digits, or 11 digits beginning with 3, or 12 with its "
         "check digit",
         nullptr},
        // The typed text kept beside the value.
        {"% Symbology: ITF-14\n% Value: 10012345678902\n% Value Input: 99999\n" + kDPI, "Value",
         "\"10012345678902\" is not what its \"Value Input\" \"99999\" gives: \"99999000000001\"", nullptr},
        {"% Symbology: ITF-14\n% Value: 10012345678902\n% Value Input: 1 00 12345 67890 2\n" + kDPI, nullptr, nullptr,
         "10012345678902"},
        {"% Symbology: UPC-A\n% Value: 036000291452\n% Display Value: 36000291459\n" + kDPI, "Value",
         "\"036000291452\" is not what its \"Display Value\" \"36000291459\" gives: \"360002914591\"", nullptr},
        {"% Symbology: UPC-A\n% Value: 036000291452\n% Display Value: 0-36000-29145-2\n" + kDPI, nullptr, nullptr,
         "036000291452"},
        {"% Symbology: UPC-A\n% NDC: Yes\n% Value: 312345678906\n% Display Value: 99999\n" + kDPI, "Value",
         "\"312345678906\" is not what its \"Display Value\" \"99999\" gives: \"999990000001\"", nullptr},
        {"% Symbology: ISMN\n% Value: 23456781\n% Value Input: abc\n" + kDPI, "Value",
         "\"23456781\" is not what its \"Value Input\" \"abc\" gives: no value", nullptr},
        {"% Symbology: ISMN\n% Value: 23456781\n% Value Input: 2345\n" + kDPI, "Value",
         "\"23456781\" is not what its \"Value Input\" \"2345\" gives: \"23450000\"", nullptr},
        // 979023456781: 9 + 21 + 9 + 0 + 2 + 9 + 4 + 15 + 6 + 21 + 8 + 3 = 107, check digit 3.
        {"% Symbology: ISMN\n% Value: 23456781\n% Value Input: M-2345-6781\n" + kDPI, nullptr, nullptr,
         "9790234567813"},
        {"% Symbology: ISBN\n% Value: 9780306406157\n% ISBN 13: Foo\n" + kDPI, "Value",
         "\"9780306406157\" is not what its \"ISBN 13\" \"Foo\" gives: no value", nullptr},
        {"% Symbology: ISBN\n% Value: 9780306406157\n% ISBN 13: 978-0-306-40615-7\n" + kDPI, nullptr, nullptr,
         "9780306406157"},
        // The verdict's words, never zint's.
        {"% Symbology: PDF417\n% Module Shape: Round\n% Value: QUJD\n" + kDPI, "Module Shape",
         "\"Round\" is not a shape PDF417 is drawn in: it takes Square only", nullptr},
        {"% Symbology: PDF417\n% Module Shape: Square\n% Value: QUJD\n" + kDPI, nullptr, nullptr, "ABC"},
        // Drawn in dots, which zxing-cpp does not read.
        {"% Symbology: Data Matrix\n% Module Shape: Round\n% Value: QUJD\n" + kDPI, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) RenderToolRun::Expect(c);
}

TEST(RenderToolValueEntries, ASymbolWithoutItsValueOrBeyondItSaysSo)
{
    struct Empty {
        const char* symbology;
        const char* words;
    };
    for (const Empty& e : {Empty{"QR Code", "\"Value\": the QR Code symbol has no value to draw."},
                           Empty{"Data Matrix", "\"Value\": the Data Matrix symbol has no value to draw."},
                           Empty{"PDF417", "the PDF417 encoder refuses \"Value\": Input is too short."}}) {
        SCOPED_TRACE(e.symbology);
        QTemporaryDir dir;
        const auto run =
            RenderToolRun::Render(dir, "% Symbology: " + QByteArray(e.symbology) + "\n% Value: \n" + kDPI, "png");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.error.trimmed().toStdString(), std::string("tessaly-render: ") + e.words);
    }
    // 4000 letters: beyond the 1,558 codewords of the largest Data Matrix.
    QTemporaryDir dir;
    const QByteArray letters = QByteArray(4000, 'A').toBase64();
    const auto run = RenderToolRun::Render(dir, "% Symbology: Data Matrix\n% Value: " + letters + "\n" + kDPI, "png");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.error.trimmed().toStdString(),
              "tessaly-render: the Data Matrix encoder refuses \"Value\": A Data Matrix of 144 x 144 modules holds "
              "1,558 codewords (3,116 digits at most); the value needs more.");
}

} // namespace
