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
  bytes_ += bytes.size();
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
  bytes_ += bytes.size();
  return true;
}

bool ReplacedFileSink::Commit() {
  if (writer_.Commit()) return true;
  TakeReason();
  return false;
}

void ReplacedFileSink::TakeReason() {
  Fail(writer_.Reason());
  platform::TakeIoResult();
}

platform::DirectOutput::Opened DirectOutputSink::Open(const std::string& name) {
  std::string reason;
  const auto opened = output_.Open(name, reason);
  if (opened == platform::DirectOutput::Opened::kFailed) {
    failed_ = true;
    Fail(reason);
  }
  return opened;
}

bool DirectOutputSink::Write(std::string_view bytes) {
  if (failed_) return false;
  std::string reason;
  if (!output_.Write(bytes, reason)) {
    failed_ = true;
    Fail(reason);
    return false;
  }
  bytes_ += bytes.size();
  return true;
}

}  // namespace catprint
