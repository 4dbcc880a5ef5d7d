// The settings record: colours, filename masks, printer codes, the print-option table, the form
// size, the printer's pitch and spacing, and the printing choices kept with them.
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
  bool UseIncludeMasks = false;
  bool UseExcludeMasks = false;
  // Saved in the defaults file with the record.
  bool FormfeedAfterVolume = false;  // a form feed after every volume printed
  bool ArcPrint = false;             // the members of archives are listed
  std::string PrinterName = "Epson LX-800";
  // The set-up string typed last held an unusable number: no listing sends it. Not saved.
  bool SetupStringError = false;

  std::int16_t& CharsPerLine() { return Width[kOptCharsPerLine]; }
  std::int16_t& LinesPerForm() { return Width[kOptLinesPerForm]; }
  std::int16_t& Columns() { return Width[kOptColumns]; }
  std::int16_t CharsPerLine() const { return Width[kOptCharsPerLine]; }
  std::int16_t LinesPerForm() const { return Width[kOptLinesPerForm]; }
  std::int16_t Columns() const { return Width[kOptColumns]; }
};

SettingsRecord DefaultSettings();

// Derives characters per line and lines per form from the pitch, the spacing and the form size.
void ComputeFormMetrics(SettingsRecord& settings);

}  // namespace catprint
