// The folder walk over a scripted folder tree: the catalogue's order whatever order the disk
// lists its names in, folders and names that cannot be read, symbolic links and paths too long
// for a catalogue, without a real disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "arc_bytes.h"
#include "scan/volume_scan.h"
#include "scripted_folders.h"

namespace catprint::scan {
namespace {

// Each folder's path, then one line an entry: name, attribute, size and comment.
std::string Dump(const Volume& volume) {
  // Folders and entries go out in the order the volume holds them, so comparing this text checks
  // the order along with the contents.
  std::string out;
  for (const Folder& folder : volume.folders) {
    out += folder.path + "\n";
    for (const ListedEntry& entry : folder.entries) {
      out +=
          "  " + entry.name + " " + std::to_string(entry.attr) + " " + std::to_string(entry.size);
      // Braces appear only around a comment, so a bare line in an expected text also asserts that
      // the entry has none.
      if (!entry.comment.empty()) out += " {" + entry.comment + "}";
      out += "\n";
    }
  }
  return out;
}

// One line a problem, in the order the walk reported them, so comparing the text checks that order
// too.
std::string Lines(const std::vector<Problem>& problems) {
  std::string out;
  for (const Problem& problem : problems) out += problem.Line() + "\n";
  return out;
}

// What one scan left behind. When the top folder is refused, volume is empty and error gives the
// reason; things merely left out along the way stand in problems.
struct Walked {
  std::optional<Volume> volume;
  std::string problems;
  std::string error;
};

// Scans from a freshly opened top folder. Problem lines start with the fixed "DISK" while
// catalogue paths start with name, which is why a volume called DEEP: still reports its problems
// under DISK/.
Walked Walk(ScriptedFolders& folders, const std::string& name = "DISK:") {
  Walked walked;
  std::vector<Problem> problems;
  const int top = folders.Top();
  walked.volume = ScanVolume(folders, top, "DISK", name, problems, walked.error);
  walked.problems = Lines(problems);
  // Every folder the walk opened is closed again; the top stays the caller's.
  EXPECT_EQ(folders.OpenCount(), 1u);
  // Closed only after the count above, which must still include it.
  folders.CloseFolder(top);
  return walked;
}

TEST(VolumeWalkTest, TheCataloguesOrderWhateverTheDisksOrder) {
  ScriptedFolders folders;
  folders.File("zeta.txt", "zz");
  folders.Folder("Docs");
  folders.File("Docs/inner/deep.txt", "d");
  folders.File("Docs/readme.txt", "r");
  // The end mark adds the 2 in BOX.ARC's expected size. The archive shows up twice: as a file in
  // the root's listing and as a folder of its own, sorted between APPS and DOCS.
  folders.File("BOX.ARC", ArcMemberBytes("MEMBER.TXT", 2, 3, 0, 0, 3) + kArcEnd);
  folders.File("alpha.txt", "long");
  folders.Folder("Apps");
  // DOCS describes the folder the disk calls Docs, so letter case does not matter in the match.
  // The text is 24 + 2 + 11 + 2 = 39 bytes long, the size expected for its own entry.
  folders.File("DESCRIPT.ION", "zeta.txt the last letter\r\nDOCS papers\r\n");
  const Walked walked = Walk(folders);
  ASSERT_TRUE(walked.volume) << walked.error;
  EXPECT_EQ(walked.problems, "");
  EXPECT_EQ(walked.volume->free_bytes, 1234567);
  // Names are upper-cased, with files and folders sorted together. A folder has attribute 16 and
  // size -1, a file 32 and its length.
  EXPECT_EQ(Dump(*walked.volume),
            "DISK:\n"
            "  ALPHA.TXT 32 4\n"
            "  APPS 16 -1\n"
            "  BOX.ARC 32 " +
                std::to_string(ArcMemberBytes("MEMBER.TXT", 2, 3, 0, 0, 3).size() + 2) +
                "\n"
                "  DESCRIPT.ION 32 39\n"
                "  DOCS 16 -1 {papers}\n"
                "  ZETA.TXT 32 2 {the last letter}\n"
                "DISK:\\APPS\n"
                "DISK:\\BOX.ARC\n"
                "  MEMBER.TXT 32 3\n"
                "DISK:\\DOCS\n"
                "  INNER 16 -1\n"
                "  README.TXT 32 1\n"
                "DISK:\\DOCS\\INNER\n"
                "  DEEP.TXT 32 1\n");
}

TEST(VolumeWalkTest, ThousandsOfFoldersEachInItsPlace) {
  // 60 folders of 60: more folders than the walk's first blocks of records hold.
  ScriptedFolders folders;
  // Created from the highest number down, so the order of creation is not the order expected
  // below.
  for (int top = 59; top >= 0; --top) {
    for (int sub = 59; sub >= 0; --sub) {
      folders.File("D" + std::to_string(top) + "/S" + std::to_string(sub) + "/F.TXT", "f");
    }
  }
  const Walked walked = Walk(folders);
  ASSERT_TRUE(walked.volume) << walked.error;
  // The root, then each top folder directly followed by its own subfolders: 1 + 60 + 60 * 60 =
  // 3661 paths.
  std::vector<std::string> expected = {"DISK:"};
  std::vector<std::string> tops, subs;
  for (int n = 0; n < 60; ++n) {
    tops.push_back("D" + std::to_string(n));
    subs.push_back("S" + std::to_string(n));
  }
  // The catalogue sorts names as text, so D10 comes before D2; the numeric order of the loop above
  // would not match.
  std::sort(tops.begin(), tops.end());
  std::sort(subs.begin(), subs.end());
  for (const std::string& top : tops) {
    expected.push_back("DISK:\\" + top);
    for (const std::string& sub : subs) expected.push_back("DISK:\\" + top + "\\" + sub);
  }
  std::vector<std::string> paths;
  for (const Folder& folder : walked.volume->folders) {
    paths.push_back(folder.path);
    // Two backslashes, as in DISK:\D5\S7, mark a subfolder, which holds just F.TXT.
    if (std::count(folder.path.begin(), folder.path.end(), '\\') == 2) {
      EXPECT_EQ(folder.entries.size(), 1u) << folder.path;
    }
  }
  EXPECT_EQ(paths, expected);
}

TEST(VolumeWalkTest, WhatCannotBeReadIsLeftOutAndSaid) {
  ScriptedFolders folders;
  folders.File("one.txt", "1");
  folders.File("Secret/hidden.txt", "h");
  // Here the folder's contents fail, not its status, so it keeps its entry; gone.txt below fails
  // on status and loses its entry altogether.
  folders.FailReading("Secret", EACCES);
  folders.File("gone.txt", "g");
  folders.FailStatus("gone.txt", ENOENT);
  // A DESCRIPT.ION that fails costs only itself: Docs still becomes a folder of the volume, here
  // without entries.
  folders.File("Docs/DESCRIPT.ION", "");
  folders.FailStatus("Docs/DESCRIPT.ION", EIO);
  const Walked walked = Walk(folders);
  ASSERT_TRUE(walked.volume) << walked.error;
  // The top folder's own names are reported first, then its subfolders in catalogue order: Docs
  // before Secret, though Secret was added first.
  EXPECT_EQ(walked.problems,
            "DISK/gone.txt: left out: No such file or directory\n"
            "DISK/Docs/DESCRIPT.ION: left out: Input/output error\n"
            "DISK/Secret: folder left out: Permission denied\n");
  // The folder stays in its folder's listing, without a folder of its own.
  EXPECT_EQ(Dump(*walked.volume),
            "DISK:\n  DOCS 16 -1\n  ONE.TXT 32 1\n  SECRET 16 -1\nDISK:\\DOCS\n");

  // A top folder that cannot be read makes no volume, rather than an empty one.
  ScriptedFolders shut;
  shut.File("x.txt", "x");
  // The empty path names the top folder itself. Its failure goes to error, and problems stays
  // empty.
  shut.FailReading("", EACCES);
  const Walked refused = Walk(shut);
  EXPECT_FALSE(refused.volume);
  EXPECT_EQ(refused.error, "folder cannot be read: Permission denied");
  EXPECT_EQ(refused.problems, "");
}

TEST(VolumeWalkTest, SymbolicLinksAreListedAsFilesAndNeverFollowed) {
  ScriptedFolders folders;
  folders.File("Real/IN.TXT", "in");
  // A link's size is the length of its target's text: Real gives 4, /etc/passwd 11 and
  // ../DESCRIPT.ION 15.
  folders.Link("tofolder", "Real");
  folders.Link("LINK.ZIP", "/etc/passwd");
  folders.Link("DESCRIPT.ION", "../DESCRIPT.ION");
  const Walked walked = Walk(folders);
  ASSERT_TRUE(walked.volume) << walked.error;
  EXPECT_EQ(walked.problems, "");
  EXPECT_EQ(Dump(*walked.volume),
            "DISK:\n  DESCRIPT.ION 32 15\n  LINK.ZIP 32 11\n  REAL 16 -1\n  TOFOLDER 32 4\n"
            "DISK:\\REAL\n  IN.TXT 32 2\n");
}

TEST(VolumeWalkTest, FoldersWhosePathsPassWhatACatalogueHoldsAreNeverRead) {
  // DEEP:\ABCDEFGH\... is 248 characters long at the 27th folder, where ABCDEF makes 255.
  ScriptedFolders folders;
  std::string boundary;
  for (int level = 1; level <= 27; ++level)
    boundary += (level > 1 ? "/" : "") + std::string("ABCDEFGH");
  // Five characters of DEEP: and 27 times 9, a backslash and eight letters, make 248. \ABCDEF adds
  // 7 and just fits at 255; \ABCDEFG adds 8 and passes it at 256.
  folders.File(boundary + "/ABCDEF/IN.TXT", "in");
  folders.File(boundary + "/ABCDEFG/OUT.TXT", "out");
  // Read, it would say so.
  folders.FailReading(boundary + "/ABCDEFG", EIO);
  // An archive becomes a folder of the catalogue, so its path is measured too: 248 + 13 = 261.
  folders.File(boundary + "/LONGNAME.ARC", kArcEnd);
  const Walked walked = Walk(folders, "DEEP:");
  ASSERT_TRUE(walked.volume) << walked.error;
  const std::string why =
      ": folder left out: its path in the catalogue would pass 255 characters\n";
  // Long paths are cut in the middle of the message, keeping the start, the last folder and the
  // name left out.
  EXPECT_EQ(walked.problems,
            "DISK/.../ABCDEFGH/ABCDEFG" + why + "DISK/.../ABCDEFGH/LONGNAME.ARC" + why);
  EXPECT_EQ(walked.volume->folders_too_deep, 2u);
  // The root, the 27 levels and ABCDEF. The two left out, one of them the archive, appear only in
  // folders_too_deep.
  ASSERT_EQ(walked.volume->folders.size(), 1u + 27 + 1);
  EXPECT_EQ(walked.volume->folders.back().path.size(), 255u);
  EXPECT_EQ(walked.volume->folders.back().entries.at(0).name, "IN.TXT");
}

}  // namespace
}  // namespace catprint::scan
