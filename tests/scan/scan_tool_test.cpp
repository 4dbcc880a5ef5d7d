// catprint-scan as users run it: the program on a folder tree made by the test, its catalogue
// loaded by catprint's own reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arc_bytes.h"
#include "catalog/catalog.h"
#include "scan_run.h"

namespace catprint::scan {
namespace {

using testing::FileText;

class ScanToolTest : public ScanTest {};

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
  MakeFile("floppy one/games/CARDS.ARC", ArcMemberBytes("SOLITR.EXE", 8, 30, 5918, 0x6000, 52340) +
                                             ArcMemberBytes("POKER.EXE", 2, 10, 5918, 0x6000, 10) +
                                             kArcEnd);
  MakeFile("floppy one/games/broken.arc", ArcMemberBytes("A.TXT", 2, 10, 5918, 0, 10) + "junk");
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
  const ScanRun run = RunScan({catalog, dir_.PathOf("floppy one")});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "catprint-scan: " + dir_.PathOf("floppy one/games/broken.arc") +
                         ": damaged archive (no member header at byte 39), listed as far as it "
                         "can be read\n");

  const std::string deep_path =
      "FLOPPY ONE:\\DEEP\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH"
      "\\ABCDEFGH";
  // Folder paths are written whole, and the reader keeps them whole.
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
                "    1 32 1 7334 [12:34:56  ] LONGFI~1.HTM {Long file name 2.html}\n"
                "    1 32 6 7334 [12:34:56  ] LONGFI~2.HTM {A web page}\n"
                "    1 32 4 33 [00:00:00  ] OLD.TXT {From before DOS}\n"
                "    1 32 5 7334 [12:34:56  ] README.TXT\n"
                "    1 32 2 7334 [12:34:56  ] README~1.TXT {readme.txt}\n"
                "    1 32 2 7334 [12:34:56  ] __~1.TXT {??.txt}\n"
                // Each directory's folder entry, before those inside it, with its whole path.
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
                deep_path + "}\n" +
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
  ASSERT_EQ(RunScan({catalog, dir_.PathOf("disk")}).code, 0);
  ASSERT_EQ(RunScan({"--append", "--label", "second", catalog, dir_.PathOf("other")}).code, 0);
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
  ASSERT_EQ(RunScan({catalog, "--append", dir_.PathOf("disk")}).code, 0);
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

TEST_F(ScanToolTest, ReplacingAVolumeSaysWhatChangedInIt) {
  MakeDir("disk");
  MakeDir("disk/sub");
  MakeFile("disk/gone.txt", "1");
  MakeFile("disk/grows.txt", "22");
  MakeFile("disk/same.txt", "4444");
  MakeFile("disk/sub/dated.txt", "333");
  const auto set_times = [this] {
    for (const char* name :
         {"disk/sub/dated.txt", "disk/sub", "disk/grows.txt", "disk/same.txt", "disk"}) {
      SetTime(name, 1994);
    }
  };
  set_times();
  const std::string catalog = outputs_.PathOf("DISKS.CAT");
  ASSERT_EQ(RunScan({catalog, dir_.PathOf("disk")}).code, 0);
  ScanRun run = RunScan({"--append", "--label", "other", catalog, dir_.PathOf("disk")});
  EXPECT_EQ(run.err, "") << "a volume added, not replaced";
  run = RunScan({"--append", catalog, dir_.PathOf("disk")});
  EXPECT_EQ(run.err, "DISK: 5 entries, was 5: 0 added, 0 removed, 0 changed\n");

  ASSERT_EQ(::unlink(dir_.PathOf("disk/gone.txt").c_str()), 0);
  MakeFile("disk/grows.txt", "222");
  MakeFile("disk/sub/new.txt", "1");
  MakeFile("disk/new.txt", "1");
  set_times();
  SetTime("disk/sub/dated.txt", 1995);
  SetTime("disk/sub/new.txt", 1994);
  SetTime("disk/new.txt", 1994);
  run = RunScan({"--append", catalog, dir_.PathOf("disk")});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "DISK: 6 entries, was 5: 2 added, 1 removed, 2 changed\n");
  // A scan that fails replaces nothing and says nothing of it.
  run = RunScan({"--append", catalog, dir_.PathOf("disk"), dir_.PathOf("no such folder")});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err.find("entries, was"), std::string::npos) << run.err;
}

TEST_F(ScanToolTest, AppendToAFileThatIsNoCatalogueChangesNothing) {
  MakeDir("disk");
  const std::string catalog = MakeFile("NOTES.TXT", "Dear Sir,\r\n");
  const ScanRun run = RunScan({"--append", catalog, dir_.PathOf("disk")});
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
  const std::string fifo = dir_.PathOf("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string catalog = outputs_.PathOf("X.CAT");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string message;  // the first line of the standard error
  };
  const Case cases[] = {
      {"no arguments", {}, 2, "catprint-scan: needs a CATALOG and at least one PATH"},
      {"no PATH", {catalog}, 2, "catprint-scan: needs a CATALOG and at least one PATH"},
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
       "catprint-scan: --label names one PATH only"},
      {"a label that leaves no name",
       {"--label", " ", catalog, disk},
       2,
       "catprint-scan: option '--label' makes no volume name of ' '"},
      {"a PATH that does not exist",
       {catalog, disk, dir_.PathOf("missing")},
       1,
       "catprint-scan: " + dir_.PathOf("missing") + ": No such file or directory"},
      {"a PATH that is neither a folder nor a disk image",
       {catalog, file},
       1,
       "catprint-scan: " + file + ": not a disk image (too short for a disk image)"},
      {"a pipe, which never gives an end",
       {catalog, fifo},
       1,
       "catprint-scan: " + fifo + ": neither a folder nor a disk image"},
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
    const ScanRun run = RunScan(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
    EXPECT_EQ(FileText(catalog), "") << "nothing is written on failure";
  }
  const ScanRun help = RunScan({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(
      help.out.starts_with("usage: catprint-scan [--label NAME] [--append] CATALOG PATH..."));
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
  const std::string catalog = FolderForNobody() + "/DISKS.CAT";
  const ScanRun run = RunScan({catalog, dir_.PathOf("disk")}, as_nobody);
  ::chmod(secret.c_str(), 0755);
  if (const std::string why = WhyNobodyDidNotRun(run); !why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "catprint-scan: " + secret + ": folder left out: Permission denied\n");
  const std::string tree = LoadedTree(catalog);
  EXPECT_NE(tree.find("] SECRET\n"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("{DISK:\\SECRET}"), std::string::npos) << tree;
  EXPECT_NE(tree.find("] X.TXT\n"), std::string::npos) << tree;
}

TEST_F(ScanToolTest, FoldersWhosePathsPassWhatACatalogueHoldsAreLeftOutAndCounted) {
  // A chain of 300 folders of 8-character names, a file in each: DEEP:\ABCDEFGH\... is 248
  // characters long at the 27th, where folders and archives stand whose paths just fit (255 and
  // 254 characters) and just do not (256, 257 and 261).
  std::string chain = "deep";
  MakeDir(chain);
  std::string boundary;
  for (int level = 1; level <= 300; ++level) {
    MakeDir(chain += "/ABCDEFGH");
    MakeFile(chain + "/F.TXT", "f");
    if (level == 27) boundary = chain;
  }
  const std::string arc = ArcMemberBytes("A.TXT", 2, 1, 5918, 0, 1) + kArcEnd;
  MakeDir(boundary + "/ABCDEF");
  MakeFile(boundary + "/ABCDEF/IN.TXT", "in");
  MakeDir(boundary + "/ABCDEFG");
  MakeFile(boundary + "/ABCDEFG/OUT.TXT", "out");
  MakeFile(boundary + "/X.ARC", arc);
  MakeFile(boundary + "/LONGNAME.ARC", arc);

  const std::string catalog = outputs_.PathOf("DEEP.CAT");
  const ScanRun run = RunScan({catalog, dir_.PathOf("deep")});
  EXPECT_EQ(run.code, 0);
  const std::string named = dir_.PathOf("deep") + "/.../ABCDEFGH/";
  const std::string why =
      ": folder left out: its path in the catalogue would pass 255 characters\n";
  EXPECT_EQ(run.err, "catprint-scan: " + named + "ABCDEFG" + why + "catprint-scan: " + named +
                         "ABCDEFGH" + why + "catprint-scan: " + named + "LONGNAME.ARC" + why +
                         "catprint-scan: 3 folders left out: their paths pass 255 characters\n");

  // The folders that fit are written, their paths whole; nothing of those left out but their
  // names in the listing of the folder that holds them.
  const std::string text = FileText(catalog);
  std::string boundary_path = "DEEP:";
  for (int level = 1; level <= 27; ++level) boundary_path += "\\ABCDEFGH";
  ASSERT_EQ(boundary_path.size(), 248u);
  std::size_t folders = 0, longest = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    folders += line.starts_with("DEEP:");
    longest = std::max(longest, line.size());
    at = end + 2;
  }
  EXPECT_EQ(folders, 1u + 27 + 2);
  EXPECT_EQ(longest, 255u);
  EXPECT_NE(text.find("\r\n" + boundary_path + "\\ABCDEF\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n" + boundary_path + "\\X.ARC\r\n"), std::string::npos);
  EXPECT_EQ(text.find("OUT.TXT"), std::string::npos);
  EXPECT_LT(text.size(), 10000u);
  const std::string tree = LoadedTree(catalog);
  for (const char* name : {"] ABCDEFG\n", "] ABCDEFGH\n", "] LONGNAME.ARC\n", "] IN.TXT\n"}) {
    EXPECT_NE(tree.find(name), std::string::npos) << name;
  }
}

TEST_F(ScanToolTest, AVolumeFolderThatCannotBeReadLeavesTheCatalogueAsItWas) {
  MakeDir("disk");
  MakeFile("disk/one.txt", "1");
  MakeDir("other");
  const std::string catalog = FolderForNobody() + "/DISKS.CAT";
  ASSERT_EQ(RunScan({catalog, dir_.PathOf("disk"), dir_.PathOf("other")}).code, 0);
  ASSERT_EQ(::chmod(catalog.c_str(), 0666), 0);
  const std::string before = FileText(catalog);
  // Its names can be read but none of its entries reached, nor the folder itself entered.
  ASSERT_EQ(::chmod(dir_.PathOf("disk").c_str(), 0444), 0);
  // Root reads any folder: the scan then runs as nobody.
  const bool as_nobody = ::geteuid() == 0;
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "--append" : "a new catalogue");
    std::vector<std::string> args = {catalog, dir_.PathOf("disk")};
    if (append) args.insert(args.begin(), "--append");
    const ScanRun run = RunScan(args, as_nobody);
    if (const std::string why = WhyNobodyDidNotRun(run); !why.empty()) {
      ::chmod(dir_.PathOf("disk").c_str(), 0755);
      GTEST_SKIP() << why;
    }
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "catprint-scan: " + dir_.PathOf("disk") +
                           ": folder cannot be read: Permission denied\n");
    EXPECT_EQ(FileText(catalog), before);
    EXPECT_EQ(testing::DirectoryNames(outputs_.PathOf("out")),
              std::vector<std::string>{"DISKS.CAT"});
  }
  ::chmod(dir_.PathOf("disk").c_str(), 0755);
}

}  // namespace
}  // namespace catprint::scan
