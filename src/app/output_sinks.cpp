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
  Fail(std::strerror(writer_.ErrorNumber()));
  platform::TakeIoResult();
}

}  // namespace catprint
