// The real program, end to end: catprint is started in an 80 x 25 pseudo-terminal, loads a
// catalogue through the Read dialog, prints every volume to a file through the print dialog (V,
// P on the first volume, Y) and exits (Esc, Esc, Y), as a person would do it. Beside each run,
// in the same run, the anchors: `wc -l` on the catalogue and a plain copy (64 KiB reads and
// writes) of as many bytes as were printed.
//
//   end_to_end_bench [--entries N] [--runs R]
//
// Without --entries it measures 100,000, 1,000,000 and 3,000,000 entries, each in two shapes:
// the volumes make_catalog makes (200 to 3,800 entries each) and small volumes of about 69
// entries (make_catalog --volumes). It uses catprint and make_catalog of the same build tree,
// and the temporary directory; R runs (default 5) of each, medians reported.
//
// The screen is followed with a small terminal model (the xterm-256color sequences curses sends);
// a step waits until its text is on the screen and the program has gone quiet.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <signal.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "listing_format.h"
#include "pty_session.h"
#include "settings/defaults_file.h"

namespace {

namespace fs = std::filesystem;
using namespace catprint::bench;

// ---- The measures --------------------------------------------------------------------------

struct RunFigures {
  double wc_seconds = 0;
  double load_seconds = 0;
  double copy_seconds = 0;
  double print_seconds = 0;
  double esc_seconds = -1;  // -1: not measured
  long printed_bytes = 0;
  long peak_rss = 0;
};

// A plain copy of the file: 64 KiB reads and writes, as a file target writes.
double CopyFile(const fs::path& from, const fs::path& to) {
  const Clock::time_point start = Clock::now();
  const int in = open(from.c_str(), O_RDONLY);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) throw StepFailed{"cannot copy " + from.string()};
  static char buffer[64 * 1024];
  for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;) {
    if (write(out, buffer, static_cast<std::size_t>(n)) != n) throw StepFailed{"copy failed"};
  }
  close(in);
  close(out);
  const double seconds = SecondsBetween(start, Clock::now());
  fs::remove(to);
  return seconds;
}

// One session: load, print everything, a second print stopped with Esc, exit.
RunFigures RunOnce(const fs::path& program, const fs::path& dir) {
  RunFigures figures;
  const fs::path printed = dir / "OUT.PRN";
  fs::remove(printed);
  figures.wc_seconds = RunCommand({"wc", "-l", (dir / "BENCH.CAT").string()});

  Session session(program, dir, {"--printer", "OUT.PRN", "BENCH.CAT"});
  session.WaitFor("Press any key to continue");
  session.Type("x");
  session.WaitFor("Read Catalog from disk");
  const Clock::time_point enter = Clock::now();
  session.Type("\r");
  figures.load_seconds = SecondsBetween(enter, session.WaitFor("View   Read   Masks"));

  const auto print_dialog_closed = [&] {
    return !session.Shows("Print Catalog") && session.Shows("Display-dir");
  };
  session.Type("v");
  session.WaitFor("Display-dir");
  session.Type("p");
  session.WaitFor("Print Catalog");
  const Clock::time_point yes = Clock::now();
  session.Type("y");
  figures.print_seconds = SecondsBetween(yes, session.WaitUntil("the end", print_dialog_closed));
  figures.printed_bytes = static_cast<long>(fs::file_size(printed));
  figures.copy_seconds = CopyFile(printed, dir / "COPY.PRN");

  // The same run again, stopped with Esc once it is under way (when it lasts long enough to be
  // stopped for sure).
  if (figures.print_seconds > 0.5) {
    session.Type("p");
    session.WaitFor("Print Catalog");
    session.Type("y");
    session.WaitFor("Printing...");
    const Clock::time_point esc = Clock::now();
    session.Type("\x1b");
    figures.esc_seconds = SecondsBetween(esc, session.WaitUntil("the stop", print_dialog_closed));
  }

  session.Type("\x1b");
  session.WaitFor("View   Read   Masks");
  session.Type("\x1b");
  session.WaitFor("Confirm: (Y/N)?");
  session.Type("y");
  figures.peak_rss = session.WaitForExit();
  fs::remove(printed);
  return figures;
}

struct Case {
  const char* shape;
  long entries;
  long volumes;  // 0: make_catalog's own volumes
};

// Makes the catalogue; the number of volumes it holds.
long MakeCatalogue(const fs::path& build, const Case& c, const fs::path& catalogue) {
  std::string command =
      (build / "tools" / "make_catalog").string() + " --entries " + std::to_string(c.entries);
  if (c.volumes > 0) command += " --volumes " + std::to_string(c.volumes);
  command += " " + catalogue.string() + " 2>&1";
  std::FILE* report = popen(command.c_str(), "r");
  long entries = 0, volumes = 0;
  if (report == nullptr ||
      std::fscanf(report, "%ld entries in %ld volumes", &entries, &volumes) != 2 ||
      pclose(report) != 0) {
    throw StepFailed{"make_catalog failed"};
  }
  return volumes;
}

struct CaseFigures {
  double load_seconds = 0;
  double print_seconds = 0;
  double printed_bytes = 0;
};

// The benchmarks' listing format, as the program's defaults file in dir.
void WritePrintFormat(const fs::path& dir) {
  using namespace catprint;
  bench::UseListingFormat();
  WriteDefaults((dir / "PRNDEF.DEF").string(), Settings);
}

CaseFigures Measure(const Case& c, int runs, const fs::path& build, const fs::path& dir) {
  const fs::path catalogue = dir / "BENCH.CAT";
  const long volumes = MakeCatalogue(build, c, catalogue);
  const double file_mb = static_cast<double>(fs::file_size(catalogue)) / 1e6;
  RunCommand({"cat", catalogue.string()});  // into the page cache

  std::vector<double> wc, load, load_ratio, copy_rate, print_rate, print_ratio, print_time, esc,
      rss;
  long printed = 0;
  for (int r = 0; r < runs; ++r) {
    const RunFigures f = RunOnce(build / "catprint", dir);
    const double mb = static_cast<double>(f.printed_bytes) / 1e6;
    printed = f.printed_bytes;
    wc.push_back(f.wc_seconds * 1e3);
    load.push_back(f.load_seconds * 1e3);
    load_ratio.push_back(f.load_seconds / f.wc_seconds);
    copy_rate.push_back(mb / f.copy_seconds);
    print_rate.push_back(mb / f.print_seconds);
    print_ratio.push_back(f.print_seconds / f.copy_seconds);
    print_time.push_back(f.print_seconds);
    if (f.esc_seconds >= 0) esc.push_back(f.esc_seconds * 1e3);
    rss.push_back(static_cast<double>(f.peak_rss) / 1e6);
    std::fprintf(stderr, "  run %d: load %.0f ms (wc %.1f ms), print %.2f s, %.0f MB/s\n", r + 1,
                 f.load_seconds * 1e3, f.wc_seconds * 1e3, f.print_seconds, mb / f.print_seconds);
  }
  char esc_ms[16] = "   -";
  if (!esc.empty()) std::snprintf(esc_ms, sizeof esc_ms, "%4.0f", Median(esc));
  std::printf(
      "%-6s %9ld %7ld %7.1f | %7.1f %7.1f %6.1f | %7.1f %6.0f %6.0f %6.1f | %s | %7.1f %5.2f\n",
      c.shape, c.entries, volumes, file_mb, Median(wc), Median(load), Median(load_ratio),
      static_cast<double>(printed) / 1e6, Median(copy_rate), Median(print_rate),
      Median(print_ratio), esc_ms, Median(rss), Median(rss) / file_mb);
  std::fflush(stdout);
  fs::remove(catalogue);
  return {Median(load) / 1e3, Median(print_time), static_cast<double>(printed)};
}

int Usage() {
  std::fprintf(stderr, "usage: end_to_end_bench [--entries N] [--runs R]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {100000, 1000000, 3000000};
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--entries" && i + 1 < argc) {
      sizes = {std::strtol(argv[++i], nullptr, 10)};
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      return Usage();
    }
  }
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  std::string dir_name = (fs::temp_directory_path() / "catprint-e2e-XXXXXX").string();
  if (mkdtemp(dir_name.data()) == nullptr) return 1;
  const fs::path dir = dir_name;
  WritePrintFormat(dir);

  std::printf(
      "shape    entries volumes    file |   wc -l    load   load | printed   copy  print "
      " print |  Esc | peakRSS   RSS\n");
  std::printf(
      "                               MB |      ms      ms    /wc |      MB   MB/s   MB/s "
      " /copy |   ms |      MB /file\n");
  int rc = 0;
  try {
    for (const char* shape : {"large", "small"}) {
      std::vector<CaseFigures> figures;
      for (const long entries : sizes) {
        // Small volumes: about 69 entries each, as 14,551 volumes hold a million.
        const long volumes = std::string_view(shape) == "small" ? entries * 14551 / 1000000 : 0;
        figures.push_back(Measure({shape, entries, volumes}, runs, build, dir));
      }
      for (std::size_t i = 1; i < figures.size(); ++i) {
        std::printf(
            "%-6s %ld -> %ld entries: load time x %.2f, print time x %.2f for x %.2f bytes\n",
            shape, sizes[i - 1], sizes[i], figures[i].load_seconds / figures[i - 1].load_seconds,
            figures[i].print_seconds / figures[i - 1].print_seconds,
            figures[i].printed_bytes / figures[i - 1].printed_bytes);
      }
    }
  } catch (const StepFailed& failure) {
    std::fprintf(stderr, "end_to_end_bench: %s\n", failure.what.c_str());
    rc = 1;
  }
  fs::remove_all(dir);
  return rc;
}
