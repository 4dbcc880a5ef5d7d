// Disk images made with the real tools (mkfs.fat and mtools, xorriso and genisoimage), scanned by
// catprint-scan without mounting them and checked against the same files in a folder and
// against mtools' own reading of the image.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "media_tools.h"
#include "scan_run.h"

namespace catprint::scan {
namespace {

using testing::FileText;
using testing::PutFile;

// The tree without its first two lines, the volume's and its top folder's, whose dates and sizes
// say where the volume came from rather than what is on it.
std::string Body(const std::string& tree) {
  std::size_t at = tree.find('\n');
  at = at == std::string::npos ? at : tree.find('\n', at + 1);
  return at == std::string::npos ? std::string() : tree.substr(at + 1);
}

// The first line of text that holds what.
std::string LineWith(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  if (at == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', at);
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  return text.substr(from, text.find('\n', at) - from);
}

std::string DigitsOf(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

class ImageScanTest : public ScanTest {
 protected:
  // The folder "disk": files of 2000, 2026 and 2099, a DESCRIPT.ION, a ZIP in a subfolder and a
  // folder of two clusters' worth of entries on a floppy.
  void MakeDisk() {
    MakeDir("disk");
    MakeFile("disk/README.TXT", "hello");
    MakeFile("disk/Y2K.TXT", "2000");
    MakeFile("disk/LATE.TXT", "2099");
    MakeFile("disk/DESCRIPT.ION", "README.TXT The readme\r\nGAMES All the games\r\n");
    MakeDir("disk/EMPTY");
    MakeDir("disk/GAMES");
    MakeDir("disk/GAMES/OLD");
    MakeFile("disk/GAMES/OLD/DOOM.EXE", std::string(3000, 'd'));
    for (int i = 1; i <= 20; ++i) {
      MakeFile("disk/GAMES/OLD/F" + std::to_string(100 + i) + ".TXT", std::to_string(i));
    }
    MakeDir("zip");
    MakeDir("zip/docs");
    MakeFile("zip/docs/a.txt", std::string(2000, 'a'));
    MakeFile("zip/b.txt", "bb");
    for (const char* name : {"zip/docs/a.txt", "zip/b.txt"}) SetTime(name, 1994);
    ASSERT_EQ(RunIn(dir_.Path(), "cd zip && zip -0 -qr ../disk/GAMES/CARDS.ZIP ."), "");

    for (const char* name : {"disk/README.TXT", "disk/DESCRIPT.ION", "disk/GAMES/CARDS.ZIP",
                             "disk/GAMES/OLD/DOOM.EXE"}) {
      SetTime(name, 2026, 12, 25, 10, 20, 30);
    }
    for (int i = 1; i <= 20; ++i)
      SetTime("disk/GAMES/OLD/F" + std::to_string(100 + i) + ".TXT", 1994);
    SetTime("disk/Y2K.TXT", 2000, 1, 1, 0, 0, 0);
    SetTime("disk/LATE.TXT", 2099, 12, 31, 23, 59, 58);
    for (const char* name : {"disk/GAMES/OLD", "disk/GAMES", "disk/EMPTY", "disk"}) {
      SetTime(name, 2026, 12, 24, 8, 0, 0);
    }
  }

  // A FAT image of kilobytes made by mkfs.fat with options, holding the folder disk's files.
  std::string MakeFloppy(const std::string& name, int kilobytes, const std::string& options) {
    const std::string image = dir_.PathOf(name);
    EXPECT_EQ(RunIn(dir_.Path(), "mkfs.fat -C " + options + " " + Quoted(image) + " " +
                                     std::to_string(kilobytes) + " >/dev/null && " +
                                     "mcopy -s -m -i " + Quoted(image) + " disk/* ::"),
              "");
    return image;
  }

  // The catalogue of one path that scans without a problem.
  std::string Scanned(const std::string& path, std::vector<std::string> extra = {}) {
    std::string tree = ScanTest::Scanned(path, std::move(extra));
    EXPECT_EQ(scan_err, "");
    return tree;
  }

  // Each image of cases (its bytes, and why its root folder cannot be read, as the message
  // begins) put at image is refused by a scan that appends to kept: exit 1, one line saying why,
  // kept as it was byte for byte.
  void ExpectRefused(const std::string& image, const std::string& kept,
                     const std::vector<std::pair<std::string, std::string>>& cases) {
    const std::string before = FileText(kept);
    for (const auto& [bytes, why] : cases) {
      SCOPED_TRACE(why);
      PutFile(image, bytes);
      const ScanRun run = RunScan({"--append", kept, image});
      EXPECT_EQ(run.code, 1) << run.err;
      EXPECT_TRUE(run.err.starts_with("catprint-scan: " + image +
                                      ": its root folder cannot be read: " + why))
          << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_EQ(FileText(kept), before);
    }
  }

  // The free space mdir reports of the FAT file system at image (image@@OFFSET for a partition).
  std::string MdirFreeBytes(const std::string& image) {
    return DigitsOf(
        LineWith(OutputOf(dir_.Path(), "mdir -i " + Quoted(image) + " ::"), "bytes free"));
  }
};

// The strongest check: an image lists the same names, sizes, dates, comments and archive
// members as the folder its files were copied from.
TEST_F(ImageScanTest, FatImagesListWhatTheirFolderDoes) {
  SKIP_WITHOUT("mkfs.fat", "mcopy", "mdir", "zip");
  MakeDisk();
  const std::string folder = Scanned(dir_.PathOf("disk"), {"--label", "DISK"});
  ASSERT_NE(folder.find("] CARDS.ZIP {DISK:\\GAMES\\CARDS.ZIP}\n"), std::string::npos) << folder;
  ASSERT_NE(folder.find("] A.TXT {docs\\a.txt}\n"), std::string::npos) << folder;

  const std::string floppy = MakeFloppy("floppy.img", 1440, "-n MYFLOPPY");
  // Also partitioned: a FAT16 file system at 1 MiB, found through the partition table.
  const std::string disk = dir_.PathOf("hard.img");
  std::string table(512, '\0');
  const unsigned char entry[16] = {0x80, 0,    0, 0, 0x06, 0,    0, 0,
                                   0x00, 0x08, 0, 0, 0x00, 0x98, 0, 0};
  table.replace(446, 16, reinterpret_cast<const char*>(entry), 16);
  table[510] = '\x55';
  table[511] = '\xAA';
  PutFile(disk, table);
  ASSERT_EQ(RunIn(dir_.Path(),
                  "truncate -s 20M hard.img && mkfs.fat -F 16 --offset=2048 -n "
                  "HARDDISK hard.img 19456 >/dev/null && mcopy -s -m -i "
                  "hard.img@@1M disk/* ::"),
            "");
  const std::string fat32 = MakeFloppy("fat32.img", 40000, "-F 32 -n BIGDISK");

  struct Case {
    std::string image;
    std::string mtools_name;  // how mtools names the file system
    std::string label;
  };
  const Case cases[] = {{floppy, floppy, "MYFLOPPY:"},
                        {disk, disk + "@@1M", "HARDDISK:"},
                        {fat32, fat32, "BIGDISK:"}};
  // Nothing of the scan needs root: run as nobody where the tests run as root.
  const bool as_nobody = ::geteuid() == 0;
  const std::string catalog = FolderForNobody() + "/IMAGE.CAT";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    ASSERT_EQ(::chmod(c.image.c_str(), 0644), 0);
    const ScanRun run = RunScan({catalog, c.image}, as_nobody);
    if (const std::string why = WhyNobodyDidNotRun(run); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string tree = LoadedTree(catalog);
    std::string expected = Body(folder);
    for (std::size_t at; (at = expected.find("{DISK:")) != std::string::npos;) {
      expected.replace(at + 1, 5, c.label);
    }
    EXPECT_EQ(Body(tree), expected);
    // The volume: its label, the free space mdir reports.
    EXPECT_EQ(tree.substr(0, tree.find('\n')).substr(tree.find("] ") + 2), c.label);
    EXPECT_EQ(std::to_string(static_cast<long long>(loaded.CatalogRoot->Child()->Size)),
              MdirFreeBytes(c.mtools_name));
  }
}

// The folder paths of a catalogue file, in order.
std::vector<std::string> FolderPaths(const std::string& text, const std::string& volume) {
  std::vector<std::string> paths;
  for (std::size_t at = 0; (at = text.find("\r\n" + volume, at)) != std::string::npos; at += 2) {
    paths.push_back(text.substr(at + 2, text.find("\r\n", at + 2) - at - 2));
  }
  return paths;
}

TEST_F(ImageScanTest, AFatImageLeavesOutTheFoldersAFolderWould) {
  SKIP_WITHOUT("mkfs.fat", "mcopy");
  // 30 folders deep: at the 27th, DEEP:\ABCDEFGH\... is 248 characters long; ABCDEF makes 255,
  // ABCDEFG and the 28th ABCDEFGH pass them.
  MakeDir("disk");
  std::string chain = "disk";
  std::string boundary;
  for (int level = 1; level <= 30; ++level) {
    MakeDir(chain += "/ABCDEFGH");
    if (level == 27) boundary = chain;
  }
  MakeDir(boundary + "/ABCDEF");
  MakeFile(boundary + "/ABCDEF/IN.TXT", "in");
  MakeDir(boundary + "/ABCDEFG");
  const std::string image = MakeFloppy("deep.img", 1440, "-n DEEP");
  const std::string from_folder = outputs_.PathOf("FOLDER.CAT");
  const std::string from_image = outputs_.PathOf("IMAGE.CAT");
  const ScanRun folder = RunScan({"--label", "DEEP", from_folder, dir_.PathOf("disk")});
  const ScanRun fat = RunScan({from_image, image});
  EXPECT_EQ(fat.code, 0);
  const std::vector<std::string> paths = FolderPaths(FileText(from_image), "DEEP:");
  EXPECT_EQ(paths, FolderPaths(FileText(from_folder), "DEEP:"));
  ASSERT_EQ(paths.size(), 1u + 27 + 1);
  EXPECT_EQ(paths.back().size(), 255u);
  const std::string why =
      ": folder left out: its path in the catalogue would pass 255 characters\n";
  EXPECT_EQ(fat.err, "catprint-scan: " + image + ":/.../ABCDEFGH/ABCDEFG" + why +
                         "catprint-scan: " + image + ":/.../ABCDEFGH/ABCDEFGH" + why +
                         "catprint-scan: 2 folders left out: their paths pass 255 characters\n");
  EXPECT_NE(LoadedTree(from_image).find("] IN.TXT\n"), std::string::npos);
}

TEST_F(ImageScanTest, FloppiesOfEverySizeAndTheirNames) {
  SKIP_WITHOUT("mkfs.fat", "mcopy", "mdir");
  MakeDir("disk");
  MakeFile("disk/README.TXT", "hello");
  SetTime("disk/README.TXT", 2026, 12, 25, 10, 20, 30);
  const std::string readme =
      "32 5 " + std::to_string(DosDateOf(2026, 12, 25)) + " [10:20:30  ] README.TXT\n";
  struct Case {
    const char* file;
    int kilobytes;
    std::string options;
    std::string volume;
  };
  const Case cases[] = {
      {"dos1.img", 160, "-s 1 -r 64 -f 2 -R 1 -M 0xFE", "DOS1:"},
      {"d180.ima", 180, "-n SIDE", "SIDE:"},
      {"d360.img", 360, "-n DOS2", "DOS2:"},
      {"d720.img", 720, "-n \"MY DISK\"", "MY DISK:"},
      {"d1200.img", 1200, "-n AT", "AT:"},
      {"boot.img", 1440, "-n BOOTLABEL", "BOOTLABEL:"},
      {"no label.img", 1440, "", "NO LABEL:"},
      {"ed.img", 2880, "-n ED", "ED:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string image = MakeFloppy(c.file, c.kilobytes, c.options);
    const std::string free_bytes = MdirFreeBytes(image);
    std::string bytes = FileText(image);
    if (c.kilobytes == 160) {
      // A disk of DOS 1: no parameter block in its boot sector.
      bytes.replace(11, 51, std::string(51, '\0'));
    } else if (std::string(c.file) == "boot.img") {
      // The root folder's label entry (the first, at sector 19) is gone: the boot sector's.
      bytes[19 * 512] = '\xE5';
    }
    PutFile(image, bytes);
    const std::string tree = Scanned(image);
    EXPECT_EQ(tree.substr(0, tree.find('\n')).substr(tree.find("] ") + 2), c.volume);
    EXPECT_EQ(std::to_string(static_cast<long long>(loaded.CatalogRoot->Child()->Size)),
              free_bytes);
    EXPECT_NE(tree.find("    1 " + readme), std::string::npos) << tree;
  }
}

TEST_F(ImageScanTest, LongNamesOnAFatDiskAreItsShortNames) {
  SKIP_WITHOUT("mkfs.fat", "mcopy", "mshortname");
  MakeDir("disk");
  MakeFile("disk/A long file name.txt", "long");
  MakeFile("disk/Another long name.txt", "long 2");
  MakeDir("disk/Program Files");
  MakeFile("disk/descript.ion",
           "\"A long file name.txt\" By its long name\r\nANOTHE~1.TXT By its short name\r\n");
  const std::string image = MakeFloppy("long.img", 1440, "-n LONG");
  const std::string tree = Scanned(image);
  // Each file under the 8.3 name mtools gave it on the disk.
  for (const char* name : {"A long file name.txt", "Another long name.txt", "Program Files"}) {
    const std::string short_name = MtoolsShortName(dir_.Path(), "long.img", name);
    ASSERT_NE(short_name, "") << name;
    EXPECT_NE(tree.find("] " + short_name), std::string::npos) << name << "\n" << tree;
  }
  EXPECT_NE(tree.find(" {By its long name}"), std::string::npos) << tree;
  EXPECT_NE(tree.find(" {By its short name}"), std::string::npos) << tree;
}

// The cluster chains of a 1.44 MB floppy as mkfs.fat lays it out: two FATs of 9 sectors after
// the boot sector, 12 bits an entry.
void SetFat12(std::string& image, unsigned cluster, unsigned value) {
  for (const std::size_t fat : {512u, 512u + 9 * 512}) {
    const std::size_t at = fat + cluster + cluster / 2;
    unsigned pair = static_cast<unsigned char>(image[at]) |
                    static_cast<unsigned>(static_cast<unsigned char>(image[at + 1])) << 8;
    pair = (cluster & 1) != 0 ? (pair & 0x000F) | (value << 4) : (pair & 0xF000) | value;
    image[at] = static_cast<char>(pair & 0xFF);
    image[at + 1] = static_cast<char>(pair >> 8);
  }
}

TEST_F(ImageScanTest, DamagedImagesListWhatCanBeRead) {
  SKIP_WITHOUT("mkfs.fat", "mcopy", "mshowfat", "zip");
  MakeDisk();
  const std::string image = MakeFloppy("floppy.img", 1440, "-n FLOPPY");
  // The first cluster of a file or folder, from mtools' "<first-last>".
  const auto first_cluster = [&](const std::string& path) {
    const std::string chain = OutputOf(dir_.Path(), "mshowfat -i floppy.img ::/" + path);
    return static_cast<unsigned>(std::atoi(chain.c_str() + chain.find('<') + 1));
  };
  const unsigned cards = first_cluster("GAMES/CARDS.ZIP");
  const unsigned old = first_cluster("GAMES/OLD");
  const std::string whole = FileText(image);
  const std::string root = image + ":";
  const std::string where = root + "/GAMES/";

  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> problems;  // the start of each line of the standard error
    std::vector<std::string> listed;    // names still in the catalogue
  };
  std::string looped = whole;
  SetFat12(looped, cards + 1, cards);
  std::string off_disk = whole;
  SetFat12(off_disk, old, 0xFF0);
  std::string freed = whole;
  SetFat12(freed, old, 0);
  const Case cases[] = {
      {"a file's chain that comes back",
       looped,
       {where + "CARDS.ZIP: its cluster chain comes back to cluster " + std::to_string(cards),
        where + "CARDS.ZIP: damaged archive ("},
       {"] CARDS.ZIP {FLOPPY:\\GAMES\\CARDS.ZIP}", "] DOOM.EXE"}},
      {"a folder's chain that runs off the disk",
       off_disk,
       {where + "OLD: folder cut short: its cluster chain runs off the disk at cluster 4080"},
       {"{FLOPPY:\\GAMES\\OLD}", "] A.TXT"}},
      {"a folder's chain that meets a free cluster",
       freed,
       {where + "OLD: folder cut short: its cluster chain meets a free cluster after cluster " +
        std::to_string(old)},
       {"{FLOPPY:\\GAMES\\OLD}"}},
      // Cut after the first cluster, DESCRIPT.ION's; the folders come after it.
      {"an image cut after its root folder and DESCRIPT.ION",
       whole.substr(0, 34 * 512),
       {root + "/EMPTY: folder left out: the image ends inside it",
        root + "/GAMES: folder left out: the image ends inside it"},
       {"] README.TXT {The readme}", "] GAMES {All the games}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile(image, c.bytes);
    const std::string catalog = outputs_.PathOf("DAMAGED.CAT");
    const ScanRun run = RunScan({catalog, image});
    EXPECT_EQ(run.code, 0);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < run.err.size();) {
      const std::size_t end = run.err.find('\n', at);
      lines.push_back(run.err.substr(at, end - at));
      at = end == std::string::npos ? run.err.size() : end + 1;
    }
    ASSERT_EQ(lines.size(), c.problems.size()) << run.err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(lines[i].starts_with("catprint-scan: " + c.problems[i])) << lines[i];
    }
    const std::string tree = LoadedTree(catalog);
    for (const std::string& name : c.listed) EXPECT_NE(tree.find(name), std::string::npos) << tree;
  }
  // The folder cut short lists the entries of its first cluster: 14 besides "." and "..". It
  // is the last folder of the volume.
  PutFile(image, off_disk);
  RunScan({outputs_.PathOf("CUT.CAT"), image});
  const std::string tree = LoadedTree(outputs_.PathOf("CUT.CAT"));
  const std::string old_folder = tree.substr(tree.find("{FLOPPY:\\GAMES\\OLD}"));
  EXPECT_EQ(std::count(old_folder.begin(), old_folder.end(), '\n'), 1 + 14) << old_folder;
}

// The place of the directory entry of an 8.3 name ("CARDS   ZIP") in an image.
std::size_t EntryOf(const std::string& image, const std::string& name) {
  const std::size_t at = image.find(name);
  EXPECT_NE(at, std::string::npos) << name;
  return at;
}

void PutLittle(std::string& image, std::size_t at, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) image[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An image whose root folder cannot be read has nothing to replace the catalogue's volume with:
// the scan is refused and the catalogue stays as it was, byte for byte.
TEST_F(ImageScanTest, AFatImageWhoseRootCannotBeReadIsRefused) {
  SKIP_WITHOUT("mkfs.fat", "mcopy", "zip");
  MakeDisk();
  const std::string image = MakeFloppy("floppy.img", 1440, "-n FLOPPY");
  const std::string whole = FileText(image);
  const std::string kept = outputs_.PathOf("KEPT.CAT");
  ASSERT_EQ(RunScan({kept, image}).code, 0);
  std::string no_root_entries = whole;
  PutLittle(no_root_entries, 17, 0, 2);
  ExpectRefused(
      image, kept,
      {
          // Cut before its root folder: sector 19, after the boot sector and two FATs.
          {whole.substr(0, 19 * 512), "the image ends inside it\n"},
          // Cut after the root folder's label entry, before any other.
          {whole.substr(0, 19 * 512 + 32), "the image ends inside it\n"},
          // 2,847 clusters of 12 bits.
          {whole.substr(0, 5 * 512), "the image ends inside its FAT (2048 of its 4274 bytes)\n"},
          {no_root_entries, "the boot sector gives it no entries\n"},
      });
}

// Entries no disk of the image's size can hold are listed with what their entry says, each
// marked in its comment and named on one line, as fsck.fat -n names them; an entry that shares
// another's clusters is listed, but its archive not read again.
TEST_F(ImageScanTest, ImpossibleFileEntriesAreListedAndNamed) {
  SKIP_WITHOUT("mkfs.fat", "mcopy", "mshowfat", "zip");
  MakeDisk();
  MakeFile("disk/Long name.txt", "long");
  const std::string image = MakeFloppy("floppy.img", 1440, "-n FLOPPY");
  std::string bytes = FileText(image);
  const std::string chain = OutputOf(dir_.Path(), "mshowfat -i floppy.img ::/GAMES/OLD/DOOM.EXE");
  const unsigned doom = static_cast<unsigned>(std::atoi(chain.c_str() + chain.find('<') + 1));
  PutLittle(bytes, EntryOf(bytes, "README  TXT") + 26, 4000, 2);
  PutLittle(bytes, EntryOf(bytes, "LONGNA~1TXT") + 26, 4001, 2);
  PutLittle(bytes, EntryOf(bytes, "LATE    TXT") + 28, 0xFFFFFFFF, 4);
  SetFat12(bytes, doom + 2, 0xFF0);
  // Y2K.TXT becomes COPY.ZIP, CARDS.ZIP's clusters and size.
  const std::size_t cards = EntryOf(bytes, "CARDS   ZIP"), copy = EntryOf(bytes, "Y2K     TXT");
  bytes.replace(copy, 11, "COPY    ZIP");
  bytes.replace(copy + 26, 6, bytes.substr(cards + 26, 6));
  PutFile(image, bytes);

  const std::string catalog = outputs_.PathOf("DAMAGED.CAT");
  const ScanRun run = RunScan({catalog, image});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string at = "catprint-scan: " + image + ":/";
  EXPECT_EQ(run.err, at + "LATE.TXT: its size, 4294967295 bytes, is more than the disk holds\n" +
                         at + "Long name.txt: its first cluster, 4001, is not on the disk\n" + at +
                         "README.TXT: its first cluster, 4000, is not on the disk\n" + at +
                         "GAMES/CARDS.ZIP: cross-linked: its clusters are /COPY.ZIP's, " +
                         "read once\n" + at +
                         "GAMES/OLD/DOOM.EXE: its cluster chain runs off the disk at cluster " +
                         "4080\n");
  const std::string tree = LoadedTree(catalog);
  for (const std::string listed : {" 5 ", " 4294967295 ", " 3000 "}) {
    EXPECT_NE(tree.find(listed), std::string::npos) << listed << "\n" << tree;
  }
  EXPECT_NE(tree.find("] README.TXT {damaged: its first cluster, 4000, is not on the disk; The "
                      "readme}"),
            std::string::npos)
      << tree;
  // The long name is still its comment, after the damage.
  EXPECT_NE(tree.find("] LONGNA~1.TXT {damaged: its first cluster, 4001, is not on the disk; Long "
                      "name.txt}"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("] DOOM.EXE {damaged: its cluster chain runs off the disk at cluster "
                      "4080}"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("] CARDS.ZIP {damaged: cross-linked"), std::string::npos) << tree;
  // The ZIP's members once, under the entry that claimed its clusters first.
  EXPECT_NE(tree.find("{FLOPPY:\\COPY.ZIP}"), std::string::npos) << tree;
  std::size_t members = 0;
  for (std::size_t k = 0; (k = tree.find("] B.TXT", k)) != std::string::npos; ++k) ++members;
  EXPECT_EQ(members, 1u) << tree;
  if (MissingTool({"fsck.fat"}).empty()) {
    const std::string checked = OutputOf(dir_.Path(), "fsck.fat -n floppy.img");
    for (const char* flagged : {"README.TXT", "LATE.TXT", "DOOM.EXE", "CARDS.ZIP"}) {
      EXPECT_NE(checked.find(flagged), std::string::npos) << flagged << "\n" << checked;
    }
  }
}

TEST_F(ImageScanTest, AFileThatIsNoImageIsRefused) {
  const std::string text = MakeFile("notes.img", "Dear Sir,\r\n");
  std::string noise;
  for (int i = 0; i < 100000; ++i) noise += static_cast<char>((i * 7919) % 251);
  const std::string random = MakeFile("noise.img", noise);
  const std::string catalog = outputs_.PathOf("NONE.CAT");
  for (const auto& [path, why] :
       {std::pair{text, std::string("too short for a disk image")},
        std::pair{random, std::string("no FAT boot sector, FAT partition or ISO 9660 volume")}}) {
    const ScanRun run = RunScan({catalog, path});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "catprint-scan: " + path + ": not a disk image (" + why + ")\n");
    EXPECT_EQ(FileText(catalog), "");
  }
}

TEST_F(ImageScanTest, CdImagesListWhatTheirFolderDoes) {
  SKIP_WITHOUT("xorriso", "zip");
  MakeDisk();
  MakeFile("disk/A long file name.txt", "long");
  // genisoimage lays this one's data out before the other's: the names still take ~1 and ~2 in
  // name order, as in the folder.
  MakeFile("disk/A long file name2.txt", "longer");
  MakeDir("disk/Program Files");
  MakeFile("disk/Program Files/setup.exe", "MZ");
  for (const char* name : {"disk/A long file name.txt", "disk/A long file name2.txt",
                           "disk/Program Files/setup.exe", "disk/Program Files", "disk"}) {
    SetTime(name, 2026, 12, 24, 8, 0, 0);
  }
  const std::string folder = Scanned(dir_.PathOf("disk"), {"--label", "DISK"});
  std::string expected = Body(folder);
  for (std::size_t at; (at = expected.find("{DISK:")) != std::string::npos;) {
    expected.replace(at + 1, 5, "MY_CD:");
  }
  if (MissingTool({"genisoimage"}).empty()) {
    ASSERT_EQ(RunIn(dir_.Path(), "genisoimage -quiet -J -V MY_CD -o joliet.iso disk"), "");
    EXPECT_EQ(Body(Scanned(dir_.PathOf("joliet.iso"))), expected);
  }
  ASSERT_EQ(RunIn(dir_.Path(), "xorriso -as mkisofs -quiet -J -V MY_CD -o cd.iso disk"), "");
  const std::string tree = Scanned(dir_.PathOf("cd.iso"));
  // Joliet names become short names as the names of a folder do.
  EXPECT_EQ(Body(tree), expected);
  EXPECT_TRUE(tree.starts_with("1 24 free ")) << tree;
  EXPECT_EQ(tree.substr(0, tree.find('\n')).substr(tree.find("] ") + 2), "MY_CD:");
  EXPECT_EQ(loaded.CatalogRoot->Child()->Size, 0);

  // Without Joliet names, the CD's own ISO 9660 names; without a volume id, the file's name.
  if (MissingTool({"genisoimage"}).empty()) {
    ASSERT_EQ(RunIn(dir_.Path(), "genisoimage -quiet -V '' -o plain.iso disk"), "");
    const std::string plain = Scanned(dir_.PathOf("plain.iso"));
    EXPECT_TRUE(plain.starts_with("1 24 free ")) << plain;
    EXPECT_EQ(plain.substr(0, plain.find('\n')).substr(plain.find("] ") + 2), "PLAIN:");
    EXPECT_NE(plain.find("] A_LONG_F.TXT\n"), std::string::npos) << plain;
    EXPECT_NE(plain.find("] SETUP.EXE\n"), std::string::npos) << plain;
  } else {
    std::printf("genisoimage is not installed: no CD without Joliet names made\n");
  }
}

// Files of a CD that share one archive's data (hard links, or records made to point at one
// extent) are each listed, the archive's members once: a few blocks of CD cannot make a
// catalogue of millions of entries.
TEST_F(ImageScanTest, ACdsArchiveOfManyRecordsIsListedOnce) {
  SKIP_WITHOUT("xorriso", "zip");
  MakeDir("members");
  MakeFile("members/a.txt", "a");
  MakeFile("members/b.txt", "b");
  MakeDir("cd");
  ASSERT_EQ(RunIn(dir_.Path(),
                  "cd members && zip -q ../cd/FIRST.ZIP a.txt b.txt && cd ../cd && "
                  "ln FIRST.ZIP SECOND.ZIP && ln FIRST.ZIP THIRD.ZIP && cd .. && "
                  "xorriso -as mkisofs -quiet -R -V LINKS -o cd.iso cd"),
            "");
  const std::string image = dir_.PathOf("cd.iso");
  const std::string tree = ScanTest::Scanned(image);
  const std::string size = std::to_string(FileText(dir_.PathOf("cd/FIRST.ZIP")).size());
  for (const char* name : {"FIRST.ZIP", "SECOND.ZIP", "THIRD.ZIP"}) {
    const std::size_t at = tree.find("] " + std::string(name) + "\n");
    ASSERT_NE(at, std::string::npos) << name << "\n" << tree;
    const std::size_t line = tree.rfind('\n', at) + 1;
    EXPECT_EQ(tree.substr(line, 10 + size.size()), "    1 32 " + size + " ") << name << "\n"
                                                                             << tree;
  }
  std::size_t members = 0;
  for (std::size_t at = 0; (at = tree.find("] A.TXT", at)) != std::string::npos; ++at) ++members;
  EXPECT_EQ(members, 1u) << tree;
  // libarchive gives the first record of the data the data, the others as links to it.
  const std::string shares =
      ": shares its data with /FIRST.ZIP, whose members are listed there "
      "once\n";
  EXPECT_NE(scan_err.find(image + ":/SECOND.ZIP" + shares), std::string::npos) << scan_err;
  EXPECT_NE(scan_err.find(image + ":/THIRD.ZIP" + shares), std::string::npos) << scan_err;
}

TEST_F(ImageScanTest, ADamagedCdImageListsWhatCanBeRead) {
  SKIP_WITHOUT("xorriso", "zip");
  MakeDisk();
  ASSERT_EQ(RunIn(dir_.Path(), "xorriso -as mkisofs -quiet -J -V MY_CD -o cd.iso disk"), "");
  const std::string whole = FileText(dir_.PathOf("cd.iso"));
  // Cut inside the ZIP's first member: what follows reads as zeros, the ZIP as damaged.
  const std::size_t cut = whole.find("PK\x03\x04") + 1000;
  ASSERT_LT(cut, whole.size());
  const std::string image = MakeFile("cut.iso", whole.substr(0, cut));
  const std::string catalog = outputs_.PathOf("CUT.CAT");
  const ScanRun run = RunScan({catalog, image});
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.err.starts_with("catprint-scan: " + image +
                                  ": cut short: " + std::to_string(cut) + " of its "))
      << run.err;
  EXPECT_NE(run.err.find("catprint-scan: " + image + ":/GAMES/CARDS.ZIP: damaged archive ("),
            std::string::npos)
      << run.err;
  const std::string zip_lost = "catprint-scan: " + image + ":/GAMES/CARDS.ZIP: lost to the cut: ";
  EXPECT_NE(run.err.find(zip_lost), std::string::npos) << run.err;
  const std::string tree = LoadedTree(catalog);
  EXPECT_NE(tree.find("] README.TXT {The readme}"), std::string::npos) << tree;
  EXPECT_NE(tree.find("] DOOM.EXE"), std::string::npos) << tree;

  // Cut inside DESCRIPT.ION, 5 bytes into it: the comments are lost, and so said.
  const std::size_t in_descriptions = whole.find("README.TXT The readme") + 5;
  PutFile(image, whole.substr(0, in_descriptions));
  const ScanRun early = RunScan({catalog, image});
  EXPECT_EQ(early.code, 0) << early.err;
  EXPECT_NE(early.err.find("catprint-scan: " + image + ":/DESCRIPT.ION: lost to the cut: " +
                           std::to_string(FileText(dir_.PathOf("disk/DESCRIPT.ION")).size() - 5) +
                           " of its "),
            std::string::npos)
      << early.err;
  EXPECT_NE(early.err.find(zip_lost), std::string::npos) << early.err;

  // Cut right after the root folder's records (the Joliet ones, block 17's root record): the
  // folders in it are read as empty, and each is named (what is in them is not known).
  const auto little = [&](std::size_t at) {
    unsigned value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(whole[at + i]);
    return std::size_t{value};
  };
  const std::size_t root = 17 * 2048 + 156;
  PutFile(image, whole.substr(0, little(root + 2) * 2048 + little(root + 10)));
  const ScanRun folders = RunScan({catalog, image});
  EXPECT_EQ(folders.code, 0) << folders.err;
  for (const char* folder : {"/EMPTY", "/GAMES"}) {
    EXPECT_NE(folders.err.find("catprint-scan: " + image + ":" + folder +
                               ": folder lost to the cut: its entries lie past the image's end\n"),
              std::string::npos)
        << folder << "\n"
        << folders.err;
  }
}

// A CD whose root folder cannot be read is refused, the catalogue kept byte for byte: cut
// before its root, its root's extent past its end, its own size ending before its root.
TEST_F(ImageScanTest, ACdImageWhoseRootCannotBeReadIsRefused) {
  SKIP_WITHOUT("xorriso", "zip");
  MakeDisk();
  ASSERT_EQ(RunIn(dir_.Path(), "xorriso -as mkisofs -quiet -J -V MY_CD -o cd.iso disk"), "");
  const std::string whole = FileText(dir_.PathOf("cd.iso"));
  const std::string image = dir_.PathOf("cd.iso");
  const std::string kept = outputs_.PathOf("KEPT.CAT");
  ASSERT_EQ(RunScan({kept, image}).code, 0);
  // The root records of the primary and the Joliet descriptors, blocks 16 and 17.
  std::string far_root = whole, small = whole;
  for (const std::size_t descriptor : {16 * 2048u, 17 * 2048u}) {
    PutLittle(far_root, descriptor + 156 + 2, 0x00FFFFFF, 4);
  }
  PutLittle(small, 16 * 2048 + 80, 18, 4);
  ExpectRefused(image, kept,
                {
                    {whole.substr(0, 40 * 1024), "the image is cut before it (40960 of the CD's " +
                                                     std::to_string(whole.size()) + " bytes)\n"},
                    {far_root, "it lies past the end of the CD\n"},
                    {small, "the CD's size, 36864 bytes, ends before it (at byte "},
                });
}

// The Joliet directory record of a folder called name in a CD made by xorriso.
std::size_t JolietRecordOf(const std::string& cd, const std::string& name) {
  std::string wide;
  for (const char c : name) wide += std::string(1, '\0') + c;
  for (std::size_t at = cd.find(wide); at != std::string::npos; at = cd.find(wide, at + 1)) {
    if (at >= 33 && static_cast<unsigned char>(cd[at - 1]) == wide.size()) return at - 33;
  }
  ADD_FAILURE() << name;
  return 0;
}

// libarchive stops at the first folder it cannot read: the CD is listed as far as it was read,
// and each folder it did not reach, or not wholly, is named.
TEST_F(ImageScanTest, ACdWhoseFoldersCannotBeReadNamesEveryFolderLost) {
  SKIP_WITHOUT("xorriso");
  MakeDir("cd");
  for (const char* folder : {"cd/ALPHA", "cd/BETA", "cd/BETA/INNER", "cd/GAMMA"}) {
    MakeDir(folder);
    MakeFile(std::string(folder) + "/F.TXT", "x");
  }
  MakeFile("cd/ROOT.TXT", "r");
  ASSERT_EQ(RunIn(dir_.Path(), "xorriso -as mkisofs -quiet -J -V T -o cd.iso cd"), "");
  const std::string whole = FileText(dir_.PathOf("cd.iso"));
  const std::string image = dir_.PathOf("cd.iso");
  const std::string catalog = outputs_.PathOf("CD.CAT");
  const std::string lost = "(Invalid location of extent of file)";

  // BETA's record of INNER points past the end: the root and ALPHA come first.
  std::string inner = whole;
  PutLittle(inner, JolietRecordOf(inner, "INNER") + 2, 0xFFFFF, 4);
  PutFile(image, inner);
  const ScanRun run = RunScan({catalog, image});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string at = "catprint-scan: " + image + ":";
  for (const std::string& line :
       {at + " damaged CD image " + lost + ", listed as far as it can be read",
        at + "/: folder cut short: 3 of its 4 entries cannot be read " + lost,
        at + "/BETA: folder left out: the CD cannot be read this far " + lost,
        at + "/BETA/INNER: folder left out: the CD cannot be read this far " + lost,
        at + "/GAMMA: folder left out: the CD cannot be read this far " + lost}) {
    EXPECT_NE(run.err.find(line + "\n"), std::string::npos) << line << "\n" << run.err;
  }
  EXPECT_NE(LoadedTree(catalog).find("] ALPHA {T:\\ALPHA}"), std::string::npos);

  // Without Joliet names, libarchive reads the Rock Ridge ones, and so are the lost ones named.
  MakeDir("rr");
  for (const char* folder : {"rr/alpha", "rr/beta", "rr/beta/inner", "rr/gamma"}) {
    MakeDir(folder);
    MakeFile(std::string(folder) + "/f.txt", "x");
  }
  MakeFile("rr/root.txt", "r");
  ASSERT_EQ(RunIn(dir_.Path(), "xorriso -as mkisofs -quiet -R -V T -o rr.iso rr"), "");
  std::string rock_ridge = FileText(dir_.PathOf("rr.iso"));
  const std::size_t record = rock_ridge.find(std::string("\x05INNER", 6)) - 32;
  PutLittle(rock_ridge, record + 2, 0xFFFFF, 4);
  PutFile(image, rock_ridge);
  const ScanRun rr_run = RunScan({catalog, image});
  EXPECT_EQ(rr_run.code, 0) << rr_run.err;
  for (const std::string& line :
       {at + "/: folder cut short: 3 of its 4 entries cannot be read " + lost,
        at + "/beta: folder left out: the CD cannot be read this far " + lost,
        at + "/gamma: folder left out: the CD cannot be read this far " + lost}) {
    EXPECT_NE(rr_run.err.find(line + "\n"), std::string::npos) << line << "\n" << rr_run.err;
  }

  // The root's record of BETA points past the end: libarchive reads no entry at all, and the
  // scan is refused.
  std::string beta = whole;
  PutLittle(beta, JolietRecordOf(beta, "BETA") + 2, 0xFFFFF, 4);
  PutFile(image, beta);
  const std::string before = FileText(catalog);
  const ScanRun refused = RunScan({"--append", catalog, image});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "catprint-scan: " + image +
                             ": its root folder cannot be read: Invalid location of extent of "
                             "file\n");
  EXPECT_EQ(FileText(catalog), before);
}

}  // namespace
}  // namespace catprint::scan
