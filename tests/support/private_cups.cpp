#include "support/private_cups.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "support/programs.h"

namespace catprint::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The scheduler's helpers (filters, the daemon programs) as Debian installs them.
constexpr const char* kSystemServerBin = "/usr/lib/cups";
constexpr auto kStartLimit = 10s;
constexpr auto kStopGrace = 5s;
constexpr auto kStopNudge = 50ms;
constexpr auto kPoll = 10ms;

// The queue's backend: with no arguments it describes its device; with a job it copies the
// job's bytes (the file in argument 6, else standard input) to the folder its device URI names,
// under a hidden name first, so a job file that shows is whole.
constexpr const char* kCaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Capture to a folder"'
  exit 0
fi
folder=${DEVICE_URI#capture:}
name=$(printf 'job-%06d' "$1")
if [ $# -ge 6 ]; then cat -- "$6"; else cat; fi > "$folder/.$name" || exit 1
mv "$folder/.$name" "$folder/$name"
)";

// Starts a program with its standard output and errors going to output_path; -1 when it cannot.
// It gets SIGTERM should the test die first, so no server outlives its test.
pid_t Spawn(const std::vector<std::string>& args, const std::string& output_path) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only calls that are safe after fork.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
  execv(argv[0], argv.data());
  _exit(127);
}

// The exit status of a finished child, or nothing while it runs.
std::optional<int> Reap(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits for a child to end; its exit status, or nothing when it still runs at the deadline.
std::optional<int> WaitUntil(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    if (auto status = Reap(pid)) return status;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPoll);
  }
}

void Kill(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::string PrivateCups::Unsupported() {
  if (std::string missing = MissingProgram({"cupsd", "lpadmin"}, "cups"); !missing.empty()) {
    return missing;
  }
  if (!fs::is_directory(std::string(kSystemServerBin) + "/filter")) {
    return std::string("no CUPS filters in ") + kSystemServerBin + "/filter (Debian package cups)";
  }
  // Run as root, cupsd runs its backends as lp; run as anyone else, as that user.
  if (geteuid() == 0 && (getpwnam("lp") == nullptr || getgrnam("lp") == nullptr)) {
    return "cupsd runs as root here, and there is no user or group lp for its backends";
  }
  return {};
}

PrivateCups::PrivateCups() : dir_("catprint-cups") {
  failure_ = Unsupported();
  if (failure_.empty()) failure_ = Start();
}

PrivateCups::~PrivateCups() {
  Stop();
}

std::string PrivateCups::Start() {
  const std::string dir = dir_.Path();
  socket_ = dir + "/cups.sock";
  capture_dir_ = dir + "/capture";
  if (socket_.size() >= sizeof(sockaddr_un::sun_path)) return "socket path too long: " + socket_;

  // The backend runs as lp: it must reach the capture folder and write there.
  try {
    fs::permissions(dir, fs::perms(0755));
    for (const char* sub : {"bin/backend", "spool", "cache", "state", "capture"}) {
      fs::create_directories(dir + "/" + sub);
    }
    fs::permissions(capture_dir_, fs::perms::all);
    for (const char* helper : {"daemon", "filter", "cgi-bin", "monitor", "notifier", "driver"}) {
      fs::create_directory_symlink(std::string(kSystemServerBin) + "/" + helper,
                                   dir + "/bin/" + helper);
    }
    PutFile(dir + "/bin/backend/capture", kCaptureBackend);
    fs::permissions(dir + "/bin/backend/capture", fs::perms(0755));
  } catch (const fs::filesystem_error& e) {
    return std::string("cannot lay out the server's directory: ") + e.what();
  }

  // Everyone may do everything: the only client is the test.
  PutFile(dir + "/cupsd.conf", "Listen " + socket_ +
                                   "\n"
                                   "LogLevel warn\n"
                                   "Browsing No\n"
                                   "WebInterface No\n"
                                   "<Location />\n"
                                   "  Order allow,deny\n"
                                   "  Allow all\n"
                                   "</Location>\n"
                                   "<Policy default>\n"
                                   "  JobPrivateAccess all\n"
                                   "  JobPrivateValues none\n"
                                   "  SubscriptionPrivateAccess all\n"
                                   "  SubscriptionPrivateValues none\n"
                                   "  <Limit All>\n"
                                   "    Order deny,allow\n"
                                   "  </Limit>\n"
                                   "</Policy>\n");
  std::string files = "ServerRoot " + dir + "\nRequestRoot " + dir + "/spool\nCacheDir " + dir +
                      "/cache\nStateDir " + dir + "/state\nErrorLog " + dir +
                      "/error_log\nAccessLog " + dir + "/access_log\nPageLog " + dir +
                      "/page_log\nServerBin " + dir + "/bin\n";
  if (geteuid() == 0) files += "User lp\nGroup lp\n";
  PutFile(dir + "/cups-files.conf", files);

  const std::string cupsd_output = dir + "/cupsd.out";
  pid_ =
      Spawn({FindProgram("cupsd"), "-f", "-c", dir + "/cupsd.conf", "-s", dir + "/cups-files.conf"},
            cupsd_output);
  if (pid_ < 0) return "cannot fork for cupsd";
  const auto deadline = Clock::now() + kStartLimit;
  std::error_code error;
  while (!fs::exists(socket_, error)) {
    if (auto status = Reap(pid_)) {
      pid_ = -1;
      return "cupsd exited with status " + std::to_string(*status) + ": " +
             Trimmed(FileText(cupsd_output) + ErrorLog());
    }
    if (Clock::now() > deadline) return "cupsd made no socket in time: " + ErrorLog();
    std::this_thread::sleep_for(kPoll);
  }

  if (const char* old = getenv("CUPS_SERVER")) old_server_ = old;
  setenv("CUPS_SERVER", socket_.c_str(), 1);
  server_set_ = true;

  const std::string lpadmin_output = dir + "/lpadmin.out";
  const pid_t lpadmin =
      Spawn({FindProgram("lpadmin"), "-p", queue_, "-E", "-v", "capture:" + capture_dir_},
            lpadmin_output);
  if (lpadmin < 0) return "cannot fork for lpadmin";
  const std::optional<int> status = WaitUntil(lpadmin, Clock::now() + kStartLimit);
  if (!status) Kill(lpadmin);
  if (status != 0) {
    return "lpadmin failed (status " + std::to_string(status.value_or(-1)) +
           "): " + Trimmed(FileText(lpadmin_output) + ErrorLog());
  }
  return {};
}

void PrivateCups::Stop() {
  if (pid_ > 0) {
    // cupsd looks at its stop flag only between events, and a signal that comes just before it
    // waits for the next one goes unseen for a second: asking again wakes it.
    const auto deadline = Clock::now() + kStopGrace;
    bool stopped = false;
    while (!stopped && Clock::now() < deadline) {
      kill(pid_, SIGTERM);
      stopped = WaitUntil(pid_, std::min(deadline, Clock::now() + kStopNudge)).has_value();
    }
    if (!stopped) Kill(pid_);
    pid_ = -1;
  }
  if (server_set_) {
    if (old_server_) {
      setenv("CUPS_SERVER", old_server_->c_str(), 1);
    } else {
      unsetenv("CUPS_SERVER");
    }
    server_set_ = false;
  }
}

std::vector<std::string> PrivateCups::CapturedFiles() const {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(capture_dir_, error)) {
    if (entry.path().filename().string().starts_with("job-")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // the job numbers are zero-padded
  return files;
}

std::string PrivateCups::WaitForCapturedJob(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    const std::vector<std::string> files = CapturedFiles();
    if (files.size() > jobs_taken_) return FileText(files[jobs_taken_++]);
    if (Clock::now() > deadline) return {};
    std::this_thread::sleep_for(kPoll);
  }
}

std::string PrivateCups::ErrorLog() const {
  return FileText(dir_.PathOf("error_log"));
}

}  // namespace catprint::testing
