// catprint-scan: catalogues folders (mounted floppies, CDs, USB sticks, loop-mounted disk images,
// any folder) into a catalogue file that catprint reads, one volume per folder.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_file.h"
#include "scan/catalog_append.h"
#include "scan/catalog_writer.h"
#include "scan/volume_name.h"
#include "scan/volume_scan.h"

namespace {

using namespace catprint::scan;

constexpr std::string_view kUsage =
    "usage: catprint-scan [--label NAME] [--append] CATALOG DIR...\n"
    "  CATALOG       the catalogue file to write (replaced whole, or not at all on failure)\n"
    "  DIR           a folder to catalogue as one volume: a mounted floppy, CD or USB stick,\n"
    "                a loop-mounted disk image or any folder\n"
    "  --label NAME  the volume's name (one DIR only); otherwise the file system's label\n"
    "                where Linux shows one, else the folder's name\n"
    "  --append      keep the volumes already in CATALOG; one of the same name is replaced\n"
    "  --help        show this help\n"
    "Exit status: 0 done (problems with single folders or archives are reported on stderr),\n"
    "1 a DIR or CATALOG cannot be read or written, 2 bad arguments.\n";

constexpr const char* kByLabel = "/dev/disk/by-label";

struct Arguments {
  std::string label;
  bool has_label = false;
  bool append = false;
  std::string catalog;
  std::vector<std::string> dirs;
};

int BadArguments(const std::string& why) {
  std::fprintf(stderr, "catprint-scan: %s\nTry 'catprint-scan --help'.\n", why.c_str());
  return 2;
}

int Failure(const std::string& what) {
  std::fprintf(stderr, "catprint-scan: %s\n", what.c_str());
  return 1;
}

// 0 when the arguments are sound, else the exit code (the help counts as done).
int ParseArguments(int argc, char** argv, Arguments& args) {
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage.data(), stdout);
      return -1;
    }
    if (arg == "--append") {
      args.append = true;
    } else if (arg == "--label") {
      if (i + 1 == argc) return BadArguments("--label needs a name");
      if (args.has_label) return BadArguments("--label given twice");
      args.label = argv[++i];
      args.has_label = true;
    } else if (arg.starts_with("-") && arg != "-") {
      return BadArguments("unknown option " + std::string(arg));
    } else {
      operands.emplace_back(arg);
    }
  }
  if (operands.size() < 2) return BadArguments("needs a CATALOG and at least one DIR");
  args.catalog = operands.front();
  args.dirs.assign(operands.begin() + 1, operands.end());
  if (args.has_label && args.dirs.size() > 1) return BadArguments("--label names one DIR only");
  if (args.has_label && VolumeNameOf(args.label).empty()) {
    return BadArguments("the label \"" + args.label + "\" leaves no name");
  }
  return 0;
}

std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The volume name for dir: the label given, else its file system's label, else its own name.
std::string VolumeNameFor(const Arguments& args, const std::string& dir,
                          const std::string& mountinfo) {
  if (args.has_label) return VolumeNameOf(args.label);
  const std::string canonical = Canonical(dir);
  const std::string label = VolumeNameOf(FileSystemLabel(canonical, mountinfo, kByLabel));
  if (!label.empty()) return label;
  return VolumeNameOf(canonical.substr(canonical.rfind('/') + 1));
}

int Run(const Arguments& args) {
  std::vector<int> fds;
  std::vector<std::string> names;
  std::string mountinfo, ignored;
  catprint::platform::ReadWholeFile("/proc/self/mountinfo", mountinfo, ignored);
  for (const std::string& dir : args.dirs) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure(dir + ": " + std::strerror(errno));
    fds.push_back(fd);
    names.push_back(VolumeNameFor(args, dir, mountinfo));
    if (names.back().empty()) return BadArguments(dir + ": no volume name; give one with --label");
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
      if (names[i] == names.back()) {
        return Failure(args.dirs[i] + " and " + dir + " both make the volume " + names.back() +
                       "; catalogue one of them with --label and --append");
      }
    }
  }

  OldCatalog old;
  std::string error;
  if (args.append && !ReadOldCatalog(args.catalog, old, error)) {
    return Failure(args.catalog + ": " + error);
  }

  std::vector<NewVolume> volumes;
  const std::int32_t first_lead = LastLead(old.volumes) + 1;
  for (std::size_t i = 0; i < args.dirs.size(); ++i) {
    std::vector<std::string> problems;
    const Volume volume = ScanVolume(fds[i], args.dirs[i], names[i], problems);
    ::close(fds[i]);
    for (const std::string& problem : problems) {
      std::fprintf(stderr, "catprint-scan: %s\n", problem.c_str());
    }
    NewVolume added{names[i], {}};
    AppendVolumeText(volume, first_lead + static_cast<std::int32_t>(i), i + 1 < args.dirs.size(),
                     added.text);
    volumes.push_back(std::move(added));
  }

  if (!WriteCatalog(args.catalog, old.volumes, volumes, error)) {
    return Failure(args.catalog + ": " + error);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  const int parsed = ParseArguments(argc, argv, args);
  if (parsed != 0) return parsed < 0 ? 0 : parsed;
  return Run(args);
}
