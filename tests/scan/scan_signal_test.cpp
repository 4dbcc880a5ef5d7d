// catprint-scan ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT, while it scans and while it writes the
// catalogue: it exits with 128 + the signal, leaves no temporary file and the old catalogue as it
// was. The test stops the program with SIGSTOP at the moment inotify shows it in the phase wanted
// (it has opened the folder; it has created its temporary file), so the signal comes in that
// phase; a stop that comes too late is tried again.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan_run.h"

namespace catprint::scan {
namespace {

using testing::FileText;

class ScanSignalTest : public ScanTest {};

// A catalogue of one volume, BIG:, of files entries, as catprint-scan writes one: some megabytes,
// which take a while to be written again.
std::string BigCatalogue(int files) {
  std::string text = "1 24 0 0           FFTBIG:\r\n1 16 -1 0           TFTBIG:\r\nBIG:\r\n";
  for (int i = 0; i < files; ++i) {
    const std::string number = std::to_string(1000000 + i).substr(1);
    text += "1 32 1 0 12:00:00  F" + std::string(i + 1 < files ? "T" : "F") + "FF" + number +
            ".TXT\r\n";
  }
  return text;
}

// Waits, at most ten seconds, for an event of the inotify watch; one about a name only when the
// name starts with prefix.
bool AwaitEvent(int watch, std::string_view prefix) {
  alignas(inotify_event) char buffer[4096];
  pollfd ready{watch, POLLIN, 0};
  while (::poll(&ready, 1, 10000) == 1) {
    const ssize_t got = ::read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (prefix.empty() || (event->len > 0 && std::string_view(event->name).starts_with(prefix))) {
        return true;
      }
    }
  }
  return false;
}

bool HasEnded(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

bool HoldsTemporaryFile(const std::string& folder) {
  for (const std::string& name : testing::DirectoryNames(folder)) {
    if (name.starts_with(".BIG.CAT.")) return true;
  }
  return false;
}

TEST_F(ScanSignalTest, ASignalEndsTheScanLeavingNoTemporaryFileAndTheOldCatalogue) {
  MakeDir("disk");
  MakeFile("disk/a.txt", "a");
  const std::string folder = outputs_.PathOf("catalogues");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string catalog = folder + "/BIG.CAT";
  const std::string old = BigCatalogue(150000);
  struct Phase {
    const char* what;
    std::string watched;
    std::uint32_t events;
    const char* name;     // of the event's file, its start
    bool temporary_file;  // there while the program is stopped
  };
  const Phase phases[] = {
      {"while it scans", dir_.PathOf("disk"), IN_OPEN, "", false},
      {"while it writes the catalogue", folder, IN_CREATE, ".BIG.CAT.", true},
  };
  for (const Phase& phase : phases) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      SCOPED_TRACE(std::string(phase.what) + ", " + sigabbrev_np(sig));
      bool in_time = false;
      for (int attempt = 0; attempt < 5 && !in_time; ++attempt) {
        testing::PutFile(catalog, old);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(::inotify_add_watch(watch, phase.watched.c_str(), phase.events), 0);
        const pid_t pid = StartScan({"--append", catalog, dir_.PathOf("disk")});
        const bool seen = AwaitEvent(watch, phase.name);
        ::kill(pid, SIGSTOP);
        in_time = seen && !HasEnded(pid) && HoldsTemporaryFile(folder) == phase.temporary_file;
        ::kill(pid, sig);
        ::kill(pid, SIGCONT);
        const ScanRun run = WaitScan(pid);
        ::close(watch);
        if (!in_time) continue;
        EXPECT_EQ(run.code, 128 + sig) << run.err;
        EXPECT_EQ(testing::DirectoryNames(folder), std::vector<std::string>{"BIG.CAT"});
        EXPECT_TRUE(FileText(catalog) == old) << "the old catalogue is not as it was";
      }
      EXPECT_TRUE(in_time) << "the program was never stopped in the phase, in five tries";
    }
  }
}

}  // namespace
}  // namespace catprint::scan
