// Generator kinds, their settings names and the factory; the text and integer
// forms of the preview settings.

#include "catalogue/Generators.h"
#include "catalogue/PreviewSettings.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

using namespace Zephral;
using ZephralPreview::CheckerboardStyles;
using ZephralPreview::Units;
using ZephralPreview::ViewModes;

namespace {

// The cast checks no range, which lets the tests pass numbers that name no generator, such as 0,
// -1 and 28.
Generators Kind(std::int64_t value)
{
    return static_cast<Generators>(value);
}

// Wraps the overload that returns its result through a reference. Text that is not a settings name
// must come back as None, so a call that left the variable alone would show up as EAN13.
Generators FromText(const QString& text)
{
    Generators kind = Generators::EAN13; // every call must write the variable
    StringValue(kind, text);
    return kind;
}

// Kinds run from 1 to 27, and each name must lead back to its own kind in any letter case. Two
// kinds sharing a name would fail here, since the text could give only one of them.
TEST(Generators, SettingsNamesRoundTripIgnoringCase)
{
    for (std::int64_t value = 1; value <= 27; ++value) {
        const QString name = StringValue(Kind(value));
        ASSERT_FALSE(name.isEmpty()) << value;
        EXPECT_EQ(FromText(name), Kind(value)) << name.toStdString();
        EXPECT_EQ(FromText(name.toLower()), Kind(value)) << name.toStdString();
        EXPECT_EQ(FromText(name.toUpper()), Kind(value)) << name.toStdString();
    }
    // Apart from letter case the match is exact. Spaces before or after are not trimmed, and the
    // spelling of an enumerator, such as "QRCode" or "EAN13", is not a settings name.
    const struct {
        const char* text;
        Generators kind;
    } cases[] = {
        {"Barcode Generator", Generators::Zint},
        {"QR Code", Generators::QRCode},
        {"pdf417", Generators::PDF417},
        {"UPC-A Plus GS1-128", Generators::UPCAPlusGS1128},
        {"QRCode", Generators::None},
        {"", Generators::None},
        {"QR Code ", Generators::None},
        {" EAN-13", Generators::None},
        {"EAN13", Generators::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromText(QString::fromLatin1(c.text)), c.kind) << c.text;
    }
    // The values just outside the range, and a negative one, must give an empty name, a null
    // encoder and no availability, without an exception.
    for (std::int64_t value : {0, -1, 28}) {
        EXPECT_TRUE(StringValue(Kind(value)).isEmpty()) << value;
        EXPECT_EQ(BarcodeGenerator(Kind(value)), nullptr) << value;
        EXPECT_FALSE(Available(Kind(value))) << value;
    }
}

TEST(Generators, FactoryMakesFreshEncodersThatNameTheirKind)
{
    int made = 0;
    for (std::int64_t value = 1; value <= 27; ++value) {
        const auto first = BarcodeGenerator(Kind(value));
        // Availability and the factory must agree for every kind, so a caller that asks first does
        // not then receive null.
        EXPECT_EQ(first != nullptr, Available(Kind(value))) << value;
        if (!first) {
            continue; // that encoder family has not joined yet
        }
        ++made;
        const auto settings = first->SymbSettings();
        ASSERT_NE(settings, nullptr);
        // The generic generator identifies itself under Library, while the other kinds write their
        // name under Symbology.
        const QString key = Kind(value) == Generators::Zint ? QStringLiteral("Library") : QStringLiteral("Symbology");
        EXPECT_EQ(settings->Value(key), StringValue(Kind(value))) << value;

        const auto second = BarcodeGenerator(Kind(value));
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first.get(), second.get());
        auto* base = dynamic_cast<BarcodeBase*>(first.get());
        ASSERT_NE(base, nullptr) << value;
        // Different addresses alone would not rule out shared state. Both encoders exist before
        // the first one's DPI is raised, so a setting held in common would appear in the second,
        // which must still read 200.
        base->SetDPI(base->DPI() + 100);
        EXPECT_EQ(dynamic_cast<BarcodeBase*>(second.get())->DPI(), 200) << "the second keeps its defaults";
    }
    // Kinds without an encoder are skipped above, so without this floor the test would pass even
    // if nothing were registered.
    EXPECT_GE(made, 20) << "the encoders in the tree are registered";
}

// Lists all 27 kinds and, unlike the factory test, requires an encoder for each. The answers come
// from a new encoder with no settings loaded. The stacked DataBar kinds report as linear, and the
// coupon titles differ from the settings names, so a title cannot be built from the name alone.
TEST(Generators, EveryEncoderAnswersTheReportsQuestions)
{
    const struct {
        Generators kind;
        bool twoDimensional;
        const char* title;
    } cases[] = {
        {Generators::Codabar, false, "Codabar Barcode Report"},
        {Generators::Code39, false, "Code 39 Barcode Report"},
        {Generators::Code93, false, "Code 93 Barcode Report"},
        {Generators::Code128, false, "Code 128 Barcode Report"},
        {Generators::EAN8, false, "EAN-8 Barcode Report"},
        {Generators::EAN13, false, "EAN-13 Barcode Report"},
        {Generators::GS1128, false, "GS1-128 Barcode Report"},
        {Generators::UPCAPlusGS1128, false, "GS1-128 Coupon Barcode Report"},
        {Generators::EAN13PlusGS1128, false, "GS1-128 Coupon 99 Barcode Report"},
        {Generators::Interleaved2of5, false, "Interleaved 2 of 5 Barcode Report"},
        {Generators::ISBN, false, "ISBN Barcode Report"},
        {Generators::ISMN, false, "ISMN Barcode Report"},
        {Generators::ISSN, false, "ISSN Barcode Report"},
        {Generators::ITF14, false, "ITF-14 Barcode Report"},
        {Generators::QRCode, true, "QR Code Barcode Report"},
        {Generators::UPCA, false, "UPC-A Barcode Report"},
        {Generators::UPCE, false, "UPC-E Barcode Report"},
        {Generators::DataBarExpanded, false, "DataBar Expanded Barcode Report"},
        {Generators::DataBarExpandedStacked, false, "DataBar Expanded Stacked Barcode Report"},
        {Generators::DataBarLimited, false, "DataBar Limited Barcode Report"},
        {Generators::DataBarOmnidirectional, false, "DataBar Omnidirectional Barcode Report"},
        {Generators::DataBarStacked, false, "DataBar Stacked Barcode Report"},
        {Generators::DataBarStackedOmnidirectional, false, "DataBar Stacked Omnidirectional Barcode Report"},
        {Generators::DataBarTruncated, false, "DataBar Truncated Barcode Report"},
        // libzint's own default symbology, Code 128, names the generic encoder's report.
        {Generators::Zint, true, "Code 128 Barcode Report"},
        {Generators::DataMatrix, true, "Data Matrix Barcode Report"},
        {Generators::PDF417, true, "PDF417 Barcode Report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(StringValue(c.kind).toStdString());
        const auto encoder = BarcodeGenerator(c.kind);
        ASSERT_NE(encoder, nullptr);
        EXPECT_EQ(encoder->ReportsAsTwoDimensional(), c.twoDimensional);
        EXPECT_EQ(encoder->ReportTitle(), QString::fromLatin1(c.title));
    }
}

// The registry is shared by the whole process, so this test must put back what it changes. It uses
// EXPECT rather than ASSERT so that a failed check still reaches the registration at the end;
// otherwise later tests would find no EAN-8 encoder.
TEST(Generators, RegistrationDecidesAvailability)
{
    // The return type is written out because the body only throws, and the lambda would otherwise
    // be deduced to return void. Registering here takes the place of the built-in EAN-8 entry.
    RegisterGenerator(Generators::EAN8, []() -> std::shared_ptr<ZephralBarcodeGenerator> {
        throw Platform::IOException(QStringLiteral("cannot be made"));
    });
    // Being registered is not enough: the maker throws, and Available must turn that into false
    // instead of letting the exception out.
    EXPECT_FALSE(Available(Generators::EAN8)) << "an encoder that cannot be made is not available";
    EXPECT_THROW(BarcodeGenerator(Generators::EAN8), Platform::IOException) << "the factory passes the error on";
    UnregisterGenerator(Generators::EAN8);
    // With no entry left the factory returns null, which callers can tell apart from the exception
    // of a maker that failed.
    EXPECT_EQ(BarcodeGenerator(Generators::EAN8), nullptr);
    RegisterBuiltInGenerators();
    EXPECT_TRUE(Available(Generators::EAN8));
}

// An empty text in the tables marks a number with no name. Writing such a number gives empty text,
// and reading it gives the default, Auto for styles and Blank for modes.
TEST(PreviewSettings, IntegerAndTextForms)
{
    const struct {
        std::int64_t value;
        const char* text;
    } styles[] = {
        {0, "Auto"}, {1, "Light"}, {2, "Dark"}, {3, "Light Medium"}, {4, "Fun"}, {5, "Fun+"}, {6, ""}, {-1, ""},
    };
    for (const auto& c : styles) {
        const auto style = static_cast<CheckerboardStyles>(c.value);
        EXPECT_EQ(StringValue(style), QString::fromLatin1(c.text)) << c.value;
        // Starts from a value other than the default, so a call that ignored an unknown number
        // would leave Dark and fail.
        CheckerboardStyles read = CheckerboardStyles::Dark;
        IntegerValue(read, c.value);
        EXPECT_EQ(read, *c.text ? style : CheckerboardStyles::Auto) << c.value;
    }
    CheckerboardStyles style = CheckerboardStyles::Dark;
    IntegerValue(style, 7);
    EXPECT_EQ(style, CheckerboardStyles::Auto);

    const struct {
        std::int64_t value;
        const char* text;
    } modes[] = {
        {0, "Blank"}, {1, "Checkerboard"}, {2, "Scene"}, {3, ""}, {-1, ""},
    };
    for (const auto& c : modes) {
        const auto mode = static_cast<ViewModes>(c.value);
        EXPECT_EQ(StringValue(mode), QString::fromLatin1(c.text)) << c.value;
        ViewModes read = ViewModes::Scene;
        IntegerValue(read, c.value);
        EXPECT_EQ(read, *c.text ? mode : ViewModes::Blank) << c.value;
        // The way back to a number is checked only for named modes, as the other rows hold no
        // enumerator.
        if (*c.text) {
            EXPECT_EQ(IntegerValue(mode), c.value);
        }
    }
    const struct {
        const char* text;
        ViewModes mode;
    } modeTexts[] = {
        {"Scene", ViewModes::Scene},   {"checkerboard", ViewModes::Checkerboard},
        {"Scenery", ViewModes::Blank}, {"Scene ", ViewModes::Blank},
        {"", ViewModes::Blank},
    };
    for (const auto& c : modeTexts) {
        // Checkerboard differs from the Blank fallback, so unknown text must really be written.
        // "Scenery" and "Scene " show that neither a prefix nor a trailing space counts as a
        // match.
        ViewModes read = ViewModes::Checkerboard;
        StringValue(read, QString::fromLatin1(c.text));
        EXPECT_EQ(read, c.mode) << c.text;
    }

    EXPECT_EQ(StringValue(Units::Millimeters), "Millimeters");
    EXPECT_EQ(StringValue(Units::Inches), "Inches");
    EXPECT_EQ(StringValue(Units::Pixels), "Pixels");
    // An unknown unit is named as Millimeters, unlike styles and modes, whose unknown values have
    // empty names.
    EXPECT_EQ(StringValue(static_cast<Units>(5)), "Millimeters");
    // Units accept short and singular forms in any case, but "inches " with its space falls back
    // to Millimeters. "mm" gives the same result as any unknown text would.
    const struct {
        const char* text;
        Units unit;
    } unitTexts[] = {
        {"Inches", Units::Inches}, {"in", Units::Inches},           {"inch", Units::Inches},
        {"INCHES", Units::Inches}, {"Pixels", Units::Pixels},       {"pixel", Units::Pixels},
        {"pixels", Units::Pixels}, {"PIXELS", Units::Pixels},       {"Millimeters", Units::Millimeters},
        {"", Units::Millimeters},  {"inches ", Units::Millimeters}, {"mm", Units::Millimeters},
    };
    for (const auto& c : unitTexts) {
        // Pixels is not the fallback, so the Millimeters rows prove that the variable was written.
        Units read = Units::Pixels;
        StringValue(read, QString::fromLatin1(c.text));
        EXPECT_EQ(read, c.unit) << c.text;
    }
}

} // namespace
