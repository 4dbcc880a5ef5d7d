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

// The series: its names are written before it is marked in use, as a slot's path is.
struct Series {
  std::atomic<int> state{kFree};
  std::atomic<int> count{0};
  char prefix[PATH_MAX];
  char suffix[64];
};

Series series;

// Writes prefix, n and suffix into name (PATH_MAX bytes); false when they do not fit.
// Async-signal-safe.
bool SeriesName(char* name, int n) {
  char digits[16];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  const std::size_t prefix = std::strlen(series.prefix);
  const std::size_t suffix = std::strlen(series.suffix);
  if (prefix + static_cast<std::size_t>(length) + suffix >= PATH_MAX) return false;
  std::memcpy(name, series.prefix, prefix);
  for (int i = 0; i < length; ++i) name[prefix + i] = digits[length - 1 - i];
  std::memcpy(name + prefix + length, series.suffix, suffix + 1);
  return true;
}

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

bool RegisterTemporarySeries(const char* prefix, const char* suffix) {
  if (std::strlen(prefix) + 16 + std::strlen(suffix) >= PATH_MAX ||
      std::strlen(suffix) >= sizeof series.suffix) {
    return false;
  }
  int free = kFree;
  if (!series.state.compare_exchange_strong(free, kClaimed)) return false;
  std::strcpy(series.prefix, prefix);
  std::strcpy(series.suffix, suffix);
  series.count.store(0);
  series.state.store(kInUse);
  return true;
}

void SetTemporarySeriesCount(int count) {
  series.count.store(count);
}

void ForgetTemporarySeries() {
  series.state.store(kFree);
}

void RemoveTemporaryFilesFromSignal() {
  for (Slot& slot : slots) {
    if (slot.state.load() == kInUse) unlink(slot.path);
  }
  if (series.state.load() == kInUse) {
    char name[PATH_MAX];
    const int count = series.count.load();
    for (int n = 1; n <= count; ++n) {
      if (SeriesName(name, n)) unlink(name);
    }
  }
}

}  // namespace catprint::platform
