// An output named on the command line that is no file to replace: a device, a FIFO, or one of
// the program's own open descriptors reached by name (/dev/stdout, /dev/fd/N, /proc/self/fd/N).
// Renaming a new file over it would put a plain file in a device's place, or replace the whole
// file a shell opened with >>, so the bytes go to it directly, as it is open (>> appends).
#pragma once

#include <string>
#include <string_view>

namespace catprint::platform {

class DirectOutput {
 public:
  enum class Opened { kNotDirect, kOpen, kFailed };

  DirectOutput() = default;
  ~DirectOutput();
  DirectOutput(const DirectOutput&) = delete;
  DirectOutput& operator=(const DirectOutput&) = delete;

  // kNotDirect when name is a regular file or nothing yet (it is then to be replaced whole);
  // kFailed with the reason when it is an output of the kinds above that cannot be opened.
  Opened Open(const std::string& name, std::string& reason);
  // False, with the reason, when the bytes could not all be written.
  bool Write(std::string_view bytes, std::string& reason);
  bool IsTerminal() const;

 private:
  int fd_ = -1;
};

// True when both names lead to one and the same existing file (device and inode).
bool SameFile(const std::string& a, const std::string& b);
// True when standard output is the existing file name leads to, as a shell's >> FILE opens it.
bool StandardOutputIsFile(const std::string& name);

}  // namespace catprint::platform
