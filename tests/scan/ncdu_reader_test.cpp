/*
 * Tests the ncdu export reader by feeding it text held in memory and comparing everything it
 * reports as one string. Recorded receives the reader's events and appends a line for each, and
 * Read returns those lines, followed by the error when reading fails. A single comparison
 * therefore covers the order of events, the decoded fields and the byte at which a refusal
 * happens. A separate test covers the check that recognises an export from its first bytes.
 */
#include "scan/ncdu_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace catprint::scan {
namespace {

// The events as one line each: "[NAME asize dsize mtime ...", "NAME ...", "]".
class Recorded : public NcduEvents {
 public:
  bool BeginFolder(const NcduItem& folder) override {
    text += "[" + Describe(folder) + "\n";
    return true;
  }
  // The count goes up even with keep off, so a huge export can be checked without building its
  // text. Folders are not counted, as they arrive through BeginFolder.
  bool Item(const NcduItem& item) override {
    ++items;
    if (keep) text += Describe(item) + "\n";
    return true;
  }
  bool EndFolder() override {
    text += "]\n";
    return true;
  }

  std::string text;
  long items = 0;
  bool keep = true;

 private:
  // A field appears only when the item carries it, so a missing size and a size of 0 read
  // differently: nothing against " a0". For excluded only the word is written, so the pattern in
  // the input does not show up in the expected text.
  static std::string Describe(const NcduItem& item) {
    std::string line = item.name;
    if (item.asize) line += " a" + std::to_string(*item.asize);
    if (item.dsize) line += " d" + std::to_string(*item.dsize);
    if (item.mtime) line += " m" + std::to_string(*item.mtime);
    if (item.read_error) line += " read_error";
    if (item.not_regular) line += " notreg";
    if (item.excluded) line += " excluded";
    if (item.comment) line += " {" + *item.comment + "}";
    if (item.attr) line += " attr" + std::to_string(*item.attr);
    if (item.free) line += " free" + std::to_string(*item.free);
    return line;
  }
};

// What reading the text gives: the events, or "error: ..." and the events before it.
std::string Read(const std::string& text, Recorded& events) {
  // Events handed over before a failure stay in the result, so an expected text such as
  // "[r\nerror: ..." also proves how far the reader got.
  MemoryBytes bytes(text);
  std::string error;
  if (!ReadNcduExport(bytes, events, error)) return events.text + "error: " + error;
  return events.text;
}
std::string Read(const std::string& text) {
  Recorded events;
  return Read(text, events);
}

TEST(NcduReaderTest, ReadsFoldersItemsAndTheKeysItKnows) {
  EXPECT_EQ(Read("[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":1700000000},\n"
                 "[{\"name\":\"/srv\",\"asize\":4096,\"dsize\":4096,\"dev\":64769,\"mtime\":17},\n"
                 " {\"name\":\"a b\",\"asize\":3,\"dsize\":4096,\"ino\":5,\"mode\":33188},\n"
                 " [{\"name\":\"sub\"}, {\"name\":\"x\\u0007\\\"\\\\\\/\\t\",\"notreg\":true}],\n"
                 " [{\"name\":\"empty\",\"read_error\":true}],\n"
                 " {\"name\":\"caf\xC3\xA9\\u00e9\\ud83d\\ude00\",\"excluded\":\"pattern\"},\n"
                 " {\"name\":\"C.ARC\",\"x-comment\":\"said\",\"x-attr\":32,\"x-free\":9,"
                 "\"x-other\":{\"deep\":[1,2.5e3,-1,null,false,{}],\"t\":\"\\u12ab\"}}\n"
                 "]]\n"),
            "[/srv a4096 d4096 m17\n"
            "a b a3 d4096\n"
            "[sub\n"
            "x\a\"\\/\t notreg\n"
            "]\n"
            "[empty read_error\n"
            "]\n"
            "caf\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80 excluded\n"
            "C.ARC {said} attr32 free9\n"
            "]\n");
  // Times before 1970 as ncdu writes them (the 64 bits of the negative number) and with a minus.
  EXPECT_EQ(Read("[1,2,{},[{\"name\":\"r\"},{\"name\":\"old\",\"mtime\":18446744073393932416},"
                 "{\"name\":\"older\",\"mtime\":-100}]]"),
            "[r\nold m-315619200\nolder m-100\n]\n");
  // Blanks anywhere between the tokens; later elements of a later minor version are passed over.
  EXPECT_EQ(Read(" [ 1 , 7 , { } , [ { \"name\" : \"r\" } ] , [\"later\"] ] "), "[r\n]\n");
}

// Offsets count from 0, and where they point depends on the error. The value of asize starts at
// byte 29: -1 is refused right there, 9223372036854775808 (2^63) after its 19 digits at byte 48,
// and the 21-digit number at its last digit, byte 49. A fault inside the top folder's own item
// leaves no "[r" line, since that folder has not been reported yet.
TEST(NcduReaderTest, RefusesWhatIsNoExportOfVersionOneWithItsPlace) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "error: '[' expected to start an ncdu export, but the file ends at byte 0"},
      {"{\"a\":1}", "error: '[' expected to start an ncdu export, not '{' at byte 0"},
      {"[2,0,{},[{\"name\":\"r\"}]]", "error: an ncdu export of major version 2, not 1 at byte 2"},
      {"\xBFncduEX1\x01",
       "error: an ncdu export in the binary format of ncdu 2, which "
       "catprint-scan does not read (export it with ncdu -o FILE, or ncdu 2's "
       "-O FILE --export-json)"},
      {"[1,2,{},[{\"name\":\"r\"},{\"name\":\"cut",
       "[r\nerror: a name that the file ends in at byte 34"},
      {"[1,2,{},[{\"name\":\"r\"},{\"name\":\"x\"}",
       "[r\nx\nerror: ',' expected between the items "
       "of a folder, but the file ends at byte 34"},
      {"[1,2,{},[{\"name\":\"r\",\"asize\":123456789012345678901}]]",
       "error: asize is too large at byte 49"},
      {"[1,2,{},[{\"name\":\"r\",\"asize\":9223372036854775808}]]",
       "error: asize 9223372036854775808 is too large at byte 48"},
      {"[1,2,{},[{\"name\":\"r\",\"asize\":-1}]]",
       "error: asize is not a whole number from 0 on at byte 29"},
      {"[1,2,{},[{\"name\":\"r\",\"x-attr\":256}]]", "error: x-attr 256 is too large at byte 33"},
      {"[1,2,{},[{\"asize\":1}]]", "error: an item without a name at byte 20"},
      {"[1,2,{},[{\"name\":\"r\\q\"}]]", "error: an escape that JSON has not (\\q) at byte 21"},
      {"[1,2,{},[{\"name\":\"r\"}]] x",
       "[r\n]\nerror: more after the export's end, not 'x' at "
       "byte 24"},
      {"[1,2,{},[{\"name\":\"r\"},7]]",
       "[r\nerror: an item ('{' or '[') expected, not '7' at "
       "byte 22"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.text), c.error) << c.text;
}

TEST(NcduReaderTest, HostileExportsStayWithinTheirBounds) {
  // Folders nested past the bound, and a value of another program nested as deep.
  std::string deep = "[1,2,{},[{\"name\":\"r\"}";
  // The top folder is the first level, so kNcduMaxDepth more make one too many. Each added piece
  // is 14 bytes long with its '[' as the second, so size - 12 is the byte just after the last '['.
  for (int i = 0; i < kNcduMaxDepth; ++i) deep += ",[{\"name\":\"d\"}";
  EXPECT_TRUE(Read(deep).ends_with("\nerror: folders nested deeper than 1024 at byte " +
                                   std::to_string(deep.size() - 12)));
  // The brackets start at byte 10 and number 1025, so the last is byte 1034 and the error falls at
  // 1035. Most are left unclosed, which does not matter because reading stops before their end.
  const std::string deep_value =
      "[1,2,{\"x\":" + std::string(kNcduMaxDepth + 1, '[') + "]}," + "[{\"name\":\"r\"}]]";
  EXPECT_EQ(Read(deep_value), "error: values nested deeper than 1024 at byte 1035");
  // A name past the bound.
  EXPECT_EQ(Read("[1,2,{},[{\"name\":\"" + std::string(kNcduMaxText + 1, 'n') + "\"}]]"),
            "error: a name longer than 65536 bytes at byte 65555");
  // A NUL in a name comes through as it is: what a name may hold is the catalogue's to say.
  EXPECT_EQ(Read("[1,2,{},[{\"name\":\"r\"},{\"name\":\"a\\u0000b\"}]]"),
            std::string("[r\na\0b\n]\n", 9));
  // A million items in one folder are handed on one by one.
  std::string many = "[1,2,{},[{\"name\":\"r\"}";
  for (int i = 0; i < 1000000; ++i) many += ",{\"name\":\"f\",\"asize\":1}";
  many += "]]";
  Recorded events;
  // With keep off, the text holds just the folder's opening and closing lines, and the million
  // items show up in the count alone.
  events.keep = false;
  EXPECT_EQ(Read(many, events), "[r\n]\n");
  EXPECT_EQ(events.items, 1000000);
}

// This check is looser than the reader: "[2," and the binary head pass here, yet Read refuses both
// with a message of their own. A '[' needs a digit after it, with blanks allowed between, so a
// lone "[" and "[\"x\"]" do not pass.
TEST(NcduReaderTest, TellsAnExportByItsFirstBytes) {
  for (const char* head : {"[1,2,{", " \n[ 1", "[2,", "\xBFncduEX1"}) {
    EXPECT_TRUE(LooksLikeNcduExport(head)) << head;
  }
  for (const char* head : {"", "[", "{\"a\"", "[\"x\"]", "MZ", "[ ]"}) {
    EXPECT_FALSE(LooksLikeNcduExport(head)) << head;
  }
}

}  // namespace
}  // namespace catprint::scan
