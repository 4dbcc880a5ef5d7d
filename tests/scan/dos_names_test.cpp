#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scan/dos_names.h"

namespace catprint::scan {
namespace {

TEST(DosNamesTest, FormOfOneName) {
  struct Case {
    const char* linux_name;
    const char* base;
    const char* extension;
    bool lossy;
  };
  const Case cases[] = {
      {"README.TXT", "README", "TXT", false},
      {"readme.txt", "README", "TXT", false},  // letter case is no loss
      {"MAKEFILE", "MAKEFILE", "", false},
      {"longfilename.txt", "LONGFILE", "TXT", true},
      {"page.html", "PAGE", "HTM", true},
      {"archive.tar.gz", "ARCHIVET", "GZ", true},  // dots before the last one are dropped
      {"my file.doc", "MYFILE", "DOC", true},      // and so are blanks, as Windows drops them
      {"A long file.txt", "ALONGFIL", "TXT", true},
      {"ab cd.e f", "ABCD", "EF", true},
      {"a+b=c.txt", "A_B_C", "TXT", true},
      {"!#$%&'()-@^_`{}~.x", "!#$%&'()", "X", true},
      {"{}~@.-_", "{}~@", "-_", false},
      {".profile", "PROFILE", "", true},  // leading dots dropped
      {"..two", "TWO", "", true},
      {"name.", "NAME", "", false},  // no Windows name ends in a dot: it is NAME
      {"...", "NONAME", "", true},
      {"", "NONAME", "", true},
      {"caf\xC3\xA9.txt", "CAF\x90", "TXT", false},  // é becomes É in code page 437
      {"na\xC3\xAFve", "NAIVE", "", true},           // Ï has no code there: its nearest letter
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA.txt",
       "LODZ", "TXT", true},                          // Ł Ó ź: nearest letters
      {"cr\xC3\xA8me.\xC3\xA0", "CREME", "A", true},  // no capital È, À either
      {"stra\xC3\x9F"
       "e \xC3\xB7",
       "STRA\xE1"
       "E\xF6",
       "", true},                                                      // ß and ÷ stay
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "__", "TXT", true},             // no code page 437 code
      {"\xD0\x9F\xD1\x80\xD0\xB8 \xD0\xBC.txt", "____", "TXT", true},  // nor Cyrillic
      {"bad\xFF.txt", "BAD_", "TXT", true},                            // not UTF-8
      {"\xE2\x98\xBA.txt", "_", "TXT", true},  // a PC picture code (1) is no name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linux_name);
    const DosNameForm form = DosNameFormOf(c.linux_name);
    EXPECT_EQ(form.base, c.base);
    EXPECT_EQ(form.extension, c.extension);
    EXPECT_EQ(form.lossy, c.lossy);
  }
}

TEST(DosNamesTest, NamesOfOneFolderAreUnique) {
  struct Case {
    const char* what;
    std::vector<std::string_view> linux_names;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"exact names stay", {"A.TXT", "b.txt", "MAKEFILE"}, {"A.TXT", "B.TXT", "MAKEFILE"}},
      {"long names are numbered",
       {"longname1.txt", "longname2.txt", "longname3.txt"},
       {"LONGNA~1.TXT", "LONGNA~2.TXT", "LONGNA~3.TXT"}},
      {"a clash of letter case: the first keeps the name",
       {"README.TXT", "readme.txt", "ReadMe.txt"},
       {"README.TXT", "README~1.TXT", "README~2.TXT"}},
      // An exact name keeps its form even when a long name that comes first would take it.
      {"exact names before numbered ones",
       {"longnamefirst.txt", "LONGNA~1.TXT"},
       {"LONGNA~2.TXT", "LONGNA~1.TXT"}},
      {"short bases are not padded", {"a b", ".x"}, {"AB~1", "X~1"}},
      // The names mtools' mcopy gives these, as Windows does.
      {"as Windows makes them",
       {"A long file.txt", "A long file2.txt", "my.holiday.photo.jpg", "x+y=z.txt", "[x].txt",
        "a.b.c", "name."},
       {"ALONGF~1.TXT", "ALONGF~2.TXT", "MYHOLI~1.JPG", "X_Y_Z~1.TXT", "_X_~1.TXT", "AB~1.C",
        "NAME"}},
      {"the extension alone differs",
       {"report.html", "report.htmx"},
       {"REPORT~1.HTM", "REPORT~2.HTM"}},
      {"nothing left of the name", {"...", ""}, {"NONAME~1", "NONAME~2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShortNames(c.linux_names), c.expected);
  }
}

TEST(DosNamesTest, ANameInAnyCaseNeedsNoLongName) {
  EXPECT_TRUE(IsNameInAnyCase("README.TXT", "readme.txt"));
  EXPECT_TRUE(IsNameInAnyCase("CAF\x90.TXT", "caf\xC3\xA9.txt"));
  EXPECT_FALSE(IsNameInAnyCase("README~1.TXT", "readme.txt"));  // a clash numbered it
  EXPECT_FALSE(IsNameInAnyCase("MYHOLI~1.JPG", "My Holiday Photos.jpg"));
  EXPECT_FALSE(IsNameInAnyCase("NAME", "name."));
}

TEST(DosNamesTest, TenAndMoreNumbersCutTheBaseFurther) {
  std::vector<std::string> storage;
  for (int i = 0; i < 120; ++i) storage.push_back("longname" + std::to_string(i) + ".txt");
  const std::vector<std::string_view> names(storage.begin(), storage.end());
  const std::vector<std::string> short_names = ShortNames(names);
  EXPECT_EQ(short_names[0], "LONGNA~1.TXT");
  EXPECT_EQ(short_names[9], "LONGN~10.TXT");
  EXPECT_EQ(short_names[99], "LONG~100.TXT");
  EXPECT_EQ(std::set<std::string>(short_names.begin(), short_names.end()).size(), 120u);
}

// Bases that differ only past the part the number leaves share its numbers: the thousands of
// file0000000.dat to file0001199.dat (bases FILE0000 and FILE0001) number on from each other,
// each name taking the first number free, as a folder of a million such names does in turn.
TEST(DosNamesTest, BasesCutAlikeNumberOnFromEachOther) {
  std::vector<std::string> storage;
  for (int i = 0; i < 1200; ++i) {
    const std::string number = std::to_string(i);
    storage.push_back("file" + std::string(7 - number.size(), '0') + number + ".dat");
  }
  const std::vector<std::string_view> names(storage.begin(), storage.end());
  const std::vector<std::string> short_names = ShortNames(names);
  EXPECT_EQ(short_names[0], "FILE00~1.DAT");
  EXPECT_EQ(short_names[9], "FILE0~10.DAT");
  EXPECT_EQ(short_names[999], "FIL~1000.DAT");
  EXPECT_EQ(short_names[1000], "FIL~1001.DAT");
  EXPECT_EQ(short_names[1199], "FIL~1200.DAT");
  EXPECT_EQ(std::set<std::string>(short_names.begin(), short_names.end()).size(), 1200u);
}

}  // namespace
}  // namespace catprint::scan
