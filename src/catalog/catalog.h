// The catalogue in memory: the entry tree under its root, its release, the empty catalogue, and
// the reader that builds the tree from a catalogue file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/catalog_line.h"

namespace catprint {

namespace platform {
class TextReader;
}

// A text of at most N bytes kept inline, so an entry needs no allocation for its names.
template <std::size_t N>
struct ShortString {
  std::uint8_t length = 0;
  char data[N] = {};

  std::string_view View() const { return {data, length}; }
  void Assign(std::string_view text) {
    length = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
    std::memcpy(data, text.data(), length);
  }
  operator std::string_view() const { return View(); }
};

inline constexpr std::uint8_t kVolumeBit = 0x08;
inline constexpr std::uint8_t kDirectoryBit = 0x10;
struct CatalogEntry;

// Entries and comments are kept in pooled chunks and linked by 32-bit handles: the chunk's number
// in the high bits, the place in the chunk in the low ones; 0 is none.
using EntryHandle = std::uint32_t;
using CommentHandle = std::uint32_t;
inline constexpr int kEntrySlotBits = 16;
inline constexpr int kCommentOffsetBits = 18;

// The chunk tables of the pools, by chunk number (number 0 is null), for the links' accessors.
namespace storage {
extern CatalogEntry* const* entry_chunks;
extern const char* const* comment_chunks;
}  // namespace storage

inline CatalogEntry* EntryAt(EntryHandle handle);

struct CatalogEntry {
  double Size = 0;  // -1 = no value
  std::int32_t LeadNumber = 0;
  std::uint16_t Date = 0;  // DOS packed date
  std::uint8_t Attr = 0;
  ShortString<formats::kNameLength> Name;
  ShortString<formats::kExtraTextLength> ExtraText;
  // The links, set only by the tree's own functions. The comment text is a length byte followed
  // by that many characters; a folder entry's comment is the folder's full path.
  EntryHandle next = 0;
  EntryHandle child = 0;
  EntryHandle parent = 0;
  CommentHandle comment = 0;

  CatalogEntry* Next() const { return EntryAt(next); }
  CatalogEntry* Child() const { return EntryAt(child); }
  CatalogEntry* Parent() const { return EntryAt(parent); }
  // A volume is a child of the root (the entry without a parent); its children are the folder
  // entries, whose comments are the paths the folder lookup goes by.
  bool HoldsFolders() const { return parent != 0 && Parent()->parent == 0; }
  bool HasComment() const { return comment != 0; }
  std::string_view CommentText() const {
    if (comment == 0) return {};
    const char* text = storage::comment_chunks[comment >> kCommentOffsetBits] +
                       (comment & ((CommentHandle{1} << kCommentOffsetBits) - 1));
    return std::string_view(text + 1, static_cast<std::uint8_t>(text[0]));
  }
};
static_assert(sizeof(CatalogEntry) == 56);

inline CatalogEntry* EntryAt(EntryHandle handle) {
  // Handle 0 reads the null chunk, plus 0.
  return storage::entry_chunks[handle >> kEntrySlotBits] +
         (handle & ((EntryHandle{1} << kEntrySlotBits) - 1));
}

// The catalogue in memory: the tree and the names it goes by. The program keeps one for its whole
// run; the tree belongs to it until the next NewCatalog, and goes with it.
struct Catalog {
  CatalogEntry* CatalogRoot = nullptr;
  std::string CatalogName = "TARVO.CAT";         // the name the program was started with
  std::string CurrentCatalogName = "TARVO.CAT";  // the name of the catalogue in memory

  Catalog() = default;
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;
  ~Catalog();
};

// What loading a catalogue tells the user, apart from how it is told: the Read dialog shows it
// on the screen; this base class, the headless answer, shows nothing (the outcome of the load
// says what happened).
class CatalogReports {
 public:
  virtual ~CatalogReports() = default;
  // The free-memory figure has changed: every 1,024 entries, before a message and whenever the
  // load may stop for memory.
  virtual void MemoryFigure() {}
  // A line could not be read: the I/O result code, already taken. The load stops.
  virtual void ReadFailed(int /*code*/) {}
  // Memory ran short; said once by every level of the file that was open. The load stops.
  virtual void NotEnoughMemory() {}
  // The tree in memory is being released, which takes a moment when it is large.
  virtual void ReleasingTree() {}
};

// How a load ended.
struct ReadOutcome {
  bool ReadError = false;    // a line could not be read
  bool OutOfMemory = false;  // memory ran short
  // The file ended before its last entry was whole (its line and comment line up to their line
  // ends) or before every level it opened was closed: a file cut short. The entries read whole
  // are kept; none is made up for what is missing. An empty file is an empty catalogue.
  bool CutShort = false;
};

// Reads, from the open catalogue file, one level of entries and everything below them, and links
// them as the children of parent.
ReadOutcome ReadCatalog(CatalogEntry* parent, platform::TextReader& file, CatalogReports& reports);
// Releases the entry, its comment and everything below it, and unlinks it from its parent.
void FreeEntry(CatalogEntry* entry);
// Discards the tree in memory and makes the empty catalogue: a root alone, named as the program
// was started.
void NewCatalog(Catalog& catalog, CatalogReports& reports);

// Makes a blank entry and links it after previous, or as parent's first child when previous is
// null, taking its memory from the budget (the caller has checked FreeMemory).
CatalogEntry* AppendEntry(CatalogEntry* parent, CatalogEntry* previous);
// The most characters of a comment the entries below parent keep: the folder entries under a
// volume their paths up to formats::kFolderPathLength, every other entry the
// formats::kCommentLength a comment field shows.
inline std::size_t CommentCapacityUnder(const CatalogEntry& parent) {
  return parent.HoldsFolders() ? formats::kFolderPathLength : formats::kCommentLength;
}
// The most characters of a comment the entry keeps where it is linked.
inline std::size_t CommentCapacity(const CatalogEntry& entry) {
  return entry.parent != 0 ? CommentCapacityUnder(*entry.Parent()) : formats::kCommentLength;
}
// Gives the entry a comment text cut to capacity (at most formats::kFolderPathLength), taking its
// memory from the budget.
void SetComment(CatalogEntry* entry, std::string_view text, std::size_t capacity);
// The same, cut to what the entry keeps; it must be linked where it stays.
inline void SetComment(CatalogEntry* entry, std::string_view text) {
  SetComment(entry, text, CommentCapacity(*entry));
}

}  // namespace catprint
