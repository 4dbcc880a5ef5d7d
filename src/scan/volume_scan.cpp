#include "scan/volume_scan.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "scan/archive_folder.h"
#include "scan/byte_source.h"
#include "scan/descript_ion.h"
#include "scan/folder_listing.h"
#include "scan/folder_path.h"
#include "scan/volume_builder.h"

namespace catprint::scan {
namespace {

using platform::FileKind;
using platform::FileStatus;
using platform::FolderTree;

// Folders are read by a few threads at once, so the disk and the kernel always have the next
// status requests at hand; more than this gains nothing on a disk's one queue.
constexpr unsigned kMaxThreads = 6;

// An open folder, closed when the last folder opened through it no longer needs it; the top's
// is the caller's and stays open.
struct OpenFolder {
  OpenFolder(FolderTree* tree, int descriptor) : owner(tree), fd(descriptor) {}
  ~OpenFolder() {
    if (owner != nullptr) owner->CloseFolder(fd);
  }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  FolderTree* const owner;
  const int fd;
};

// A directory still to be read: where it is, and its folder in the walk.
struct FolderNode {
  std::shared_ptr<OpenFolder> parent;
  std::string linux_name;
  std::string linux_path;  // for problems
  std::string path;        // in the catalogue
  FolderId id = kTopFolder;
};

// The directories still to be read, taken last in first out, so that a walk goes down before
// it goes across and few folders are held open at once.
class WorkStack {
 public:
  void Push(FolderNode node) {
    {
      const std::lock_guard lock(mutex_);
      nodes_.push_back(std::move(node));
    }
    wake_.notify_one();
  }

  // The next folder to read; false once every folder is read.
  bool Take(FolderNode& node) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !nodes_.empty() || busy_ == 0; });
    if (nodes_.empty()) return false;
    node = std::move(nodes_.back());
    nodes_.pop_back();
    ++busy_;
    return true;
  }

  void Done() {
    bool finished;
    {
      const std::lock_guard lock(mutex_);
      finished = --busy_ == 0 && nodes_.empty();
    }
    if (finished) wake_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<FolderNode> nodes_;
  int busy_ = 0;
};

class Walker {
 public:
  // top_error: why the top folder could not be read, when it could not.
  Walker(WorkStack& work, FolderTree& folders, WalkSink& sink, int& top_error)
      : work_(work), folders_(folders), sink_(sink), top_error_(top_error) {}

  void Run() {
    FolderNode node;
    while (work_.Take(node)) {
      ReadDirectory(node);
      work_.Done();
    }
  }

 private:
  void LeaveOut(const FolderNode& node, int err) {
    if (node.id == kTopFolder) top_error_ = err;
    sink_.Report(node.id, SystemProblem(node.linux_path, "folder left out", err));
    sink_.EndFolder(node.id, false);
  }

  // Lists the directory, reads the archives in it and leaves its directories to be read.
  void ReadDirectory(FolderNode& node) {
    int err = 0;
    const int fd = folders_.OpenFolder(node.parent->fd, node.linux_name, err);
    node.parent.reset();
    if (fd < 0) return LeaveOut(node, err);
    const auto self = std::make_shared<OpenFolder>(&folders_, fd);
    std::vector<std::string> names;
    if (!folders_.ReadNames(fd, names, err)) return LeaveOut(node, err);
    std::sort(names.begin(), names.end());
    std::vector<FileStatus> infos(names.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!folders_.Status(fd, names[i], infos[kept], err)) {
        sink_.Report(node.id, SystemProblem(node.linux_path + "/" + names[i], "left out", err));
        continue;
      }
      if (kept != i) names[kept] = std::move(names[i]);
      ++kept;
    }
    names.resize(kept);
    infos.resize(kept);
    std::vector<DiskEntry> disk_entries(names.size());
    std::size_t description_file = names.size();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const FileStatus& info = infos[i];
      DiskEntry& entry = disk_entries[i];
      entry.name = names[i];
      entry.directory = info.kind == FileKind::kFolder;
      entry.attr = entry.directory ? kDirectoryAttr : kFileAttr;
      entry.size = info.size;
      entry.stamp = DosStampOf(info.modified);
      if (description_file == names.size() && info.kind == FileKind::kRegular &&
          IsDescriptionFile(names[i])) {
        description_file = i;
      }
    }
    std::vector<std::string> dos_names = DosNamesOf(disk_entries);
    Descriptions descriptions;
    if (description_file < names.size()) {
      descriptions = ReadDescriptionFile(fd, names[description_file], infos[description_file],
                                         DescribableNames(disk_entries, dos_names), node);
    }
    struct Inner {
      std::size_t entry;
      std::string path;  // in the catalogue
    };
    std::vector<Inner> inner;  // the directories and archives
    for (std::size_t i = 0; i < names.size(); ++i) {
      const bool opens_folder = disk_entries[i].directory ||
                                (infos[i].kind == FileKind::kRegular && IsArchiveFile(names[i]));
      if (opens_folder)
        inner.push_back({.entry = i, .path = InnerFolderPath(node.path, dos_names[i])});
      sink_.Entry(node.id,
                  {.listed = ListedEntryOf(disk_entries[i], std::move(dos_names[i]), descriptions),
                   .opens_folder = opens_folder,
                   .source_name = opens_folder ? names[i] : std::string()});
    }
    sink_.EndFolder(node.id, true);

    std::vector<FolderNode> directories;
    for (Inner& folder : inner) {
      // What no catalogue could hold is not read: the volume leaves it out and says so.
      if (!FolderPathFits(folder.path)) continue;
      const std::size_t i = folder.entry;
      FolderNode inner_node{.parent = self,
                            .linux_name = names[i],
                            .linux_path = node.linux_path + "/" + names[i],
                            .path = std::move(folder.path),
                            .id = sink_.BeginFolder(node.id, i)};
      if (disk_entries[i].directory) {
        directories.push_back(std::move(inner_node));
      } else {
        ListArchive(fd, infos[i], inner_node);
      }
    }
    // The last pushed is read first: pushed in reverse, the walk goes down in name order.
    for (auto it = directories.rbegin(); it != directories.rend(); ++it) {
      work_.Push(std::move(*it));
    }
  }

  void ListArchive(int parent_fd, const FileStatus& info, const FolderNode& node) {
    int err = 0;
    const int fd = folders_.OpenFile(parent_fd, node.linux_name, err);
    if (fd < 0) {
      sink_.Report(node.id, SystemProblem(node.linux_path, "archive left out", err));
      sink_.EndFolder(node.id, false);
      return;
    }
    FileBytes bytes(fd, static_cast<std::uint64_t>(info.size));
    std::string problem;
    std::vector<ListedEntry> members = ArchiveFolderEntries(node.linux_name, bytes, problem);
    ::close(fd);
    if (!problem.empty()) sink_.Report(node.id, {.place = node.linux_path, .what = problem});
    sink_.ListedFolder(node.id, std::move(members));
  }

  // The descriptions in the folder's DESCRIPT.ION of the names asked for, read a block at a time.
  Descriptions ReadDescriptionFile(int dir_fd, const std::string& name, const FileStatus& info,
                                   const std::vector<std::string>& names, const FolderNode& node) {
    const std::string path = node.linux_path + "/" + name;
    int err = 0;
    const int fd = folders_.OpenFile(dir_fd, name, err);
    if (fd < 0) {
      sink_.Report(node.id, SystemProblem(path, "not read", err));
      return {};
    }
    FileBytes bytes(fd, static_cast<std::uint64_t>(info.size));
    std::string problem;
    Descriptions descriptions = ReadDescriptions(bytes, names, problem);
    ::close(fd);
    if (!problem.empty()) sink_.Report(node.id, {.place = path, .what = problem});
    return descriptions;
  }

  WorkStack& work_;
  FolderTree& folders_;
  WalkSink& sink_;
  int& top_error_;
};

}  // namespace

std::optional<Volume> ScanVolume(FolderTree& folders, int top, const std::string& linux_path,
                                 const std::string& name, std::vector<Problem>& problems,
                                 std::string& error) {
  const std::int64_t free_bytes = folders.FreeBytes(top);
  FileStatus info;
  int err = 0;
  const std::uint16_t date =
      folders.Status(top, ".", info, err) ? DosStampOf(info.modified).date : 0;

  // The top directory is opened as "." of the folder the caller holds open.
  VolumeBuilder builder(name, linux_path);
  WorkStack work;
  work.Push({.parent = std::make_shared<OpenFolder>(nullptr, top),
             .linux_name = ".",
             .linux_path = linux_path,
             .path = name});
  int top_error = 0;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
  std::vector<std::thread> helpers;
  try {
    for (unsigned i = 1; i < threads; ++i) {
      helpers.emplace_back([&] { Walker(work, folders, builder, top_error).Run(); });
    }
  } catch (const std::system_error&) {
    // Without more threads the walk is only slower.
  }
  Walker(work, folders, builder, top_error).Run();
  for (std::thread& helper : helpers) helper.join();

  // A volume whose top directory cannot be read is none: listed empty, it would replace what a
  // catalogue holds of it with nothing.
  if (!builder.TopRead()) {
    error = SystemReason("folder cannot be read", top_error);
    return std::nullopt;
  }
  Volume volume = builder.Finish(date, problems);
  volume.free_bytes = free_bytes;
  return volume;
}

}  // namespace catprint::scan
