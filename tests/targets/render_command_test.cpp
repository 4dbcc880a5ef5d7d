// catprint-render as a user runs it: the built program on files, its exit status, its one-line
// messages, what it leaves in the directory and how much memory it takes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/pdf_tools.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace catprint {
namespace {

using testing::DirectoryNames;
using testing::FileText;
using testing::PutFile;
using testing::ScratchDir;

struct Outcome {
  int status = -1;      // the exit status; -1 when it did not exit
  std::string errors;   // standard error
  long peak_bytes = 0;  // resident memory at its highest
};

// catprint-render with the arguments, in dir.
Outcome Render(const ScratchDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), CATPRINT_RENDER_PROGRAM);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string errors = dir.PathOf(".stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Outcome run;
  posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return run;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.peak_bytes = usage.ru_maxrss * 1024L;
  run.errors = FileText(errors);
  std::filesystem::remove(errors);
  return run;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// 100 MB of form feeds: each is a page, so the run stops at the page limit, writing nothing,
// in the memory of a few pages (the sanitizers' shadow memory aside). The file is written a
// megabyte at a time: the program's peak counts the peak of this process before it started.
TEST(RenderCommand, APageFloodStopsAtThePageLimitInLittleMemory) {
  const ScratchDir dir("catprint-flood");
  {
    std::ofstream flood(dir.PathOf("FLOOD.PRN"), std::ios::binary);
    const std::string block(1'000'000, '\f');
    for (int i = 0; i < 100; ++i) flood << block;
  }
  for (const char* out : {"flood.pdf", "flood.txt"}) {
    const Outcome run = Render(dir, {"FLOOD.PRN", out});
    EXPECT_EQ(run.status, 1) << out;
    EXPECT_EQ(run.errors,
              "catprint-render: FLOOD.PRN prints more than 100000 pages (--max-pages): nothing "
              "written\n")
        << out;
    EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"FLOOD.PRN"}) << out;
    if (!kSanitized) {
      EXPECT_LT(run.peak_bytes, 64L << 20) << out;
    }
  }
}

TEST(RenderCommand, OptionsChooseTheCodePageTheMarginAndThePageLimit) {
  const ScratchDir dir("catprint-render-options");
  PutFile(dir.PathOf("IN.PRN"), "\x80\x87\fTWO\fTHREE");

  const std::string first_page = "page 1 1020x2376\n0 0 12 - |Čč|\n";
  EXPECT_EQ(Render(dir, {"--codepage", "kamenicky", "IN.PRN", "out.txt"}).status, 0);
  EXPECT_TRUE(FileText(dir.PathOf("out.txt")).starts_with(first_page));

  EXPECT_EQ(Render(dir, {"--paper=a4", "--margin=1", "IN.PRN", "out.pdf"}).status, 0);
  EXPECT_EQ(testing::ReadPdfInfo(dir.PathOf("out.pdf")).pages, 3);

  const Outcome limited = Render(dir, {"--max-pages", "2", "IN.PRN", "out.txt"});
  EXPECT_EQ(limited.status, 1);
  EXPECT_NE(limited.errors.find("prints more than 2 pages"), std::string::npos);
  EXPECT_TRUE(FileText(dir.PathOf("out.txt")).starts_with(first_page)) << "the last output stays";
  EXPECT_EQ(Render(dir, {"--max-pages=3", "IN.PRN", "out.txt"}).status, 0);

  const struct {
    std::vector<std::string> args;
    std::string message;
  } bad[] = {
      {{"--codepage", "1252"},
       "option '--codepage' takes 437, 850, 852, 866 or kamenicky, not '1252'"},
      {{"--margin", "3"}, "option '--margin' takes inches from 0 to 2, not '3'"},
      {{"--margin", "-0.1"}, "option '--margin' takes inches from 0 to 2, not '-0.1'"},
      {{"--max-pages", "0"}, "option '--max-pages' takes a number of pages from 1, not '0'"},
      {{"--max-pages", "2.5"}, "option '--max-pages' takes a number of pages from 1, not '2.5'"},
      {{"--max-pages"}, "option '--max-pages' needs a value"},
  };
  for (const auto& c : bad) {
    std::vector<std::string> args = c.args;
    if (args.size() > 1) {
      args.push_back("IN.PRN");
      args.push_back("bad.pdf");
    }
    const Outcome run = Render(dir, args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(run.errors.starts_with("catprint-render: " + c.message)) << run.errors;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.PathOf("bad.pdf")));
}

}  // namespace
}  // namespace catprint
