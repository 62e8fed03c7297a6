// Numbers to and from text, locale-free: a point is always the decimal mark. The standard
// library's floating-point from_chars/to_chars where it has them; the browser build's has
// not, and reads and writes the same text through fast_float and {fmt} instead.
#pragma once

#include <charconv>
#include <string>

namespace tether {

/// Reads a decimal number from [first, last) as std::from_chars does (no leading '+', no
/// whitespace): the end of what was read, and errc::result_out_of_range beyond a double.
std::from_chars_result ReadDouble(const char* first, const char* last, double& value);
/// The shortest text that reads back as exactly `value` ("0.25", "1e+20").
std::string ShortestText(float value);
/// `value` with a fixed number of decimals ("12.3").
std::string FixedText(float value, int decimals);

}  // namespace tether
