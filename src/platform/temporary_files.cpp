#include "platform/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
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

// The clock file systems stamp files with, so a file made after the start is never older.
timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

// When this run started: a file changed later may be another live writer's.
const timespec run_started = Now();

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// True when the file at dir's name is a regular file left by no live writer; fd is then open.
bool IsLeftover(int dir, const char* name) {
  const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  const bool leftover = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        Before(info.st_mtim, run_started) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return leftover;
}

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

bool HoldTemporaryFile(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void RemoveLeftoverTemporaryFiles(const std::string& folder,
                                  const std::function<bool(std::string_view)>& is_temporary) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const int dir = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    if (is_temporary(entry->d_name) && IsLeftover(dir, entry->d_name)) {
      ::unlinkat(dir, entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

void RemoveTemporaryFilesFromSignal() {
  for (Slot& slot : slots) {
    if (slot.state.load() == kInUse) unlink(slot.path);
  }
}

}  // namespace catprint::platform
