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
#include "platform/state_reset.h"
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

Carried CarriedFields() {
  Carried c;
  c.selected = Settings.Selected;
  c.start_col = Settings.StartCol;
  c.width = Settings.Width;
  for (int n = 0; n <= kSavedPrinterCodes; ++n) c.codes[n] = Settings.PrinterCodes[n];
  c.formfeed_after_volume = FormfeedAfterVolume;
  c.arc_print = ArcPrint;
  c.use_exclude = Settings.UseExcludeMasks;
  c.use_include = Settings.UseIncludeMasks;
  c.page_header = Settings.PageHeader;
  c.length_inches = Settings.FormLengthInches;
  c.length_quarters = Settings.FormLengthQuarters;
  c.width_inches = Settings.FormWidthInches;
  c.width_quarters = Settings.FormWidthQuarters;
  c.printer_name = PrinterName;
  c.setup = Settings.SetupString;
  return c;
}

// The rest of the record, which no read may change.
bool UncarriedFieldsAreBuiltIn() {
  const SettingsRecord built_in = DefaultSettings();
  const SettingsRecord& s = Settings;
  return s.ColorNames == built_in.ColorNames && s.Colors == built_in.Colors &&
         s.IncludeMasks == built_in.IncludeMasks && s.ExcludeMasks == built_in.ExcludeMasks &&
         s.PrinterCodes[21] == built_in.PrinterCodes[21] &&
         s.PrinterCodes[22] == built_in.PrinterCodes[22] && s.CodeError == built_in.CodeError &&
         s.HeaderChar == built_in.HeaderChar && s.RuleChar == built_in.RuleChar &&
         s.Lpi6 == built_in.Lpi6 && s.Lpi8 == built_in.Lpi8 && s.Lpi12 == built_in.Lpi12 &&
         s.DoubleWide == built_in.DoubleWide && s.Pica == built_in.Pica &&
         s.Elite == built_in.Elite && s.Condensed == built_in.Condensed &&
         s.Superscript == built_in.Superscript && s.InsertPrint == built_in.InsertPrint;
}

}  // namespace
}  // namespace catprint

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint;
  platform::ResetAllState();
  fuzz::PutFile(DefaultsPath(), data, size);
  ReadDefaults(DefaultsPath());
  FUZZ_CHECK(UncarriedFieldsAreBuiltIn());
  Carried first = CarriedFields();
  for (int n = 1; n <= kPrintOptionCount; ++n) {
    if (first.selected[n] == platform::kEndOfFileMark) first.selected[n] = ' ';
  }
  for (const PrinterCode& code : first.codes) FUZZ_CHECK(code.length <= kPrinterCodeCapacity);
  FUZZ_CHECK(first.setup.length <= kSetupStringCapacity);
  FUZZ_CHECK(first.printer_name.size() <= kPrinterNameCapacity);

  WriteDefaults(DefaultsPath());
  ResetSettingsState();
  ReadDefaults(DefaultsPath());
  FUZZ_CHECK(CarriedFields() == first);
  FUZZ_CHECK(UncarriedFieldsAreBuiltIn());
  FUZZ_CHECK(platform::TakeIoResult() == 0);
  return 0;
}
