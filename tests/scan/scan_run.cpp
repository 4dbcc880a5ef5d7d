#include "scan_run.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "catalog/catalog.h"
#include "media_tools.h"
#include "platform/text_file.h"

namespace catprint::scan {
namespace {

constexpr uid_t kNobody = 65534;

void DumpLevel(const CatalogEntry* entry, int depth, std::string& out) {
  for (; entry != nullptr; entry = entry->Next()) {
    char numbers[80];
    if (depth == 0) {
      std::snprintf(numbers, sizeof numbers, "%d %u free %u", entry->LeadNumber,
                    unsigned{entry->Attr}, unsigned{entry->Date});
    } else {
      std::snprintf(numbers, sizeof numbers, "%d %u %.0f %u", entry->LeadNumber,
                    unsigned{entry->Attr}, entry->Size, unsigned{entry->Date});
    }
    out += std::string(2 * depth, ' ') + numbers + " [" + std::string(entry->ExtraText.View()) +
           "] " + std::string(entry->Name.View());
    if (entry->HasComment()) out += " {" + std::string(entry->CommentText()) + "}";
    out += "\n";
    DumpLevel(entry->Child(), depth + 1, out);
  }
}

}  // namespace

std::string WhyNobodyDidNotRun(const ScanRun& run) {
  if (run.code == kCannotDropRoot) return "running as root and cannot become nobody";
  if (run.code == kNobodyCannotReach) {
    return "user nobody, who runs the scan, cannot reach " + run.err +
           " (a folder on the way is closed to others)";
  }
  return {};
}

ScanTest::ScanTest() {
  ::umask(022);
}

ScanRun ScanTest::RunScan(const std::vector<std::string>& args, bool as_nobody) {
  return WaitScan(StartScan(args, as_nobody));
}

pid_t ScanTest::StartScan(const std::vector<std::string>& args, bool as_nobody) {
  const std::string out_path = outputs_.PathOf("stdout.txt");
  const std::string err_path = outputs_.PathOf("stderr.txt");
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (as_nobody &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(kCannotDropRoot);
    }
    if (as_nobody) {
      std::vector<std::string> ways = {CATPRINT_SCAN_PROGRAM};
      for (const std::string& arg : args) {
        if (arg.starts_with("/")) ways.push_back(std::filesystem::path(arg).parent_path());
      }
      for (const std::string& way : ways) {
        if (::access(way.c_str(), X_OK) != 0) {
          std::fputs(way.c_str(), stderr);
          ::_exit(kNobodyCannotReach);
        }
      }
    }
    std::vector<char*> argv = {const_cast<char*>(CATPRINT_SCAN_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(CATPRINT_SCAN_PROGRAM, argv.data());
    ::_exit(127);
  }
  return pid;
}

ScanRun ScanTest::WaitScan(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ScanRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = testing::FileText(outputs_.PathOf("stdout.txt"));
  run.err = testing::FileText(outputs_.PathOf("stderr.txt"));
  return run;
}

std::string ScanTest::Scanned(const std::string& path, std::vector<std::string> extra) {
  const std::string catalog = outputs_.PathOf("SCAN.CAT");
  extra.push_back(catalog);
  extra.push_back(path);
  const ScanRun run = RunScan(extra);
  EXPECT_EQ(run.code, 0) << run.err;
  scan_err = run.err;
  return LoadedTree(catalog);
}

std::string ScanTest::LoadedTree(const std::string& path) {
  CatalogReports silent;
  NewCatalog(loaded, silent);
  platform::TextReader file;
  EXPECT_TRUE(file.Open(path)) << path;
  EXPECT_FALSE(ReadCatalog(loaded.CatalogRoot, file, silent).ReadError);
  std::string out;
  DumpLevel(loaded.CatalogRoot->Child(), 0, out);
  return out;
}

std::string ScanTest::FolderForNobody() {
  const std::string folder = outputs_.PathOf("out");
  EXPECT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  EXPECT_EQ(::mkdir(folder.c_str(), 0777), 0);
  EXPECT_EQ(::chmod(folder.c_str(), 0777), 0);
  EXPECT_EQ(::chmod(outputs_.Path().c_str(), 0755), 0);
  return folder;
}

std::string ScanTest::MakeDir(const std::string& name) {
  const std::string path = dir_.PathOf(name);
  EXPECT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
  return path;
}

std::string ScanTest::MakeFile(const std::string& name, const std::string& content) {
  const std::string path = dir_.PathOf(name);
  testing::PutFile(path, content);
  return path;
}

void ScanTest::SetTime(const std::string& name, int year, int month, int day, int hour, int minute,
                       int second) {
  ASSERT_TRUE(SetFileTime(dir_.PathOf(name), LocalTime(year, month, day, hour, minute, second)))
      << name;
}

}  // namespace catprint::scan
