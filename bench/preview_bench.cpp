// The page preview of the real program: catprint in an 80 x 25 pseudo-terminal loads a
// catalogue of about 1,000 listing pages and opens the preview from the print dialog (V, P on
// the first volume, V), as a person would; then pages through it.
//
//   preview_bench [--entries N] [--runs R]
//
// Measured in each run, each beside its anchor of the same run:
// - First page: from V to "Page 1 of" on the screen; all pages: to the top line without
//   "so far". Anchor: the same listing printed to a file (Y instead of V), to the dialog gone.
// - Paging: +, -, End and Home each until the program has drawn its screen and gone quiet (the
//   median of 60 keys). Anchor: H in the view screen the same way, the same round trip
//   through the terminal for a key that redraws one word.
// Default 60,000 entries (make_catalog's volumes), 5 runs, medians reported.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "listing_format.h"
#include "pty_session.h"
#include "settings/defaults_file.h"

namespace {

namespace fs = std::filesystem;
using namespace catprint::bench;

struct RunFigures {
  double print_seconds = 0;
  double first_page_seconds = 0;
  double all_pages_seconds = 0;
  double list_key_seconds = 0;
  double page_key_seconds = 0;
  int pages = 0;
};

// The time from typing keys to the first screen on which changed() holds.
double KeyTime(Session& session, std::string_view keys, const std::function<bool()>& changed) {
  const Clock::time_point typed = Clock::now();
  session.Type(keys);
  return SecondsBetween(typed, session.WaitUntil("the key's screen", changed));
}

// The time from typing a key to the end of what the program drew for it.
double DrawingTime(Session& session, std::string_view key) {
  const Clock::time_point typed = Clock::now();
  session.Type(key);
  try {
    return SecondsBetween(typed, session.WaitForDrawing());
  } catch (StepFailed& failure) {
    failure.what += " after the key " + std::string(key) + "; the screen:\n" + session.Text();
    throw;
  }
}

RunFigures RunOnce(const fs::path& program, const fs::path& dir) {
  RunFigures figures;
  Session session(program, dir, {"--printer", "OUT.PRN", "BENCH.CAT"});
  session.WaitFor("Press any key to continue");
  session.Type("x");
  session.WaitFor("Read Catalog from disk");
  session.Type("\r");
  session.WaitFor("View   Read   Masks");
  session.Type("v");
  session.WaitFor("Display-dir");

  // The anchors: H in the view screen (page headers off, then on again), and the print.
  std::vector<double> list_keys;
  for (int k = 0; k < 10; ++k) {
    list_keys.push_back(DrawingTime(session, "h"));
  }
  figures.list_key_seconds = Median(list_keys);
  session.Type("p");
  session.WaitFor("Print Catalog");
  const auto dialog_closed = [&] {
    return !session.Shows("Print Catalog") && session.Shows("Display-dir");
  };
  figures.print_seconds = KeyTime(session, "y", dialog_closed);
  fs::remove(dir / "OUT.PRN");

  // The preview of the same run.
  session.Type("p");
  session.WaitFor("Print Catalog");
  const Clock::time_point view = Clock::now();
  session.Type("v");
  figures.first_page_seconds = SecondsBetween(view, session.WaitFor("Page 1 of"));
  const auto all_pages = [&] {
    const std::string top = session.Row(1);
    return top.find("Page 1 of") != std::string::npos && top.find("so far") == std::string::npos;
  };
  figures.all_pages_seconds = SecondsBetween(view, session.WaitUntil("every page", all_pages));
  figures.pages = std::atoi(session.Row(1).substr(session.Row(1).find(" of ") + 4).c_str());

  // Keys that always change the top line: 20 + go on, 20 - come back, then End and Home 10
  // times each (a PgDn can land on blank rows and change nothing).
  std::vector<double> page_keys;
  for (const char* key : {"+", "-"}) {
    for (int k = 0; k < 20; ++k) page_keys.push_back(DrawingTime(session, key));
  }
  for (int k = 0; k < 10; ++k) {
    page_keys.push_back(DrawingTime(session, "\x1bOF"));
    page_keys.push_back(DrawingTime(session, "\x1bOH"));
  }
  figures.page_key_seconds = Median(page_keys);

  session.Type("\x1b");
  session.WaitFor("Print Catalog");
  session.Type("n");
  session.WaitUntil("the dialog gone", dialog_closed);
  session.Type("\x1b");
  session.WaitFor("View   Read   Masks");
  session.Type("\x1b");
  session.WaitFor("Confirm: (Y/N)?");
  session.Type("y");
  session.WaitForExit();
  return figures;
}

int Usage() {
  std::fprintf(stderr, "usage: preview_bench [--entries N] [--runs R]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long entries = 60000;
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--entries" && i + 1 < argc) {
      entries = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      return Usage();
    }
  }
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  std::string dir_name = (fs::temp_directory_path() / "catprint-preview-XXXXXX").string();
  if (mkdtemp(dir_name.data()) == nullptr) return 1;
  const fs::path dir = dir_name;
  catprint::bench::UseListingFormat();
  catprint::WriteDefaults((dir / "PRNDEF.DEF").string(), catprint::Settings);
  int rc = 0;
  try {
    RunCommand({(build / "tools" / "make_catalog").string(), "--entries", std::to_string(entries),
                (dir / "BENCH.CAT").string()});
    std::vector<double> print, first, all, first_ratio, all_ratio, list_key, page_key, key_ratio;
    int pages = 0;
    for (int r = 0; r < runs; ++r) {
      const RunFigures f = RunOnce(build / "catprint", dir);
      pages = f.pages;
      print.push_back(f.print_seconds * 1e3);
      first.push_back(f.first_page_seconds * 1e3);
      all.push_back(f.all_pages_seconds * 1e3);
      first_ratio.push_back(f.first_page_seconds / f.print_seconds);
      all_ratio.push_back(f.all_pages_seconds / f.print_seconds);
      list_key.push_back(f.list_key_seconds * 1e3);
      page_key.push_back(f.page_key_seconds * 1e3);
      key_ratio.push_back(f.page_key_seconds / f.list_key_seconds);
      std::fprintf(stderr,
                   "  run %d: %d pages, first %.0f ms, all %.0f ms, print %.0f ms, key %.1f ms\n",
                   r + 1, f.pages, f.first_page_seconds * 1e3, f.all_pages_seconds * 1e3,
                   f.print_seconds * 1e3, f.page_key_seconds * 1e3);
    }
    std::printf("entries %ld, %d pages, %d runs (medians)\n", entries, pages, runs);
    std::printf("print to a file (anchor)   %8.1f ms\n", Median(print));
    std::printf("preview: first page        %8.1f ms   %.3f x the print\n", Median(first),
                Median(first_ratio));
    std::printf("preview: every page        %8.1f ms   %.3f x the print\n", Median(all),
                Median(all_ratio));
    std::printf("H in the view (anchor)     %8.1f ms\n", Median(list_key));
    std::printf("+ - End Home in the preview %7.1f ms   %.2f x H in the view\n", Median(page_key),
                Median(key_ratio));
  } catch (const StepFailed& failure) {
    std::fprintf(stderr, "preview_bench: %s\n", failure.what.c_str());
    rc = 1;
  }
  fs::remove_all(dir);
  return rc;
}
