// Text files as the DOS runtime reads and writes them: lines end in CR (an LF right after it
// belongs to the line end), numbers are tokens between characters of code 32 or less, and a
// failure leaves the pending I/O result instead of stopping anything. While a result is
// pending, reads do nothing and give 0, the end-of-file mark 0x1A, or an empty text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace catprint::platform {

inline constexpr char kEndOfFileMark = 0x1A;

// DOS names are not case sensitive: finds the existing file whose name differs from the given one
// only in letter case, component by component, an exact match first. Returns the name unchanged
// when no such file exists.
std::string ResolveDosPath(std::string_view name);

class TextReader {
 public:
  TextReader();
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens the file for reading. False, with the pending I/O result set, when it cannot be opened
  // (a directory cannot be opened either). With stop_at_eof_mark, a 0x1A byte ends the file.
  bool Open(std::string_view name, bool stop_at_eof_mark = false);
  void Close();

  bool AtEof();
  // The next character (CR and LF included); kEndOfFileMark past the end.
  char ReadChar();
  // Up to max characters, stopping before a CR; empty past the end.
  std::string ReadText(std::size_t max);
  // Skips to just past the next line end.
  void SkipLine();
  // Skips every character of code 32 or less, then returns the run of characters above 32;
  // empty at the end of the file.
  std::string_view ReadToken();
  // Number tokens: decimal with an optional sign (and, with allow_hex, '$' and hex digits).
  // An invalid token is I/O error 106 and reads as 0; past the end of the file 0.
  std::int32_t ReadInteger(bool allow_hex = false);
  // Decimal real: optional sign, digits, fraction and exponent.
  double ReadReal();

 private:
  bool Fill();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace catprint::platform
