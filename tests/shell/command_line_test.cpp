#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace catprint {
namespace {

TEST(CommandLine, TakesTheFirstNameAndTheOptions) {
  const auto result = ParseCommandLine({"--memory", "5000", "mycat.cat", "other.cat"});
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.options.memory, 5000u);
  EXPECT_EQ(result.options.catalog, "mycat.cat");

  const auto joined = ParseCommandLine({"--memory=4294967295", "--printer=|lp -o raw"});
  EXPECT_EQ(joined.error, "");
  EXPECT_EQ(joined.options.memory, 4294967295u);
  EXPECT_EQ(joined.options.printer, "|lp -o raw");
  EXPECT_FALSE(joined.options.catalog);

  EXPECT_EQ(ParseCommandLine({"--paper", "A4"}).options.paper, render::PaperSize::kA4);
  EXPECT_EQ(ParseCommandLine({"--paper=letter"}).options.paper, render::PaperSize::kLetter);
  EXPECT_EQ(ParseCommandLine({}).options.paper, render::PaperSize::kForm);
  EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
  EXPECT_EQ(ParseCommandLine({"--", "-odd.cat"}).options.catalog, "-odd.cat");
}

TEST(CommandLine, RejectsUnknownOptionsAndBadValues) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--colour"},
                                                                {"--memory"},
                                                                {"--memory", "lots"},
                                                                {"--memory", "-1"},
                                                                {"--memory", "4294967296"},
                                                                {"--memory="},
                                                                {"--printer"},
                                                                {"--paper"},
                                                                {"--paper", "a3"}}) {
    EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
  }
}

}  // namespace
}  // namespace catprint
