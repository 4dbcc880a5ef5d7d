#include "app/command_line.h"

#include <gtest/gtest.h>

namespace catprint {
namespace {

TEST(CommandLine, TakesTheFirstNameAndTheOptions) {
  const auto result = ParseCommandLine({"--memory", "5000", "mycat.cat", "other.cat"});
  EXPECT_EQ(result.parsed.outcome, platform::ParseOutcome::kRun);
  EXPECT_EQ(result.options.memory, 5000u);
  EXPECT_EQ(result.options.catalog, "mycat.cat");

  const auto joined = ParseCommandLine({"--memory=4294967295", "--printer=|lp -o raw"});
  EXPECT_EQ(joined.parsed.error, "");
  EXPECT_EQ(joined.options.memory, 4294967295u);
  EXPECT_EQ(joined.options.printer, "|lp -o raw");
  EXPECT_FALSE(joined.options.catalog);

  // Any paper libpaper knows, in any case; form for the form's own; none given, the machine's.
  EXPECT_NEAR(ParseCommandLine({"--paper", "A4"}).options.paper->sheet->width, 595.3, 0.5);
  EXPECT_EQ(ParseCommandLine({"--paper=letter"}).options.paper->sheet->height, 792);
  EXPECT_EQ(ParseCommandLine({"--paper=legal"}).options.paper->sheet->height, 1008);
  EXPECT_FALSE(ParseCommandLine({"--paper=Form"}).options.paper->sheet);
  EXPECT_FALSE(ParseCommandLine({}).options.paper);
  EXPECT_EQ(ParseCommandLine({"--paper", "a13"}).parsed.outcome,
            platform::ParseOutcome::kUsageError);
  EXPECT_FALSE(ParseCommandLine({}).options.margin);
  EXPECT_EQ(ParseCommandLine({"--margin=0"}).options.margin, 0);
  EXPECT_EQ(ParseCommandLine({"--margin", "2.5"}).parsed.outcome,
            platform::ParseOutcome::kUsageError);
  EXPECT_EQ(ParseCommandLine({"--defaults", "forms/label.def"}).options.defaults,
            "forms/label.def");
  EXPECT_EQ(ParseCommandLine({"--help"}).parsed.outcome, platform::ParseOutcome::kHelp);
  EXPECT_EQ(ParseCommandLine({"-h"}).parsed.outcome, platform::ParseOutcome::kHelp);
  EXPECT_EQ(ParseCommandLine({"--version"}).parsed.outcome, platform::ParseOutcome::kVersion);
  EXPECT_EQ(ParseCommandLine({"--", "-odd.cat"}).options.catalog, "-odd.cat");
  EXPECT_EQ(ParseCommandLine({"-"}).options.catalog, "-");
}

TEST(CommandLine, RejectsUnknownOptionsAndBadValues) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--colour"},
                                                                {"--memory"},
                                                                {"--memory", "lots"},
                                                                {"--memory", "-1"},
                                                                {"--memory", "4294967296"},
                                                                {"--memory="},
                                                                {"--printer"},
                                                                {"--printer="},
                                                                {"--printer", "|"},
                                                                {"--printer", "| \t "},
                                                                {"--paper"},
                                                                {"--paper", "a13"},
                                                                {"--defaults"}}) {
    const auto result = ParseCommandLine(args);
    EXPECT_EQ(result.parsed.outcome, platform::ParseOutcome::kUsageError) << args[0];
    EXPECT_NE(result.parsed.error, "") << args[0];
  }
  EXPECT_EQ(ParseCommandLine({"--paper", "a13"}).parsed.error,
            "option '--paper' takes form or a paper libpaper knows (a4, letter, legal, a5, ...), "
            "not 'a13'");
  EXPECT_EQ(ParseCommandLine({"--printer=|"}).parsed.error,
            "option '--printer' needs a command after '|'");
}

TEST(CommandLine, BatchPrintingTakesWhatToPrintAndItsOptions) {
  const auto all = ParseCommandLine({"--print", "listing", "my.cat"});
  EXPECT_EQ(all.parsed.error, "");
  ASSERT_TRUE(all.options.batch);
  EXPECT_EQ(all.options.batch->command, PrintCommand::kListing);
  EXPECT_FALSE(all.options.batch->volume);
  EXPECT_FALSE(all.options.batch->page_header);
  EXPECT_EQ(all.options.batch->wait_seconds, 0);
  EXPECT_FALSE(ParseCommandLine({"my.cat"}).options.batch);

  const auto one = ParseCommandLine({"--print=insert", "--volume=Games:", "--page-header", "off",
                                     "--wait", "30", "--printer", "out.pdf", "my.cat"});
  EXPECT_EQ(one.parsed.error, "");
  ASSERT_TRUE(one.options.batch);
  EXPECT_EQ(one.options.batch->command, PrintCommand::kInsert);
  EXPECT_EQ(one.options.batch->volume, "Games:");
  EXPECT_EQ(one.options.batch->page_header, false);
  EXPECT_EQ(one.options.batch->wait_seconds, 30);
  EXPECT_EQ(one.options.printer, "out.pdf");
}

TEST(CommandLine, BatchPrintingRefusesWhatCannotRun) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--print", "everything", "my.cat"},
           {"--print", "volume", "my.cat"},  // needs --volume
           {"--print", "label", "my.cat"},
           {"--print", "insert", "my.cat"},
           {"--print", "listing"},  // needs a catalogue
           {"--print", "listing", "--page-header", "yes", "my.cat"},
           {"--print", "listing", "--wait", "-1", "my.cat"},
           {"--print", "listing", "--wait", "soon", "my.cat"},
           {"--print", "listing", "--print", "labels", "my.cat"},
           {"--print", "listing", "--print", "listing", "my.cat"},
           {"--volume", "GAMES:", "my.cat"},  // without --print
           {"--wait", "5", "my.cat"}}) {
    const auto result = ParseCommandLine(args);
    EXPECT_NE(result.parsed.error, "") << ::testing::PrintToString(args);
    EXPECT_FALSE(result.options.batch) << ::testing::PrintToString(args);
  }
  EXPECT_EQ(ParseCommandLine({"--print=listing", "--print=labels", "my.cat"}).parsed.error,
            "option '--print' may be given only once");
}

TEST(CommandLine, FindTakesAPatternItsNarrowingsAndCatalogues) {
  const auto plain = ParseCommandLine({"--find", "*.zip", "a.cat", "b.cat"});
  EXPECT_EQ(plain.parsed.error, "");
  ASSERT_TRUE(plain.options.find);
  EXPECT_EQ(plain.options.find->query.pattern, "*.zip");
  EXPECT_FALSE(plain.options.find->query.comment);
  EXPECT_FALSE(plain.options.find->query.free_bytes);
  EXPECT_EQ(plain.options.find->catalogs, (std::vector<std::string>{"a.cat", "b.cat"}));
  EXPECT_FALSE(plain.options.batch);
  EXPECT_FALSE(plain.options.export_request);

  const auto narrowed =
      ParseCommandLine({"a.cat", "--free=1.5e6", "--comment", "games", "--find=*"});
  EXPECT_EQ(narrowed.parsed.error, "");
  ASSERT_TRUE(narrowed.options.find);
  EXPECT_EQ(narrowed.options.find->query.pattern, "*");
  EXPECT_EQ(narrowed.options.find->query.comment, "games");
  EXPECT_EQ(narrowed.options.find->query.free_bytes, 1.5e6);

  const auto ranged =
      ParseCommandLine({"--find", "*", "--size", "2K..1M", "--date=..1999-12-31", "a.cat"});
  EXPECT_EQ(ranged.parsed.error, "");
  ASSERT_TRUE(ranged.options.find && ranged.options.find->query.size &&
              ranged.options.find->query.date);
  EXPECT_EQ(ranged.options.find->query.size->min, 2048);
  EXPECT_EQ(ranged.options.find->query.size->max, 1048576);
  EXPECT_FALSE(ranged.options.find->query.date->first);
  EXPECT_EQ(ranged.options.find->query.date->last, (19 << 9) | (12 << 5) | 31);
}

TEST(CommandLine, DiffTakesTwoCataloguesAndDuplicatesItsKeys) {
  const auto diff = ParseCommandLine({"old.cat", "--diff", "--volume=games", "new.cat"});
  EXPECT_EQ(diff.parsed.error, "");
  ASSERT_TRUE(diff.options.diff);
  EXPECT_EQ(diff.options.diff->old_catalog, "old.cat");
  EXPECT_EQ(diff.options.diff->new_catalog, "new.cat");
  EXPECT_EQ(diff.options.diff->volume, "games");
  EXPECT_FALSE(diff.options.batch);

  const auto plain = ParseCommandLine({"--duplicates", "a.cat", "b.cat"});
  ASSERT_TRUE(plain.options.duplicates);
  EXPECT_TRUE(plain.options.duplicates->keys.name && plain.options.duplicates->keys.size);
  EXPECT_FALSE(plain.options.duplicates->keys.date);
  EXPECT_EQ(plain.options.duplicates->catalogs, (std::vector<std::string>{"a.cat", "b.cat"}));
  const auto by = ParseCommandLine({"--duplicates", "--by", "date,size", "a.cat"});
  ASSERT_TRUE(by.options.duplicates);
  EXPECT_FALSE(by.options.duplicates->keys.name);
  EXPECT_TRUE(by.options.duplicates->keys.size && by.options.duplicates->keys.date);
}

TEST(CommandLine, ExportTakesAFormatAnOutputAndOneCatalogue) {
  const auto result = ParseCommandLine({"--export", "json", "--output", "out.json", "a.cat"});
  EXPECT_EQ(result.parsed.error, "");
  ASSERT_TRUE(result.options.export_request);
  EXPECT_EQ(result.options.export_request->format, ExportFormat::kJson);
  EXPECT_EQ(result.options.export_request->output, "out.json");
  EXPECT_EQ(result.options.export_request->catalog, "a.cat");
  const auto to_stdout = ParseCommandLine({"--export=text", "a.cat"});
  ASSERT_TRUE(to_stdout.options.export_request);
  EXPECT_EQ(to_stdout.options.export_request->format, ExportFormat::kText);
  EXPECT_FALSE(to_stdout.options.export_request->output);
}

TEST(CommandLine, FindAndExportRefuseWhatCannotRun) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--find", "*"}, "--find needs a CATALOG"},
      {{"--find", "--comment", "games", "a.cat"},
       "option '--find' needs a PATTERN before '--comment' ('*' matches every name)"},
      {{"--find", "--free=10", "a.cat"},
       "option '--find' needs a PATTERN before '--free' ('*' matches every name)"},
      {{"--comment", "games", "a.cat"}, "--comment and --free go with --find"},
      {{"--free", "10", "a.cat"}, "--comment and --free go with --find"},
      {{"--find", "*", "--free", "-1", "a.cat"},
       "option '--free' takes a number of bytes, 0 or more, not '-1'"},
      {{"--find", "*", "--free", "lots", "a.cat"},
       "option '--free' takes a number of bytes, 0 or more, not 'lots'"},
      {{"--export", "xml", "a.cat"},
       "option '--export' takes csv, json, html, text or ncdu, not 'xml'"},
      {{"--size", "1K..", "a.cat"}, "--size and --date go with --find"},
      {{"--find", "*", "--size", "1K", "a.cat"},
       "option '--size' takes MIN..MAX (either end left out: 10M.., ..512K), not '1K'"},
      {{"--find", "*", "--date", "1995-13-01..", "a.cat"},
       "option '--date' takes FROM..TO of YYYY-MM-DD (either end left out: 1995-01-01..), not "
       "'1995-13-01..'"},
      {{"--diff", "a.cat"}, "--diff takes two catalogues, OLD and NEW"},
      {{"--diff", "a.cat", "b.cat", "c.cat"}, "--diff takes two catalogues, OLD and NEW"},
      {{"--diff=x", "a.cat", "b.cat"}, "option '--diff' takes no value"},
      {{"--duplicates"}, "--duplicates needs a CATALOG"},
      {{"--by", "name", "a.cat"}, "--by goes with --duplicates"},
      {{"--duplicates", "--by", "name,name", "a.cat"},
       "option '--by' takes name, size or date, or several of them joined by commas, not "
       "'name,name'"},
      {{"--duplicates", "--volume", "A", "a.cat"},
       "--volume, --page-header and --wait go with --print"},
      {{"--diff", "--duplicates", "a.cat", "b.cat"},
       "option '--duplicates' cannot go with '--diff'"},
      {{"--export", "csv"}, "--export needs a CATALOG"},
      {{"--export", "csv", "a.cat", "b.cat"}, "--export takes one CATALOG, not 2"},
      {{"--output", "x.csv", "a.cat"}, "--output goes with --export"},
      {{"--find", "*", "--output", "x.csv", "a.cat"}, "--output goes with --export"},
      {{"--find", "*", "--volume", "GAMES", "a.cat"},
       "--volume, --page-header and --wait go with --print"},
      // One of --print, --export and --find, once.
      {{"--find", "*", "--find", "*.zip", "a.cat"}, "option '--find' may be given only once"},
      {{"--export", "csv", "--export=json", "a.cat"}, "option '--export' may be given only once"},
      {{"--print", "listing", "--find", "*", "a.cat"}, "option '--find' cannot go with '--print'"},
      {{"--export", "csv", "--print", "listing", "a.cat"},
       "option '--print' cannot go with '--export'"},
      {{"--find", "*", "--export", "csv", "a.cat"}, "option '--export' cannot go with '--find'"},
  };
  for (const auto& c : cases) {
    const auto result = ParseCommandLine(c.args);
    EXPECT_EQ(result.parsed.outcome, platform::ParseOutcome::kUsageError)
        << ::testing::PrintToString(c.args);
    EXPECT_EQ(result.parsed.error, c.error) << ::testing::PrintToString(c.args);
    EXPECT_FALSE(result.options.find || result.options.export_request || result.options.batch);
  }
}

}  // namespace
}  // namespace catprint
