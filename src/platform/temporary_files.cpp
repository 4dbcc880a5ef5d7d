#include "platform/temporary_files.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace catprint::platform {
namespace {

// A fixed table, so that a signal handler can read it: a slot's path is written before the slot
// is marked in use, and the slot is marked free before its path is written again.
constexpr int kMaxFiles = 8;

enum SlotState : int { kFree, kClaimed, kInUse };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

Slot slots[kMaxFiles];

}  // namespace

bool RegisterTemporaryFile(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return false;
  for (Slot& slot : slots) {
    int free = kFree;
    if (!slot.state.compare_exchange_strong(free, kClaimed)) continue;
    std::memcpy(slot.path, path, length + 1);
    slot.state.store(kInUse);
    return true;
  }
  return false;
}

void ForgetTemporaryFile(const char* path) {
  for (Slot& slot : slots) {
    if (slot.state.load() == kInUse && std::strcmp(slot.path, path) == 0) {
      slot.state.store(kFree);
      return;
    }
  }
}

void RemoveTemporaryFilesFromSignal() {
  for (Slot& slot : slots) {
    if (slot.state.load() == kInUse) unlink(slot.path);
  }
}

}  // namespace catprint::platform
