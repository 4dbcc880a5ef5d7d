#include "scan/volume_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "scan/archive_folder.h"
#include "scan/byte_source.h"
#include "scan/descript_ion.h"
#include "scan/folder_listing.h"
#include "scan/folder_path.h"

namespace catprint::scan {
namespace {

// For the files read: not blocking, so that one made a pipe since it was looked at cannot hold
// the scan up.
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Folders are read by a few threads at once, so the disk and the kernel always have the next
// status requests at hand; more than this gains nothing on a disk's one queue.
constexpr unsigned kMaxThreads = 6;

std::string Reason(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

// An open folder, closed when the last folder opened through it no longer needs it.
struct OpenFolder {
  explicit OpenFolder(int descriptor) : fd(descriptor) {}
  ~OpenFolder() { ::close(fd); }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  const int fd;
};

// A directory or archive of the volume: where it is, and what the scan found in it.
struct FolderNode {
  std::shared_ptr<OpenFolder> parent;  // until the folder is open; none for the top directory
  std::string linux_name;
  std::string linux_path;  // for messages
  bool listed = false;     // false: left out, it could not be read
  int error = 0;           // why it could not be read
  Folder folder;
  std::vector<std::unique_ptr<FolderNode>> inner;  // its directories and archives, in order
  std::vector<std::string> problems;
  std::size_t too_deep = 0;  // folders in it left out for their paths
};

void LeaveOut(FolderNode& node, int err) {
  node.error = err;
  node.problems.push_back(Reason(node.linux_path + ": folder left out", err));
}

// The directories still to be read, taken last in first out, so that a walk goes down before
// it goes across and few folders are held open at once.
class WorkStack {
 public:
  void Push(FolderNode* node) {
    {
      const std::lock_guard lock(mutex_);
      nodes_.push_back(node);
    }
    wake_.notify_one();
  }

  // The next folder to read; none once every folder is read.
  FolderNode* Take() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !nodes_.empty() || busy_ == 0; });
    if (nodes_.empty()) return nullptr;
    FolderNode* node = nodes_.back();
    nodes_.pop_back();
    ++busy_;
    return node;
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
  std::vector<FolderNode*> nodes_;
  int busy_ = 0;
};

void ListArchive(int parent_fd, const struct stat& info, FolderNode& node) {
  const int fd = ::openat(parent_fd, node.linux_name.c_str(), kFileFlags);
  if (fd < 0) {
    node.problems.push_back(Reason(node.linux_path + ": archive left out", errno));
    return;
  }
  FileBytes bytes(fd, static_cast<std::uint64_t>(info.st_size));
  std::string problem;
  node.folder.entries = ArchiveFolderEntries(node.linux_name, bytes, problem);
  ::close(fd);
  if (!problem.empty()) node.problems.push_back(node.linux_path + ": " + problem);
  node.listed = true;
}

class Walker {
 public:
  // top: the path of the volume's top directory.
  Walker(WorkStack& work, const std::string& top)
      : work_(work), top_(top), names_buffer_(1 << 16) {}

  void Run() {
    while (FolderNode* node = work_.Take()) {
      ReadDirectory(*node);
      work_.Done();
    }
  }

 private:
  // Lists the directory, reads the archives in it and leaves its directories to be read.
  void ReadDirectory(FolderNode& node) {
    const int fd = ::openat(node.parent->fd, node.linux_name.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    node.parent.reset();
    if (fd < 0) {
      LeaveOut(node, errno);
      return;
    }
    const auto self = std::make_shared<OpenFolder>(fd);
    std::vector<std::string> names;
    if (!ReadNames(fd, node, names)) return;
    std::sort(names.begin(), names.end());
    std::vector<struct stat> infos(names.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (::fstatat(fd, names[i].c_str(), &infos[kept], AT_SYMLINK_NOFOLLOW) != 0) {
        node.problems.push_back(Reason(node.linux_path + "/" + names[i] + ": left out", errno));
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
      const struct stat& info = infos[i];
      DiskEntry& entry = disk_entries[i];
      entry.name = names[i];
      entry.directory = S_ISDIR(info.st_mode);
      entry.attr = entry.directory ? kDirectoryAttr : kFileAttr;
      entry.size = info.st_size;
      entry.stamp = DosStampOf(info.st_mtim.tv_sec);
      if (description_file == names.size() && S_ISREG(info.st_mode) &&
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
    std::vector<std::size_t> order;
    node.folder.entries = ListFolder(disk_entries, std::move(dos_names), descriptions, order);

    std::vector<FolderNode*> directories;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::size_t i = order[k];
      const ListedEntry& entry = node.folder.entries[k];
      const bool directory = disk_entries[i].directory;
      const bool archive = S_ISREG(infos[i].st_mode) && IsArchiveFile(names[i]);
      if (!directory && !archive) continue;
      std::string path = InnerFolderPath(node.folder.path, entry.name);
      std::string linux_path = node.linux_path + "/" + names[i];
      if (!FolderPathFits(path)) {
        node.problems.push_back(
            PathTooLong(top_, std::string_view(linux_path).substr(top_.size())));
        ++node.too_deep;
        continue;
      }
      auto inner = std::make_unique<FolderNode>();
      inner->linux_name = names[i];
      inner->linux_path = std::move(linux_path);
      inner->folder.path = std::move(path);
      inner->folder.date = entry.stamp.date;
      if (archive) {
        ListArchive(fd, infos[i], *inner);
      } else {
        inner->parent = self;
        directories.push_back(inner.get());
      }
      node.inner.push_back(std::move(inner));
    }
    node.listed = true;
    // The last pushed is read first: pushed in reverse, the walk goes down in listing order.
    for (auto it = directories.rbegin(); it != directories.rend(); ++it) work_.Push(*it);
  }

  // The names in the folder open at fd, read in large blocks; false when it cannot be read.
  bool ReadNames(int fd, FolderNode& node, std::vector<std::string>& names) {
    for (;;) {
      const ssize_t got = ::getdents64(fd, names_buffer_.data(), names_buffer_.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        LeaveOut(node, errno);
        return false;
      }
      if (got == 0) return true;
      for (ssize_t at = 0; at < got;) {
        const auto* record = reinterpret_cast<const dirent64*>(names_buffer_.data() + at);
        at += record->d_reclen;
        const std::string_view name = record->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
      }
    }
  }

  // The descriptions in the folder's DESCRIPT.ION of the names asked for, read a block at a time.
  static Descriptions ReadDescriptionFile(int dir_fd, const std::string& name,
                                          const struct stat& info,
                                          const std::vector<std::string>& names, FolderNode& node) {
    const std::string path = node.linux_path + "/" + name;
    const int fd = ::openat(dir_fd, name.c_str(), kFileFlags);
    if (fd < 0) {
      node.problems.push_back(Reason(path + ": not read", errno));
      return {};
    }
    FileBytes bytes(fd, static_cast<std::uint64_t>(info.st_size));
    std::string problem;
    Descriptions descriptions = ReadDescriptions(bytes, names, problem);
    ::close(fd);
    if (!problem.empty()) node.problems.push_back(path + ": " + problem);
    return descriptions;
  }

  WorkStack& work_;
  const std::string& top_;
  std::vector<char> names_buffer_;
};

// The folders in the order of the catalogue: each before the directories and archives in it.
void Collect(FolderNode& node, Volume& volume, std::vector<std::string>& problems) {
  for (std::string& problem : node.problems) problems.push_back(std::move(problem));
  volume.folders_too_deep += node.too_deep;
  if (node.listed) volume.folders.push_back(std::move(node.folder));
  for (const auto& inner : node.inner) Collect(*inner, volume, problems);
}

}  // namespace

std::optional<Volume> ScanVolume(int dir_fd, const std::string& linux_path, const std::string& name,
                                 std::vector<std::string>& problems, std::string& error) {
  Volume volume;
  volume.name = name;
  struct statvfs space {};
  if (::fstatvfs(dir_fd, &space) == 0) {
    volume.free_bytes =
        static_cast<std::int64_t>(space.f_bavail) * static_cast<std::int64_t>(space.f_frsize);
  }
  struct stat info {};
  if (::fstat(dir_fd, &info) == 0) volume.date = DosStampOf(info.st_mtim.tv_sec).date;

  // The top directory is opened as "." of the folder the caller holds open.
  FolderNode top;
  top.parent = std::make_shared<OpenFolder>(::dup(dir_fd));
  top.linux_name = ".";
  top.linux_path = linux_path;
  top.folder.path = name;
  top.folder.date = volume.date;
  WorkStack work;
  work.Push(&top);
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
  std::vector<std::thread> helpers;
  try {
    for (unsigned i = 1; i < threads; ++i) {
      helpers.emplace_back([&work, &linux_path] { Walker(work, linux_path).Run(); });
    }
  } catch (const std::system_error&) {
    // Without more threads the walk is only slower.
  }
  Walker(work, linux_path).Run();
  for (std::thread& helper : helpers) helper.join();

  // A volume whose top directory cannot be read is none: listed empty, it would replace what a
  // catalogue holds of it with nothing.
  if (!top.listed) {
    error = Reason("folder cannot be read", top.error);
    return std::nullopt;
  }
  Collect(top, volume, problems);
  return volume;
}

}  // namespace catprint::scan
