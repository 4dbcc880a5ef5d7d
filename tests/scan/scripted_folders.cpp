/*
 * Keeps a tree of nodes in memory and answers the scan's folder calls from it, with error numbers
 * like those of a disk. A test first scripts the tree: Folder, File, Link and the Fail methods
 * find or make their node through Place. The walk then opens folders by handle, and open_ leads
 * from a handle back to its node. The lock covers the handles but not the nodes, so the scripting
 * must be finished before a walk starts.
 */
#include "scripted_folders.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace catprint::scan {

using platform::FileKind;

ScriptedFolders::ScriptedFolders() : root_(std::make_unique<Node>()) {
  root_->status.kind = FileKind::kFolder;
}

ScriptedFolders::Node* ScriptedFolders::Child(Node& folder, const std::string& name) {
  for (auto& [child_name, child] : folder.children) {
    if (child_name == name) return child.get();
  }
  return nullptr;
}

// An empty path gives the root, since the loop does not run. For a/b it takes a, then b, and makes
// what is missing as a folder, so File and Link set the kind afterwards.
ScriptedFolders::Node& ScriptedFolders::Place(const std::string& path) {
  Node* node = root_.get();
  for (std::size_t from = 0; from < path.size();) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    Node* child = Child(*node, name);
    if (child == nullptr) {
      node->children.emplace_back(name, std::make_unique<Node>());
      child = node->children.back().second.get();
      child->status.kind = FileKind::kFolder;
    }
    node = child;
    from = slash + 1;
  }
  return *node;
}

void ScriptedFolders::Folder(const std::string& path, std::time_t modified) {
  Place(path).status.modified = modified;
}

void ScriptedFolders::File(const std::string& path, const std::string& bytes,
                           std::time_t modified) {
  Node& node = Place(path);
  node.status = {.kind = FileKind::kRegular,
                 .size = static_cast<std::int64_t>(bytes.size()),
                 .modified = modified};
  node.bytes = bytes;
}

void ScriptedFolders::Link(const std::string& path, const std::string& target) {
  Place(path).status = {
      .kind = FileKind::kOther, .size = static_cast<std::int64_t>(target.size()), .modified = 0};
}

void ScriptedFolders::FailReading(const std::string& path, int error) {
  Place(path).read_error = error;
}

void ScriptedFolders::FailStatus(const std::string& path, int error) {
  Place(path).status_error = error;
}

std::size_t ScriptedFolders::OpenCount() {
  const std::lock_guard lock(mutex_);
  return open_.size();
}

int ScriptedFolders::Open(Node* node) {
  const std::lock_guard lock(mutex_);
  open_[next_handle_] = node;
  // Handles count up from 1000 and are not used again, so a closed one is not found rather than
  // leading to another folder.
  return next_handle_++;
}

ScriptedFolders::Node* ScriptedFolders::Opened(int folder) {
  const std::lock_guard lock(mutex_);
  const auto it = open_.find(folder);
  return it == open_.end() ? nullptr : it->second;
}

int ScriptedFolders::OpenFolder(int parent, const std::string& name, int& error) {
  Node* folder = Opened(parent);
  // "." opens the same folder again under a handle of its own, which must be closed separately.
  Node* node = folder == nullptr ? nullptr : name == "." ? folder : Child(*folder, name);
  if (node == nullptr || node->status.kind != FileKind::kFolder) {
    error = node == nullptr ? ENOENT : ENOTDIR;
    return -1;
  }
  return Open(node);
}

void ScriptedFolders::CloseFolder(int folder) {
  const std::lock_guard lock(mutex_);
  open_.erase(folder);
}

bool ScriptedFolders::ReadNames(int folder, std::vector<std::string>& names, int& error) {
  Node* node = Opened(folder);
  // OpenFolder does not look at this error: the folder opens, and the failure comes when its names
  // are read.
  if (node->read_error != 0) {
    error = node->read_error;
    return false;
  }
  for (const auto& [name, child] : node->children) names.push_back(name);
  return true;
}

bool ScriptedFolders::Status(int folder, const std::string& name, platform::FileStatus& status,
                             int& error) {
  Node* parent = Opened(folder);
  Node* node = name == "." ? parent : Child(*parent, name);
  if (node == nullptr || node->status_error != 0) {
    error = node == nullptr ? ENOENT : node->status_error;
    return false;
  }
  status = node->status;
  return true;
}

int ScriptedFolders::OpenFile(int folder, const std::string& name, int& error) {
  Node* node = Child(*Opened(folder), name);
  if (node == nullptr || node->status.kind != FileKind::kRegular) {
    // ELOOP is what open gives for a symbolic link under O_NOFOLLOW; a folder gets it here too.
    error = node == nullptr ? ENOENT : ELOOP;
    return -1;
  }
  // The scan reads a file's bytes by its descriptor.
  const int fd = ::memfd_create("scripted", MFD_CLOEXEC);
  // Writing leaves the descriptor's offset at the end of the bytes, so the reader must read by
  // position or go back first. The caller closes the descriptor.
  if (fd < 0 || ::write(fd, node->bytes.data(), node->bytes.size()) !=
                    static_cast<ssize_t>(node->bytes.size())) {
    error = errno;
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace catprint::scan
