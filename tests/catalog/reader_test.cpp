#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "formats/numbers.h"
#include "platform/io_result.h"
#include "platform/memory.h"
#include "platform/text_file.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace catprint {
namespace {

using platform::TextReader;

// The reports of a load as the reader gives them: "figure N" with the memory free at the time,
// "failed CODE", "no memory".
class RecordedReports : public CatalogReports {
 public:
  void MemoryFigure() override {
    said.push_back("figure " + std::to_string(platform::FreeMemory()));
  }
  void ReadFailed(int code) override { said.push_back("failed " + std::to_string(code)); }
  void NotEnoughMemory() override { said.push_back("no memory"); }

  std::vector<std::string> said;
};

class ReaderTest : public testing::Session {
 protected:
  std::string WriteFile(const std::string& content) {
    const std::string path = dir_.PathOf("cat" + std::to_string(files_written_++) + ".cat");
    testing::PutFile(path, content);
    return path;
  }

  // Loads content into a fresh catalogue as the dialog does, with the given read block size.
  // budget, when given, is what is free once the empty catalogue is made.
  void Load(const std::string& content, std::size_t block = TextReader::kDefaultBlockBytes,
            std::uint32_t budget = 0) {
    const std::string path = WriteFile(content);
    NewCatalog(catalog, reports);
    if (budget != 0) platform::SetMemoryBudget(budget);
    reports.said.clear();
    TextReader file(block);
    ASSERT_TRUE(file.Open(path));
    outcome = ReadCatalog(catalog.CatalogRoot, file, reports);
  }

  Catalog catalog;
  RecordedReports reports;
  ReadOutcome outcome;
  testing::ScratchDir dir_{"catprint-reader"};
  int files_written_ = 0;
};

// One line per entry in tree order, indented by level: numbers, [extra text], name, {comment}.
std::string TreeDump(const CatalogEntry* root) {
  std::string out;
  const CatalogEntry* e = root->Child();
  int depth = 0;
  while (e != nullptr) {
    char numbers[80];
    std::snprintf(numbers, sizeof numbers, "%d %u %.0f %u", e->LeadNumber, unsigned{e->Attr},
                  e->Size, unsigned{e->Date});
    out += std::string(2 * depth, ' ') + numbers + " [" + std::string(e->ExtraText.View()) + "] " +
           std::string(e->Name.View());
    if (e->HasComment()) out += " {" + std::string(e->CommentText()) + "}";
    out += "\n";
    if (e->Child() != nullptr) {
      EXPECT_EQ(e->Child()->Parent(), e);
      e = e->Child();
      ++depth;
      continue;
    }
    while (e != nullptr && e->Next() == nullptr && e != root) {
      e = e->Parent();
      --depth;
    }
    if (e == root || e == nullptr) break;
    e = e->Next();
  }
  return out;
}

TEST_F(ReaderTest, FileFormatRules) {
  struct Case {
    const char* what;
    std::string file;
    std::string tree;
    bool cut_short = false;
  };
  const std::string long_comment(90, 'c');
  std::string long_path = "V:";
  while (long_path.size() < 300) long_path += "\\DIR" + std::to_string(long_path.size());
  const Case cases[] = {
      {"volumes, comment, children, CR LF",
       "1 8 1000 5986 0123456789TTTGAMES:\r\nGames box\r\n1 32 512 5806 12:00:00  FFFA.EXE\r\n"
       "2 8 -1 0           FFFWORK:\r\n",
       "1 8 1000 5986 [0123456789] GAMES: {Games box}\n  1 32 512 5806 [12:00:00  ] A.EXE\n"
       "2 8 -1 0 [          ] WORK:\n"},
      // A line without its line end may be cut anywhere (a name cut short is a name not in
      // the file): the file is cut short and the line not kept.
      {"no line end after the last line: cut short", "1 8 7 0           FFFLAST", "", true},
      {"an entry without its comment line: cut short",
       "1 8 7 0           FTFA:\r\n1 8 7 0           TFFB:\r\n", "1 8 7 0 [          ] A:\n", true},
      {"0 bytes: the empty catalogue", "", ""},
      {"NextFlag T at the end: cut short, no entry made up",
       "1 8 0 0           FTTV:\r\n2 32 0 0           FTFA\r\n",
       "1 8 0 0 [          ] V:\n  2 32 0 0 [          ] A\n", true},
      {"the last LF missing: whole", "1 8 7 0           FFFLAST\r", "1 8 7 0 [          ] LAST\n"},
      {"name cut at 12, comment at 80",
       "0 32 0 0           TFFABCDEFGHIJKLMNOP\r\n" + long_comment + "\r\n",
       "0 32 0 0 [          ] ABCDEFGHIJKL {" + std::string(80, 'c') + "}\n"},
      {"a folder entry under a volume keeps its path to 255, the entries in it their comments to "
       "80",
       "0 8 0 0           TFTV:\r\n" + long_comment + "\r\n0 16 -1 0           TFTP\r\n" +
           long_path + "\r\n0 32 0 0           TFFF\r\n" + long_comment + "\r\n",
       "0 8 0 0 [          ] V: {" + std::string(80, 'c') + "}\n  0 16 -1 0 [          ] P {" +
           long_path.substr(0, 255) + "}\n    0 32 0 0 [          ] F {" + std::string(80, 'c') +
           "}\n"},
      {"lower-case t is false", "0 8 0 0           tttV:\r\n0 8 0 0           FFFW:\r\n",
       "0 8 0 0 [          ] V:\n"},
      // A file that has been through a Unix tool has no CR left: its lines end at LF.
      {"a file without any CR ends its lines at LF",
       "0 8 0 0           FTFAB\n0 8 0 0           FFFX:\n",
       "0 8 0 0 [          ] AB\n0 8 0 0 [          ] X:\n"},
      {"in a file with a CR, a lone LF in a name is a character",
       "0 8 0 0           FTFA\nB\r\n0 8 0 0           FFFX:\r\n",
       "0 8 0 0 [          ] A\nB\n0 8 0 0 [          ] X:\n"},
      {"CR without LF", "0 8 0 0           FTFA:\r1 8 0 0           FFFB:\r",
       "0 8 0 0 [          ] A:\n1 8 0 0 [          ] B:\n"},
      {"number tokens skip line ends and control characters",
       "\r\n 7\t\r\n8\x01 1e3 \x1a-2 0123456789FFFN\r\n", "7 8 1000 65534 [0123456789] N\n"},
      {"a short line: the positional fields run into the next line",
       "1 2 3 4\r\nABCDEFGHIJKLMN\r\n", "1 2 3 4 [\nABCDEFGHI] MN\n"},
      {"low 8 bits of Attr, low 16 of Date", "-5 264 2.5 65537 0123456789FFFX\r\n",
       "-5 8 2 1 [0123456789] X\n"},
      {"numbers as the cataloguing program writes them and just past that",
       "  007 32 -0 65535 0123456789FTFA\r\n-2147483648 32 999999999999999 1\t0123456789FTFB\r\n"
       "1 32 1234567890123456 2 0123456789FTFC\r\n1 32 -12345678 3 0123456789FTFD\r\n"
       "1 32 -1234567 4 0123456789FTFE\r\n1\t32 -0 5 0123456789FFFF\r\n",
       "7 32 -0 65535 [0123456789] A\n-2147483648 32 999999999999999 1 [0123456789] B\n"
       "1 32 1234567890123456 2 [0123456789] C\n1 32 -12345678 3 [0123456789] D\n"
       "1 32 -1234567 4 [0123456789] E\n1 32 -0 5 [0123456789] F\n"},
      {"anything after the top level is not read",
       "0 8 0 0           FFFA:\r\nthis is not read at all\r\n", "0 8 0 0 [          ] A:\n"},
  };
  for (const Case& c : cases) {
    for (std::size_t block : {TextReader::kDefaultBlockBytes, std::size_t{1}, std::size_t{5}}) {
      Load(c.file, block);
      EXPECT_EQ(TreeDump(catalog.CatalogRoot), c.tree) << c.what << ", blocks of " << block;
      EXPECT_FALSE(outcome.ReadError) << c.what;
      EXPECT_FALSE(outcome.OutOfMemory) << c.what;
      EXPECT_EQ(outcome.CutShort, c.cut_short) << c.what;
    }
  }
}

TEST_F(ReaderTest, InvalidNumberStopsReadingAndReportsItsResult) {
  for (const char* attr : {"X", "2147483648"}) {
    Load("1 8 0 0           FTTA:\r\n2 " + std::string(attr) +
         " 5 0           FTFB\r\n3 32 0 0           FFFC\r\n");
    EXPECT_TRUE(outcome.ReadError) << attr;
    ASSERT_FALSE(reports.said.empty());
    EXPECT_EQ(reports.said.back(), "failed 106") << attr;
    // The failed entry is linked with what was read before the bad field; nothing after it.
    EXPECT_EQ(TreeDump(catalog.CatalogRoot), "1 8 0 0 [          ] A:\n  2 0 0 0 [] \n") << attr;
    EXPECT_EQ(platform::PeekIoResult(), 0);
  }
}

TEST_F(ReaderTest, StopsWhen322BytesOrLessAreFree) {
  const std::string two = "1 8 0 0           FTFA:\r\n2 8 0 0           FFFB:\r\n";
  for (std::uint32_t free_bytes : {322u, 323u}) {
    Load(two, TextReader::kDefaultBlockBytes, free_bytes);
    EXPECT_TRUE(outcome.OutOfMemory);
    ASSERT_FALSE(reports.said.empty());
    EXPECT_EQ(reports.said.back(), "no memory");
    EXPECT_EQ(TreeDump(catalog.CatalogRoot), free_bytes == 322 ? "" : "1 8 0 0 [          ] A:\n");
    EXPECT_EQ(platform::FreeMemory(), free_bytes == 322 ? 322u : 323u - platform::kEntryBytes);
  }
}

// With 323 bytes free before it, a folder entry and the longest path it keeps are paid for in
// full; the figure is shown for it, as the load stops after it.
TEST_F(ReaderTest, TheReserveHoldsAFolderEntryWithTheLongestPath) {
  const std::string file = "1 8 0 0           FFTV:\r\n2 16 -1 0           TTFV:\r\n" +
                           std::string(255, 'p') + "\r\n3 16 -1 0           FFFW:\r\n";
  Load(file, TextReader::kDefaultBlockBytes, 323 + platform::kEntryBytes);
  EXPECT_TRUE(outcome.OutOfMemory);
  EXPECT_EQ(
      TreeDump(catalog.CatalogRoot),
      "1 8 0 0 [          ] V:\n  2 16 -1 0 [          ] V: {" + std::string(255, 'p') + "}\n");
  const std::uint32_t left =
      323 - platform::kEntryBytes - platform::CommentBytes(formats::kFolderPathLength);
  EXPECT_EQ(platform::FreeMemory(), left);
  const std::vector<std::string> said = {"figure 323",
                                         "figure " + std::to_string(323 - platform::kEntryBytes),
                                         "no memory", "no memory"};
  EXPECT_EQ(reports.said, said);
}

TEST_F(ReaderTest, MessagesComeAfterTheMemoryFigureOfTheNewestEntry) {
  // The figure is given for the newest entry, not for its comment.
  struct Case {
    const char* what;
    std::string file;
    std::uint32_t budget;
    std::uint32_t shown;
  };
  const Case cases[] = {
      {"memory runs short after a comment",
       "1 8 0 0           TTFA:\r\ntext\r\n2 8 0 0           FFFB:\r\n", 400,
       400 - platform::kEntryBytes},
      {"a bad number after a comment",
       "1 8 0 0           TTFA:\r\ntext\r\n2 X 0 0           FFFB:\r\n", 100000,
       100000 - 2 * platform::kEntryBytes - platform::kCommentBytes},
  };
  for (const Case& c : cases) {
    Load(c.file, TextReader::kDefaultBlockBytes, c.budget);
    ASSERT_GE(reports.said.size(), 2u) << c.what;
    EXPECT_EQ(reports.said[reports.said.size() - 2], "figure " + std::to_string(c.shown)) << c.what;
  }
}

TEST_F(ReaderTest, MemoryStopInsideNestedLevelsEndsEveryLevel) {
  // Ten levels, each entry with a sibling that must not be read once memory is short.
  std::string file;
  for (int i = 0; i < 10; ++i) file += "0 16 -1 0           FTTD" + std::to_string(i) + "\r\n";
  for (int i = 0; i < 10; ++i) file += "0 32 0 0           FFFS" + std::to_string(i) + "\r\n";
  Load(file, TextReader::kDefaultBlockBytes, 322 + 5 * platform::kEntryBytes);
  EXPECT_TRUE(outcome.OutOfMemory);
  int depth = 0;
  for (const CatalogEntry* e = catalog.CatalogRoot->Child(); e != nullptr; e = e->Child()) {
    EXPECT_EQ(e->Next(), nullptr);
    ++depth;
  }
  EXPECT_EQ(depth, 5);
  // Every level open says so: the five entries' and the top one.
  EXPECT_EQ(std::count(reports.said.begin(), reports.said.end(), "no memory"), 6);
}

TEST_F(ReaderTest, MillionLevelsDeepLoadAndFreeWithoutRecursion) {
  constexpr int kDepth = 1000000;
  const std::string line = "0 16 -1 0           FFTD\r\n";
  std::string file;
  file.reserve(line.size() * kDepth);
  for (int i = 1; i < kDepth; ++i) file += line;
  file += "0 32 1 0           FFFLEAF\r\n";
  platform::SetMemoryBudget(4000000000u);
  const std::string path = WriteFile(file);
  NewCatalog(catalog, reports);
  const std::uint32_t before = platform::FreeMemory();
  TextReader reader;
  ASSERT_TRUE(reader.Open(path));
  outcome = ReadCatalog(catalog.CatalogRoot, reader, reports);
  ASSERT_FALSE(outcome.ReadError);
  ASSERT_FALSE(outcome.OutOfMemory);
  int depth = 0;
  const CatalogEntry* e = catalog.CatalogRoot;
  while (e->Child() != nullptr) {
    ASSERT_EQ(e->Child()->Parent(), e);
    e = e->Child();
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
  EXPECT_EQ(e->Name.View(), "LEAF");
  EXPECT_EQ(before - platform::FreeMemory(), std::uint64_t{kDepth} * platform::kEntryBytes);
  FreeEntry(catalog.CatalogRoot->Child());
  EXPECT_EQ(catalog.CatalogRoot->Child(), nullptr);
  EXPECT_EQ(platform::FreeMemory(), before);
}

TEST(CatalogTree, FreeEntryUnlinksAndGivesTheBudgetBack) {
  Catalog catalog;
  CatalogReports silent;
  platform::SetMemoryBudget(100000);
  NewCatalog(catalog, silent);
  const std::uint32_t empty = platform::FreeMemory();
  CatalogEntry* a = AppendEntry(catalog.CatalogRoot, nullptr);
  CatalogEntry* b = AppendEntry(catalog.CatalogRoot, a);
  CatalogEntry* c = AppendEntry(catalog.CatalogRoot, b);
  SetComment(b, std::string(200, 'x'));
  EXPECT_EQ(b->CommentText().size(), 80u);
  // b1 is a folder entry under the volume b: its comment is a path, kept to 255 and paid for by
  // its length.
  CatalogEntry* b1 = AppendEntry(b, nullptr);
  SetComment(b1, std::string(300, 'p'));
  EXPECT_EQ(b1->CommentText().size(), 255u);
  SetComment(AppendEntry(b1, nullptr), std::string(200, 'x'));
  EXPECT_EQ(b1->Child()->CommentText().size(), 80u);
  EXPECT_EQ(platform::FreeMemory(), empty - 5 * platform::kEntryBytes -
                                        2 * platform::kCommentBytes - platform::CommentBytes(255));
  FreeEntry(b);
  EXPECT_EQ(a->Next(), c);
  EXPECT_EQ(platform::FreeMemory(), empty - 2 * platform::kEntryBytes);
  // Freed slots and texts are used again.
  CatalogEntry* d = AppendEntry(catalog.CatalogRoot, c);
  SetComment(d, "comment of d");
  EXPECT_EQ(d->CommentText(), "comment of d");
  EXPECT_EQ(d->Parent(), catalog.CatalogRoot);
  FreeEntry(a);
  EXPECT_EQ(catalog.CatalogRoot->Child(), c);
  NewCatalog(catalog, silent);
  EXPECT_EQ(platform::FreeMemory(), empty);
  EXPECT_EQ(catalog.CatalogRoot->Name.View(), "root");
  EXPECT_TRUE(catalog.CatalogRoot->HasComment());
  EXPECT_EQ(catalog.CatalogRoot->CommentText(), "");
}

TEST(CatalogTree, CommentsOfEveryLengthKeepTheirTextsAndTheirNeighbours) {
  Catalog catalog;
  CatalogReports silent;
  platform::SetMemoryBudget(1000000);
  NewCatalog(catalog, silent);
  std::string source;
  for (int i = 0; i < 300; ++i) source += static_cast<char>('!' + i % 90);
  // Folder entries of a volume, which keep the longest comments.
  CatalogEntry* volume = AppendEntry(catalog.CatalogRoot, nullptr);
  std::vector<CatalogEntry*> entries;
  CatalogEntry* previous = nullptr;
  for (std::size_t length = 0; length <= formats::kFolderPathLength; ++length) {
    previous = AppendEntry(volume, previous);
    SetComment(previous, std::string_view(source).substr(length % 7, length));
    entries.push_back(previous);
  }
  // Checked after all are made: a copy that wrote past its text would show in the next one.
  for (std::size_t length = 0; length <= formats::kFolderPathLength; ++length) {
    EXPECT_EQ(entries[length]->CommentText(), std::string_view(source).substr(length % 7, length))
        << length;
  }
}

// An independent reading of the file format over a string, to check the reader against on
// arbitrary bytes.
class ModelReader {
 public:
  // A file without any CR ends its lines at LF.
  ModelReader(std::string_view data, std::uint32_t free_bytes) : data_(data), free_(free_bytes) {
    if (data_.find('\r') == std::string::npos) std::replace(data_.begin(), data_.end(), '\n', '\r');
  }

  // depth 0 is the volumes; the folder entries under them, at 1, keep their paths to 255. An
  // entry is kept only with its line and its comment line there up to their line ends; where
  // the file ends before a line that is due, the load stops, cut short (an empty file is none).
  void ReadLevel(int depth) {
    bool next = true;
    bool first = true;
    while (next) {
      if (free_ <= 322 || read_error_ || out_of_memory_ || cut_short_) break;
      if (pos_ >= data_.size()) {
        cut_short_ = depth > 0 || !first;
        break;
      }
      first = false;
      free_ -= platform::kEntryBytes;
      const std::int32_t lead = Integer();
      const auto attr = static_cast<std::uint8_t>(Integer());
      const double size = Real();
      const auto date = static_cast<std::uint16_t>(Integer());
      Char();
      const std::string extra = Text(10);
      const bool comment = Char() == 'T';
      next = Char() == 'T';
      const bool child = Char() == 'T';
      const std::string name = Text(12);
      // A number cut by the end of the file is the cut's doing, not an error of the file.
      const bool invalid = TakeError();
      bool whole = SkipLine();
      if (invalid && whole) read_error_ = true;
      char numbers[80];
      std::snprintf(numbers, sizeof numbers, "%d %u %.0f %u", lead, unsigned{attr}, size,
                    unsigned{date});
      std::string line = std::string(2 * depth, ' ') + numbers + " [" + extra + "] " + name;
      std::uint32_t comment_bytes = 0;
      if (comment && !read_error_ && whole) {
        const std::string text = Text(depth == 1 ? 255 : 80);
        comment_bytes = platform::CommentBytes(text.size());
        free_ -= comment_bytes;
        line += " {" + text + "}";
        whole = SkipLine();
        if (TakeError()) read_error_ = true;
      }
      if (!whole && !read_error_) {
        free_ += platform::kEntryBytes + comment_bytes;
        cut_short_ = true;
        break;
      }
      dump_ += line + "\n";
      if (child && !read_error_ && !out_of_memory_) ReadLevel(depth + 1);
    }
    if (free_ <= 322) out_of_memory_ = true;
  }

  std::string dump_;
  bool read_error_ = false;
  bool out_of_memory_ = false;
  bool cut_short_ = false;

 private:
  bool TakeError() {
    const bool was = error_;
    error_ = false;
    return was;
  }
  char Char() { return error_ || pos_ >= data_.size() ? '\x1a' : data_[pos_++]; }
  std::string Text(std::size_t max) {
    std::string text;
    while (!error_ && pos_ < data_.size() && data_[pos_] != '\r' && text.size() < max) {
      text += data_[pos_++];
    }
    return text;
  }
  // False when the file ends before the line end.
  bool SkipLine() {
    while (pos_ < data_.size() && data_[pos_] != '\r') ++pos_;
    if (pos_ == data_.size()) return false;
    ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    return true;
  }
  std::string Token() {
    if (error_) return {};
    while (pos_ < data_.size() && static_cast<unsigned char>(data_[pos_]) <= 32) ++pos_;
    std::string token;
    while (pos_ < data_.size() && static_cast<unsigned char>(data_[pos_]) > 32) {
      token += data_[pos_++];
    }
    return token;
  }
  std::int32_t Integer() {
    const std::string token = Token();
    std::int32_t value = 0;
    if (token.empty()) return 0;
    if (token.size() > TextReader::kMaxToken || !formats::ParseInteger(token, false, value)) {
      error_ = true;
      return 0;
    }
    return value;
  }
  double Real() {
    const std::string token = Token();
    double value = 0;
    if (token.empty()) return 0;
    if (token.size() > TextReader::kMaxToken || !formats::ParseReal(token, value)) {
      error_ = true;
      return 0;
    }
    return value;
  }

  std::string data_;
  std::size_t pos_ = 0;
  std::uint32_t free_;
  bool error_ = false;
};

std::string ReadSample() {
  std::string path = __FILE__;
  path = path.substr(0, path.rfind("tests/catalog/")) + "samples/SAMPLE.CAT";
  return testing::FileText(path);
}

TEST_F(ReaderTest, AnyBytesLoadLikeTheModelAndReleaseEverything) {
  std::mt19937 random(20240611);
  const std::string sample = ReadSample();
  ASSERT_GT(sample.size(), 1000u);
  const std::string alphabet = "0123456789  TTTFFt\r\r\n-.eE+$X\x1a\x01\xff";
  for (int round = 0; round < 400; ++round) {
    std::string data;
    switch (round % 4) {
      case 0:  // a cut-off sample
        data = sample.substr(0, random() % sample.size());
        break;
      case 1:  // a sample with damaged bytes
        data = sample;
        for (int k = 0; k < 5; ++k) data[random() % data.size()] = static_cast<char>(random());
        break;
      case 2:  // characters of the format in random order
        data.resize(random() % 600);
        for (char& c : data) c = alphabet[random() % alphabet.size()];
        break;
      default:  // any bytes
        data.resize(random() % 300);
        for (char& c : data) c = static_cast<char>(random());
        break;
    }
    const std::uint32_t budget = round % 5 == 0 ? 322 + random() % 3000 : 600000;
    const std::size_t block = round / 4 % 2 ? TextReader::kDefaultBlockBytes : 1 + random() % 9;
    ModelReader model(data, budget);
    model.ReadLevel(0);

    Load(data, block, budget);
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(TreeDump(catalog.CatalogRoot), model.dump_);
    EXPECT_EQ(outcome.ReadError, model.read_error_);
    EXPECT_EQ(outcome.OutOfMemory, model.out_of_memory_);
    EXPECT_EQ(outcome.CutShort, model.cut_short_);
    NewCatalog(catalog, reports);
    EXPECT_EQ(platform::FreeMemory(), budget);
  }
}

// The sample cut at every byte: each cut is said (but the one that keeps the last CR and loses
// only its LF, and the empty file), and what is read is the whole sample's first entries, each
// as the whole file has it: nothing made up, no entry changed.
TEST_F(ReaderTest, ACatalogueCutAtEveryByteKeepsTheEntriesReadWholeAndSaysSo) {
  const std::string sample = ReadSample();
  ASSERT_EQ(sample.substr(sample.size() - 2), "\r\n");
  Load(sample);
  ASSERT_FALSE(outcome.CutShort);
  const std::string whole = TreeDump(catalog.CatalogRoot);
  for (std::size_t length = 0; length < sample.size(); ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    Load(sample.substr(0, length), length % 2 ? TextReader::kDefaultBlockBytes : 1 + length % 7);
    EXPECT_FALSE(outcome.ReadError);
    EXPECT_EQ(outcome.CutShort, length != 0 && length != sample.size() - 1);
    const std::string cut = TreeDump(catalog.CatalogRoot);
    EXPECT_EQ(whole.substr(0, cut.size()), cut);
    if (length == sample.size() - 1) {
      EXPECT_EQ(cut, whole);
    }
  }
}

TEST_F(ReaderTest, SampleCatalogueHasTheCataloguingProgramsShape) {
  Load(ReadSample());
  ASSERT_FALSE(outcome.ReadError);
  int volumes = 0;
  bool long_listing = false;
  for (const CatalogEntry* volume = catalog.CatalogRoot->Child(); volume;
       volume = volume->Next(), ++volumes) {
    EXPECT_EQ(volume->Attr & kVolumeBit, kVolumeBit);
    EXPECT_EQ(volume->Name.View().back(), ':');
    ASSERT_NE(volume->Child(), nullptr);
    EXPECT_EQ(volume->Child()->CommentText(), volume->Name.View()) << "the top folder comes first";
    for (const CatalogEntry* folder = volume->Child(); folder; folder = folder->Next()) {
      EXPECT_TRUE(folder->HasComment());
      int listed = 0;
      for (const CatalogEntry* e = folder->Child(); e; e = e->Next()) {
        ++listed;
        if (e->Attr & kDirectoryBit) {
          EXPECT_EQ(e->Size, -1);
        }
      }
      if (listed > 12) long_listing = true;
    }
  }
  EXPECT_GE(volumes, 3);
  EXPECT_TRUE(long_listing);
}

}  // namespace
}  // namespace catprint
