// catprint-scan as users run it: the program on a folder tree made by the test, its catalogue
// loaded by catprint's own reader.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "arc_bytes.h"
#include "catalog/catalog.h"
#include "platform/text_file.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace catprint {
namespace {

using testing::FileText;
using testing::PutFile;

struct ScanRun {
  int code = -1;
  std::string out;
  std::string err;
};

// The exit codes of a child that cannot shed root's rights, and of one whose user nobody cannot
// reach the program or a folder it is given (a folder on the way that only its owner may enter,
// such as a home folder of mode 700); it writes that path to its standard error.
constexpr int kCannotDropRoot = 77;
constexpr int kNobodyCannotReach = 78;
constexpr uid_t kNobody = 65534;

// Runs catprint-scan with args in a process of its own; as_nobody runs it as user nobody, for
// whom a folder without read permission really cannot be read.
ScanRun RunScan(const std::vector<std::string>& args, const testing::ScratchDir& outputs,
                bool as_nobody = false) {
  const std::string out_path = outputs.PathOf("stdout.txt");
  const std::string err_path = outputs.PathOf("stderr.txt");
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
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
  int status = 0;
  ::waitpid(pid, &status, 0);
  ScanRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = FileText(out_path);
  run.err = FileText(err_path);
  return run;
}

// The walk over the loaded tree, kept in one place: one line per entry, indented by level:
// lead, attribute, size (a volume's free space as "free"), date, [extra text], name, {comment}.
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
    const std::string line = numbers;
    out += std::string(2 * depth, ' ') + line + " [" + std::string(entry->ExtraText.View()) + "] " +
           std::string(entry->Name.View());
    if (entry->HasComment()) out += " {" + std::string(entry->CommentText()) + "}";
    out += "\n";
    DumpLevel(entry->Child(), depth + 1, out);
  }
}

class ScanToolTest : public testing::Session {
 protected:
  ScanToolTest() { ::umask(022); }

  // The catalogue at path as catprint loads it.
  std::string LoadedTree(const std::string& path) {
    CatalogReports silent;
    NewCatalog(loaded, silent);
    platform::TextReader file;
    EXPECT_TRUE(file.Open(path)) << path;
    EXPECT_FALSE(ReadCatalog(loaded.CatalogRoot, file, silent).ReadError);
    std::string out;
    DumpLevel(loaded.CatalogRoot->Child(), 0, out);
    return out;
  }

  Catalog loaded;

  std::string MakeDir(const std::string& name) {
    const std::string path = dir_.PathOf(name);
    EXPECT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
    return path;
  }

  std::string MakeFile(const std::string& name, const std::string& content) {
    const std::string path = dir_.PathOf(name);
    PutFile(path, content);
    return path;
  }

  // Sets the local modification time (of a symbolic link itself, not its target).
  void SetTime(const std::string& name, int year, int month = 5, int day = 6, int hour = 12,
               int minute = 34, int second = 56) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir_.PathOf(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0)
        << name;
  }

  testing::ScratchDir dir_{"catprint-scan"};
  testing::ScratchDir outputs_{"catprint-scan-out"};
};

// 1994-05-06, the date of most of the tree.
constexpr unsigned kDate = (14 << 9) | (5 << 5) | 6;
static_assert(kDate == 7334);

TEST_F(ScanToolTest, CataloguesATreeAsTheReaderTakesIt) {
  MakeDir("floppy one");
  MakeFile("floppy one/README.TXT", "hello");
  MakeFile("floppy one/readme.txt", "hi");
  MakeFile("floppy one/Long file name.html", "<html>");
  MakeFile("floppy one/Long file name 2.html", "x");
  MakeFile("floppy one/caf\xC3\xA9.txt", "c");
  MakeFile("floppy one/\xE6\x97\xA5\xE6\x9C\xAC.txt", "jp");
  MakeFile("floppy one/old.txt", "1975");
  MakeFile("floppy one/future.txt", "2200");
  MakeFile("floppy one/descript.ion",
           "old.txt From before DOS\r\n"
           "\"Long file name.html\" A web page\r\n"
           "GAMES Games, all of them\r\n"
           "caf\xC3\xA9.txt Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
           "e " +
               std::string(90, '!') + "\r\n");
  MakeDir("floppy one/games");
  MakeFile("floppy one/games/CARDS.ARC",
           scan::ArcMemberBytes("SOLITR.EXE", 8, 30, 5918, 0x6000, 52340) +
               scan::ArcMemberBytes("POKER.EXE", 2, 10, 5918, 0x6000, 10) + scan::kArcEnd);
  MakeFile("floppy one/games/broken.arc",
           scan::ArcMemberBytes("A.TXT", 2, 10, 5918, 0, 10) + "junk");
  ASSERT_EQ(::symlink("..", dir_.PathOf("floppy one/games/loop").c_str()), 0);
  std::string deep = "floppy one/deep";
  MakeDir(deep);
  for (int level = 0; level < 8; ++level) MakeDir(deep += "/abcdefgh");
  MakeFile(deep + "/end.txt", "end");
  MakeDir("floppy one/empty");

  for (const char* name :
       {"README.TXT", "readme.txt", "Long file name.html", "Long file name 2.html",
        "caf\xC3\xA9.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt", "descript.ion", "games/CARDS.ARC",
        "games/broken.arc", "games/loop", "games", "empty"}) {
    SetTime("floppy one/" + std::string(name), 1994);
  }
  SetTime("floppy one/old.txt", 1975);
  SetTime("floppy one/future.txt", 2200);
  for (std::string path = deep + "/end.txt"; path != "floppy one";
       path = path.substr(0, path.rfind('/'))) {
    SetTime(path, 1994);
  }
  SetTime("floppy one", 1993, 2, 1, 8, 0, 0);

  const std::string catalog = outputs_.PathOf("DISKS.CAT");
  const ScanRun run = RunScan({catalog, dir_.PathOf("floppy one")}, outputs_);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "catprint-scan: " + dir_.PathOf("floppy one/games/broken.arc") +
                         ": damaged archive (no member header at byte 39), listed as far as it "
                         "can be read\n");

  const std::string deep_path =
      "FLOPPY ONE:\\DEEP\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH"
      "\\ABCDEFGH";
  // Folder paths are written whole; the reader keeps 80 characters of them.
  EXPECT_NE(FileText(catalog).find("\r\n" + deep_path + "\r\n"), std::string::npos);
  EXPECT_EQ(LoadedTree(catalog),
            // The volume: the folder's name, the date of 1993-02-01.
            "1 24 free 6721 [          ] FLOPPY ONE:\n"
            // Its top directory, in name order; a clash of letter case and long names get ~N.
            "  1 16 -1 6721 [          ] FLOPPY ONE: {FLOPPY ONE:}\n"
            "    1 32 1 7334 [12:34:56  ] CAF\x90.TXT {Cr\x8Ame br\x96l\x82"
            "e " +
                std::string(80 - 13, '!') + "}\n" +
                "    1 16 -1 7334 [          ] DEEP\n"
                "    1 32 203 7334 [12:34:56  ] DESCRIPT.ION\n"
                "    1 16 -1 7334 [          ] EMPTY\n"
                // Dates after 2107 and before 1980 are clamped.
                "    1 32 4 65439 [23:59:58  ] FUTURE.TXT\n"
                "    1 16 -1 7334 [          ] GAMES {Games, all of them}\n"
                "    1 32 1 7334 [12:34:56  ] LONG_F~1.HTM\n"
                "    1 32 6 7334 [12:34:56  ] LONG_F~2.HTM {A web page}\n"
                "    1 32 4 33 [00:00:00  ] OLD.TXT {From before DOS}\n"
                "    1 32 5 7334 [12:34:56  ] README.TXT\n"
                "    1 32 2 7334 [12:34:56  ] README~1.TXT\n"
                "    1 32 2 7334 [12:34:56  ] __~1.TXT\n"
                // Each directory's folder entry, before those inside it; paths past 80 characters
                // are cut by the reader.
                "  1 16 -1 7334 [          ] DEEP {FLOPPY ONE:\\DEEP}\n"
                "    1 16 -1 7334 [          ] ABCDEFGH\n"
                "  1 16 -1 7334 [          ] ABCDEFGH {FLOPPY ONE:\\DEEP\\ABCDEFGH}\n"
                "    1 16 -1 7334 [          ] ABCDEFGH\n"
                "  1 16 -1 7334 [          ] ABCDEFGH {FLOPPY ONE:\\DEEP\\ABCDEFGH\\ABCDEFGH}\n"
                "    1 16 -1 7334 [          ] ABCDEFGH\n"
                "  1 16 -1 7334 [          ] ABCDEFGH {" +
                deep_path.substr(0, 16 + 3 * 9) + "}\n" +
                "    1 16 -1 7334 [          ] ABCDEFGH\n"
                "  1 16 -1 7334 [          ] ABCDEFGH {" +
                deep_path.substr(0, 16 + 4 * 9) + "}\n" +
                "    1 16 -1 7334 [          ] ABCDEFGH\n"
                "  1 16 -1 7334 [          ] ABCDEFGH {" +
                deep_path.substr(0, 16 + 5 * 9) + "}\n" +
                "    1 16 -1 7334 [          ] ABCDEFGH\n"
                "  1 16 -1 7334 [          ] ABCDEFGH {" +
                deep_path.substr(0, 16 + 6 * 9) + "}\n" +
                "    1 16 -1 7334 [          ] ABCDEFGH\n"
                "  1 16 -1 7334 [          ] ABCDEFGH {" +
                deep_path.substr(0, 16 + 7 * 9) + "}\n" +
                "    1 16 -1 7334 [          ] ABCDEFGH\n"
                "  1 16 -1 7334 [          ] ABCDEFGH {" +
                deep_path.substr(0, 80) + "}\n" +
                "    1 32 3 7334 [12:34:56  ] END.TXT\n"
                "  1 16 -1 7334 [          ] EMPTY {FLOPPY ONE:\\EMPTY}\n"
                // Archives hold their members, in name order; a damaged one what could be read.
                // The symbolic link is a file of its own and never followed.
                "  1 16 -1 7334 [          ] GAMES {FLOPPY ONE:\\GAMES}\n"
                "    1 32 43 7334 [12:34:56  ] BROKEN.ARC\n"
                "    1 32 100 7334 [12:34:56  ] CARDS.ARC\n"
                "    1 32 2 7334 [12:34:56  ] LOOP\n"
                "  1 16 -1 7334 [          ] BROKEN.ARC {FLOPPY ONE:\\GAMES\\BROKEN.ARC}\n"
                "    1 32 10 5918 [00:00:00  ] A.TXT\n"
                "  1 16 -1 7334 [          ] CARDS.ARC {FLOPPY ONE:\\GAMES\\CARDS.ARC}\n"
                "    1 32 10 5918 [12:00:00  ] POKER.EXE\n"
                "    1 32 52340 5918 [12:00:00  ] SOLITR.EXE\n");
  // The volume's size is the free space of the file system it lies on.
  struct statvfs space {};
  ASSERT_EQ(::statvfs(dir_.Path().c_str(), &space), 0);
  const double free_bytes = static_cast<double>(space.f_bavail) * space.f_frsize;
  EXPECT_NEAR(loaded.CatalogRoot->Child()->Size, free_bytes, 1e9);
}

TEST_F(ScanToolTest, AppendKeepsOldVolumesAndReplacesOneOfTheSameName) {
  MakeDir("disk");
  MakeFile("disk/one.txt", "1");
  MakeDir("other");
  MakeFile("other/two.txt", "22");
  for (const char* name : {"disk/one.txt", "disk", "other/two.txt", "other"}) SetTime(name, 1994);
  const std::string catalog = outputs_.PathOf("DISKS.CAT");
  ASSERT_EQ(RunScan({catalog, dir_.PathOf("disk")}, outputs_).code, 0);
  ASSERT_EQ(
      RunScan({"--append", "--label", "second", catalog, dir_.PathOf("other")}, outputs_).code, 0);
  const std::string before = FileText(catalog);
  EXPECT_EQ(LoadedTree(catalog),
            "1 24 free 7334 [          ] DISK:\n"
            "  1 16 -1 7334 [          ] DISK: {DISK:}\n"
            "    1 32 1 7334 [12:34:56  ] ONE.TXT\n"
            "2 24 free 7334 [          ] SECOND:\n"
            "  2 16 -1 7334 [          ] SECOND: {SECOND:}\n"
            "    2 32 2 7334 [12:34:56  ] TWO.TXT\n");

  MakeFile("disk/three.txt", "333");
  for (const char* name : {"disk/three.txt", "disk"}) SetTime(name, 1994);
  ASSERT_EQ(RunScan({catalog, "--append", dir_.PathOf("disk")}, outputs_).code, 0);
  EXPECT_EQ(LoadedTree(catalog),
            "2 24 free 7334 [          ] SECOND:\n"
            "  2 16 -1 7334 [          ] SECOND: {SECOND:}\n"
            "    2 32 2 7334 [12:34:56  ] TWO.TXT\n"
            "3 24 free 7334 [          ] DISK:\n"
            "  3 16 -1 7334 [          ] DISK: {DISK:}\n"
            "    3 32 1 7334 [12:34:56  ] ONE.TXT\n"
            "    3 32 3 7334 [12:34:56  ] THREE.TXT\n");
  // The kept volume is the old one byte for byte, but that another volume follows it now.
  std::string kept = before.substr(before.find("\r\n2 24 ") + 2);
  kept[kept.find("FFT") + 1] = 'T';
  EXPECT_EQ(FileText(catalog).substr(0, kept.size()), kept);
}

TEST_F(ScanToolTest, AppendToAFileThatIsNoCatalogueChangesNothing) {
  MakeDir("disk");
  const std::string catalog = MakeFile("NOTES.TXT", "Dear Sir,\r\n");
  const ScanRun run = RunScan({"--append", catalog, dir_.PathOf("disk")}, outputs_);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "catprint-scan: " + catalog +
                         ": not a catalogue (line 1: a number of an entry line is not a number)\n");
  EXPECT_EQ(FileText(catalog), "Dear Sir,\r\n");
}

TEST_F(ScanToolTest, ExitCodes) {
  const std::string disk = MakeDir("disk");
  MakeDir("a");
  MakeDir("b");
  const std::string twin_a = MakeDir("a/twin");
  const std::string twin_b = MakeDir("b/twin");
  const std::string file = MakeFile("file.txt", "");
  const std::string catalog = outputs_.PathOf("X.CAT");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string message;  // the first line of the standard error
  };
  const Case cases[] = {
      {"no arguments", {}, 2, "catprint-scan: needs a CATALOG and at least one DIR"},
      {"no DIR", {catalog}, 2, "catprint-scan: needs a CATALOG and at least one DIR"},
      {"an unknown option",
       {"--bogus", catalog, disk},
       2,
       "catprint-scan: unrecognized option '--bogus'"},
      {"--label without a name",
       {catalog, disk, "--label"},
       2,
       "catprint-scan: option '--label' needs a value"},
      {"--label twice",
       {"--label=X", "--label", "Y", catalog, disk},
       2,
       "catprint-scan: option '--label' is given twice"},
      {"--label for two folders",
       {"--label", "X", catalog, disk, disk},
       2,
       "catprint-scan: --label names one DIR only"},
      {"a label that leaves no name",
       {"--label", " ", catalog, disk},
       2,
       "catprint-scan: option '--label' makes no volume name of ' '"},
      {"a DIR that does not exist",
       {catalog, disk, dir_.PathOf("missing")},
       1,
       "catprint-scan: " + dir_.PathOf("missing") + ": No such file or directory"},
      {"a DIR that is a file", {catalog, file}, 1, "catprint-scan: " + file + ": Not a directory"},
      {"two folders of one name",
       {catalog, twin_a, twin_b},
       1,
       "catprint-scan: " + twin_a + " and " + twin_b +
           " both make the volume TWIN:; catalogue one of them with --label and --append"},
      {"a catalogue that cannot be written",
       {dir_.PathOf("missing/X.CAT"), disk},
       1,
       "catprint-scan: " + dir_.PathOf("missing/X.CAT") + ": the folder it goes in does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScanRun run = RunScan(c.args, outputs_);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
    EXPECT_EQ(FileText(catalog), "") << "nothing is written on failure";
  }
  const ScanRun help = RunScan({"--help"}, outputs_);
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(
      help.out.starts_with("usage: catprint-scan [--label NAME] [--append] CATALOG DIR..."));
}

TEST_F(ScanToolTest, AFolderThatCannotBeReadIsLeftOut) {
  MakeDir("disk");
  MakeDir("disk/after");
  MakeFile("disk/after/x.txt", "x");
  const std::string secret = MakeDir("disk/secret");
  MakeFile("disk/secret/hidden.txt", "h");
  ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
  // Root reads any folder: the scan then runs as nobody, who needs the way in and somewhere to
  // write.
  const bool as_nobody = ::geteuid() == 0;
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  const std::string out_dir = outputs_.PathOf("out");
  ASSERT_EQ(::mkdir(out_dir.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(out_dir.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(outputs_.Path().c_str(), 0755), 0);
  const std::string catalog = out_dir + "/DISKS.CAT";
  const ScanRun run = RunScan({catalog, dir_.PathOf("disk")}, outputs_, as_nobody);
  ::chmod(secret.c_str(), 0755);
  if (run.code == kCannotDropRoot) GTEST_SKIP() << "running as root and cannot become nobody";
  if (run.code == kNobodyCannotReach) {
    GTEST_SKIP() << "user nobody, who runs the scan, cannot reach " << run.err
                 << " (a folder on the way is closed to others)";
  }
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "catprint-scan: " + secret + ": folder left out: Permission denied\n");
  const std::string tree = LoadedTree(catalog);
  EXPECT_NE(tree.find("] SECRET\n"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("{DISK:\\SECRET}"), std::string::npos) << tree;
  EXPECT_NE(tree.find("] X.TXT\n"), std::string::npos) << tree;
}

}  // namespace
}  // namespace catprint
