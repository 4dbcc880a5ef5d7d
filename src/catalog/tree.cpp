// The entry tree and its storage. Entries come from a chunked pool with a free list, comments are
// packed into chunked byte storage as a length byte and exactly that many characters, so a
// catalogue of a million entries costs little more than its records.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/folder_index.h"
#include "platform/memory.h"

namespace catprint {

namespace {
// Chunk tables begin with the null chunk, number 0.
CatalogEntry* const kNoEntryChunks[1] = {nullptr};
const char* const kNoCommentChunks[1] = {nullptr};
}  // namespace

namespace storage {
CatalogEntry* const* entry_chunks = kNoEntryChunks;
const char* const* comment_chunks = kNoCommentChunks;
}  // namespace storage

namespace {

struct ChunkDeleter {
  void operator()(char* chunk) const { platform::ReleaseChunk(chunk); }
};
using Chunk = std::unique_ptr<char, ChunkDeleter>;

constexpr std::size_t kChunkBytes = platform::kChunkBytes;

Chunk NewChunk() {
  void* chunk = platform::AllocateChunk();
  if (chunk == nullptr) throw std::bad_alloc();
  return Chunk(static_cast<char*>(chunk));
}

void GiveBack(std::uint64_t bytes) {
  while (bytes > 0) {
    const auto part = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, UINT32_MAX));
    platform::GiveMemory(part);
    bytes -= part;
  }
}

// Entries of the catalogue. The first slot of every chunk holds the chunk's number, so an
// entry's handle follows from its address. The budget charge is counted apart, so an entry made
// when the budget could not pay for it gives nothing back when it goes.
class EntryPool {
 public:
  EntryHandle Make() {
    EntryHandle handle;
    if (free_ != 0) {
      handle = free_;
      free_ = EntryAt(handle)->next;
    } else {
      if (used_ == kPerChunk) AddChunk();
      handle = static_cast<EntryHandle>(chunks_.size() << kEntrySlotBits | used_++);
    }
    ++live_;
    if (!platform::TakeMemory(platform::kEntryBytes)) ++unpaid_;
    new (EntryAt(handle)) CatalogEntry();
    return handle;
  }

  static EntryHandle HandleOf(const CatalogEntry* entry) {
    const auto address = reinterpret_cast<std::uintptr_t>(entry);
    const std::uintptr_t base = address & ~std::uintptr_t{kChunkBytes - 1};
    std::uint32_t number;
    std::memcpy(&number, reinterpret_cast<const void*>(base), sizeof number);
    return static_cast<EntryHandle>(number << kEntrySlotBits |
                                    (address - base) / sizeof(CatalogEntry));
  }

  void Release(CatalogEntry* entry) {
    const EntryHandle handle = HandleOf(entry);
    if (unpaid_ > 0) {
      --unpaid_;
    } else {
      platform::GiveMemory(platform::kEntryBytes);
    }
    if (--live_ == 0) {
      Clear();
      return;
    }
    // The released entry's next link holds the free list.
    CatalogEntry* slot = new (entry) CatalogEntry();
    slot->next = free_;
    free_ = handle;
  }

  // Releases every entry at once.
  void ReleaseAll() {
    GiveBack(std::uint64_t{live_ - unpaid_} * platform::kEntryBytes);
    Clear();
  }

  void Clear() {
    chunks_.clear();
    table_.clear();
    storage::entry_chunks = kNoEntryChunks;
    used_ = kPerChunk;
    free_ = 0;
    live_ = 0;
    unpaid_ = 0;
  }

 private:
  static constexpr std::size_t kPerChunk = kChunkBytes / sizeof(CatalogEntry);
  static_assert(kPerChunk <= std::size_t{1} << kEntrySlotBits);
  static constexpr std::size_t kMaxChunks = (std::size_t{1} << (32 - kEntrySlotBits)) - 1;

  void AddChunk() {
    if (chunks_.size() == kMaxChunks) throw std::bad_alloc();
    if (table_.empty()) table_.push_back(nullptr);
    chunks_.push_back(NewChunk());
    const auto number = static_cast<std::uint32_t>(chunks_.size());
    std::memcpy(chunks_.back().get(), &number, sizeof number);
    table_.push_back(reinterpret_cast<CatalogEntry*>(chunks_.back().get()));
    storage::entry_chunks = table_.data();
    used_ = 1;  // slot 0 holds the number
  }

  std::vector<Chunk> chunks_;
  std::vector<CatalogEntry*> table_;
  std::size_t used_ = kPerChunk;  // slots taken in the newest chunk; none yet: as if full
  EntryHandle free_ = 0;
  std::size_t live_ = 0;
  std::size_t unpaid_ = 0;
};

// Copies n bytes, at most a comment's 255, in a few overlapping moves: the compiler's own copy of
// so short a length is a string instruction whose start-up costs more than the copy.
void CopyShort(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Comment texts: a length byte and the characters. Released texts wait, by length, for a new
// text of the same length. Each costs the budget by its length (platform::CommentBytes); the
// costs the budget could not pay are counted apart, so they are not given back.
class CommentStore {
 public:
  CommentHandle Make(std::string_view text) {
    const std::size_t length =
        text.size() < formats::kFolderPathLength ? text.size() : formats::kFolderPathLength;
    CommentHandle handle;
    if (!free_[length].empty()) {
      handle = free_[length].back();
      free_[length].pop_back();
    } else {
      if (used_ + length + 1 > kChunkBytes) AddChunk();
      handle = static_cast<CommentHandle>(chunks_.size() << kCommentOffsetBits | used_);
      used_ += length + 1;
    }
    char* slot = TextAt(handle);
    slot[0] = static_cast<char>(length);
    CopyShort(slot + 1, text.data(), length);
    const std::uint32_t cost = platform::CommentBytes(length);
    live_bytes_ += cost;
    if (!platform::TakeMemory(cost)) unpaid_bytes_ += cost;
    return handle;
  }

  void Release(CommentHandle comment) {
    const auto length = static_cast<std::uint8_t>(TextAt(comment)[0]);
    const std::uint32_t cost = platform::CommentBytes(length);
    const std::uint64_t unpaid = unpaid_bytes_ < cost ? unpaid_bytes_ : cost;
    unpaid_bytes_ -= unpaid;
    platform::GiveMemory(static_cast<std::uint32_t>(cost - unpaid));
    live_bytes_ -= cost;
    if (live_bytes_ == 0) {
      Clear();
      return;
    }
    free_[length].push_back(comment);
  }

  void ReleaseAll() {
    GiveBack(live_bytes_ - unpaid_bytes_);
    Clear();
  }

  void Clear() {
    chunks_.clear();
    table_.clear();
    storage::comment_chunks = kNoCommentChunks;
    used_ = kChunkBytes;
    for (auto& list : free_) std::vector<CommentHandle>().swap(list);
    live_bytes_ = 0;
    unpaid_bytes_ = 0;
  }

 private:
  // A handle's offset reaches every byte of a chunk, and the longest text fits in one.
  static_assert(kChunkBytes <= std::size_t{1} << kCommentOffsetBits);
  static_assert(1 + formats::kFolderPathLength <= kChunkBytes);
  static constexpr std::size_t kMaxChunks = (std::size_t{1} << (32 - kCommentOffsetBits)) - 1;

  char* TextAt(CommentHandle handle) {
    return chunks_[(handle >> kCommentOffsetBits) - 1].get() +
           (handle & ((CommentHandle{1} << kCommentOffsetBits) - 1));
  }

  void AddChunk() {
    if (chunks_.size() == kMaxChunks) throw std::bad_alloc();
    if (table_.empty()) table_.push_back(nullptr);
    chunks_.push_back(NewChunk());
    table_.push_back(chunks_.back().get());
    storage::comment_chunks = table_.data();
    used_ = 0;
  }

  std::vector<Chunk> chunks_;
  std::vector<const char*> table_;
  std::size_t used_ = kChunkBytes;  // bytes taken in the newest chunk; none yet: as if full
  std::vector<CommentHandle> free_[formats::kFolderPathLength + 1];
  std::uint64_t live_bytes_ = 0;    // the cost of the texts kept
  std::uint64_t unpaid_bytes_ = 0;  // the part of it the budget did not pay
};

constinit EntryPool entry_pool;
constinit CommentStore comment_store;

// Entries made without a parent: normally the root alone, which then owns every other entry.
std::size_t parentless_entries = 0;

void ReleaseOne(CatalogEntry* entry) {
  if (entry->parent == 0) --parentless_entries;
  if (entry->comment != 0) comment_store.Release(entry->comment);
  entry_pool.Release(entry);
}

// Releases entry and everything below it without recursion: always the first child of the
// current entry goes first, so the walk needs no stack however deep the tree is.
void ReleaseSubtree(CatalogEntry* top) {
  CatalogEntry* current = top;
  for (;;) {
    if (current->child != 0) {
      current = current->Child();
      continue;
    }
    if (current == top) break;
    CatalogEntry* parent = current->Parent();
    parent->child = current->next;
    ReleaseOne(current);
    current = parent->child != 0 ? parent->Child() : parent;
  }
  ReleaseOne(top);
}

void FreeTree(Catalog& catalog) {
  if (catalog.CatalogRoot != nullptr) FreeEntry(catalog.CatalogRoot);
  catalog.CatalogRoot = nullptr;
}

}  // namespace

CatalogEntry* AppendEntry(CatalogEntry* parent, CatalogEntry* previous) {
  DropFolderIndex();
  const EntryHandle handle = entry_pool.Make();
  CatalogEntry* entry = EntryAt(handle);
  if (parent == nullptr) {
    ++parentless_entries;
  } else {
    entry->parent = EntryPool::HandleOf(parent);
  }
  if (previous != nullptr) {
    entry->next = previous->next;
    previous->next = handle;
  } else if (parent != nullptr) {
    entry->next = parent->child;
    parent->child = handle;
  }
  return entry;
}

void SetComment(CatalogEntry* entry, std::string_view text, std::size_t capacity) {
  DropFolderIndex();
  if (entry->comment != 0) comment_store.Release(entry->comment);
  entry->comment = 0;
  entry->comment = comment_store.Make(text.substr(0, capacity));
}

void FreeEntry(CatalogEntry* entry) {
  if (entry == nullptr) return;
  DropFolderIndex();
  if (entry->parent == 0 && parentless_entries == 1) {
    // The only root holds every entry and comment: release the storage whole.
    entry_pool.ReleaseAll();
    comment_store.ReleaseAll();
    parentless_entries = 0;
    return;
  }
  if (CatalogEntry* parent = entry->Parent()) {
    const EntryHandle handle = EntryPool::HandleOf(entry);
    if (parent->child == handle) {
      parent->child = entry->next;
    } else {
      for (CatalogEntry* e = parent->Child(); e != nullptr; e = e->Next()) {
        if (e->next == handle) {
          e->next = entry->next;
          break;
        }
      }
    }
  }
  ReleaseSubtree(entry);
}

Catalog::~Catalog() {
  FreeTree(*this);
}

void NewCatalog(Catalog& catalog, CatalogReports& reports) {
  reports.ReleasingTree();
  FreeTree(catalog);
  catalog.CatalogRoot = AppendEntry(nullptr, nullptr);
  catalog.CatalogRoot->Name.Assign("root");
  SetComment(catalog.CatalogRoot, "");
  catalog.CurrentCatalogName = catalog.CatalogName;
}

}  // namespace catprint
