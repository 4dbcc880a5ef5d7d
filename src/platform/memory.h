// The free-memory figure: a budget from which the catalogue, the entry lists and the saved screen
// rectangles are taken, and to which they are given back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace catprint::platform {

// Budget sizes of the things the program keeps.
inline constexpr std::uint32_t kEntryBytes = 56;
inline constexpr std::uint32_t RoundUp8(std::uint64_t n) {
  return static_cast<std::uint32_t>((n + 7) / 8 * 8);
}
// A comment costs its length byte and characters in whole 8-byte units, and never less than a
// comment of 80 characters: kCommentBytes.
inline constexpr std::uint32_t kCommentBytes = 88;
inline constexpr std::uint32_t CommentBytes(std::uint64_t length) {
  return RoundUp8(1 + length) > kCommentBytes ? RoundUp8(1 + length) : kCommentBytes;
}
// A 32-bit count and a 4-byte reference per item.
inline constexpr std::uint32_t EntryListBytes(std::uint64_t items) {
  return RoundUp8(4 + 4 * items);
}
inline constexpr std::uint32_t SavedRectBytes(std::uint64_t cells) {
  return RoundUp8(2 * cells);
}

// Storage for pooled records: kChunkBytes aligned to their size, its pages present from the start.
// Null when the system has no memory left.
inline constexpr std::size_t kChunkBytes = 256 << 10;
void* AllocateChunk();
void ReleaseChunk(void* chunk);

// The figure itself; inline, as the reader asks for it several times per entry.
namespace budget {
inline std::uint32_t free_bytes = UINT32_MAX;
}

inline std::uint32_t FreeMemory() {
  return budget::free_bytes;
}
inline void SetMemoryBudget(std::uint32_t bytes) {
  budget::free_bytes = bytes;
}
// Keeps the heap memory the process frees for its next use rather than handing it back to the
// system at once: a scan reads thousands of archives one after another, whose readers' buffers
// would otherwise be given back and faulted in again for each. Large blocks still go back.
void KeepFreedMemory();
// The memory the machine has available now, at most 4294967295.
std::uint32_t AvailableSystemMemory();
// Take fails (false, nothing taken) when fewer bytes are free.
inline bool TakeMemory(std::uint32_t bytes) {
  if (bytes > budget::free_bytes) return false;
  budget::free_bytes -= bytes;
  return true;
}
inline void GiveMemory(std::uint32_t bytes) {
  const std::uint64_t sum = std::uint64_t{budget::free_bytes} + bytes;
  budget::free_bytes = sum > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(sum);
}

}  // namespace catprint::platform
