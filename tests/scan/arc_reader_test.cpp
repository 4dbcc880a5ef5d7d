#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "arc_bytes.h"
#include "scan/arc_reader.h"

namespace catprint::scan {
namespace {

ArchiveListing ListOf(const std::string& bytes) {
  MemoryBytes source(bytes);
  return ReadArcMembers(source);
}

std::string Names(const ArchiveListing& listing) {
  std::string names;
  for (const ArchiveMember& member : listing.members) {
    names += member.path + "/" + std::to_string(member.size) + " ";
  }
  return names;
}

TEST(ArcReaderTest, HeaderChain) {
  const std::string two = ArcMemberBytes("SOLITR.EXE", 8, 30, 0x1A2B, 0x6000, 52340) +
                          ArcMemberBytes("cards.doc", 2, 12, 0x1A2B, 0x6000, 12);
  struct Case {
    const char* what;
    std::string bytes;
    std::string members;
    std::string damage;
  };
  const Case cases[] = {
      {"two members and the end mark", two + kArcEnd, "SOLITR.EXE/52340 CARDS.DOC/12 ", ""},
      {"method 1: the old header without the unpacked size",
       ArcMemberBytes("OLD.TXT", 1, 7, 0, 0, 0) + kArcEnd, "OLD.TXT/7 ", ""},
      {"bytes after the end mark are not read", two + kArcEnd + "junk",
       "SOLITR.EXE/52340 CARDS.DOC/12 ", ""},
      {"an empty archive", kArcEnd, "", ""},
      {"a name of 12 characters without its zero",
       ArcMemberBytes("ABCDEFGH.XYZW", 2, 0, 0, 0, 0) + kArcEnd, "ABCDEFGH.XYZ/0 ", ""},
      {"no end mark", two, "SOLITR.EXE/52340 CARDS.DOC/12 ", "no end mark at byte 100"},
      {"an empty file", "", "", "no end mark at byte 0"},
      {"not an archive", "PK\x03\x04", "", "no member header at byte 0"},
      {"garbage after a member", two.substr(0, 59) + "garbage", "SOLITR.EXE/52340 ",
       "no member header at byte 59"},
      {"a header cut short", two.substr(0, 59 + 20), "SOLITR.EXE/52340 ",
       "member header cut short at byte 59"},
      {"a member's data cut short", two.substr(0, 50), "SOLITR.EXE/52340 ",
       "member SOLITR.EXE cut short at byte 0"},
      {"an end mark cut short", two + "\x1A", "SOLITR.EXE/52340 CARDS.DOC/12 ",
       "member header cut short at byte 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ArchiveListing listing = ListOf(c.bytes);
    EXPECT_EQ(Names(listing), c.members);
    EXPECT_EQ(listing.damage, c.damage);
  }
}

TEST(ArcReaderTest, DateAndTimeOfAMember) {
  const ArchiveListing listing = ListOf(ArcMemberBytes("A.TXT", 2, 1, 0x1765, 0x6412, 1) + kArcEnd);
  ASSERT_EQ(listing.members.size(), 1u);
  EXPECT_EQ(listing.members[0].stamp.date, 0x1765);
  EXPECT_EQ(listing.members[0].stamp.time, 0x6412);
}

}  // namespace
}  // namespace catprint::scan
