// The texts a volume takes from its disk: descriptions from DESCRIPT.ION, the volume's name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scan/descript_ion.h"
#include "scan/dos_text.h"
#include "scan/volume_name.h"
#include "support/scratch_dir.h"

namespace catprint::scan {
namespace {

// The descriptions of names in file, fed to the reader in blocks of block bytes.
Descriptions Read(std::string_view file, const std::vector<std::string>& names,
                  std::size_t block = std::string_view::npos) {
  DescriptionReader reader(names);
  for (std::size_t at = 0; at < file.size(); at += block) reader.Feed(file.substr(at, block));
  return reader.Finish();
}

TEST(DescriptionsTest, LinesOfNamesAndDescriptions) {
  const std::string file =
      "readme.txt The first file\r\n"
      "GAMES   Games, all of them   \r\n"
      "\"long name.html\" A page\r\n"
      "\"no closing quote A page\r\n"
      "nodescription\r\n"
      "\r\n"
      "readme.txt a second line for the same name\r\n"
      "tabbed.txt\tafter a tab\n"
      "other.txt a file of another folder\r\n"
      "long.txt " +
      std::string(100, 'x') + "\r\n" + "bell.txt ring\a!";
  const std::vector<std::string> names = {
      "ReadMe.TXT", "README.TXT", "games",    "long name.html", "LONG_N~1.HTM",
      "tabbed.txt", "long.txt",   "bell.txt", "nodescription",  "\"no closing quote"};
  // The same whether the file comes whole, a byte at a time or in blocks of any size.
  for (const std::size_t block : {std::string_view::npos, std::size_t{1}, std::size_t{7}}) {
    SCOPED_TRACE(block);
    const Descriptions descriptions = Read(file, names, block);
    EXPECT_EQ(DescriptionOf(descriptions, "ReadMe.TXT", "README.TXT"), "The first file");
    EXPECT_EQ(DescriptionOf(descriptions, "games", "GAMES"), "Games, all of them");
    EXPECT_EQ(DescriptionOf(descriptions, "long name.html", "LONG_N~1.HTM"), "A page");
    EXPECT_EQ(DescriptionOf(descriptions, "tabbed.txt", "TABBED.TXT"), "after a tab");
    EXPECT_EQ(DescriptionOf(descriptions, "long.txt", "LONG.TXT"), std::string(80, 'x'));
    EXPECT_EQ(DescriptionOf(descriptions, "bell.txt", "BELL.TXT"), "ring !");
    EXPECT_EQ(DescriptionOf(descriptions, "nodescription", "NODESCRI"), "");
    // Only the names asked for are kept.
    EXPECT_EQ(DescriptionOf(descriptions, "other.txt", "OTHER.TXT"), "");
    EXPECT_EQ(descriptions.size(), 6u);
  }
}

TEST(DescriptionsTest, AFileNamedByItsShortName) {
  const Descriptions descriptions =
      Read("LONG_N~1.HTM the page\r\n", {"long name.html", "LONG_N~1.HTM"});
  EXPECT_EQ(DescriptionOf(descriptions, "long name.html", "LONG_N~1.HTM"), "the page");
}

TEST(DescriptionsTest, Utf8OrPcBytesAsTheWholeFileIs) {
  const std::vector<std::string> names = {"a.txt"};
  const std::string utf8 = "a.txt Cr\xC3\xA8me \xE2\x88\x9E \xE4\xB8\x80";
  // UTF-8 text becomes PC bytes, also with its sequences split between blocks; a file that is no
  // UTF-8, if only in a line of no name asked for, is taken as PC bytes already.
  for (const std::size_t block : {std::string_view::npos, std::size_t{1}, std::size_t{10}}) {
    EXPECT_EQ(DescriptionOf(Read(utf8, names, block), "a.txt", "A.TXT"), "Cr\x8Ame \xEC ?");
  }
  EXPECT_EQ(DescriptionOf(Read("a.txt Cr\x8Ame", names), "a.txt", "A.TXT"), "Cr\x8Ame");
  EXPECT_EQ(DescriptionOf(Read("a.txt Cr\xC3\xA8me\r\nb.txt \x8A", names), "a.txt", "A.TXT"),
            "Cr\xC3\xA8me");
  EXPECT_EQ(DescriptionOf(Read("a.txt Cr\xC3\xA8me\r\nb.txt \xC3", names), "a.txt", "A.TXT"),
            "Cr\xC3\xA8me");
}

TEST(DescriptionsTest, OfALongLineOnlyWhatMakesTheCommentCounts) {
  const std::vector<std::string> names = {"a.txt"};
  const std::string start = std::string(79, 'a') + "  ";
  struct Case {
    const char* what;
    std::string line;
    std::string comment;
  };
  const Case cases[] = {
      {"a megabyte", "a.txt " + std::string(1 << 20, 'b'), std::string(80, 'b')},
      {"blanks to its end, past what is held", "a.txt " + start + std::string(400, ' '),
       std::string(79, 'a')},
      {"a word after many blanks", "a.txt " + start + std::string(400, ' ') + "b",
       start.substr(0, 80)},
      {"a name longer than any asked for", std::string(1 << 20, 'a') + ".txt x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DescriptionOf(Read(c.line + "\r\nA.TXT next\r\n", names, 4096), "a.txt", "A.TXT"),
              c.comment.empty() ? "next" : c.comment);
  }
}

// Bytes that cannot be read past a point.
class FailingBytes : public ByteSource {
 public:
  FailingBytes(std::string_view bytes, std::uint64_t readable)
      : bytes_(bytes), readable_(readable) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  long ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) override {
    if (offset >= readable_) return -1;
    return MemoryBytes(bytes_.substr(0, readable_)).ReadAt(offset, out, size);
  }
  std::string Failure() const override { return "Input/output error"; }

 private:
  std::string_view bytes_;
  std::uint64_t readable_;
};

TEST(DescriptionsTest, AFileReadInBlocksKeepsWhatWasRead) {
  const std::string file = "a.txt first\r\n" + std::string(100000, ' ') + "\r\nb.txt second\r\n";
  std::string problem;
  MemoryBytes whole(file);
  EXPECT_EQ(ReadDescriptions(whole, {"a.txt", "b.txt"}, problem).size(), 2u);
  EXPECT_EQ(problem, "");
  FailingBytes failing(file, 65536);
  const Descriptions descriptions = ReadDescriptions(failing, {"a.txt", "b.txt"}, problem);
  EXPECT_EQ(DescriptionOf(descriptions, "a.txt", "A.TXT"), "first");
  EXPECT_EQ(descriptions.size(), 1u);
  EXPECT_EQ(problem, "read as far as byte 65536: Input/output error");
}

TEST(VolumeNameTest, FromAnyText) {
  struct Case {
    const char* text;
    const char* name;
  };
  const Case cases[] = {
      {"games", "GAMES:"},
      {"My Disk", "MY DISK:"},
      {"  padded label  ", "PADDED LABE:"},
      {"backup-2024-01-31", "BACKUP-2024:"},
      {"a long name.x", "A LONG NAME:"},
      {"ten chars  x", "TEN CHARS:"},  // no blanks at the end after the cut
      {"C:\\DOS", "C__DOS:"},
      {"games:", "GAMES:"},
      {"caf\xC3\xA9", "CAF\x90:"},
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VolumeNameOf(c.text), c.name);
  }
}

TEST(VolumeNameTest, FileSystemLabelFromTheMountsSource) {
  // A by-label folder as udev makes it: links named by label, pointing at the devices.
  testing::ScratchDir dir("catprint-label");
  const std::string by_label = dir.PathOf("by-label");
  ASSERT_EQ(::mkdir(by_label.c_str(), 0755), 0);
  testing::PutFile(dir.PathOf("sdb1"), "");
  testing::PutFile(dir.PathOf("loop0"), "");
  ASSERT_EQ(::symlink("../sdb1", (by_label + "/MY\\x20DISK").c_str()), 0);
  ASSERT_EQ(::symlink("../loop0", (by_label + "/CDROM").c_str()), 0);
  const std::string mountinfo =
      "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
      "40 28 8:17 / /media/usb\\040stick rw shared:5 - vfat " +
      dir.PathOf("sdb1") +
      " rw\n"
      "41 28 7:0 / /mnt/cd ro - iso9660 " +
      dir.PathOf("loop0") +
      " ro\n"
      "42 28 7:0 /sub /mnt/part ro - iso9660 " +
      dir.PathOf("loop0") +
      " ro\n"
      "43 28 0:40 / /mnt/over rw - tmpfs tmpfs rw\n"
      "44 28 7:0 / /mnt/over ro - iso9660 " +
      dir.PathOf("loop0") + " ro\n";
  EXPECT_EQ(FileSystemLabel("/media/usb stick", mountinfo, by_label), "MY DISK");
  EXPECT_EQ(FileSystemLabel("/mnt/cd", mountinfo, by_label), "CDROM");
  // A folder inside a file system is no disk of its own, nor is a part of one mounted elsewhere.
  EXPECT_EQ(FileSystemLabel("/mnt/cd/sub", mountinfo, by_label), "");
  EXPECT_EQ(FileSystemLabel("/mnt/part", mountinfo, by_label), "");
  // The last mount at a place is the one that shows there.
  EXPECT_EQ(FileSystemLabel("/mnt/over", mountinfo, by_label), "CDROM");
  EXPECT_EQ(FileSystemLabel("/proc", mountinfo, by_label), "");
  EXPECT_EQ(FileSystemLabel("/mnt/cd", mountinfo, dir.PathOf("none")), "");
}

}  // namespace
}  // namespace catprint::scan
