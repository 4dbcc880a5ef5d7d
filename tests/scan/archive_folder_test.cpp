// Archives made by the real archivers, listed as the catalogue lists an archive's folder.
#include "scan/archive_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "media_tools.h"
#include "support/scratch_dir.h"

namespace catprint::scan {
namespace {

using testing::FileText;
using testing::PutFile;

// One line a member: name, size, date, time and comment.
std::string Dump(const std::vector<ListedEntry>& entries) {
  std::string out;
  for (const ListedEntry& entry : entries) {
    out += entry.name + " " + std::to_string(entry.size) + " " + std::to_string(entry.stamp.date) +
           " " + std::to_string(entry.stamp.time);
    if (!entry.comment.empty()) out += " {" + entry.comment + "}";
    out += "\n";
  }
  return out;
}

class ArchiveFolderTest : public ::testing::Test {
 protected:
  // README.TXT at the top; docs/readme.txt, docs/Long file name.html and docs/sub/b.txt below,
  // all of 25 December 2026, 10:20:30.
  ArchiveFolderTest() {
    const std::string tree = dir_.PathOf("tree");
    for (const char* folder : {"", "/docs", "/docs/sub"}) ::mkdir((tree + folder).c_str(), 0755);
    PutFile(tree + "/README.TXT", "abc");
    PutFile(tree + "/docs/readme.txt", "de");
    PutFile(tree + "/docs/Long file name.html", "f");
    PutFile(tree + "/docs/sub/b.txt", "ghij");
    for (const char* path : {"/README.TXT", "/docs/readme.txt", "/docs/Long file name.html",
                             "/docs/sub/b.txt", "/docs/sub", "/docs", ""}) {
      SetFileTime(tree + path, LocalTime(2026, 12, 25, 10, 20, 30));
    }
  }

  std::vector<ListedEntry> List(const std::string& name, std::string& problem) {
    const std::string path = dir_.PathOf(name);
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << path;
    struct stat info {};
    ::fstat(fd, &info);
    FileBytes bytes(fd, static_cast<std::uint64_t>(info.st_size));
    std::vector<ListedEntry> entries = ArchiveFolderEntries(name, bytes, problem);
    ::close(fd);
    return entries;
  }

  std::string Make(const std::string& command) { return RunIn(dir_.Path(), command); }

  testing::ScratchDir dir_{"catprint-archives"};
};

const std::string kFiles = "README.TXT docs/readme.txt 'docs/Long file name.html' docs/sub/b.txt";
constexpr unsigned kDate = DosDateOf(2026, 12, 25);
constexpr unsigned kTime = DosTimeOf(10, 20, 30);

// The members of every format: flat, named 8.3 by the last part of their path, unique in the
// archive with those at the top keeping their names, the path inside folders as the comment.
TEST_F(ArchiveFolderTest, EveryFormatListsItsMembersFlat) {
  const std::string stamp = " " + std::to_string(kDate) + " " + std::to_string(kTime);
  const std::string members = "B.TXT 4" + stamp + " {docs\\sub\\b.txt}\n" + "LONGFI~1.HTM 1" +
                              stamp + " {docs\\Long file name.html}\n" + "README.TXT 3" + stamp +
                              "\n" + "README~1.TXT 2" + stamp + " {docs\\readme.txt}\n";
  struct Case {
    const char* name;
    const char* tool;
    std::string command;
  };
  const Case cases[] = {
      {"A.ZIP", "zip", "cd tree && zip -qr ../A.ZIP ."},
      {"A.7Z", "7z", "cd tree && 7z a -bso0 -bsp0 ../A.7Z ."},
      {"A.TAR", "tar", "tar -C tree -cf A.TAR ."},
      {"A.TGZ", "tar", "tar -C tree -czf A.TGZ ."},
      {"A.TAZ", "bsdtar", "bsdtar -C tree -cZf A.TAZ ."},
      {"A.LZH", "jlha", "cd tree && jlha a ../A.LZH " + kFiles + " >/dev/null"},
      {"A.LHA", "jlha", "cd tree && jlha a ../A.LHA " + kFiles + " >/dev/null"},
      {"A.CAB", "gcab", "cd tree && gcab -c ../A.CAB " + kFiles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!MissingTool({c.tool}).empty()) {
      std::printf("%s is not installed: %s not made\n", c.tool, c.name);
      continue;
    }
    ASSERT_EQ(Make(c.command), "");
    std::string problem = "?";
    EXPECT_EQ(Dump(List(c.name, problem)), members);
    EXPECT_EQ(problem, "");
  }
}

TEST_F(ArchiveFolderTest, DamagedAndEncryptedArchivesListWhatCanBeRead) {
  SKIP_WITHOUT("zip", "7z", "/usr/bin/python3");
  ASSERT_EQ(Make("cd tree && zip -qr ../A.ZIP . && zip -qr -P secret ../LOCKED.ZIP . && "
                 "7z a -bso0 -bsp0 -psecret -mhe=on ../LOCKED.7Z ."),
            "");
  // Python's zipfile, writing to a pipe, keeps each size after the member's data.
  ASSERT_EQ(Make("/usr/bin/python3 -c \"import sys, zipfile\n"
                 "with zipfile.ZipFile(sys.stdout.buffer, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                 "  with z.open('big.txt', 'w') as f: f.write(b'x' * 100000)\n"
                 "  with z.open('small.txt', 'w') as f: f.write(b'y' * 10)\n\" | cat >STREAM.ZIP"),
            "");
  const std::string whole = FileText(dir_.PathOf("A.ZIP"));
  // Cut in the third member's data: the central directory is gone, the local headers are read.
  PutFile(dir_.PathOf("CUT.ZIP"), whole.substr(0, whole.find("Long file name") + 20));
  const std::string stream = FileText(dir_.PathOf("STREAM.ZIP"));
  PutFile(dir_.PathOf("NOEND.ZIP"), stream.substr(0, stream.find("PK\x01\x02")));
  PutFile(dir_.PathOf("NOTES.ZIP"), "Dear Sir,\r\n");
  PutFile(dir_.PathOf("EMPTY.TGZ"), "");

  struct Case {
    const char* name;
    std::string names;  // of the members listed
    std::string problem_start;
  };
  const Case cases[] = {
      {"CUT.ZIP", "README.TXT README~1.TXT ", "damaged archive ("},
      {"LOCKED.ZIP", "B.TXT LONGFI~1.HTM README.TXT README~1.TXT ",
       "encrypted archive, listed as far as it can be read"},
      {"LOCKED.7Z", "", "encrypted archive ("},
      {"NOEND.ZIP", "BIG.TXT SMALL.TXT ", "damaged archive ("},
      {"NOTES.ZIP", "", "damaged archive ("},
      {"EMPTY.TGZ", "", "damaged archive ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    const std::vector<ListedEntry> entries = List(c.name, problem);
    std::string names;
    for (const ListedEntry& entry : entries) names += entry.name + " ";
    EXPECT_EQ(names, c.names);
    EXPECT_TRUE(problem.starts_with(c.problem_start)) << problem;
    EXPECT_TRUE(problem.ends_with(", listed as far as it can be read")) << problem;
  }
  // Sizes that follow the data are measured.
  std::string problem;
  EXPECT_EQ(Dump(List("NOEND.ZIP", problem)).substr(0, 14), "BIG.TXT 100000");
}

TEST(ArchiveFileTest, ByTheExtensionOfAFormatItReads) {
  for (const char* name : {"A.ARC", "a.zip", "X.Lzh", "a.lha", "b.7z", "c.rar", "d.cab", "e.tar",
                           "f.tgz", "g.taz", "long name.zip"}) {
    EXPECT_TRUE(IsArchiveFile(name)) << name;
  }
  // ARJ, ZOO and PAK are archives in catalogues made elsewhere, but libarchive reads none.
  for (const char* name :
       {"a.arj", "a.zoo", "a.pak", "a.tar.gz", "zip", ".zip", "a.zipx", "a.archive", "a"}) {
    EXPECT_FALSE(IsArchiveFile(name)) << name;
  }
}

}  // namespace
}  // namespace catprint::scan
