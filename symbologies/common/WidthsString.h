#pragma once
// A widths string is one decimal digit per element, bars at the even positions and
// spaces at the odd ones, beginning and ending with a bar.

#include <QString>
#include <cstdint>

namespace WidthsString {

// Sum of the digits: the symbol's width in modules for the Code 128 family and Code 93.
std::int64_t ModuleCount(const QString& widths);

} // namespace WidthsString
