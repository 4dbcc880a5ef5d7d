#include "platform/folder_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

namespace catprint::platform {
namespace {

// Names are read in large blocks: one call fetches a folder of hundreds of names.
constexpr std::size_t kNamesBlock = 1 << 16;

class Disk : public FolderTree {
 public:
  int OpenFolder(int parent, const std::string& name, int& error) override {
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) error = errno;
    return fd;
  }

  void CloseFolder(int folder) override { ::close(folder); }

  bool ReadNames(int folder, std::vector<std::string>& names, int& error) override {
    // One block for each thread that reads, kept for its next folder.
    thread_local const std::unique_ptr<char[]> block(new char[kNamesBlock]);
    for (;;) {
      const ssize_t got = ::getdents64(folder, block.get(), kNamesBlock);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = errno;
        return false;
      }
      if (got == 0) return true;
      for (ssize_t at = 0; at < got;) {
        const auto* record = reinterpret_cast<const dirent64*>(block.get() + at);
        at += record->d_reclen;
        const std::string_view name = record->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
      }
    }
  }

  bool Status(int folder, const std::string& name, FileStatus& status, int& error) override {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      error = errno;
      return false;
    }
    status.kind = S_ISDIR(info.st_mode)   ? FileKind::kFolder
                  : S_ISREG(info.st_mode) ? FileKind::kRegular
                                          : FileKind::kOther;
    status.size = info.st_size;
    status.modified = info.st_mtim.tv_sec;
    return true;
  }

  int OpenFile(int folder, const std::string& name, int& error) override {
    // Not blocking, so that a file made a pipe since it was looked at cannot hold the scan up.
    const int fd =
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) error = errno;
    return fd;
  }

  std::int64_t FreeBytes(int folder) override {
    struct statvfs space {};
    if (::fstatvfs(folder, &space) != 0) return 0;
    return static_cast<std::int64_t>(space.f_bavail) * static_cast<std::int64_t>(space.f_frsize);
  }
};

}  // namespace

FolderTree& DiskFolders() {
  static Disk disk;
  return disk;
}

bool ReadFolderNames(const std::string& path, std::vector<std::string>& names) {
  FolderTree& disk = DiskFolders();
  int error = 0;
  const int folder = disk.OpenFolder(AT_FDCWD, path, error);
  if (folder < 0) return false;
  const bool read = disk.ReadNames(folder, names, error);
  disk.CloseFolder(folder);
  return read;
}

}  // namespace catprint::platform
