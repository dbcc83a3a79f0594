#include "engine/PostScriptNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

double inf()
{
    return std::numeric_limits<double>::infinity();
}

// The C library's exact fixed notation, without the sign of a value that
// rounds to zero.
std::string Printed(double value, int places)
{
    if (!std::isfinite(value)) return "0";
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    std::string text(buffer);
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

// Values of every size, and values just beside the rounding boundaries of
// their decimals, read as the C library prints them (more than 15 decimals
// take the library's path).
TEST(PostScriptNumbers, TextIsTheCLibrarysFixedNotation)
{
    std::mt19937_64 random(20261220);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> exponent(-14, 18), places(0, 20), nudge(-3, 3);
    for (int i = 0; i < 200000; ++i) {
        const int p = places(random);
        double value = (unit(random) - 0.5) * std::pow(10.0, exponent(random));
        if (i % 2 == 1) {
            // Near a half of the last decimal: k + 1/2 units, a few steps off.
            const double unitSize = std::pow(10.0, -p);
            const double half = (std::floor(value / unitSize) + 0.5) * unitSize;
            value = half;
            for (int step = nudge(random); step != 0; step += step > 0 ? -1 : 1) {
                value = std::nextafter(value, step > 0 ? inf() : -inf());
            }
        }
        ASSERT_EQ(PostScriptNumbers::Text(value, p).toStdString(), Printed(value, p))
            << std::hexfloat << value << " with " << p;
    }
}

TEST(PostScriptNumbers, AppendKeepsWhatIsThere)
{
    QByteArray line = "n ";
    PostScriptNumbers::Append(line, 1.23456, 4);
    line += ' ';
    PostScriptNumbers::Append(line, -7, 0);
    EXPECT_EQ(line.toStdString(), "n 1.2346 -7");
}

} // namespace
