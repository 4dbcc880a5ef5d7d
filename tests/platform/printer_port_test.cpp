#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/printer_port.h"
#include "platform/printer_target.h"
#include "support/scratch_dir.h"

namespace catprint::platform {
namespace {

namespace fs = std::filesystem;
using testing::FileText;

class PrinterTarget : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return dir_.PathOf(name); }
  // Sends text as one block; the status after it.
  static std::uint8_t Send(PrinterPort& port, const std::string& text,
                           std::size_t* taken = nullptr) {
    std::size_t accepted = 0;
    const std::uint8_t status =
        port.PrintBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), accepted);
    if (taken) *taken = accepted;
    return status;
  }

  testing::ScratchDir dir_{"catprint-port"};
};

TEST(BiosStatus, ErrorAndAcknowledgeLinesAreActiveLow) {
  EXPECT_EQ(BiosStatusFromLpStatus(0xD8), 0x90);  // not busy, ack high, selected, no error
  EXPECT_EQ(BiosStatusFromLpStatus(0x18), 0x50);  // USB printer, ready
  EXPECT_EQ(BiosStatusFromLpStatus(0x10), 0x58);  // error line low: I/O error
  EXPECT_EQ(BiosStatusFromLpStatus(0x38), 0x70);  // paper out
  EXPECT_EQ(BiosStatusFromLpStatus(0x07), 0x48);  // low bits are not status
}

TEST_F(PrinterTarget, RegularFileIsAppendedAndCreatedWhenMissing) {
  const std::string path = PathOf("LPT1.PRN");
  {
    auto port = OpenPrinterTarget(path);
    EXPECT_EQ(port->ReadStatus(), kStatusReady);
    EXPECT_TRUE(StatusAccepted(Send(*port, "first\r\n")));
    EXPECT_EQ(port->EndJob(), 0);
  }
  {
    auto port = OpenPrinterTarget(path);
    EXPECT_EQ(port->ReadStatus(), kStatusReady);
    EXPECT_TRUE(StatusAccepted(port->PrintByte('2')));
    EXPECT_TRUE(StatusAccepted(Send(*port, "nd\f")));
  }
  EXPECT_EQ(FileText(path), "first\r\n2nd\f");
}

TEST_F(PrinterTarget, FileBytesReachTheFileSoonWithoutTheEndOfTheJob) {
  const std::string path = PathOf("OUT.PRN");
  auto port = OpenPrinterTarget(path);
  ASSERT_EQ(port->ReadStatus(), kStatusReady);
  EXPECT_TRUE(StatusAccepted(Send(*port, "early")));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(StatusAccepted(Send(*port, "+")));  // the oldest byte has waited long enough
  EXPECT_EQ(FileText(path), "early+");
  EXPECT_TRUE(StatusAccepted(Send(*port, std::string(70000, 'z'))));  // a chunk goes at once
  EXPECT_EQ(FileText(path).size(), 70006u);
}

TEST_F(PrinterTarget, UnreachableTargetIsNotReadyUntilItCanBeOpened) {
  const std::string path = PathOf("later/OUT.PRN");
  auto port = OpenPrinterTarget(path);
  EXPECT_EQ(port->ReadStatus() & kStatusIoError, kStatusIoError);
  fs::create_directory(PathOf("later"));
  EXPECT_EQ(port->ReadStatus(), kStatusReady);  // opened again on the next status read
  EXPECT_TRUE(StatusAccepted(Send(*port, "x")));
  port.reset();
  EXPECT_EQ(FileText(path), "x");

  // A directory is no printer.
  auto dir_port = OpenPrinterTarget(dir_.Path());
  EXPECT_EQ(dir_port->ReadStatus() & kStatusIoError, kStatusIoError);
}

TEST_F(PrinterTarget, ATargetThatIsNotReadySaysWhy) {
  const std::string fifo = PathOf("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string target;
    std::string reason;
  };
  const Case cases[] = {
      {PathOf("later/OUT.PRN"),
       "cannot create " + PathOf("later/OUT.PRN") + ": No such file or directory"},
      {dir_.Path(), "cannot print to " + dir_.Path() + ": Is a directory"},
      {fifo, "cannot open " + fifo + ": no program reads the FIFO"},
      {"/dev/catprint-no-such-printer",
       "cannot open /dev/catprint-no-such-printer: No such file or directory"},
  };
  for (const Case& c : cases) {
    auto port = OpenPrinterTarget(c.target);
    EXPECT_EQ(port->ReadStatus() & kStatusIoError, kStatusIoError) << c.target;
    EXPECT_EQ(port->NotReadyReason(), c.reason);
  }
  // Once it can be opened, there is nothing left to say.
  auto port = OpenPrinterTarget(PathOf("later/OUT.PRN"));
  port->ReadStatus();
  fs::create_directory(PathOf("later"));
  EXPECT_EQ(port->ReadStatus(), kStatusReady);
  EXPECT_EQ(port->NotReadyReason(), "");
}

TEST_F(PrinterTarget, MissingDeviceIsNotReadyAndNothingIsCreated) {
  auto port = OpenPrinterTarget("/dev/catprint-no-such-printer");
  EXPECT_EQ(port->ReadStatus() & kStatusIoError, kStatusIoError);
  EXPECT_FALSE(fs::exists("/dev/catprint-no-such-printer"));
}

TEST_F(PrinterTarget, FullDeviceIsADeviceError) {
  auto port = OpenPrinterTarget("/dev/full");
  EXPECT_EQ(port->ReadStatus(), kStatusReady);  // the driver keeps no status
  std::size_t taken = 99;
  const std::uint8_t status = Send(*port, "abc", &taken);
  EXPECT_FALSE(StatusAccepted(status));
  EXPECT_EQ(status, kStatusWriteFault);
  EXPECT_EQ(taken, 0u);
}

TEST_F(PrinterTarget, FifoFeedsItsReaderAndEachJobEndsWithEndOfFile) {
  const std::string path = PathOf("printer.fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  auto port = OpenPrinterTarget(path);
  EXPECT_EQ(port->ReadStatus() & kStatusIoError, kStatusIoError);  // nobody reads yet

  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(port->ReadStatus(), kStatusReady);
  fcntl(reader, F_SETFL, 0);
  std::string received;
  std::thread reading([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = read(reader, buffer, sizeof buffer)) > 0) received.append(buffer, n);
  });
  const std::string text(200000, 'p');  // more than the pipe holds: the reader must keep up
  std::size_t taken = 0;
  EXPECT_TRUE(StatusAccepted(Send(*port, text, &taken)));
  EXPECT_EQ(taken, text.size());
  EXPECT_EQ(port->EndJob(), 0);
  reading.join();
  close(reader);
  EXPECT_EQ(received, text);

  // The reader has gone: a write is a device error, not the end of the program.
  EXPECT_EQ(port->ReadStatus() & kStatusIoError, kStatusIoError);
}

TEST_F(PrinterTarget, FifoReaderThatGoesAwayIsADeviceError) {
  const std::string path = PathOf("printer.fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  auto port = OpenPrinterTarget(path);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_EQ(port->ReadStatus(), kStatusReady);
  close(reader);
  EXPECT_FALSE(StatusAccepted(Send(*port, "lost")));
  EXPECT_EQ(port->ReadStatus() & kStatusIoError, kStatusIoError);
}

TEST_F(PrinterTarget, PrinterThatTakesNothingTimesOut) {
  const std::string path = PathOf("stuck.fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  auto port = OpenPrinterTarget(path, 200);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);  // opened, never read
  ASSERT_EQ(port->ReadStatus(), kStatusReady);
  std::size_t taken = 0;
  EXPECT_EQ(Send(*port, std::string(1 << 20, 'x'), &taken), kStatusTimeout);
  EXPECT_LT(taken, std::size_t{1} << 20);
  close(reader);
}

TEST_F(PrinterTarget, CommandGetsOneRunPerJob) {
  const std::string out = PathOf("piped.txt");
  const std::string started = PathOf("started");
  auto port = OpenPrinterTarget("|touch '" + started + "'; cat >> '" + out + "'");
  EXPECT_EQ(port->ReadStatus(), kStatusReady);
  EXPECT_EQ(port->EndJob(), 0);  // a job without a byte runs nothing
  EXPECT_FALSE(fs::exists(started));

  EXPECT_TRUE(StatusAccepted(Send(*port, "job one\r\n")));
  EXPECT_EQ(port->EndJob(), 0);
  EXPECT_EQ(FileText(out), "job one\r\n");
  fs::remove(started);
  EXPECT_TRUE(StatusAccepted(port->PrintByte('2')));
  EXPECT_EQ(port->EndJob(), 0);
  EXPECT_TRUE(fs::exists(started));
  EXPECT_EQ(FileText(out), "job one\r\n2");
}

// The /proc/PID/stat line of a process; empty once it has gone, which it may do between the
// listing of /proc and the read (the read then fails with ESRCH, which a stream would throw).
std::string ProcessStat(const std::string& pid) {
  const int fd = ::open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char line[512];
  const ssize_t got = ::read(fd, line, sizeof line);
  ::close(fd);
  return got > 0 ? std::string(line, static_cast<std::size_t>(got)) : std::string();
}

// True once no process of the group runs. A killed grandchild stays a zombie until init
// collects it, which may take a while, so zombies do not count; the wait is for the signals
// to land.
bool GroupGone(pid_t group) {
  const auto runs = [group] {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string pid = entry.path().filename().string();
      if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string stat = ProcessStat(pid);
      const std::size_t name_end = stat.rfind(')');
      if (name_end == std::string::npos) continue;
      char state = 0;
      int parent = 0, process_group = 0;
      if (std::sscanf(stat.c_str() + name_end + 1, " %c %d %d", &state, &parent, &process_group) ==
              3 &&
          process_group == group && state != 'Z') {
        return true;
      }
    }
    return false;
  };
  for (int tries = 0; tries < 200; ++tries) {
    if (!runs()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The command of each case is run with its process group id written first to a file.
struct CommandCase {
  std::string command;
  std::uint8_t status;  // of the end of a small job
  std::string reason;   // after "the print command '...'"
};

TEST_F(PrinterTarget, AJobIsPrintedOnlyWhenTheCommandReadsItAllAndEndsWell) {
  const std::string group_file = PathOf("group");
  const std::string group = "echo $$ > '" + group_file + "'; ";
  for (const CommandCase& c : std::vector<CommandCase>{
           {"cat > /dev/null", 0, ""},
           // What it leaves running in the background is stopped after a job that succeeded.
           {"sleep 100 & cat > /dev/null", 0, ""},
           {"head -c 2 > /dev/null", kStatusWriteFault, " ended before it read the whole job"},
           {"exit 0", kStatusWriteFault, " ended before it read the whole job"},
           {"nosuchcommand", kStatusWriteFault,
            " failed with exit status 127 before it read the whole job"},
           {"kill -9 $$", kStatusWriteFault,
            " was ended by signal 9 (Killed) before it read the whole job"},
           {"cat > /dev/null; exit 3", kStatusWriteFault, " failed with exit status 3"},
           {"sleep 100", kStatusTimeout,
            " read nothing for 200 ms: it was stopped before it read the whole job"},
           {"cat > /dev/null; sleep 100", kStatusTimeout,
            " read the whole job but had not ended 200 ms later: it was stopped"},
       }) {
    const std::string command = group + c.command;
    auto port = OpenPrinterTarget("|" + command, 200);
    EXPECT_TRUE(StatusAccepted(Send(*port, "a small job\r\n"))) << c.command;
    EXPECT_EQ(port->EndJob(), c.status) << c.command;
    EXPECT_EQ(port->FailureReason(),
              c.reason.empty() ? "" : "the print command '" + command + "'" + c.reason)
        << c.command;
    EXPECT_TRUE(GroupGone(std::stoi(FileText(group_file)))) << c.command << " runs on";
    fs::remove(group_file);
  }
}

TEST_F(PrinterTarget, ACommandThatStopsReadingIsStoppedWithAllItStarted) {
  const std::string group_file = PathOf("group");
  // The shell and its sleep share the group the port made; neither reads a byte.
  auto port = OpenPrinterTarget("|echo $$ > '" + group_file + "'; sleep 100; :", 200);
  EXPECT_EQ(Send(*port, std::string(1 << 20, 'x')), kStatusTimeout);
  EXPECT_TRUE(GroupGone(std::stoi(FileText(group_file)))) << "something of the command runs on";
  EXPECT_EQ(port->EndJob(), 0) << "the time-out was reported by the write";
  EXPECT_TRUE(StatusAccepted(port->PrintByte('x'))) << "the next job starts afresh";
}

TEST_F(PrinterTarget, ACommandThatEndsBeforeTheJobDoesFailsTheWriteAtOnce) {
  // The port's own read end keeps the pipe open, so this is no broken pipe; the write does not
  // wait out the ten-second time-out for a reader that is gone.
  auto port = OpenPrinterTarget("|head -c 10 > /dev/null");
  std::size_t taken = 0;
  EXPECT_EQ(Send(*port, std::string(1 << 20, 'x'), &taken), kStatusWriteFault);
  EXPECT_LT(taken, std::size_t{1} << 20);
  EXPECT_EQ(port->FailureReason(),
            "the print command 'head -c 10 > /dev/null' ended before it read the whole job");
  EXPECT_EQ(port->EndJob(), 0) << "the failure was reported by the write";
  EXPECT_TRUE(StatusAccepted(Send(*port, "x"))) << "the next job starts afresh";
}

TEST_F(PrinterTarget, NoCommandOutlivesItsPort) {
  const std::string group_file = PathOf("group");
  {
    // The job is still open when the port goes.
    auto port =
        OpenPrinterTarget("|echo $$ > '" + group_file + "'; cat > /dev/null; sleep 100", 200);
    EXPECT_TRUE(StatusAccepted(Send(*port, "data")));
  }
  EXPECT_TRUE(GroupGone(std::stoi(FileText(group_file))));
}

}  // namespace
}  // namespace catprint::platform
