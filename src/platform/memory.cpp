#include "platform/memory.h"

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace catprint::platform {

namespace {

// A chunk from the system in small pages, made present in one call. A fresh huge page costs its
// zeroing and no more when its memory was in use a moment ago, but up to ten times that when the
// machine (a virtual one, above all) has had it back meanwhile, which is the usual case when the
// program starts; small pages taken in one call cost a third of the slow case, every time.
void* FreshChunk() {
  void* chunk = std::aligned_alloc(kChunkBytes, kChunkBytes);
  if (chunk == nullptr) return nullptr;
  madvise(chunk, kChunkBytes, MADV_NOHUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  madvise(chunk, kChunkBytes, MADV_POPULATE_WRITE);  // older kernels refuse it: pages come on use
#endif
  return chunk;
}

// Chunks made ready ahead by a thread of its own, so that a load does not wait while the system
// makes their pages present, and released chunks kept to be used again.
class ChunkReserve {
 public:
  static constexpr std::size_t kReady = 2;

  ChunkReserve() {
    // Signals stay with the program's own thread.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread(&ChunkReserve::Run, this).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  void* Take() {
    void* chunk = nullptr;
    {
      const std::lock_guard lock(mutex_);
      if (!ready_.empty()) {
        chunk = ready_.back();
        ready_.pop_back();
      }
      failed_ = false;
    }
    wanted_.notify_one();
    return chunk != nullptr ? chunk : FreshChunk();
  }

  bool Keep(void* chunk) {
    const std::lock_guard lock(mutex_);
    if (ready_.size() >= kReady) return false;
    ready_.push_back(chunk);
    return true;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wanted_.wait(lock, [this] { return ready_.size() < kReady && !failed_; });
      lock.unlock();
      void* chunk = FreshChunk();
      lock.lock();
      if (chunk == nullptr) {
        failed_ = true;  // tried again after the next Take
      } else if (ready_.size() < kReady) {
        ready_.push_back(chunk);
      } else {
        std::free(chunk);
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wanted_;
  std::vector<void*> ready_;
  bool failed_ = false;
};

// Made on first use and never destroyed: its thread runs until the program ends, and the pools
// give their chunks back during exit.
ChunkReserve& Reserve() {
  static ChunkReserve* const reserve = new ChunkReserve;
  return *reserve;
}

}  // namespace

void* AllocateChunk() {
  return Reserve().Take();
}

void ReleaseChunk(void* chunk) {
  if (!Reserve().Keep(chunk)) std::free(chunk);
}

std::uint32_t AvailableSystemMemory() {
  std::uint64_t bytes = 0;
  std::ifstream meminfo("/proc/meminfo");
  std::string field;
  std::uint64_t kib = 0;
  while (meminfo >> field >> kib) {
    if (field == "MemAvailable:") {
      bytes = kib * 1024;
      break;
    }
    meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  if (bytes == 0) {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page_size > 0) bytes = std::uint64_t(pages) * std::uint64_t(page_size);
  }
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

void KeepFreedMemory() {
  constexpr int kKeptBytes = 32 << 20;
  ::mallopt(M_TRIM_THRESHOLD, kKeptBytes);
}

}  // namespace catprint::platform
