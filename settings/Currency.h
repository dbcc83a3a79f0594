#pragma once
// The currency amount that the settings stores carry.

#include <QString>

#include <cstdint>

namespace Defaults {

// Currency amount: a 64-bit count of ten-thousandths.
struct Currency {
    std::int64_t tenThousandths = 0;

    static Currency FromDouble(double amount);
    double ToDouble() const { return static_cast<double>(tenThousandths) / 10000.0; }
    // Locale-free decimal text ("-12.5", "3", "0.0001").
    QString ToString() const;
    // Reads that text; anything else is an InvalidArgumentException.
    static Currency FromString(const QString& text);

    bool operator==(const Currency&) const = default;
};

} // namespace Defaults
