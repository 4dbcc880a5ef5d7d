// The free-memory figure: a budget from which the catalogue, the entry lists and the saved screen
// rectangles are taken, and to which they are given back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace catprint::platform {

// Budget sizes of the things the program keeps.
inline constexpr std::uint32_t kEntryBytes = 56;
inline constexpr std::uint32_t kCommentBytes = 88;
inline constexpr std::uint32_t RoundUp8(std::uint64_t n) {
  return static_cast<std::uint32_t>((n + 7) / 8 * 8);
}
inline constexpr std::uint32_t EntryListBytes(std::uint64_t items) {
  return RoundUp8(2 + 4 * items);
}
inline constexpr std::uint32_t SavedRectBytes(std::uint64_t cells) {
  return RoundUp8(2 * cells);
}

// Storage for pooled records: kChunkBytes aligned to their size and backed by huge pages where the
// system has them, so a large catalogue costs few page faults; the pages are touched only when
// records are placed in them. Null when the system has no memory left.
inline constexpr std::size_t kChunkBytes = 2 << 20;
void* AllocateChunk();
void ReleaseChunk(void* chunk);

std::uint32_t FreeMemory();
void SetMemoryBudget(std::uint32_t bytes);
// The memory the machine has available now, at most 4294967295.
std::uint32_t AvailableSystemMemory();
// Take fails (false, nothing taken) when fewer bytes are free.
bool TakeMemory(std::uint32_t bytes);
void GiveMemory(std::uint32_t bytes);

}  // namespace catprint::platform
