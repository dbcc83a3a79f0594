// The encoders of a symbology of their own on zint (Data Matrix, PDF417) read
// no "Symbology ID": they draw their own symbology whatever number it gives,
// refuse one that names another in words naming both, and write none; the
// generic generator still draws the symbology the number names.
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralZint.h"

#include "TwoDChecks.h"
#include "engine/BarcodeSettings.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "support/ZintSymbologyNumbers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One encoder under test. make builds a new encoder on demand, so settings read in one case cannot
// carry over into the next. name has to be the name the encoder gives itself in a refusal, since
// the test compares that sentence in full.
struct Subclass {
    const char* name;
    std::function<std::shared_ptr<ZephralZint>()> make;
    int zint;           // zint's number of the symbology
    const char* format; // zxing's name of it
};

const Subclass kSubclasses[] = {
    {"Data Matrix", [] { return std::make_shared<ZephralDataMatrix>(); }, BARCODE_DATAMATRIX, "DataMatrix"},
    {"PDF417", [] { return std::make_shared<ZephralPDF417>(); }, BARCODE_PDF417, "PDF417"},
};

const QString kKey = QStringLiteral("Symbology ID");
// "123456" in Base64, as the settings hold the value.
const QString kValue = QStringLiteral("MTIzNDU2");

} // namespace

TEST(ZintSymbologyNumber, TheTwoDimensionalEncodersDrawTheirOwnSymbologyAndRefuseAnotherNumber)
{
    for (const Subclass& s : kSubclasses) {
        const std::shared_ptr<ZephralZint> made = s.make();
        // Everything below takes s.zint as the encoder's own number, so a mismatch ends the test
        // here.
        ASSERT_EQ(made->Symbology(), s.zint) << s.name;
        EXPECT_FALSE(made->ReadKeys().contains(kKey, Qt::CaseInsensitive)) << s.name;
        for (const TestSupport::ZintSymbologyNumber& n : TestSupport::ZintSymbologyNumbers(s.zint)) {
            // The key is tried as written and in lower case, because a settings key has to be
            // recognised whatever its case.
            for (const QString& key : {kKey, kKey.toLower()}) {
                SCOPED_TRACE(std::string(s.name) + ", " + n.what + " " + n.written.toStdString() + " as " +
                             key.toStdString());
                const std::shared_ptr<ZephralZint> encoder = s.make();
                // The number is read together with a value, so the checks below can show that it
                // changes neither the symbology nor the text drawn.
                encoder->SetSymbSettings(
                    TwoDChecks::SettingsOf({{QStringLiteral("Value"), kValue}, {key, QString::fromLatin1(n.written)}}));
                EXPECT_EQ(encoder->Symbology(), s.zint);
                const TwoDChecks::Reading read = TwoDChecks::ReadPicture(*encoder, 300);
                EXPECT_TRUE(read.valid);
                EXPECT_EQ(read.format.toStdString(), s.format);
                EXPECT_EQ(read.text.toStdString(), "123456");
                EXPECT_FALSE(encoder->SymbSettings()->HasKey(kKey)) << "it writes none";

                // EntryNotHeld returns nothing for an entry the encoder accepts, and otherwise the
                // sentence that explains the refusal. The symbol has already been drawn and
                // decoded by now: a refused entry is reported, but does not stop the encoder.
                const std::optional<QString> refusal = encoder->EntryNotHeld(key, QString::fromLatin1(n.written));
                if (n.zint == s.zint) {
                    EXPECT_FALSE(refusal.has_value()) << refusal.value_or(QString()).toStdString();
                    continue;
                }
                ASSERT_TRUE(refusal.has_value());
                const QString words = *refusal;
                EXPECT_TRUE(words.startsWith('"' + QString::fromLatin1(n.written) + '"')) << words.toStdString();
                // toLongLong gives 0 for text it cannot parse as well as for a written zero, so
                // both are expected to be refused as no whole number. Other numbers go on to the
                // comparison of the full sentence.
                if (n.written.toLongLong() == 0) {
                    EXPECT_TRUE(words.contains(QStringLiteral("is not a whole number"))) << words.toStdString();
                    continue;
                }
                const QString named = n.zint ? QStringLiteral("names %1").arg(ZephralZint::SymbologyDescription(n.zint))
                                             : QStringLiteral("names no symbology");
                // The arg call with three texts fills %1 to %3 in one pass, the repeated %3
                // included, and leaves %4 to the number. For PDF417, with 999 written and n.zint
                // 0, the result is: "999" names no symbology, not PDF417: it takes 55, zint's
                // number of PDF417, or no "Symbology ID" entry.
                EXPECT_EQ(words.toStdString(),
                          QStringLiteral("\"%1\" %2, not %3: it takes %4, zint's number of %3, or no \"Symbology "
                                         "ID\" entry")
                              .arg(QString::fromLatin1(n.written), named, QString::fromLatin1(s.name))
                              .arg(s.zint)
                              .toStdString());
            }
        }
    }
}

// Every number the linked zint knows is refused as naming its symbology,
// and only the numbers it does not know as naming none.
TEST(ZintSymbologyNumber, EveryNumberZintKnowsIsRefusedByItsName)
{
    for (const Subclass& s : kSubclasses) {
        const std::shared_ptr<ZephralZint> encoder = s.make();
        for (int n = 1; n <= 255; ++n) {
            if (n == s.zint) continue;
            SCOPED_TRACE(std::string(s.name) + ", " + std::to_string(n));
            const std::optional<QString> refusal = encoder->EntryNotHeld(kKey, QString::number(n));
            ASSERT_TRUE(refusal.has_value());
            // The expectation comes from the linked library and not from a list kept here, so it
            // follows zint when zint learns new numbers. Comparing for equality catches a known
            // number called unknown as well as the reverse.
            const bool known = ZBarcode_ValidID(n) != 0;
            EXPECT_EQ(refusal->contains(QStringLiteral("names no symbology")), !known) << refusal->toStdString();
            EXPECT_EQ(refusal->contains(QStringLiteral("names Unknown")), false) << refusal->toStdString();
        }
    }
}

TEST(ZintSymbologyNumber, TheGenericGeneratorStillDrawsTheSymbologyTheNumberNames)
{
    // PDF417 is among the cases although it has an encoder of its own: the generic one must go on
    // drawing it by number.
    const struct {
        int zint;
        const char* format;
    } cases[] = {{BARCODE_CODE128, "Code128"}, {BARCODE_QRCODE, "QRCode"}, {BARCODE_PDF417, "PDF417"}};
    for (const auto& c : cases) {
        ZephralZint generic;
        EXPECT_TRUE(generic.ReadKeys().contains(kKey));
        // The X dimension of 0.508 mm is exactly 6 dots at the 300 DPI set below, so modules fall
        // on whole dots.
        generic.SetSymbSettings(TwoDChecks::SettingsOf({{QStringLiteral("Value"), kValue},
                                                        {QStringLiteral("X-Dimension"), QStringLiteral("0.508 mm")},
                                                        {QStringLiteral("Bar Height"), QStringLiteral("15 mm")},
                                                        {kKey, QString::number(c.zint)}}));
        EXPECT_EQ(generic.Symbology(), c.zint);
        EXPECT_FALSE(generic.EntryNotHeld(kKey, QString::number(c.zint)).has_value());
        generic.SetDPI(300);
        const std::shared_ptr<Platform::Picture> picture = generic.GeneratePicture();
        ASSERT_TRUE(picture);
        const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(picture->Image(), 20));
        EXPECT_EQ(read.format.toStdString(), c.format);
        EXPECT_EQ(read.text.toStdString(), "123456");
        // Here the number must be written back, since nothing else in the generic encoder's
        // settings would tell which symbology to draw.
        EXPECT_EQ(generic.SymbSettings()->Value(kKey), QString::number(c.zint));
    }
}
