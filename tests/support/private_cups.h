// A CUPS server of the test's own: a cupsd in a scratch directory, listening on a socket there,
// with one queue whose jobs land, unchanged, as files in a capture folder. While it lives,
// CUPS_SERVER names its socket, so libcups, lp and the program under test print to it; the old
// value comes back when it goes, and the server is stopped. Each one is separate from every
// other, so tests may run side by side.
//
//   if (std::string why = PrivateCups::Unsupported(); !why.empty()) GTEST_SKIP() << why;
//   PrivateCups cups;
//   ASSERT_TRUE(cups.Started()) << cups.Failure();
//   ... print to cups.QueueName() ...
//   std::string job = cups.WaitForCapturedJob();
//   EXPECT_FALSE(job.empty()) << cups.ErrorLog();
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace catprint::testing {

class PrivateCups {
 public:
  // Why this machine cannot run one (cupsd missing, ...); empty when it can. A test skips on
  // this, and fails when a server that could start does not.
  static std::string Unsupported();

  // Starts the server and makes the queue; Failure() says what went wrong.
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool Started() const { return failure_.empty(); }
  const std::string& Failure() const { return failure_; }

  const std::string& QueueName() const { return queue_; }
  // The value CUPS_SERVER has while the server lives: the path of its socket.
  const std::string& Server() const { return socket_; }

  // The captured jobs' files, oldest first.
  std::vector<std::string> CapturedFiles() const;
  // The bytes of the oldest captured job not returned before; empty when none arrives in time.
  // A job file appears only when it is whole.
  std::string WaitForCapturedJob(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // What the server logged (warnings and errors): shows why a job went nowhere.
  std::string ErrorLog() const;

 private:
  std::string Start();
  void Stop();

  ScratchDir dir_;
  std::string socket_;
  std::string capture_dir_;
  std::string queue_ = "capture";
  std::string failure_;
  pid_t pid_ = -1;
  std::optional<std::string> old_server_;
  bool server_set_ = false;
  std::size_t jobs_taken_ = 0;
};

}  // namespace catprint::testing
