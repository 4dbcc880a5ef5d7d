// The texts a volume takes from its disk: descriptions from DESCRIPT.ION, the volume's name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "scan/descript_ion.h"
#include "scan/volume_name.h"
#include "support/scratch_dir.h"

namespace catprint::scan {
namespace {

TEST(DescriptionsTest, LinesOfNamesAndDescriptions) {
  const std::string file =
      "readme.txt The first file\r\n"
      "GAMES   Games, all of them   \r\n"
      "\"long name.html\" A page\r\n"
      "nodescription\r\n"
      "\r\n"
      "readme.txt a second line for the same name\r\n"
      "tabbed.txt\tafter a tab\n"
      "long.txt " +
      std::string(100, 'x') + "\r\n" + "bell.txt ring\a!";
  const Descriptions descriptions = ParseDescriptions(file);
  EXPECT_EQ(DescriptionOf(descriptions, "ReadMe.TXT", "README.TXT"), "The first file");
  EXPECT_EQ(DescriptionOf(descriptions, "games", "GAMES"), "Games, all of them");
  EXPECT_EQ(DescriptionOf(descriptions, "long name.html", "LONG_N~1.HTM"), "A page");
  EXPECT_EQ(DescriptionOf(descriptions, "tabbed.txt", "TABBED.TXT"), "after a tab");
  EXPECT_EQ(DescriptionOf(descriptions, "long.txt", "LONG.TXT"), std::string(80, 'x'));
  EXPECT_EQ(DescriptionOf(descriptions, "bell.txt", "BELL.TXT"), "ring !");
  EXPECT_EQ(DescriptionOf(descriptions, "nodescription", "NODESCRI"), "");
  EXPECT_EQ(descriptions.size(), 6u);
}

TEST(DescriptionsTest, AFileNamedByItsShortName) {
  const Descriptions descriptions = ParseDescriptions("LONG_N~1.HTM the page\r\n");
  EXPECT_EQ(DescriptionOf(descriptions, "long name.html", "LONG_N~1.HTM"), "the page");
}

TEST(DescriptionsTest, Utf8OrPcBytes) {
  // UTF-8 text becomes PC bytes; a file that is no UTF-8 is taken as PC bytes already.
  EXPECT_EQ(DescriptionOf(ParseDescriptions("a.txt Cr\xC3\xA8me \xE2\x88\x9E \xE4\xB8\x80"),
                          "a.txt", "A.TXT"),
            "Cr\x8Ame \xEC ?");
  EXPECT_EQ(DescriptionOf(ParseDescriptions("a.txt Cr\x8Ame"), "a.txt", "A.TXT"), "Cr\x8Ame");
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
