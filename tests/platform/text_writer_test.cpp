#include "platform/text_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io_result.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace catprint::platform {
namespace {

namespace fs = std::filesystem;
using testing::DirectoryNames;
using testing::FileText;
using testing::PutFile;

// Each test runs in a fresh directory of its own.
class TextWriterTest : public testing::Session {
 protected:
 private:
  testing::ScratchWorkingDir dir_{"catprint-writer"};
};

TEST_F(TextWriterTest, CommitReplacesTheOldFileWithLinesEndingInCrLf) {
  PutFile("OUT.TXT", "old text\r\n");
  TextWriter writer;
  ASSERT_TRUE(writer.Create("OUT.TXT"));
  writer.WriteLine("one");
  writer.Write("tw");
  writer.WriteLine("o");
  writer.WriteLine("");
  // Nothing replaces the old file before the commit.
  EXPECT_EQ(FileText("OUT.TXT"), "old text\r\n");
  EXPECT_TRUE(writer.Commit());
  EXPECT_EQ(FileText("OUT.TXT"), "one\r\ntwo\r\n\r\n");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"OUT.TXT"});
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(TextWriterTest, ATextLargerThanTheBufferArrivesWhole) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += std::to_string(i) + ",";
  TextWriter writer;
  ASSERT_TRUE(writer.Create("BIG.TXT"));
  writer.Write(text);
  writer.Write(text);
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(FileText("BIG.TXT"), text + text);
}

TEST_F(TextWriterTest, AFullDiskKeepsTheOldFileAndLeavesDiskWriteError) {
  PutFile("OUT.TXT", "old text\r\n");
  SetDiskSpaceForTesting(5000);
  TextWriter writer;
  ASSERT_TRUE(writer.Create("OUT.TXT"));
  for (int i = 0; i < 1000; ++i) writer.WriteLine("a line of text");
  EXPECT_TRUE(writer.Failed());
  EXPECT_FALSE(writer.Commit());
  EXPECT_EQ(TakeIoResult(), io::kWriteError);
  EXPECT_EQ(FileText("OUT.TXT"), "old text\r\n");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"OUT.TXT"});
}

TEST_F(TextWriterTest, AFullDiskAtTheLastFlushIsCaughtByCommit) {
  SetDiskSpaceForTesting(3);
  TextWriter writer;
  ASSERT_TRUE(writer.Create("NEW.TXT"));
  writer.WriteLine("four");
  EXPECT_FALSE(writer.Failed());  // still in the buffer
  EXPECT_FALSE(writer.Commit());
  EXPECT_EQ(TakeIoResult(), io::kWriteError);
  EXPECT_TRUE(DirectoryNames().empty());
}

TEST_F(TextWriterTest, AnAbandonedWriteLeavesNothingBehind) {
  PutFile("OUT.TXT", "old");
  {
    TextWriter writer;
    ASSERT_TRUE(writer.Create("OUT.TXT"));
    writer.WriteLine("new");
  }  // destroyed without a commit
  TextWriter writer;
  ASSERT_TRUE(writer.Create("NEW.TXT"));
  writer.Abandon();
  EXPECT_FALSE(writer.Commit());
  EXPECT_EQ(FileText("OUT.TXT"), "old");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"OUT.TXT"});
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(TextWriterTest, ANameThatCannotBeCreatedLeavesAResult) {
  TextWriter writer;
  EXPECT_FALSE(writer.Create("NO-SUCH-DIR/OUT.TXT"));
  EXPECT_NE(TakeIoResult(), 0);
  fs::create_directory("SUB");
  EXPECT_FALSE(writer.Create("SUB"));
  EXPECT_EQ(TakeIoResult(), io::kAccessDenied);
  EXPECT_TRUE(fs::is_directory("SUB"));
  EXPECT_TRUE(fs::is_empty("SUB"));
  writer.Write("ignored");
  EXPECT_FALSE(writer.Commit());
}

TEST_F(TextWriterTest, ANameThatIsNotAPlainFileIsNotReplaced) {
  // A pipe, or a link to one (or to a device), would be replaced by a plain file by the rename.
  ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
  fs::create_symlink("PIPE", "LINK");
  for (const char* name : {"PIPE", "LINK"}) {
    SCOPED_TRACE(name);
    TextWriter writer;
    EXPECT_FALSE(writer.Create(name));
    EXPECT_EQ(TakeIoResult(), io::kAccessDenied);
    writer.Write("ignored");
    EXPECT_FALSE(writer.Commit());
  }
  EXPECT_TRUE(fs::is_fifo("PIPE"));
  EXPECT_TRUE(fs::is_symlink("LINK"));
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"LINK", "PIPE"}));
}

// What a writer ended by SIGKILL left beside the file goes with the next write of it; the file
// of a live writer (locked), one made after this run started and other names stay.
TEST_F(TextWriterTest, TheNextWriteRemovesTheTemporaryFileOfAKilledWriter) {
  const auto put_old = [](const char* name) {
    PutFile(name, "left");
    const timespec long_ago[2] = {{1000, 0}, {1000, 0}};
    ::utimensat(AT_FDCWD, name, long_ago, 0);
  };
  for (const char* name :
       {".OUT.TXT.a1B2c3", ".OUT.TXT.live01", ".OUT.TXT.toolong", ".OTHER.a1B2c3"}) {
    put_old(name);
  }
  PutFile(".OUT.TXT.new001", "a writer of this run");
  const int live = ::open(".OUT.TXT.live01", O_RDONLY);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  TextWriter writer;
  ASSERT_TRUE(writer.Create("OUT.TXT"));
  writer.Write("new");
  ASSERT_TRUE(writer.Commit());
  ::close(live);
  EXPECT_EQ(DirectoryNames(),
            (std::vector<std::string>{".OTHER.a1B2c3", ".OUT.TXT.live01", ".OUT.TXT.new001",
                                      ".OUT.TXT.toolong", "OUT.TXT"}));
}

TEST_F(TextWriterTest, KeepsTheOldPermissionsAndFollowsASymbolicLink) {
  PutFile("REAL.TXT", "old");
  ::chmod("REAL.TXT", 0640);
  fs::create_symlink("REAL.TXT", "LINK.TXT");
  TextWriter writer;
  ASSERT_TRUE(writer.Create("LINK.TXT"));
  writer.Write("new");
  ASSERT_TRUE(writer.Commit());
  EXPECT_TRUE(fs::is_symlink("LINK.TXT"));
  EXPECT_EQ(FileText("REAL.TXT"), "new");
  struct stat st;
  ASSERT_EQ(::stat("REAL.TXT", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace catprint::platform
