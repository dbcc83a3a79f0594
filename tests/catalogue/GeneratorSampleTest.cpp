// The catalogue's sample of a symbology drawn by the generic generator: drawn
// when the symbol is what its settings ask, none when the generator would draw
// it otherwise, as tessaly-render refuses it.

#include "catalogue/Symbology.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Zephral;

TEST(GeneratorSample, DrawnOnlyAsItsSettingsAsk)
{
    const struct {
        const char* lines;
        const char* read; // what zxing-cpp reads of the sample; null for none
    } cases[] = {
        {"% Symbology ID: 8\n% Value: aGVsbG8=\n", nullptr}, // "hello" in Code 39
        {"% Symbology ID: 8\n% Value: SEVMTE8=\n", "HELLO"},
        {"% Symbology ID: 999\n% Value: aGVsbG8=\n", nullptr},
        {"% Symbology ID: 0\n% Value: aGVsbG8=\n", nullptr},
        {"% Symbology ID: 20\n% Value: aGVsbG8=\n", "hello"},
        {"% Symbology ID: 92\n% Option 1: 9\n% Value: SEVMTE8=\n", nullptr},
        {"% Symbology ID: 92\n% Option 1: 2\n% Value: SEVMTE8=\n", "HELLO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const QString settings = QStringLiteral("%SETTINGS\n% Library: Barcode Generator\n") + QLatin1String(c.lines);
        const auto record =
            Symbology::Create("Sample", "Sample", {}, "", "", {}, "", settings, QStringLiteral("Barcode Generator"));
        const auto picture = record->Preview();
        if (!c.read) {
            EXPECT_EQ(picture, nullptr);
            continue;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture->Image(), 40)).text, QLatin1String(c.read));
    }
}
