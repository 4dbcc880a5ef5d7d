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
    bool exact;
  };
  const Case cases[] = {
      {"README.TXT", "README", "TXT", true},
      {"readme.txt", "README", "TXT", true},  // letter case is no loss
      {"MAKEFILE", "MAKEFILE", "", true},
      {"longfilename.txt", "LONGFILE", "TXT", false},
      {"page.html", "PAGE", "HTM", false},
      {"archive.tar.gz", "ARCHIVE_", "GZ", false},  // only the last dot starts the extension
      {"my file.doc", "MY_FILE", "DOC", false},
      {"a+b=c.txt", "A_B_C", "TXT", false},
      {"!#$%&'()-@^_`{}~.x", "!#$%&'()", "X", false},
      {"{}~@.-_", "{}~@", "-_", true},
      {".profile", "PROFILE", "", false},  // leading dots dropped
      {"..two", "TWO", "", false},
      {"name.", "NAME", "", false},
      {"...", "", "", false},
      {"caf\xC3\xA9.txt", "CAF\x90", "TXT", true},           // é becomes É in code page 437
      {"na\xC3\xAFve", "NA\x8BVE", "", true},                // ï has no capital there: it stays
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "__", "TXT", false},  // no code page 437 code
      {"bad\xFF.txt", "BAD_", "TXT", false},                 // not UTF-8
      {"\xE2\x98\xBA.txt", "_", "TXT", false},               // a PC picture code (1) is no name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linux_name);
    const DosNameForm form = DosNameFormOf(c.linux_name);
    EXPECT_EQ(form.base, c.base);
    EXPECT_EQ(form.extension, c.extension);
    EXPECT_EQ(form.exact, c.exact);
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
      {"short bases are not padded", {"a b", ".x"}, {"A_B~1", "X~1"}},
      {"the extension alone differs",
       {"report.html", "report.htmx"},
       {"REPORT~1.HTM", "REPORT~2.HTM"}},
      {"dots only", {"...", "...."}, {"~1", "~2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShortNames(c.linux_names), c.expected);
  }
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

}  // namespace
}  // namespace catprint::scan
