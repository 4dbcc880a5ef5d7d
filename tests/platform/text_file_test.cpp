#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/io_result.h"
#include "support/scratch_dir.h"

namespace catprint::platform {
namespace {

class TextFileTest : public ::testing::Test {
 protected:
  TextFileTest() { TakeIoResult(); }
  ~TextFileTest() override { TakeIoResult(); }
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = scratch_.PathOf(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    testing::PutFile(path, content);
    return path;
  }
  testing::ScratchDir scratch_{"catprint-text"};
  const std::string& dir_ = scratch_.Path();
};

// The same reads give the same results whatever the size of the blocks read from the file.
TEST_F(TextFileTest, ReadsAlikeInAnyBlockSize) {
  const std::string path =
      Write("a.txt", "  12\t-7 3.5e1 word\r\nline two\r\r\nlone\nLF\rlast" + std::string(300, 'x'));
  for (std::size_t block : {1, 2, 3, 7, 64, 1 << 20}) {
    SCOPED_TRACE(block);
    TextReader file(block);
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.ReadInteger(), 12);
    EXPECT_EQ(file.ReadInteger(), -7);
    EXPECT_EQ(file.ReadReal(), 35);
    EXPECT_EQ(file.ReadChar(), ' ');
    EXPECT_EQ(file.ReadText(80), "word");
    EXPECT_EQ(file.ReadChar(), '\r');
    EXPECT_EQ(file.ReadChar(), '\n');
    EXPECT_EQ(file.ReadText(4), "line");
    file.SkipLine();  // the CR; the next line is empty and ends in CR LF
    EXPECT_EQ(file.ReadText(80), "");
    file.SkipLine();
    EXPECT_EQ(file.ReadText(80), "lone\nLF") << "a lone LF is an ordinary character";
    file.SkipLine();
    EXPECT_EQ(file.ReadText(4), "last");
    EXPECT_EQ(file.ReadText(1000), std::string(300, 'x'));
    EXPECT_TRUE(file.AtEof());
    EXPECT_EQ(file.ReadChar(), kEndOfFileMark);
    EXPECT_EQ(file.ReadText(10), "");
    EXPECT_EQ(file.ReadInteger(), 0);
    EXPECT_EQ(file.ReadReal(), 0);
    EXPECT_EQ(TakeIoResult(), 0) << "reading past the end is no error";
  }
}

TEST_F(TextFileTest, InvalidNumberBlocksReadsUntilTheResultIsTaken) {
  const std::string path = Write("n.txt", "12 x1 34 rest\r\n" + std::string(300, '9') + " 5");
  for (std::size_t block : {2, 1 << 20}) {
    TextReader file(block);
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.ReadInteger(), 12);
    EXPECT_EQ(file.ReadInteger(), 0);
    EXPECT_EQ(PeekIoResult(), io::kInvalidNumber);
    EXPECT_EQ(file.ReadInteger(), 0);
    EXPECT_EQ(file.ReadChar(), kEndOfFileMark);
    EXPECT_EQ(file.ReadText(10), "");
    EXPECT_EQ(file.ReadToken(), "");
    EXPECT_TRUE(file.AtEof());
    EXPECT_EQ(TakeIoResult(), io::kInvalidNumber);
    EXPECT_EQ(file.ReadInteger(), 34) << "reading goes on where it stopped";
    file.SkipLine();
    EXPECT_EQ(file.ReadInteger(), 0) << "a token too long to keep is no number";
    EXPECT_EQ(TakeIoResult(), io::kInvalidNumber);
    EXPECT_EQ(file.ReadInteger(), 5);
  }
}

TEST_F(TextFileTest, EndOfFileMarkEndsTheFileOnlyWhenAsked) {
  const std::string path = Write("d.def", "$1F 7\x1a 9\r\n");
  TextReader file(3);
  ASSERT_TRUE(file.Open(path, /*stop_at_eof_mark=*/true));
  EXPECT_EQ(file.ReadInteger(/*allow_hex=*/true), 31);
  EXPECT_FALSE(file.AtEof());
  EXPECT_EQ(file.ReadInteger(true), 7);
  EXPECT_TRUE(file.AtEof());
  EXPECT_EQ(file.ReadInteger(true), 0);
  EXPECT_EQ(file.ReadChar(), kEndOfFileMark);
  ASSERT_TRUE(file.Open(path));
  file.ReadToken();
  file.ReadToken();
  EXPECT_EQ(file.ReadChar(), '\x1a');
  EXPECT_EQ(file.ReadInteger(), 9) << "without the mark rule 0x1A is a blank like any other";
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(TextFileTest, BufferedBytesForInPlaceReaders) {
  const std::string path = Write("b.txt", "abcdefg\x1a-");
  for (bool stop_at_mark : {false, true}) {
    TextReader file(3);
    ASSERT_TRUE(file.Open(path, stop_at_mark));
    EXPECT_EQ(file.Buffered(), "");
    std::string seen;
    while (file.BufferMore()) {
      const std::string_view bytes = file.Buffered();
      // A CR after the buffered bytes bounds every scan.
      EXPECT_EQ(bytes.data()[bytes.size()], '\r');
      EXPECT_LE(bytes.size(), 3u);
      seen += bytes.substr(0, 2);
      file.Consume(std::min<std::size_t>(bytes.size(), 2));
    }
    EXPECT_EQ(seen + std::string(file.Buffered()), stop_at_mark ? "abcdefg" : "abcdefg\x1a-");
    EXPECT_TRUE(file.AllBuffered());
    EXPECT_EQ(file.Buffered().data()[file.Buffered().size()], '\r');
  }
  TextReader file;
  ASSERT_TRUE(file.Open(path));
  ASSERT_TRUE(file.BufferMore());
  SetIoResult(io::kReadError);
  EXPECT_EQ(file.Buffered(), "") << "nothing is read while a result is pending";
  EXPECT_FALSE(file.BufferMore());
}

TEST_F(TextFileTest, OpenFailuresGiveTheirDosCodes) {
  Write("sub/there.txt", "x");
  struct Case {
    std::string name;
    int code;
  };
  const Case cases[] = {
      {dir_ + "/missing.txt", io::kFileNotFound},
      {dir_ + "/nodir/missing.txt", io::kPathNotFound},
      {dir_ + "/sub/there.txt/x", io::kPathNotFound},
      {dir_ + "/sub", io::kAccessDenied},
  };
  for (const Case& c : cases) {
    TextReader file;
    EXPECT_FALSE(file.Open(c.name)) << c.name;
    EXPECT_EQ(TakeIoResult(), c.code) << c.name;
    EXPECT_EQ(file.ReadChar(), kEndOfFileMark);
    EXPECT_TRUE(file.AtEof());
  }
}

TEST_F(TextFileTest, NamesMatchWithoutLetterCaseExactMatchFirst) {
  Write("Cats/MyCat.cat", "mixed");
  Write("both/a.cat", "lower");
  Write("both/A.CAT", "upper");
  struct Case {
    std::string name;
    std::string content;
  };
  const Case cases[] = {
      {dir_ + "/CATS/MYCAT.CAT", "mixed"}, {dir_ + "/cats/mycat.cat", "mixed"},
      {dir_ + "/both/a.cat", "lower"},     {dir_ + "/both/A.CAT", "upper"},
      {dir_ + "/BOTH/a.Cat", "upper"},  // no exact match: the first in name order
  };
  for (const Case& c : cases) {
    TextReader file;
    ASSERT_TRUE(file.Open(c.name)) << c.name;
    EXPECT_EQ(file.ReadText(80), c.content) << c.name;
  }
  EXPECT_EQ(ResolveDosPath(dir_ + "/CATS/NONE.CAT"), dir_ + "/CATS/NONE.CAT");
  EXPECT_EQ(ResolveDosPath(dir_ + "/Cats/../CATS/MYCAT.CAT"), dir_ + "/Cats/../Cats/MyCat.cat");
}

TEST_F(TextFileTest, ReadingLeavesTheFileAsItWas) {
  const std::string path = Write("r.cat", "12 34\r\n");
  chmod(path.c_str(), 0444);
  struct stat before;
  stat(path.c_str(), &before);
  {
    TextReader file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.ReadInteger(), 12);
  }
  struct stat after;
  stat(path.c_str(), &after);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  EXPECT_EQ(before.st_size, after.st_size);
}

}  // namespace
}  // namespace catprint::platform
