#pragma once
// The report of a failure that nothing caught: a code for its kind and the
// message shown to the user.

#include <QString>
#include <cstdint>
#include <exception>

namespace ExceptionReport {

// 1 to 17 for the kinds of the report (the highest that matches), 0 for any other.
std::int64_t Code(const std::exception& error);
QString Message(std::int64_t code);

} // namespace ExceptionReport
