// A folder tree held in memory that the scan reads as it reads the disk: folders in the order
// they are scripted (a disk lists its names in no order), files with their bytes, names that are
// neither (a symbolic link), and folders or names that fail as a disk can fail.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/folder_tree.h"

namespace catprint::scan {

class ScriptedFolders : public platform::FolderTree {
 public:
  ScriptedFolders();

  // Adds to the folder at path (a/b, "" for the top), whose folders on the way are made.
  void Folder(const std::string& path, std::time_t modified = 0);
  void File(const std::string& path, const std::string& bytes, std::time_t modified = 0);
  // A symbolic link, of the length of its target, listed as what it is, never followed.
  void Link(const std::string& path, const std::string& target);
  // The folder's names cannot be read, or the name cannot be looked at, with that error.
  void FailReading(const std::string& path, int error);
  void FailStatus(const std::string& path, int error);

  // The top folder, open; the caller's, as a scanned folder is.
  int Top() { return Open(root_.get()); }
  // Folders open now, the top's included.
  std::size_t OpenCount();

  int OpenFolder(int parent, const std::string& name, int& error) override;
  void CloseFolder(int folder) override;
  bool ReadNames(int folder, std::vector<std::string>& names, int& error) override;
  bool Status(int folder, const std::string& name, platform::FileStatus& status,
              int& error) override;
  int OpenFile(int folder, const std::string& name, int& error) override;
  std::int64_t FreeBytes(int) override { return 1234567; }

 private:
  struct Node {
    platform::FileStatus status;
    std::string bytes;
    std::vector<std::pair<std::string, std::unique_ptr<Node>>> children;  // in scripted order
    int read_error = 0;
    int status_error = 0;
  };
  Node& Place(const std::string& path);
  Node* Child(Node& folder, const std::string& name);
  int Open(Node* node);
  Node* Opened(int folder);

  std::unique_ptr<Node> root_;
  std::mutex mutex_;  // the walk reads on several threads
  std::map<int, Node*> open_;
  int next_handle_ = 1000;
};

}  // namespace catprint::scan
