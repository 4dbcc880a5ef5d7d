// The folders of the file system as catprint-scan reads them: each folder opened inside the one
// that holds it (so a walk never resolves a whole path again), its names, what each name is
// (never following a symbolic link) and its files opened for reading. The scan reads through
// this interface, so a scripted tree stands in for the disk in tests.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace catprint::platform {

enum class FileKind { kFolder, kRegular, kOther };

// What a name in a folder is; a symbolic link is kOther, its own size and time.
struct FileStatus {
  FileKind kind = FileKind::kOther;
  std::int64_t size = 0;
  std::time_t modified = 0;
};

// Folders are open descriptors; error is errno's value for what failed. The name "." is the
// folder itself. Every call may come from several threads at once.
class FolderTree {
 public:
  virtual ~FolderTree() = default;
  // The folder called name in the open folder parent, not through a symbolic link; -1 with
  // error when it cannot be opened.
  virtual int OpenFolder(int parent, const std::string& name, int& error) = 0;
  virtual void CloseFolder(int folder) = 0;
  // The names in the folder but "." and "..", in the order it holds them; false with error.
  virtual bool ReadNames(int folder, std::vector<std::string>& names, int& error) = 0;
  virtual bool Status(int folder, const std::string& name, FileStatus& status, int& error) = 0;
  // The file called name in the folder, open for reading (never blocking, never through a
  // symbolic link): a descriptor the caller closes, or -1 with error.
  virtual int OpenFile(int folder, const std::string& name, int& error) = 0;
  // The bytes free on the file system of the folder; 0 when it does not tell.
  virtual std::int64_t FreeBytes(int folder) = 0;
};

// The machine's file system.
FolderTree& DiskFolders();

// The names in the folder at path, as ReadNames gives them; false when it cannot be read.
bool ReadFolderNames(const std::string& path, std::vector<std::string>& names);

}  // namespace catprint::platform
