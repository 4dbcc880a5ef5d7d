// String helpers over code-page-437 byte strings.
#pragma once

#include <string>
#include <string_view>

#include "formats/ascii_case.h"

namespace catprint {

// formats::UpperLetter of every character. At most 80.
std::string UpperCase(std::string_view text);
// Text followed by 80 blanks, cut to its first n characters.
std::string PadRight(std::string_view text, int n);
// Blanks in front of text until it is n long; a longer text is returned unchanged.
std::string PadLeft(std::string_view text, int n);
// A whole number in decimal with no decimals, as the catalogue sizes are printed.
std::string WholeNumber(double value);
// The same, appended to out.
void AppendWholeNumber(std::string& out, double value);
// Reads a free-space text as a real number: leading blanks, an optional sign, digits with an
// optional decimal point, an optional exponent. False (value untouched) for anything else.
bool ParseFreeSpace(std::string_view text, double& value);
// Text cut to at most n bytes.
std::string_view Cut(std::string_view text, std::size_t n);
// Text of at most n bytes (n at least 5): a longer one keeps its beginning and its end, with
// "..." for the middle, so a long path still shows its root and its file name.
std::string ShortenInMiddle(std::string_view text, std::size_t n);

}  // namespace catprint
