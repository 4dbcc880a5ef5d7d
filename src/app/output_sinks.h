// Where the output of --find and --export goes: standard output, or a file that is replaced
// whole or not at all. Each keeps the reason of its first failure.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "export/output.h"
#include "platform/text_writer.h"

namespace catprint {

class StandardOutputSink : public OutputSink {
 public:
  bool Write(std::string_view bytes) override;

 private:
  bool failed_ = false;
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

 private:
  void TakeReason();

  platform::TextWriter writer_;
};

// Writes to the sink behind from a thread of its own, so an export goes on making text while
// the kernel copies the piece before: at most two pieces wait. A failure of the sink shows at a
// later Write, and at Finish.
class WriteBehindSink : public OutputSink {
 public:
  explicit WriteBehindSink(OutputSink& sink);
  ~WriteBehindSink() override { Finish(); }
  WriteBehindSink(const WriteBehindSink&) = delete;
  WriteBehindSink& operator=(const WriteBehindSink&) = delete;

  bool Write(std::string_view bytes) override;
  // Waits until every piece is written; false when one failed (the sink has the reason).
  bool Finish();
  // The bytes handed on so far.
  std::uint64_t Bytes() const { return bytes_; }

 private:
  static constexpr std::size_t kWaitingPieces = 2;

  void WriteInTurn();

  OutputSink& sink_;
  std::mutex mutex_;
  std::condition_variable ready_;  // a piece waits, or the last one came
  std::condition_variable room_;   // a piece was written
  std::deque<std::string> waiting_;
  std::vector<std::string> spare_;  // written pieces, whose room the next ones take
  bool ending_ = false;
  bool failed_ = false;
  std::uint64_t bytes_ = 0;
  std::thread writer_;
};

}  // namespace catprint
