// Where an export goes, and the text of its fields: names and comments in UTF-8 with the
// escapes of the format, sizes and dates as a reader outside the program expects them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace catprint {

// The bytes of an export, in order.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // False when they could not be written; the sink then drops whatever follows.
  virtual bool Write(std::string_view bytes) = 0;
  // Why the first write that failed did ("No space left on device").
  const std::string& Reason() const { return reason_; }

 protected:
  void Fail(std::string reason) {
    if (reason_.empty()) reason_ = std::move(reason);
  }

 private:
  std::string reason_;
};

// The text a writer makes, handed on in pieces of about 64 KiB: an export of any size holds no
// more than that in memory.
class OutputBuffer {
 public:
  static constexpr std::size_t kPieceBytes = 64 << 10;

  explicit OutputBuffer(OutputSink& sink) : sink_(sink) { text_.reserve(kPieceBytes + 4096); }

  std::string& Text() { return text_; }
  // Hands the text on once it has grown to a piece.
  void Pass() {
    if (text_.size() >= kPieceBytes) Flush();
  }
  // Hands the rest on; false when the sink has failed.
  bool Flush();
  bool Failed() const { return failed_; }

 private:
  OutputSink& sink_;
  std::string text_;
  bool failed_ = false;
};

// What each byte of a name or comment becomes in a format: bytes from 0x80 on the UTF-8 of the
// character they stand for; ASCII as it is, or the format's escape for it.
class EscapeTable {
 public:
  enum class Controls { kAsThey, kShown };
  // Every ASCII byte as it is; with kShown, control codes as the pictures the screen shows for
  // them, so a line of text never breaks.
  explicit EscapeTable(Controls controls = Controls::kAsThey);
  // The byte becomes text.
  EscapeTable Escaping(char byte, std::string text) const;

  // Whether the byte is not copied as it is.
  bool Special(std::uint8_t code) const { return special_[code]; }
  const std::string& EscapeOf(std::uint8_t code) const { return text_[code]; }

 private:
  std::array<std::string, 128> text_;
  std::array<bool, 256> special_{};
};

// JSON's escapes: the quote, the backslash, and every control code (\n, \t and the like, else
// \u00XX).
EscapeTable JsonEscapes();

// Code page 437 text by the table; true when an ASCII byte took its escape.
bool AppendText(std::string& out, std::string_view cp437, const EscapeTable& escapes);
// Text that is UTF-8 already (a file name), ASCII by the table; bytes that are no UTF-8 as
// U+FFFD, so the output stays valid.
void AppendUtf8Text(std::string& out, std::string_view utf8, const EscapeTable& escapes);

// Whether the year, month and day of the Gregorian calendar name a day (not February 30).
bool IsDay(int year, int month, int day);
// Whether a DOS date names a day: 0 and days such as February 30 do not.
bool IsDate(std::uint16_t dos_date);
// A DOS date as YYYY-MM-DD; nothing when it names no day.
void AppendDate(std::string& out, std::uint16_t dos_date);
// The moments DOS dates and times name, in local time as the scanner took them, as Unix seconds.
// Each day's midnight is asked of the C library once, so a million entries cost a table.
class UnixTimes {
 public:
  // None when the date names no day. time_text is what a file's entry carries beside its date
  // ("HH:MM:SS  "): midnight when it holds no time.
  std::optional<std::int64_t> Of(std::uint16_t dos_date, std::string_view time_text);

 private:
  // For each DOS date: its midnight, and whether the day is 24 hours long (a change of daylight
  // saving time makes it not, and its times are then each asked of the library).
  struct Day {
    std::int64_t midnight = 0;
    bool known = false;
    bool whole = false;
  };
  std::vector<Day> days_;
};
// A size as a whole number; nothing for -1, which means that there is no size.
void AppendSize(std::string& out, double size);
// The DOS attribute byte in decimal (16 a directory, 8 a volume label, 32 the archive bit).
void AppendAttributes(std::string& out, std::uint8_t attr);
inline bool HasSize(double size) {
  return size != -1;
}

}  // namespace catprint
