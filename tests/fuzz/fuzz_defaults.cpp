// The defaults file on arbitrary files: the input is read as PRNDEF.DEF, written back and read
// again. Every field the file carries must come back as the first read left it; the one change
// the writer makes on purpose is the end-of-file mark of a short file's option line, saved as a
// blank. What the file does not carry (colours, masks, code errors, codes 21 and 22, the pitch
// and spacing switches, ...) must come through both reads untouched.
#include <array>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_dir.h"
#include "platform/io_result.h"
#include "platform/text_file.h"
#include "settings/defaults_file.h"
#include "settings/settings.h"

namespace catprint {
namespace {

const std::string& DefaultsPath() {
  static const std::string path = fuzz::FuzzPath("PRNDEF.DEF");
  return path;
}

// What the file carries, as it stands after a read.
struct Carried {
  std::array<char, kPrintOptionCount + 1> selected;
  std::array<std::int16_t, kPrintOptionCount + 1> start_col;
  std::array<std::int16_t, kPrintOptionCount + 1> width;
  std::array<PrinterCode, kSavedPrinterCodes + 1> codes;
  bool formfeed_after_volume, arc_print, use_exclude, use_include, page_header;
  std::int16_t length_inches, length_quarters, width_inches, width_quarters;
  std::string printer_name;
  SetupBytes setup;
  friend bool operator==(const Carried&, const Carried&) = default;
};

Carried CarriedFields(const SettingsRecord& settings) {
  Carried c;
  c.selected = settings.Selected;
  c.start_col = settings.StartCol;
  c.width = settings.Width;
  for (int n = 0; n <= kSavedPrinterCodes; ++n) c.codes[n] = settings.PrinterCodes[n];
  c.formfeed_after_volume = settings.FormfeedAfterVolume;
  c.arc_print = settings.ArcPrint;
  c.use_exclude = settings.UseExcludeMasks;
  c.use_include = settings.UseIncludeMasks;
  c.page_header = settings.PageHeader;
  c.length_inches = settings.FormLengthInches;
  c.length_quarters = settings.FormLengthQuarters;
  c.width_inches = settings.FormWidthInches;
  c.width_quarters = settings.FormWidthQuarters;
  c.printer_name = settings.PrinterName;
  c.setup = settings.SetupString;
  return c;
}

// The rest of the record, which no read may change.
bool UncarriedFieldsAreBuiltIn(const SettingsRecord& s) {
  const SettingsRecord built_in = DefaultSettings();
  return s.ColorNames == built_in.ColorNames && s.Colors == built_in.Colors &&
         s.IncludeMasks == built_in.IncludeMasks && s.ExcludeMasks == built_in.ExcludeMasks &&
         s.PrinterCodes[21] == built_in.PrinterCodes[21] &&
         s.PrinterCodes[22] == built_in.PrinterCodes[22] && s.CodeError == built_in.CodeError &&
         s.HeaderChar == built_in.HeaderChar && s.RuleChar == built_in.RuleChar &&
         s.Lpi6 == built_in.Lpi6 && s.Lpi8 == built_in.Lpi8 && s.Lpi12 == built_in.Lpi12 &&
         s.DoubleWide == built_in.DoubleWide && s.Pica == built_in.Pica &&
         s.Elite == built_in.Elite && s.Condensed == built_in.Condensed &&
         s.Superscript == built_in.Superscript && s.SetupStringError == built_in.SetupStringError;
}

}  // namespace
}  // namespace catprint

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint;
  fuzz::PutFile(DefaultsPath(), data, size);
  SettingsRecord settings = DefaultSettings();
  ReadDefaults(DefaultsPath(), settings);
  FUZZ_CHECK(UncarriedFieldsAreBuiltIn(settings));
  Carried first = CarriedFields(settings);
  for (int n = 1; n <= kPrintOptionCount; ++n) {
    if (first.selected[n] == platform::kEndOfFileMark) first.selected[n] = ' ';
  }
  for (const PrinterCode& code : first.codes) FUZZ_CHECK(code.length <= kPrinterCodeCapacity);
  FUZZ_CHECK(first.setup.length <= kSetupStringCapacity);
  FUZZ_CHECK(first.printer_name.size() <= kPrinterNameCapacity);

  WriteDefaults(DefaultsPath(), settings);
  SettingsRecord again = DefaultSettings();
  ReadDefaults(DefaultsPath(), again);
  FUZZ_CHECK(CarriedFields(again) == first);
  FUZZ_CHECK(UncarriedFieldsAreBuiltIn(again));
  FUZZ_CHECK(platform::TakeIoResult() == 0);
  return 0;
}
