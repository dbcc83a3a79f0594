// The longest values the linear encoders keep: a longer value is refused whole,
// with the limit named (unencodable characters, dropped, do not count),
// Interleaved 2 of 5 refuses a longer value as it refuses a non-digit, and
// GS1-128 refuses element strings beyond its data limit.
#include "gs1/GS1ElementString.h"
#include "platform/Errors.h"
#include "symbologies/code128/Code128Symbols.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/common/LinearLimits.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// count characters cycling through pattern.
QString Repeated(const QString& pattern, qsizetype count)
{
    QString text;
    for (qsizetype i = 0; i < count; ++i) text += pattern[i % pattern.size()];
    return text;
}

struct Encoder {
    const char* name;
    const char* symbology;
    std::function<QString(const QString&)> keep; // sets the value, returns what was kept
    QString characters;                          // characters the encoder carries
};

template <typename T>
std::function<QString(const QString&)> Keeps(std::function<void(T&)> setUp = {})
{
    return [setUp](const QString& value) {
        T encoder;
        if (setUp) setUp(encoder);
        encoder.SetValue(value);
        return encoder.Value();
    };
}

} // namespace

TEST(ValueLength, LinearValuesBeyondTheLimitAreRefusedWhole)
{
    constexpr qsizetype limit = 256;
    ASSERT_EQ(LinearLimits::ValueCharacters, limit);
    const Encoder encoders[] = {
        {"Code 128", "Code 128", Keeps<ZephralCode128>(), QStringLiteral("Ab1-x")},
        {"Code 128, set C", "Code 128",
         Keeps<ZephralCode128>([](ZephralCode128& e) { e.SetCodeSet(Code128Symbols::SetC); }),
         QStringLiteral("0123456789")},
        {"Code 93", "Code 93", Keeps<ZephralCode93>(), QStringLiteral("CODE93-a")},
        {"Code 39", "Code 39", Keeps<ZephralCode39>(), QStringLiteral("CODE39 $%")},
        {"Codabar", "Codabar", Keeps<ZephralCodabar>(), QStringLiteral("0123-$:/.+")},
    };
    // é is carried by none of them and so takes no room.
    const QString foreign = QStringLiteral("\u00e9");
    for (const Encoder& e : encoders) {
        SCOPED_TRACE(e.name);
        const QString full = Repeated(e.characters, limit);
        EXPECT_EQ(e.keep(full), full);
        EXPECT_EQ(e.keep(foreign + full + foreign), full);
        EXPECT_EQ(e.keep(Repeated(e.characters, 10)), Repeated(e.characters, 10));
        for (const qsizetype length : {limit + 1, qsizetype(100000)}) {
            QString refusal;
            try {
                e.keep(foreign + Repeated(e.characters, length));
            } catch (const Platform::InvalidArgumentException& error) {
                refusal = error.Message();
            }
            EXPECT_EQ(refusal.toStdString(), QStringLiteral("A %1 value holds at most 256 characters; this one has %2.")
                                                 .arg(QLatin1String(e.symbology))
                                                 .arg(length)
                                                 .toStdString());
        }
    }
}

TEST(ValueLength, InterleavedTwoOfFiveRefusesALongerValue)
{
    const struct {
        qsizetype digits;
        bool kept;
    } cases[] = {{2, true}, {256, true}, {258, false}, {100000, false}};
    for (const auto& c : cases) {
        const QString digits = Repeated(QStringLiteral("0123456789"), c.digits);
        ZephralInterleaved2of5 encoder;
        encoder.SetValue(QStringLiteral("1234"));
        encoder.SetValue(digits);
        EXPECT_EQ(encoder.Value(), c.kept ? digits : QString()) << c.digits;
    }
}

TEST(ValueLength, GS1128CarriesAtMost48DataCharacters)
{
    using Elements = ZephralGS1128::Elements;
    const auto element = [](const char* ai, qsizetype length) {
        return std::make_shared<GS1ElementString>(QString::fromLatin1(ai), Repeated(QStringLiteral("7A"), length));
    };
    const struct {
        const char* name;
        Elements elements;
        bool kept;
    } cases[] = {
        {"48 in three elements", {element("01", 14), element("10", 20), element("21", 8)}, true},
        {"49 in three elements", {element("01", 14), element("10", 20), element("21", 9)}, false},
        {"48 in one field", {element("90", 46)}, true},
        {"a long field", {element("90", 100000)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZephralGS1128 encoder;
        encoder.SetValue({element("00", 18)});
        if (c.kept) {
            encoder.SetValue(c.elements);
            ASSERT_EQ(encoder.ElementStrings.size(), c.elements.size());
            EXPECT_EQ(encoder.ElementStrings.back()->DataField(), c.elements.back()->DataField());
        } else {
            EXPECT_THROW(encoder.SetValue(c.elements), Platform::InvalidArgumentException);
            // The refused value leaves the symbol as it was.
            ASSERT_EQ(encoder.ElementStrings.size(), 1u);
            EXPECT_EQ(encoder.ElementStrings[0]->ApplicationIdentifier(), QStringLiteral("00"));
        }
    }
}
