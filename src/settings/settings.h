// The settings record: colours, filename masks, printer codes, the print-option table, the form
// size and the printer's pitch and spacing; its two instances and the print-run flags beside it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace catprint {

// Field capacities.
inline constexpr std::size_t kSetupStringCapacity = 12;
inline constexpr std::size_t kPrinterCodeCapacity = 5;
inline constexpr std::size_t kMaskCapacity = 12;
inline constexpr std::size_t kColorNameCapacity = 20;
inline constexpr std::size_t kPrinterNameCapacity = 80;

// A byte string of at most Capacity bytes, with every position stored: the defaults file writes
// the positions past the length too.
template <std::size_t Capacity>
struct ByteCode {
  std::uint8_t length = 0;
  std::array<std::uint8_t, Capacity> bytes{};

  std::string Text() const { return std::string(bytes.begin(), bytes.begin() + length); }
  friend bool operator==(const ByteCode&, const ByteCode&) = default;
};
using PrinterCode = ByteCode<kPrinterCodeCapacity>;
using SetupBytes = ByteCode<kSetupStringCapacity>;

// Indices into the colour table (1-based as the slots are numbered).
enum ColorSlot : int {
  kScreenBack = 1,
  kScreenText,
  kWindowBack,
  kWindowText,
  kSelectBack,
  kSelectText,
  kMenuBack,
  kMenuText,
  kMenuHigh,
};

// The seven print options, 1-based.
enum PrintOption : int {
  kOptFilename = 1,
  kOptSize,
  kOptDate,
  kOptComments,
  kOptCharsPerLine,
  kOptColumns,
  kOptLinesPerForm,
};

inline constexpr int kPrinterCodeCount = 22;
inline constexpr int kSavedPrinterCodes = 20;
inline constexpr int kMaskCount = 9;
inline constexpr int kPrintOptionCount = 7;

struct SettingsRecord {
  // Arrays are indexed from 1; element 0 is unused.
  SetupBytes SetupString;
  std::array<std::string, 10> ColorNames;
  std::array<int, 10> Colors{};
  std::array<std::string, kMaskCount + 1> IncludeMasks;
  std::array<std::string, kMaskCount + 1> ExcludeMasks;
  std::array<PrinterCode, kPrinterCodeCount + 1> PrinterCodes{};
  std::array<bool, kPrinterCodeCount + 1> CodeError{};
  std::array<std::int16_t, kPrintOptionCount + 1> StartCol{};
  std::array<std::int16_t, kPrintOptionCount + 1> Width{};
  std::array<char, kPrintOptionCount + 1> Selected{};
  std::string HeaderChar;
  std::string RuleChar;
  std::int16_t FormLengthInches = 1;
  std::int16_t FormLengthQuarters = 0;
  std::int16_t FormWidthInches = 3;
  std::int16_t FormWidthQuarters = 2;
  bool Lpi6 = true;
  bool Lpi8 = false;
  bool Lpi12 = false;
  bool DoubleWide = false;
  bool Pica = true;
  bool Elite = false;
  bool Condensed = false;
  bool Superscript = false;
  bool PageHeader = false;
  bool InsertPrint = true;
  bool UseIncludeMasks = false;
  bool UseExcludeMasks = false;

  std::int16_t& CharsPerLine() { return Width[kOptCharsPerLine]; }
  std::int16_t& LinesPerForm() { return Width[kOptLinesPerForm]; }
  std::int16_t& Columns() { return Width[kOptColumns]; }
};

SettingsRecord DefaultSettings();

// The main instance: every screen and the printer use it; the defaults file reads and writes it.
extern SettingsRecord Settings;
// The mask screen's and the matcher's own instance; never read from or written to a file.
extern SettingsRecord MaskSettings;

// Print-run flags and the printer name, kept beside the record.
extern bool FormfeedAfterVolume;
extern bool ArcPrint;
extern std::string PrinterName;
extern bool LabelPrint;
extern bool SingleVolume;
extern bool SetupStringError;

// Puts both instances back to the built-in defaults and the flags to their start-up values.
void ResetSettingsState();

// Derives characters per line and lines per form from the pitch, the spacing and the form size.
void ComputeFormMetrics();

// Attributes of the colour pairs (background x 16 + foreground) of Settings.
std::uint8_t ScreenColors();
std::uint8_t WindowColors();
std::uint8_t SelectColors();
std::uint8_t MenuColors();
int ColorOf(ColorSlot slot);
// The attribute of a foreground colour (128 added for blinking) on the colour of slot back.
std::uint8_t OnBackground(ColorSlot back, int foreground);

}  // namespace catprint
