#include "text/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "formats/numbers.h"

namespace catprint {

std::string UpperCase(std::string_view text) {
  std::string upper(Cut(text, 80));
  for (char& c : upper) c = formats::UpperLetter(c);
  return upper;
}

std::string PadRight(std::string_view text, int n) {
  std::string padded(text);
  padded.append(80, ' ');
  if (n < 0) n = 0;
  if (static_cast<std::size_t>(n) < padded.size()) padded.resize(n);
  return padded;
}

std::string PadLeft(std::string_view text, int n) {
  if (static_cast<int>(text.size()) >= n) return std::string(text);
  std::string padded(n - text.size(), ' ');
  padded.append(text);
  return padded;
}

std::string WholeNumber(double value) {
  std::string text;
  AppendWholeNumber(text, value);
  return text;
}

void AppendWholeNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += value < 0 ? "-Inf" : (value > 0 ? "Inf" : "NaN");
    return;
  }
  // Halves round away from zero, as the catalogue program's own number output does; a size is
  // nearly always whole already.
  const bool whole =
      std::fabs(value) < 0x1p63 && value == static_cast<double>(static_cast<std::int64_t>(value));
  const double rounded = whole ? value : std::round(value);
  // A whole number within 64 bits has the same digits through to_chars, at a fraction of the
  // cost of printf's exact decimal expansion, which the larger ones still take.
  if (std::fabs(rounded) < 0x1p63) {
    char digits[24];
    char* end =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(rounded)).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
    return;
  }
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
  out += buffer;
}

std::string_view Cut(std::string_view text, std::size_t n) {
  return text.size() > n ? text.substr(0, n) : text;
}

std::string ShortenInMiddle(std::string_view text, std::size_t n) {
  constexpr std::string_view kGap = "...";
  if (text.size() <= n) return std::string(text);
  const std::size_t kept = n - kGap.size();
  const std::size_t head = kept / 2;
  return std::string(text.substr(0, head)) + std::string(kGap) +
         std::string(text.substr(text.size() - (kept - head)));
}

// Leading blanks, then a real number as the runtime reads one: an optional sign, digits with an
// optional decimal point (at least one digit), an optional exponent; nothing else, not even
// trailing blanks. False for anything else, the empty text included.
bool ParseFreeSpace(std::string_view text, double& value) {
  const auto start = text.find_first_not_of(' ');
  return start != std::string_view::npos && formats::ParseReal(text.substr(start), value);
}

}  // namespace catprint
