// Where the output of --find and --export goes: standard output, a file that is replaced whole
// or not at all, or an output that is no file to replace (a device, a FIFO, /dev/stdout),
// written as it is open. Each keeps the reason of its first failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "export/output.h"
#include "platform/direct_output.h"
#include "platform/text_writer.h"

namespace catprint {

class StandardOutputSink : public OutputSink {
 public:
  bool Write(std::string_view bytes) override;
  std::uint64_t Bytes() const { return bytes_; }

 private:
  bool failed_ = false;
  std::uint64_t bytes_ = 0;
};

// The new text goes to a temporary file beside the old one and replaces it only at Commit.
class ReplacedFileSink : public OutputSink {
 public:
  // False, with the reason, when the file cannot be written at all.
  bool Create(const std::string& name);
  bool Write(std::string_view bytes) override;
  // Puts the new file in place; false, with the reason and the old file as it was, when any
  // write failed. Without Commit the old file stays.
  bool Commit();
  // Drops the new file; the old one stays as it was.
  void Abandon() { writer_.Abandon(); }
  std::uint64_t Bytes() const { return bytes_; }

 private:
  void TakeReason();

  platform::TextWriter writer_;
  std::uint64_t bytes_ = 0;
};

// Written as it goes, with no temporary file: what was written before a failure stays.
class DirectOutputSink : public OutputSink {
 public:
  // See platform::DirectOutput::Open; a failure's reason is kept.
  platform::DirectOutput::Opened Open(const std::string& name);
  bool Write(std::string_view bytes) override;
  bool IsTerminal() const { return output_.IsTerminal(); }
  std::uint64_t Bytes() const { return bytes_; }

 private:
  platform::DirectOutput output_;
  bool failed_ = false;
  std::uint64_t bytes_ = 0;
};

}  // namespace catprint
