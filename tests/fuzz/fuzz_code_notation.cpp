// The printer code notation on arbitrary texts. The first byte of the input is the capacity
// (0 to 16), the rest the typed text. The code never outgrows its capacity and writes no byte
// past it; the first five positions past the code are zeroed and later ones keep their bytes;
// only a #number can be an error; and a code written back as #n numbers reads back as the same
// bytes without an error.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "settings/code_notation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint;
  if (size == 0) return 0;
  const std::size_t capacity = data[0] % 17;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  // Exactly capacity bytes on the heap, so a write past them is an overflow the sanitizer sees.
  constexpr std::uint8_t kOld = 0xA5;
  const auto bytes = std::make_unique<std::uint8_t[]>(capacity);
  for (std::size_t k = 0; k < capacity; ++k) bytes[k] = kOld;
  std::uint8_t length = 0xEE;
  const bool error = ConvertCodeText(text, bytes.get(), length, capacity);
  FUZZ_CHECK(length <= capacity);
  // Only a #number can be unusable.
  if (text.find('#') == std::string_view::npos) FUZZ_CHECK(!error);
  for (std::size_t k = length; k < capacity; ++k) FUZZ_CHECK(bytes[k] == (k < 5 ? 0 : kOld));

  std::string written;
  for (std::size_t k = 0; k < length; ++k) written += "#" + std::to_string(bytes[k]) + " ";
  const auto again = std::make_unique<std::uint8_t[]>(capacity);
  std::uint8_t again_length = 0;
  FUZZ_CHECK(!ConvertCodeText(written, again.get(), again_length, capacity));
  FUZZ_CHECK(again_length == length);
  for (std::size_t k = 0; k < length; ++k) FUZZ_CHECK(again[k] == bytes[k]);
  return 0;
}
