#include "scan/volume_builder.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "scan/folder_path.h"

namespace catprint::scan {
namespace {

constexpr FolderId kNoFolder = ~FolderId{0};

}  // namespace

VolumeBuilder::Slot VolumeBuilder::SlotOf(FolderId id) {
  // Chunk k holds the ids whose id / kFirstChunk + 1 has its highest bit at k.
  const std::size_t chunk = std::bit_width(id / kFirstChunk + 1) - 1;
  return {.chunk = chunk, .place = id + kFirstChunk - (kFirstChunk << chunk)};
}

VolumeBuilder::VolumeBuilder(std::string name, std::string top)
    : name_(std::move(name)), top_(std::move(top)) {
  chunks_[0] = std::make_unique<std::unique_ptr<Record>[]>(kFirstChunk);
  chunks_[0][0] = std::make_unique<Record>();
  count_ = 1;
}

VolumeBuilder::Record& VolumeBuilder::At(FolderId id) {
  const Slot slot = SlotOf(id);
  return *chunks_[slot.chunk][slot.place];
}

FolderId VolumeBuilder::BeginFolder(FolderId parent, std::size_t entry) {
  FolderId id;
  {
    const std::lock_guard lock(adding_);
    id = count_++;
    const Slot slot = SlotOf(id);
    if (!chunks_[slot.chunk]) {
      chunks_[slot.chunk] = std::make_unique<std::unique_ptr<Record>[]>(kFirstChunk << slot.chunk);
    }
    chunks_[slot.chunk][slot.place] = std::make_unique<Record>();
  }
  At(parent).inner.emplace_back(entry, id);
  return id;
}

void VolumeBuilder::Entry(FolderId folder, WalkEntry entry) {
  Record& record = At(folder);
  if (entry.opens_folder) {
    record.openings.push_back({record.entries.size(), std::move(entry.source_name)});
  }
  record.entries.push_back(std::move(entry.listed));
}

void VolumeBuilder::EndFolder(FolderId folder, bool read) {
  Record& record = At(folder);
  record.read = read;
  std::vector<std::size_t>& order = record.place;
  order.resize(record.entries.size());
  std::iota(order.begin(), order.end(), 0);
  const auto by_name = [&](std::size_t a, std::size_t b) {
    return record.entries[a].name < record.entries[b].name;
  };
  // An archive's members come in name order already.
  if (std::is_sorted(order.begin(), order.end(), by_name)) return;
  std::stable_sort(order.begin(), order.end(), by_name);
  std::vector<ListedEntry> sorted;
  sorted.reserve(order.size());
  for (const std::size_t i : order) sorted.push_back(std::move(record.entries[i]));
  record.entries = std::move(sorted);
  // From the order of the listing to the place of each entry as told.
  std::vector<std::size_t> place(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) place[order[k]] = k;
  order = std::move(place);
}

void VolumeBuilder::ListedFolder(FolderId folder, std::vector<ListedEntry> entries) {
  Record& record = At(folder);
  record.entries = std::move(entries);
  EndFolder(folder, true);
}

void VolumeBuilder::Report(FolderId told_with, Problem problem) {
  At(told_with).problems.push_back(std::move(problem));
}

Volume VolumeBuilder::Finish(std::uint16_t date, std::vector<Problem>& problems) {
  Volume volume;
  volume.name = name_;
  volume.date = date;
  struct Pending {
    FolderId id;  // kNoFolder: left out for its path
    std::string path;
    std::string inside;  // the folder's place in what is scanned, for problems
    std::uint16_t date;
  };
  std::vector<Pending> pending = {{.id = kTopFolder, .path = name_, .inside = "", .date = date}};
  while (!pending.empty()) {
    Pending folder = std::move(pending.back());
    pending.pop_back();
    if (folder.id == kNoFolder) {
      problems.push_back(PathTooLong(top_, folder.inside));
      ++volume.folders_too_deep;
      continue;
    }
    Record& record = At(folder.id);
    for (Problem& problem : record.problems) problems.push_back(std::move(problem));
    if (!record.read) continue;
    std::vector<FolderId> inner(record.entries.size(), kNoFolder);
    for (const auto& [told, id] : record.inner) inner[record.place[told]] = id;
    std::sort(record.openings.begin(), record.openings.end(),
              [&](const Opening& a, const Opening& b) {
                return record.place[a.told] < record.place[b.told];
              });
    // Pushed last to first, so the walk meets them in listing order.
    for (auto it = record.openings.rbegin(); it != record.openings.rend(); ++it) {
      const std::size_t k = record.place[it->told];
      const ListedEntry& entry = record.entries[k];
      std::string path = InnerFolderPath(folder.path, entry.name);
      const bool fits = FolderPathFits(path);
      if (fits && inner[k] == kNoFolder) continue;  // not read
      pending.push_back({.id = fits ? inner[k] : kNoFolder,
                         .path = std::move(path),
                         .inside = folder.inside + "/" + it->source_name,
                         .date = entry.stamp.date});
    }
    volume.folders.push_back(
        {.path = folder.path, .date = folder.date, .entries = std::move(record.entries)});
    record = Record();
  }
  return volume;
}

}  // namespace catprint::scan
