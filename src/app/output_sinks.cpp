#include "app/output_sinks.h"

#include <cerrno>
#include <cstring>

#include "platform/byte_file.h"
#include "platform/io_result.h"

namespace catprint {

bool StandardOutputSink::Write(std::string_view bytes) {
  if (failed_) return false;
  if (!platform::WriteStandardOutput(bytes)) {
    failed_ = true;
    Fail(std::strerror(errno));
    return false;
  }
  return true;
}

bool ReplacedFileSink::Create(const std::string& name) {
  if (writer_.Create(name)) return true;
  TakeReason();
  return false;
}

bool ReplacedFileSink::Write(std::string_view bytes) {
  writer_.Write(bytes);
  if (writer_.Failed()) {
    TakeReason();
    return false;
  }
  return true;
}

bool ReplacedFileSink::Commit() {
  if (writer_.Commit()) return true;
  TakeReason();
  return false;
}

void ReplacedFileSink::TakeReason() {
  Fail(std::strerror(writer_.ErrorNumber()));
  platform::TakeIoResult();
}

WriteBehindSink::WriteBehindSink(OutputSink& sink)
    : sink_(sink), writer_([this] { WriteInTurn(); }) {}

bool WriteBehindSink::Write(std::string_view bytes) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return waiting_.size() < kWaitingPieces || failed_; });
  if (failed_) return false;
  std::string piece;
  if (!spare_.empty()) {
    piece = std::move(spare_.back());
    spare_.pop_back();
  }
  piece.assign(bytes);
  waiting_.push_back(std::move(piece));
  bytes_ += bytes.size();
  ready_.notify_one();
  return true;
}

bool WriteBehindSink::Finish() {
  if (writer_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
    }
    ready_.notify_one();
    writer_.join();
  }
  return !failed_;
}

void WriteBehindSink::WriteInTurn() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ready_.wait(lock, [this] { return !waiting_.empty() || ending_; });
    if (waiting_.empty()) return;
    std::string piece = std::move(waiting_.front());
    waiting_.pop_front();
    const bool skip = failed_;
    lock.unlock();
    const bool written = !skip && sink_.Write(piece);
    lock.lock();
    if (!written) failed_ = true;
    spare_.push_back(std::move(piece));
    room_.notify_one();
  }
}

}  // namespace catprint
