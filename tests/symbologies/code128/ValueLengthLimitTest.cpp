// Code 128, Code 93, Code 39 and Codabar: a value of the common length limit
// draws a symbol that reads whole, and a longer one leaves the value as it was.
#include "platform/Errors.h"
#include "support/EncoderOracles.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Case {
    const char* name;
    std::function<std::unique_ptr<BarcodeBase>()> make;
    std::function<void(BarcodeBase&, const QString&)> setValue;
    std::function<QString(BarcodeBase&)> value;
    QString unit;    // repeated to make the value
    QString ignored; // a character the encoder drops, not counted
    TestSupport::DecodeOptions read;
};

template <class E>
Case Make(const char* name, const char* unit, const char* ignored, TestSupport::DecodeOptions read = {})
{
    return {name,
            [] { return std::make_unique<E>(); },
            [](BarcodeBase& e, const QString& v) { static_cast<E&>(e).SetValue(v); },
            [](BarcodeBase& e) { return static_cast<E&>(e).Value(); },
            QString::fromUtf8(unit),
            QString::fromUtf8(ignored),
            read};
}

std::vector<Case> Cases()
{
    TestSupport::DecodeOptions codabar;
    codabar.codabarStartStop = false;
    return {Make<ZephralCode128>("Code 128", "AB12", "\xC3\xA9"), Make<ZephralCode93>("Code 93", "AB12", "\xC3\xA9"),
            Make<ZephralCode39>("Code 39", "AB12", "\xC3\xA9"), Make<ZephralCodabar>("Codabar", "12-$", "X", codabar)};
}

} // namespace

TEST(ValueLengthLimit, AValueOfTheLimitReadsWholeAndALongerOneChangesNothing)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const QString value = c.unit.repeated(64); // 256 characters
        auto encoder = c.make();
        // Dropped characters do not count towards the limit.
        c.setValue(*encoder, c.ignored + value + c.ignored);
        EXPECT_EQ(c.value(*encoder).toStdString(), value.toStdString());
        const auto decoded = TestSupport::DecodeThroughGhostscript(*encoder, 200, c.read);
        ASSERT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.text.toStdString(), value.toStdString());

        EXPECT_THROW(c.setValue(*encoder, value + c.unit.left(1)), Platform::InvalidArgumentException);
        EXPECT_EQ(c.value(*encoder).toStdString(), value.toStdString());
    }
}
