// Text files written so that a failure loses nothing: the new text goes to a temporary file beside
// the old one, and only Commit, once every byte is on the disk, renames it into place. A failed or
// interrupted write leaves the old file whole, and a program ended by a termination signal
// removes the temporary file (temporary_files.h). Failures leave the pending I/O result (DOS codes:
// 101 for a full disk); after the first one the writer ignores further writes.
#pragma once

#include <string>
#include <string_view>

namespace catprint::platform {

class TextWriter {
 public:
  TextWriter() = default;
  // An uncommitted file is abandoned.
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // kRemove: the temporary files of this writer's name pattern that an earlier run ended by
  // SIGKILL left beside the file go (temporary_files.h). A writer of many files in one folder
  // that clears its own leftovers once takes kKeep, so the folder is not read for every file.
  enum class Leftovers { kRemove, kKeep };

  // Starts the file that is to replace name (a symbolic link is followed, so the link stays).
  // False, with the pending I/O result set, when it cannot be created or name is no plain file.
  bool Create(std::string_view name, Leftovers leftovers = Leftovers::kRemove);
  void Write(std::string_view text);
  // The text followed by CR LF.
  void WriteLine(std::string_view text);
  // Flushes, syncs and renames the file into place. False, with the pending I/O result set and
  // the old file untouched, when any step of the write failed.
  bool Commit();
  // Drops the new file; the old one stays as it was.
  void Abandon();

  bool IsOpen() const { return fd_ >= 0; }
  bool Failed() const { return error_ != 0; }
  // Why the first failure happened, naming the folder or the file that was refused
  // ("the folder /x: Permission denied"); the bare reason for a failed write.
  std::string Reason() const;

 private:
  // reason: what was refused and why, when it was no write of the text itself.
  void Fail(int err, std::string reason = {});
  void Flush();
  void WriteOut(std::string_view bytes);
  void RemoveTemp();

  int fd_ = -1;
  int error_ = 0;
  std::string reason_;
  // Bytes written, and how many of them the disk has been asked to take already.
  long long written_ = 0;
  long long handed_to_disk_ = 0;
  std::string target_;
  std::string temp_;
  std::string buffer_;
};

// For tests: the disk takes only this many more bytes in all, then reports itself full (ENOSPC);
// a negative limit lifts it. Reset to no limit with the rest of the program state.
void SetDiskSpaceForTesting(long long bytes);

}  // namespace catprint::platform
