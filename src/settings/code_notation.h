// The text notation in which printer codes and the set-up string are typed: #n for a byte,
// ~c for a literal character, blanks and '+' as separators, anything else as itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/settings.h"

namespace catprint {

// Converts text into at most capacity bytes; true when a #number in it was unusable. Positions 1
// to 5 are zeroed first; later positions keep their old bytes until overwritten.
bool ConvertCodeText(std::string_view text, std::uint8_t* bytes, std::uint8_t& length,
                     std::size_t capacity);

// Lets the user type a code text at the cursor (EditLine, 40 characters) and converts it.
bool ParseCodeText(PrinterCode& dest);
bool ParseCodeText(SetupBytes& dest);
// Retypes printer code n (1 to 20) and records whether its text held a bad number.
void EditPrinterCode(int n);

}  // namespace catprint
