// catprint-scan: catalogues folders (mounted floppies, CDs, USB sticks, loop-mounted disk images,
// any folder) into a catalogue file that catprint reads, one volume per folder.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_file.h"
#include "platform/command_options.h"
#include "scan/catalog_append.h"
#include "scan/catalog_writer.h"
#include "scan/volume_name.h"
#include "scan/volume_scan.h"

namespace {

using namespace catprint::scan;

constexpr const char* kByLabel = "/dev/disk/by-label";

constexpr const char* kProgram = "catprint-scan";

struct Arguments {
  std::optional<std::string> label;
  bool append = false;
  std::string catalog;
  std::vector<std::string> dirs;
};

catprint::platform::CommandSyntax Syntax(Arguments& into) {
  using namespace catprint::platform;
  return {
      kProgram,
      {"[--label NAME] [--append] CATALOG DIR..."},
      {{"CATALOG", "the catalogue file to write (replaced whole, or not at all on failure)"},
       {"DIR",
        "a folder to catalogue as one volume: a mounted floppy, CD or USB stick,\n"
        "a loop-mounted disk image or any folder"}},
      {
          {"--label", "NAME",
           "the volume's name (one DIR only); otherwise the file system's label\n"
           "where Linux shows one, else the folder's name",
           [&into](const std::string& name) -> std::string {
             if (into.label) return "is given twice";
             if (VolumeNameOf(name).empty()) return "makes no volume name of '" + name + "'";
             into.label = name;
             return {};
           }},
          {"--append", "", "keep the volumes already in CATALOG; one of the same name is replaced",
           SetFlag(into.append)},
      },
      "Exit status: 0 done (problems with single folders or archives are reported on stderr),\n"
      "1 a DIR or CATALOG cannot be read or written, 2 bad arguments.\n"};
}

int BadArguments(const std::string& why) {
  return catprint::platform::ReportUsageError(kProgram, why);
}

int Failure(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", kProgram, what.c_str());
  return 1;
}

// The exit status when the program is not to run: after the help, the version or bad arguments.
std::optional<int> ParseArguments(int argc, char** argv, Arguments& args) {
  const catprint::platform::CommandSyntax syntax = Syntax(args);
  const catprint::platform::ParsedArguments parsed = catprint::platform::ParseArguments(
      std::vector<std::string>(argv + 1, argv + argc), syntax.options);
  if (const auto status = catprint::platform::AnswerArguments(syntax, parsed)) return status;
  const std::vector<std::string>& operands = parsed.operands;
  if (operands.size() < 2) return BadArguments("needs a CATALOG and at least one DIR");
  args.catalog = operands.front();
  args.dirs.assign(operands.begin() + 1, operands.end());
  if (args.label && args.dirs.size() > 1) return BadArguments("--label names one DIR only");
  return std::nullopt;
}

std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The volume name for dir: the label given, else its file system's label, else its own name.
std::string VolumeNameFor(const Arguments& args, const std::string& dir,
                          const std::string& mountinfo) {
  if (args.label) return VolumeNameOf(*args.label);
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
  if (const auto status = ParseArguments(argc, argv, args)) return *status;
  return Run(args);
}
