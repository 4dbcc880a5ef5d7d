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

// The same into a printer code or the set-up string.
template <std::size_t Capacity>
bool ConvertCodeText(std::string_view text, ByteCode<Capacity>& dest) {
  return ConvertCodeText(text, dest.bytes.data(), dest.length, Capacity);
}

}  // namespace catprint
