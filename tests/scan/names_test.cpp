// Today's names on media made by the real tools (xorriso and genisoimage, 7z, gcab, zip, jlha,
// mkfs.fat and mcopy), scanned by catprint-scan and checked name by name against what bsdtar,
// 7z, lhasa and mtools list: every name kept, under a unique DOS name, the long name as the
// comment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arc_bytes.h"
#include "media_tools.h"
#include "scan_run.h"

namespace catprint::scan {
namespace {

using testing::FileText;
using testing::PutFile;

// The names of today's files, in UTF-8, and what a catalogue lists each as: its DOS name in code
// page 437 and its long name as the comment, the characters the PC set has not as '?'.
struct TodaysName {
  const char* name;
  const char* listed;
};
const TodaysName kTodaysNames[] = {
    {"caf\xC3\xA9 menu.txt", "CAF\x90ME~1.TXT {caf\x82 menu.txt}"},
    {"\xC3\x9C"
     "ber.txt",
     "\x9A"
     "BER.TXT\n"},  // an 8.3 name: no comment
    {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80.txt",
     "______~1.TXT {?????? ???.txt}"},
    {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "___~1.TXT {???.txt}"},
    {"My Holiday Photos 2026.jpg", "MYHOLI~1.JPG {My Holiday Photos 2026.jpg}"},
    {"A long file.txt", "ALONGF~1.TXT {A long file.txt}"},
    {"readme.txt", "README.TXT\n"},  // only the letter case differs: no comment
};

class NamesTest : public ScanTest {
 protected:
  // The folder "names": today's names at its top and a folder "\xC3\x84rger" (Ärger) with one.
  void MakeNames() {
    MakeDir("names");
    for (const TodaysName& name : kTodaysNames) MakeFile("names/" + std::string(name.name), "x");
    MakeDir("names/\xC3\x84rger");
    MakeFile("names/\xC3\x84rger/inner.txt", "in");
  }

  // The lines of a command's output.
  std::vector<std::string> Lines(const std::string& command) {
    const std::string out = OutputOf(dir_.Path(), command);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < out.size();) {
      const std::size_t end = out.find('\n', at);
      lines.push_back(out.substr(at, end - at));
      at = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
  }
};

std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) {
    ++count;
  }
  return count;
}

// Every file bsdtar lists on a CD is in the catalogue, under the name and comment expected;
// Joliet names (what Windows shows) and Rock Ridge names (on a CD without Joliet) alike.
TEST_F(NamesTest, CdsKeepEveryName) {
  SKIP_WITHOUT("xorriso", "genisoimage", "bsdtar");
  MakeNames();
  struct Case {
    const char* what;
    std::string command;
  };
  const Case cases[] = {
      {"xorriso, Joliet", "xorriso -as mkisofs -quiet -J -V NAMES -o cd.iso names"},
      {"xorriso, Joliet and Rock Ridge",
       "xorriso -as mkisofs -quiet -J -R -V NAMES -o cd.iso names"},
      {"genisoimage, Joliet", "genisoimage -quiet -J -V NAMES -o cd.iso names"},
      {"xorriso, Rock Ridge alone", "xorriso -as mkisofs -quiet -R -V NAMES -o cd.iso names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RunIn(dir_.Path(), "rm -f cd.iso && " + c.command), "");
    const std::string tree = Scanned(dir_.PathOf("cd.iso"));
    EXPECT_EQ(scan_err, "");
    std::size_t files = 0;
    for (const std::string& path : Lines("bsdtar -tf cd.iso")) {
      if (!path.empty() && path != "." && path.back() != '/' && path != "\xC3\x84rger") ++files;
    }
    EXPECT_EQ(files, std::size(kTodaysNames) + 1);
    EXPECT_EQ(CountOf(tree, " 1 32 "), files) << tree;
    for (const TodaysName& name : kTodaysNames) {
      EXPECT_NE(tree.find("] " + std::string(name.listed)), std::string::npos) << name.name << "\n"
                                                                               << tree;
    }
    EXPECT_NE(tree.find("] \x8ERGER {NAMES:\\\x8ERGER}\n    1 32 2 "), std::string::npos) << tree;
  }
}

// The members of 7-Zip, CAB, ZIP and TAR archives with UTF-8 names as 7z lists them.
TEST_F(NamesTest, ArchiveMembersKeepTheirNames) {
  SKIP_WITHOUT("7z", "gcab", "zip", "tar");
  MakeNames();
  MakeDir("arcs");
  std::string names;
  for (const TodaysName& name : kTodaysNames) names += " " + Quoted(name.name);
  ASSERT_EQ(RunIn(dir_.PathOf("names"), "7z a -bso0 -bsp0 ../arcs/A.7Z" + names +
                                            " && gcab -c ../arcs/A.CAB" + names +
                                            " && zip -q -UN=UTF8 ../arcs/A.ZIP" + names +
                                            " && zip -q -UN=UTF8 ../arcs/A.ZIP \xC3\x84rger/*" +
                                            " && tar cf ../arcs/A.TAR" + names),
            "");
  const std::string tree = Scanned(dir_.PathOf("arcs"));
  EXPECT_EQ(scan_err, "");
  for (const char* archive : {"A.7Z", "A.CAB", "A.TAR", "A.ZIP"}) {
    SCOPED_TRACE(archive);
    const std::string archive_path = dir_.PathOf("arcs/" + std::string(archive));
    std::size_t members = 0;
    for (const std::string& line : Lines("7z l -slt " + Quoted(archive_path))) {
      if (line.starts_with("Path = ") && line != "Path = " + archive_path) ++members;
    }
    const std::size_t at = tree.find("{ARCS:\\" + std::string(archive) + "}\n");
    ASSERT_NE(at, std::string::npos) << tree;
    const std::size_t end = tree.find("{ARCS:\\", at + 1);
    const std::string listing = tree.substr(at, end - at);
    EXPECT_EQ(CountOf(listing, " 1 32 "), members) << listing;
    for (const TodaysName& name : kTodaysNames) {
      EXPECT_NE(listing.find("] " + std::string(name.listed)), std::string::npos)
          << name.name << "\n"
          << listing;
    }
  }
  // A member in a folder of its archive has its path as its comment, its long name in it.
  EXPECT_NE(tree.find("] INNER.TXT {\x8Erger\\inner.txt}"), std::string::npos) << tree;

  // Without long names: the member's path stays, the long names go.
  const std::string bare = Scanned(dir_.PathOf("arcs"), {"--long-names", "none"});
  EXPECT_NE(bare.find("] MYHOLI~1.JPG\n"), std::string::npos) << bare;
  EXPECT_NE(bare.find("] INNER.TXT {\x8Erger\\inner.txt}"), std::string::npos) << bare;
  const ScanRun refused = RunScan({"--long-names", "all", outputs_.PathOf("X.CAT"), "."});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("comment or none"), std::string::npos) << refused.err;
}

// Names that are no UTF-8, in archives that do not say what they are in: an LZH jlha wrote (in
// the bytes Java gives the names), ZIPs and TARs of code page 437 and of Latin-1 names.
TEST_F(NamesTest, NamesOfNoUtf8AreReadAsPcOrLatin1) {
  SKIP_WITHOUT("jlha", "lhasa", "zip", "tar");
  MakeDir("lzh");
  for (const char* name : {"caf\xC3\xA9.txt",
                           "\xC3\x9C"
                           "ber.txt",
                           "plain.txt"}) {
    MakeFile("lzh/" + std::string(name), "x");
  }
  MakeDir("arcs");
  ASSERT_EQ(RunIn(dir_.PathOf("lzh"), "jlha a ../arcs/A.LZH *.txt >/dev/null 2>&1"), "");
  MakeDir("pc");
  MakeFile("pc/caf\x82.txt", "x");
  MakeFile(
      "pc/\x9A"
      "BER.TXT",
      "x");
  MakeDir("latin1");
  MakeFile("latin1/caf\xE9.txt", "x");
  MakeFile(
      "latin1/\xDC"
      "ber.txt",
      "x");
  ASSERT_EQ(RunIn(dir_.Path(),
                  "cd pc && LC_ALL=C zip -q ../arcs/PC.ZIP * && cd ../latin1 && "
                  "LC_ALL=C zip -q ../arcs/LATIN1.ZIP * && tar cf ../arcs/LATIN1.TAR * && "
                  "cd ../pc && tar cf ../arcs/PC.TAR *"),
            "");
  const std::string tree = Scanned(dir_.PathOf("arcs"));
  EXPECT_EQ(scan_err, "");
  std::size_t lhasa_members = 0;
  for (const std::string& line : Lines("lhasa l arcs/A.LZH")) {
    if (line.starts_with("[")) ++lhasa_members;
  }
  EXPECT_EQ(lhasa_members, 3u);
  for (const char* archive : {"A.LZH", "PC.ZIP", "LATIN1.ZIP", "PC.TAR", "LATIN1.TAR"}) {
    SCOPED_TRACE(archive);
    const std::size_t at = tree.find("{ARCS:\\" + std::string(archive) + "}\n");
    ASSERT_NE(at, std::string::npos) << tree;
    const std::string listing = tree.substr(at, tree.find("{ARCS:\\", at + 1) - at);
    EXPECT_NE(listing.find("] CAF\x90.TXT\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("] \x9A"
                           "BER.TXT\n"),
              std::string::npos)
        << listing;
  }
}

// An archive cut where its members' headers still read whole says it was cut; a member without
// a name is listed under one made up, with a line.
TEST_F(NamesTest, CutArchivesAndNamelessMembersAreSaid) {
  SKIP_WITHOUT("jlha", "tar", "gcab");
  MakeDir("files");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    MakeFile("files/" + std::string(name), std::string(3000, name[0]));
  }
  ASSERT_EQ(RunIn(dir_.PathOf("files"),
                  "jlha a ../whole.lzh *.txt >/dev/null 2>&1 && tar cf ../whole.tar *.txt && "
                  "gcab -c ../whole.cab *.txt"),
            "");
  MakeDir("cut");
  const std::string lzh = FileText(dir_.PathOf("whole.lzh"));
  PutFile(dir_.PathOf("cut/END.LZH"), lzh.substr(0, lzh.size() - 1));  // the end mark gone
  // The TAR after its first member: its header and its data's six blocks.
  PutFile(dir_.PathOf("cut/ONE.TAR"), FileText(dir_.PathOf("whole.tar")).substr(0, 7 * 512));
  const std::string cab = FileText(dir_.PathOf("whole.cab"));
  PutFile(dir_.PathOf("cut/HALF.CAB"), cab.substr(0, cab.size() / 2));
  PutFile(dir_.PathOf("cut/NONAME.ARC"), ArcMemberBytes("", 2, 3, 5918, 0, 3) +
                                             ArcMemberBytes("NONAME~1", 2, 3, 5918, 0, 3) +
                                             kArcEnd);
  const std::string tree = Scanned(dir_.PathOf("cut"));
  const std::string where = "catprint-scan: " + dir_.PathOf("cut/");
  const std::string damaged = ": damaged archive (cut short: ";
  EXPECT_EQ(scan_err,
            where + "END.LZH" + damaged + "no end mark), listed as far as it can be read\n" +
                where + "HALF.CAB" + damaged + std::to_string(cab.size() / 2) + " of its " +
                std::to_string(cab.size()) + " bytes), listed as far as it can be read\n" + where +
                "NONAME.ARC: a member without a name listed as NONAME~2\n" + where + "ONE.TAR" +
                damaged + "no end blocks), listed as far as it can be read\n");
  EXPECT_NE(tree.find("] NONAME~1\n    1 32 3 5918 [00:00:00  ] NONAME~2\n"), std::string::npos)
      << tree;
  EXPECT_EQ(CountOf(tree, "] C.TXT\n"), 2u) << tree;  // the LZH's and the CAB's
}

// A folder and the FAT disk its files are copied to by mcopy list the same: the short names
// mtools gives, the long names as comments.
TEST_F(NamesTest, AFolderIsNamedAsItsCopyOnAFatDisk) {
  SKIP_WITHOUT("mkfs.fat", "mcopy", "mshortname");
  MakeNames();
  MakeFile("names/ab cd.e f", "x");
  MakeFile("names/x+y=z.txt", "x");
  MakeFile("names/my.holiday.photo.jpg", "x");
  MakeFile("names/DESCRIPT.ION", "\"A long file.txt\" Described, so not named\r\n");
  ASSERT_EQ(RunIn(dir_.Path(),
                  "mkfs.fat -C -n NAMES fat.img 1440 >/dev/null && "
                  "mcopy -s -m -i fat.img names/* ::"),
            "");
  const std::string folder = Scanned(dir_.PathOf("names"), {"--label", "NAMES"});
  const std::string disk = Scanned(dir_.PathOf("fat.img"));
  const auto body = [](const std::string& tree) {
    // Past the volume's line and its top folder's, whose dates say where the volume came from.
    return tree.substr(tree.find('\n', tree.find('\n') + 1) + 1);
  };
  // mcopy makes a name whose characters it replaced no further (___.TXT); Windows and Linux's
  // vfat number it, as the scan does.
  const auto without_line = [](std::string text, const std::string& what) {
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << text;
    if (at == std::string::npos) return text;
    const std::size_t start = text.rfind('\n', at) + 1;
    return text.erase(start, text.find('\n', at) + 1 - start);
  };
  const std::string disk_body = without_line(body(disk), "] ___.TXT {???.txt}\n");
  const std::string folder_body = without_line(body(folder), "] ___~1.TXT {???.txt}\n");
  EXPECT_EQ(disk_body, folder_body);
  for (const char* name : {"ab cd.e f", "x+y=z.txt", "my.holiday.photo.jpg", "A long file.txt",
                           "caf\xC3\xA9 menu.txt"}) {
    const std::string short_name = MtoolsShortName(dir_.Path(), "fat.img", name);
    ASSERT_NE(short_name, "") << name;
    EXPECT_NE(folder.find("] " + short_name), std::string::npos) << name << "\n" << folder;
  }
  EXPECT_NE(folder.find("] ALONGF~1.TXT {Described, so not named}"), std::string::npos) << folder;
}

}  // namespace
}  // namespace catprint::scan
