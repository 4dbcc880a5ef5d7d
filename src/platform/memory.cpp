#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace catprint::platform {
namespace {
std::uint32_t free_bytes = std::numeric_limits<std::uint32_t>::max();
}

void* AllocateChunk() {
  void* chunk = std::aligned_alloc(kChunkBytes, kChunkBytes);
  if (chunk != nullptr) madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
  return chunk;
}

void ReleaseChunk(void* chunk) {
  std::free(chunk);
}

std::uint32_t FreeMemory() {
  return free_bytes;
}
void SetMemoryBudget(std::uint32_t bytes) {
  free_bytes = bytes;
}

bool TakeMemory(std::uint32_t bytes) {
  if (bytes > free_bytes) return false;
  free_bytes -= bytes;
  return true;
}

void GiveMemory(std::uint32_t bytes) {
  const std::uint64_t sum = std::uint64_t{free_bytes} + bytes;
  free_bytes = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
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

}  // namespace catprint::platform
