// Directories and files for tests that touch the disk: each test gets an empty directory of its
// own under the system's temporary directory, removed with all it holds when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace catprint::testing {

class ScratchDir {
 public:
  // prefix starts the directory's name, so one left behind shows which test made it.
  explicit ScratchDir(std::string_view prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  // The path of name inside the directory.
  std::string PathOf(std::string_view name) const;

 private:
  std::string path_;
};

// A scratch directory that is the working directory while it lives, so a test names its files
// as the program does; the old working directory comes back before the directory goes.
class ScratchWorkingDir : public ScratchDir {
 public:
  explicit ScratchWorkingDir(std::string_view prefix);
  ~ScratchWorkingDir();

 private:
  std::filesystem::path old_dir_;
};

// The whole content of a file, byte for byte; empty when it cannot be read.
std::string FileText(const std::string& path);
// Writes text as the whole content of a file, byte for byte.
void PutFile(const std::string& path, const std::string& text);
// The names in a directory, sorted: shows a temporary file left behind.
std::vector<std::string> DirectoryNames(const std::string& dir = ".");

}  // namespace catprint::testing
