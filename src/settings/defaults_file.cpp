#include "settings/defaults_file.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/byte_file.h"
#include "platform/io_result.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "platform/text_writer.h"
#include "text/text.h"

namespace catprint {
namespace {

constexpr std::string_view kBuiltInName = "PRNDEF.DEF";
std::string user_file;  // empty: the built-in name
[[maybe_unused]] const bool registered = platform::RegisterStateReset([] { user_file.clear(); });

constexpr std::size_t kLineTextMax = 80;

std::uint8_t Low8(std::int32_t value) {
  return static_cast<std::uint8_t>(value);
}
std::int16_t Low16(std::int32_t value) {
  return static_cast<std::int16_t>(value);
}

// One number on its own line; blank lines before it are skipped, the rest of its line too.
std::int32_t ReadNumberLine(platform::TextReader& in) {
  const std::int32_t value = in.ReadInteger(/*allow_hex=*/true);
  in.SkipLine();
  return value;
}

std::string ReadTextLine(platform::TextReader& in) {
  std::string text = in.ReadText(kLineTextMax);
  in.SkipLine();
  return text;
}

// A length then every byte position. A length beyond the capacity can only come from a file
// edited by hand; it is clamped to the capacity so that the code never claims bytes it lacks.
template <std::size_t Capacity>
void ReadCode(platform::TextReader& in, ByteCode<Capacity>& code) {
  const std::uint8_t length = Low8(ReadNumberLine(in));
  for (std::uint8_t& byte : code.bytes) byte = Low8(ReadNumberLine(in));
  code.length = static_cast<std::uint8_t>(std::min<std::size_t>(length, Capacity));
}

template <std::size_t Capacity>
void WriteCode(platform::TextWriter& out, const ByteCode<Capacity>& code) {
  out.WriteLine(std::to_string(code.length));
  for (std::uint8_t byte : code.bytes) out.WriteLine(std::to_string(byte));
}

// Runs a file operation whose own failures are discarded. A result left pending by an earlier
// operation would make every read give zeros; it is set aside meanwhile and left pending again.
template <typename Operation>
void DiscardingItsFailures(Operation operation) {
  const int earlier = platform::TakeIoResult();
  operation();
  platform::TakeIoResult();
  if (earlier != 0) platform::SetIoResult(earlier);
}

const char* FlagWord(bool flag) {
  return flag ? "TRUE" : "FALSE";
}

}  // namespace

std::string DefaultsFilePath(std::string_view name) {
  if (!user_file.empty() && name == user_file) return platform::ResolveDosPath(name);
  // Both spellings resolve through the capitalised name, so an exact "PRNDEF.DEF" wins over any
  // other spelling, and a file created anew is named in capitals as DOS would name it.
  std::string path(name);
  const auto slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  path.replace(base, std::string::npos, UpperCase(path.substr(base)));
  return platform::ResolveDosPath(path);
}

// Reads the file as it stands; a file that cannot be opened changes nothing.
static void ReadDefaultsFile(std::string_view name, SettingsRecord& settings) {
  platform::TextReader in;
  if (!in.Open(DefaultsFilePath(name), /*stop_at_eof_mark=*/true)) return;
  // Past the end of the file, and once a bad number has left its result pending, every read
  // gives 0, the end-of-file mark or an empty text: the remaining fields take those values.
  for (int n = 1; n <= kPrintOptionCount; ++n) {
    settings.Selected[n] = in.ReadChar();
    settings.StartCol[n] = Low16(in.ReadInteger(/*allow_hex=*/true));
    settings.Width[n] = Low16(in.ReadInteger(/*allow_hex=*/true));
    in.SkipLine();
  }
  for (int n = 1; n <= kSavedPrinterCodes; ++n) ReadCode(in, settings.PrinterCodes[n]);
  settings.FormfeedAfterVolume = ReadTextLine(in) == "TRUE";
  settings.ArcPrint = ReadTextLine(in) == "TRUE";
  settings.UseExcludeMasks = ReadTextLine(in) == "TRUE";
  settings.UseIncludeMasks = ReadTextLine(in) == "TRUE";
  settings.PageHeader = ReadTextLine(in) == "TRUE";
  settings.FormLengthInches = Low16(ReadNumberLine(in));
  settings.FormLengthQuarters = Low16(ReadNumberLine(in));
  settings.FormWidthInches = Low16(ReadNumberLine(in));
  settings.FormWidthQuarters = Low16(ReadNumberLine(in));
  settings.PrinterName = ReadTextLine(in);
  ReadCode(in, settings.SetupString);
  in.Close();
}

const std::string& DefaultsFileName() {
  static const std::string built_in(kBuiltInName);
  return user_file.empty() ? built_in : user_file;
}

void UseDefaultsFile(std::string name) {
  user_file = std::move(name);
}

std::optional<std::string> UnreadableDefaultsFile() {
  std::string reason;
  if (user_file.empty() || platform::CanReadFile(DefaultsFilePath(user_file), reason)) {
    return std::nullopt;
  }
  return "cannot read defaults file " + user_file + ": " + reason;
}

void ReadDefaults(std::string_view name, SettingsRecord& settings) {
  DiscardingItsFailures([name, &settings] { ReadDefaultsFile(name, settings); });
}

// Writes the file; a write that fails leaves the old file whole.
static void WriteDefaultsFile(std::string_view name, const SettingsRecord& settings) {
  platform::TextWriter out;
  if (!out.Create(DefaultsFilePath(name))) return;
  for (int n = 1; n <= kPrintOptionCount; ++n) {
    // The end-of-file mark, which a short file leaves as the mark, would cut the file short when
    // read back; it means "not selected", as a blank does.
    const char mark = settings.Selected[n] == platform::kEndOfFileMark ? ' ' : settings.Selected[n];
    // A width that fills its field would run into the start column and read back as one
    // number; it gets a blank before it.
    std::string width = std::to_string(settings.Width[n]);
    width = width.size() >= 4 ? " " + width : PadLeft(width, 4);
    out.WriteLine(std::string(1, mark) + PadLeft(std::to_string(settings.StartCol[n]), 4) + width);
  }
  for (int n = 1; n <= kSavedPrinterCodes; ++n) WriteCode(out, settings.PrinterCodes[n]);
  out.WriteLine(FlagWord(settings.FormfeedAfterVolume));
  out.WriteLine(FlagWord(settings.ArcPrint));
  out.WriteLine(FlagWord(settings.UseExcludeMasks));
  out.WriteLine(FlagWord(settings.UseIncludeMasks));
  out.WriteLine(FlagWord(settings.PageHeader));
  out.WriteLine(std::to_string(settings.FormLengthInches));
  out.WriteLine(std::to_string(settings.FormLengthQuarters));
  out.WriteLine(std::to_string(settings.FormWidthInches));
  out.WriteLine(std::to_string(settings.FormWidthQuarters));
  out.WriteLine(settings.PrinterName);
  WriteCode(out, settings.SetupString);
  out.Commit();
}

void WriteDefaults(std::string_view name, const SettingsRecord& settings) {
  DiscardingItsFailures([name, &settings] { WriteDefaultsFile(name, settings); });
}

}  // namespace catprint
