// A file a job writes as it goes, which replaces the file of its name whole when the job ends
// well and leaves the old one untouched otherwise: the bytes go to a temporary file beside it,
// renamed into place at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_writer.h"

namespace catprint::targets {

// The printer status of a failed write: a full disk, or any other fault.
std::uint8_t StatusOfWrite(int dos_result);

class ReplacementFile {
 public:
  // 0, or the status of the failure. leftovers as for platform::TextWriter::Create.
  std::uint8_t Create(const std::string& path, platform::TextWriter::Leftovers leftovers =
                                                   platform::TextWriter::Leftovers::kRemove);
  void Write(std::string_view bytes);
  // 0 once the file is in place, or the status of the first failure (the old file stays).
  std::uint8_t Commit();
  // Drops the new file.
  void Abandon();
  // The status of the first failure so far; 0 while every write went well.
  std::uint8_t Status() const { return status_; }
  // Why the first failure happened ("No space left on device"); empty while none did.
  const std::string& Reason() const { return reason_; }

 private:
  // Runs a step of the writer and keeps the status of its failure; a result pending from
  // someone else stays theirs.
  template <typename Step>
  void Run(Step step);

  platform::TextWriter writer_;
  std::uint8_t status_ = 0;
  std::string reason_;
};

}  // namespace catprint::targets
