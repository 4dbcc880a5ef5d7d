#include "scan/volume_builder.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "scan/folder_path.h"

namespace catprint::scan {
namespace {

constexpr FolderId kNoFolder = ~FolderId{0};

}  // namespace

VolumeBuilder::VolumeBuilder(std::string name, std::string top)
    : name_(std::move(name)), top_(std::move(top)) {
  chunks_[0] = std::make_unique<std::unique_ptr<Record>[]>(kFirstChunk);
  chunks_[0][0] = std::make_unique<Record>();
  count_ = 1;
}

VolumeBuilder::Record& VolumeBuilder::At(FolderId id) {
  const std::size_t n = id + kFirstChunk;
  const int chunk = std::bit_width(n) - std::bit_width(kFirstChunk);
  return *chunks_[chunk][n - (kFirstChunk << chunk)];
}

FolderId VolumeBuilder::BeginFolder(FolderId parent, std::size_t entry) {
  FolderId id;
  {
    const std::lock_guard lock(adding_);
    id = count_++;
    const std::size_t n = id + kFirstChunk;
    const int chunk = std::bit_width(n) - std::bit_width(kFirstChunk);
    if (!chunks_[chunk]) {
      chunks_[chunk] = std::make_unique<std::unique_ptr<Record>[]>(kFirstChunk << chunk);
    }
    chunks_[chunk][n - (kFirstChunk << chunk)] = std::make_unique<Record>();
  }
  At(parent).inner.emplace_back(entry, id);
  return id;
}

void VolumeBuilder::Entry(FolderId folder, WalkEntry entry) {
  At(folder).entries.push_back(std::move(entry));
}

void VolumeBuilder::EndFolder(FolderId folder, bool read) {
  Record& record = At(folder);
  record.read = read;
  std::vector<std::size_t> order(record.entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return record.entries[a].listed.name < record.entries[b].listed.name;
  });
  std::vector<WalkEntry> sorted;
  sorted.reserve(order.size());
  record.place.resize(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    record.place[order[k]] = k;
    sorted.push_back(std::move(record.entries[order[k]]));
  }
  record.entries = std::move(sorted);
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
  std::vector<Pending> pending = {{kTopFolder, name_, "", date}};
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
    // Pushed last to first, so the walk meets them in listing order.
    for (std::size_t k = record.entries.size(); k-- > 0;) {
      const WalkEntry& entry = record.entries[k];
      if (!entry.opens_folder) continue;
      std::string path = InnerFolderPath(folder.path, entry.listed.name);
      const bool fits = FolderPathFits(path);
      if (fits && inner[k] == kNoFolder) continue;  // not read
      pending.push_back({fits ? inner[k] : kNoFolder, std::move(path),
                         folder.inside + "/" + entry.source_name, entry.listed.stamp.date});
    }
    Folder& listed = volume.folders.emplace_back();
    listed.path = folder.path;
    listed.date = folder.date;
    listed.entries.reserve(record.entries.size());
    for (WalkEntry& entry : record.entries) listed.entries.push_back(std::move(entry.listed));
    record = Record();
  }
  return volume;
}

}  // namespace catprint::scan
