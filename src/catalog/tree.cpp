// The entry tree and its storage. Entries come from a chunked pool with a free list, comments are
// packed into chunked byte storage as a length byte and exactly that many characters, so a
// catalogue of a million entries costs little more than its records.
#include <memory>
#include <new>
#include <vector>

#include "catalog/catalog.h"
#include "platform/memory.h"
#include "platform/state_reset.h"
#include "shell/screen_ops.h"

namespace catprint {

CatalogEntry* CatalogRoot = nullptr;
std::string CatalogName = "TARVO.CAT";
std::string CurrentCatalogName = "TARVO.CAT";
bool ReadError = false;
bool OutOfMemory = false;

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

// Entries of the catalogue. The budget charge is counted apart, so an entry made when the budget
// could not pay for it gives nothing back when it goes.
class EntryPool {
 public:
  CatalogEntry* Make() {
    void* slot;
    if (free_ != nullptr) {
      slot = free_;
      free_ = free_->Next;
    } else {
      if (chunks_.empty() || used_ == kPerChunk) {
        chunks_.push_back(NewChunk());
        used_ = 0;
      }
      slot = chunks_.back().get() + used_++ * sizeof(CatalogEntry);
    }
    ++live_;
    if (!platform::TakeMemory(platform::kEntryBytes)) ++unpaid_;
    return new (slot) CatalogEntry();
  }

  void Release(CatalogEntry* entry) {
    entry->~CatalogEntry();
    if (unpaid_ > 0) {
      --unpaid_;
    } else {
      platform::GiveMemory(platform::kEntryBytes);
    }
    if (--live_ == 0) {
      Clear();
      return;
    }
    // CatalogEntry is trivially destructible; its Next field links the free list.
    CatalogEntry* slot = new (entry) CatalogEntry();
    slot->Next = free_;
    free_ = slot;
  }

  // Releases every entry at once.
  void ReleaseAll() {
    GiveBack(std::uint64_t{live_ - unpaid_} * platform::kEntryBytes);
    Clear();
  }

  void Clear() {
    chunks_.clear();
    used_ = 0;
    free_ = nullptr;
    live_ = 0;
    unpaid_ = 0;
  }

 private:
  static constexpr std::size_t kPerChunk = kChunkBytes / sizeof(CatalogEntry);
  std::vector<Chunk> chunks_;
  std::size_t used_ = 0;
  CatalogEntry* free_ = nullptr;
  std::size_t live_ = 0;
  std::size_t unpaid_ = 0;
};

// Comment texts: a length byte and the characters. Released texts wait, by length, for a new
// text of the same length.
class CommentStore {
 public:
  const char* Make(std::string_view text) {
    const std::size_t length = text.size() < kCommentCapacity ? text.size() : kCommentCapacity;
    char* slot;
    if (!free_[length].empty()) {
      slot = free_[length].back();
      free_[length].pop_back();
    } else {
      if (chunks_.empty() || used_ + length + 1 > kChunkBytes) {
        chunks_.push_back(NewChunk());
        used_ = 0;
      }
      slot = chunks_.back().get() + used_;
      used_ += length + 1;
    }
    slot[0] = static_cast<char>(length);
    std::memcpy(slot + 1, text.data(), length);
    ++live_;
    if (!platform::TakeMemory(platform::kCommentBytes)) ++unpaid_;
    return slot;
  }

  void Release(const char* comment) {
    if (unpaid_ > 0) {
      --unpaid_;
    } else {
      platform::GiveMemory(platform::kCommentBytes);
    }
    if (--live_ == 0) {
      Clear();
      return;
    }
    char* slot = const_cast<char*>(comment);
    free_[static_cast<std::uint8_t>(slot[0])].push_back(slot);
  }

  void ReleaseAll() {
    GiveBack(std::uint64_t{live_ - unpaid_} * platform::kCommentBytes);
    Clear();
  }

  void Clear() {
    chunks_.clear();
    used_ = 0;
    for (auto& list : free_) std::vector<char*>().swap(list);
    live_ = 0;
    unpaid_ = 0;
  }

 private:
  std::vector<Chunk> chunks_;
  std::size_t used_ = 0;
  std::vector<char*> free_[kCommentCapacity + 1];
  std::size_t live_ = 0;
  std::size_t unpaid_ = 0;
};

EntryPool& Entries() {
  static EntryPool pool;
  return pool;
}

CommentStore& Comments() {
  static CommentStore store;
  return store;
}

// Entries made without a parent: normally the root alone, which then owns every other entry.
std::size_t parentless_entries = 0;

void ReleaseOne(CatalogEntry* entry) {
  if (entry->Parent == nullptr) --parentless_entries;
  if (entry->Comment != nullptr) Comments().Release(entry->Comment);
  Entries().Release(entry);
}

// Releases entry and everything below it without recursion: always the first child of the
// current entry goes first, so the walk needs no stack however deep the tree is.
void ReleaseSubtree(CatalogEntry* top) {
  CatalogEntry* current = top;
  for (;;) {
    if (current->Child != nullptr) {
      current = current->Child;
      continue;
    }
    if (current == top) break;
    CatalogEntry* parent = current->Parent;
    parent->Child = current->Next;
    ReleaseOne(current);
    current = parent->Child != nullptr ? parent->Child : parent;
  }
  ReleaseOne(top);
}

void FreeTree() {
  if (CatalogRoot != nullptr) FreeEntry(CatalogRoot);
  CatalogRoot = nullptr;
}

const bool registered = platform::RegisterStateReset(&ResetCatalogState);

}  // namespace

CatalogEntry* AppendEntry(CatalogEntry* parent, CatalogEntry* previous) {
  CatalogEntry* entry = Entries().Make();
  entry->Parent = parent;
  if (parent == nullptr) ++parentless_entries;
  if (previous != nullptr) {
    entry->Next = previous->Next;
    previous->Next = entry;
  } else if (parent != nullptr) {
    entry->Next = parent->Child;
    parent->Child = entry;
  }
  return entry;
}

void SetComment(CatalogEntry* entry, std::string_view text) {
  if (entry->Comment != nullptr) Comments().Release(entry->Comment);
  entry->Comment = nullptr;
  entry->Comment = Comments().Make(text);
}

void FreeEntry(CatalogEntry* entry) {
  if (entry == nullptr) return;
  if (entry->Parent == nullptr && parentless_entries == 1) {
    // The only root holds every entry and comment: release the storage whole.
    Entries().ReleaseAll();
    Comments().ReleaseAll();
    parentless_entries = 0;
    return;
  }
  if (CatalogEntry* parent = entry->Parent) {
    if (parent->Child == entry) {
      parent->Child = entry->Next;
    } else {
      for (CatalogEntry* e = parent->Child; e != nullptr; e = e->Next) {
        if (e->Next == entry) {
          e->Next = entry->Next;
          break;
        }
      }
    }
  }
  ReleaseSubtree(entry);
}

void NewCatalog() {
  ClearPromptRows();
  WritePrompt(30, 23, "...one moment please...");
  FreeTree();
  CatalogRoot = AppendEntry(nullptr, nullptr);
  CatalogRoot->Name.Assign("root");
  SetComment(CatalogRoot, "");
  CurrentCatalogName = CatalogName;
  OutOfMemory = false;
}

void ResetCatalogState() {
  FreeTree();
  Entries().Clear();
  Comments().Clear();
  parentless_entries = 0;
  CatalogName = "TARVO.CAT";
  CurrentCatalogName = "TARVO.CAT";
  ReadError = false;
  OutOfMemory = false;
}

}  // namespace catprint
