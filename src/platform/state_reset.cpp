#include "platform/state_reset.h"

#include <vector>

namespace catprint::platform {
namespace {
std::vector<StateReset>& Resets() {
  static std::vector<StateReset> resets;
  return resets;
}
}  // namespace

bool RegisterStateReset(StateReset reset) {
  Resets().push_back(reset);
  return true;
}

void ResetAllState() {
  for (StateReset reset : Resets()) reset();
}

}  // namespace catprint::platform
