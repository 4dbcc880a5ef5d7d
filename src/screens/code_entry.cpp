#include "screens/code_entry.h"

#include <string>

#include "settings/code_notation.h"
#include "ui/edit_line.h"

namespace catprint {
namespace {

constexpr int kCodeTextLength = 40;

template <std::size_t Capacity>
bool EnterCodeText(ByteCode<Capacity>& dest) {
  std::string text;
  EditLine(text, kCodeTextLength);
  return ConvertCodeText(text, dest);
}

}  // namespace

bool ParseCodeText(PrinterCode& dest) {
  return EnterCodeText(dest);
}
bool ParseCodeText(SetupBytes& dest) {
  return EnterCodeText(dest);
}

}  // namespace catprint
