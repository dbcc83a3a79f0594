#include "symbologies/databar/DataBarCompaction.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <random>

using namespace DataBar;

namespace {

QString Bits(std::initializer_list<const char*> parts)
{
    QString out;
    for (const char* p : parts) out += QString::fromLatin1(p);
    return out;
}

const QString kFnc1(QChar(0));

} // namespace

TEST(DataBarCompaction, EncodesTheGeneralPurposeField)
{
    struct Case {
        QString data;
        std::int64_t bitsBefore, segments;
        QString bits;
    };
    const Case cases[] = {
        {QString(), 5, 0, Bits({"0000", "00100", "00100", "00100", "00100", "00100", "00"})},
        {QStringLiteral("12"), 5, 0, Bits({"0010101", "0000", "00100", "00100", "00100", "00100"})},
        // A last digit goes in 4 bits when 4 to 6 pad bits are due, else paired with FNC1.
        {QStringLiteral("5"), 32, 0, Bits({"0110"})},
        {QStringLiteral("5"), 27, 0, Bits({"1001001", "00"})},
        {kFnc1, 24, 0, Bits({"0000", "01111", "000"})},
        {QStringLiteral("a"), 5, 0, Bits({"0000", "00100", "1011010", "001000010000100"})},
        {QStringLiteral("ab12345678"), 5, 0,
         Bits({"0000", "00100", "1011010", "1011011", "000", "0010101", "0101101", "1000101", "1011101", "0"})},
        {QStringLiteral("A12345B"), 24, 0,
         Bits({"0000", "100000", "00110", "00111", "01000", "01001", "01010", "100001", "0010000"})},
        {QStringLiteral("A1234"), 24, 0, Bits({"0000", "100000", "000", "0010101", "0101101", "0000", "00100"})},
        // A tail too short to pay back a latch stays in ISO/IEC 646 mode: a capital
        // (five characters pay back the alphanumeric latch), three digits (four
        // pay back the numeric one).
        {QStringLiteral("aB"), 5, 0, Bits({"0000", "00100", "1011010", "1000001", "00100001"})},
        {QStringLiteral("a123"), 5, 0, Bits({"0000", "00100", "1011010", "00110", "00111", "01000"})},
        {QStringLiteral("a1234"), 5, 0,
         Bits({"0000", "00100", "1011010", "000", "0010101", "0101101", "0000", "001000"})},
        {QStringLiteral("aBCDEF"), 5, 0,
         Bits({"0000", "00100", "1011010", "00100", "100001", "100010", "100011", "100100", "100101", "0010"})},
        {QStringLiteral("a%/:"), 5, 0, Bits({"0000", "00100", "1011010", "11101010", "11110100", "11110101", "001"})},
        {QStringLiteral("#@[]"), 5, 0, Bits({"0000", "00100", "00100", "00100", "00100", "00100", "00"})},
        // FNC1 inside digits stays in numeric mode as the pair value 10.
        {QStringLiteral("1") + kFnc1 + QStringLiteral("2"), 24, 0, Bits({"0011101", "0011", "0"})},
        {QStringLiteral("A") + kFnc1 + QStringLiteral("12"), 24, 0, Bits({"0000", "100000", "01111", "0010101", "00"})},
        {QStringLiteral("A!\" _"), 24, 0,
         Bits({"0000", "100000", "00100", "11101000", "11101001", "11111100", "11111011", "0"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeCompactionField(c.data, c.bitsBefore, c.segments).toStdString(), c.bits.toStdString())
            << c.data.toStdString() << " / " << c.bitsBefore;
    }
}

// Whatever the data, the finished data fills whole symbol characters, at least
// three, and a stacked row is never left with a single character.
TEST(DataBarCompaction, PaddingCompletesTheData)
{
    const QString alphabet = QStringLiteral("0123456789ABCXYZ*,-./abcz!\"%&'()+:;<=>?_ #@~") + kFnc1;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1), length(0, 30), before(1, 60),
        segments(0, 10);
    for (int n = 0; n < 500; ++n) {
        QString data;
        for (int i = length(rng); i > 0; --i) data += alphabet[pick(rng)];
        const std::int64_t bitsBefore = before(rng);
        const std::int64_t spr = 2 * segments(rng);
        const QString bits = EncodeCompactionField(data, bitsBefore, spr);
        ASSERT_FALSE(bits.contains(QRegularExpression(QStringLiteral("[^01]"))));
        const std::int64_t total = bitsBefore + bits.size();
        EXPECT_EQ(total % 12, 0) << data.toStdString();
        EXPECT_GE(total, 36);
        // The check character and the data characters: never one alone in the last row.
        if (spr > 0) {
            EXPECT_NE((total / 12 + 1) % spr, 1) << data.toStdString() << " " << spr;
        }
    }
}

TEST(DataBarCompaction, PadBitCounts)
{
    struct Case {
        std::int64_t used, segments, pad;
    };
    // Stacked: data characters d = (used + pad) / 12, and d + 1 symbol
    // characters leave more than one in the last row.
    const Case cases[] = {{0, 0, 36},  {24, 0, 12}, {25, 0, 11}, {36, 0, 0},  {37, 0, 11},  {20, 4, 16},
                          {40, 4, 20}, {48, 4, 12}, {50, 4, 10}, {60, 4, 0},  {72, 6, 12},  {25, 2, 11},
                          {48, 2, 12}, {24, 8, 12}, {60, 6, 0},  {61, 6, 23}, {216, 2, 12}, {228, 2, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Padding(c.used, c.segments), c.pad) << c.used << " " << c.segments;
    }
}

TEST(DataBarCompaction, DigitsAndCharacterSets)
{
    EXPECT_EQ(DigitsToBin(QStringLiteral("12345"), 3, 10), QStringLiteral("00011110110000101101"));
    EXPECT_EQ(DigitsToBin(QString(), 3, 10), QString());
    EXPECT_EQ(DigitsToBin(QStringLiteral("7"), 1, 4), QStringLiteral("0111"));
    EXPECT_EQ(DigitsToBin(QStringLiteral("0099"), 2, 4), QStringLiteral("00000011")); // 99 keeps its low bits
    EXPECT_EQ(DigitsToBin(QStringLiteral("999999"), 6, 20), QStringLiteral("11110100001000111111"));

    EXPECT_TRUE(CharsInSet(QStringLiteral("0123456789"), QString()));
    EXPECT_FALSE(CharsInSet(QStringLiteral("0123456789"), QStringLiteral("12a")));
    EXPECT_TRUE(CharsInSet(QStringLiteral("ABC"), QStringLiteral("cab")));
}
