// catprint-scan: catalogues folders (mounted floppies, CDs, USB sticks, any folder) and disk
// images (FAT floppies and hard disks, ISO 9660 CDs, read without mounting) into a catalogue
// file that catprint reads, one volume each.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_file.h"
#include "platform/child_processes.h"
#include "platform/command_options.h"
#include "platform/folder_tree.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "scan/catalog_append.h"
#include "scan/catalog_writer.h"
#include "scan/disk_image.h"
#include "scan/folder_listing.h"
#include "scan/folder_path.h"
#include "scan/long_names.h"
#include "scan/ncdu_volume.h"
#include "scan/volume_name.h"
#include "scan/volume_scan.h"

namespace {

using namespace catprint::scan;

constexpr const char* kByLabel = "/dev/disk/by-label";

constexpr const char* kProgram = "catprint-scan";

struct Arguments {
  std::optional<std::string> label;
  bool append = false;
  LongNames long_names = LongNames::kComment;
  std::string catalog;
  std::vector<std::string> dirs;
};

catprint::platform::CommandSyntax Syntax(Arguments& into) {
  using namespace catprint::platform;
  return {
      kProgram,
      {"[--label NAME] [--append] CATALOG PATH..."},
      {{"CATALOG", "the catalogue file to write (replaced whole, or not at all on failure)"},
       {"PATH",
        "what to catalogue as one volume: a folder (a mounted floppy, CD or USB\n"
        "stick, any folder), a disk image read without mounting (a FAT floppy\n"
        "or hard-disk image, one volume for each FAT partition; an ISO 9660 CD\n"
        "image) or an ncdu JSON export (ncdu -o FILE)"}},
      {
          {"--label", "NAME",
           "the volume's name (one PATH only; NAME-N for partition N of a disk of\n"
           "several); otherwise the label of the image or of the file system Linux\n"
           "shows, else the folder's or image's name",
           [&into](const std::string& name) -> std::string {
             if (into.label) return "is given twice";
             if (VolumeNameOf(name).empty()) return "makes no volume name of '" + name + "'";
             into.label = name;
             return {};
           }},
          {"--append", "", "keep the volumes already in CATALOG; one of the same name is replaced",
           SetFlag(into.append)},
          {"--long-names", "WHAT",
           "comment (the default): a long name that is not the entry's DOS name in\n"
           "other letter case becomes its comment, unless DESCRIPT.ION describes\n"
           "the entry; none: long names are not kept",
           StoreParsed(into.long_names, LongNamesFrom, "comment or none")},
      },
      "Exit status: 0 done (problems with single folders, images or archives are reported on\n"
      "stderr), 1 a PATH or CATALOG cannot be read or written, 2 bad arguments, 128 + the\n"
      "signal when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends it (CATALOG is then as it was).\n"};
}

int BadArguments(const std::string& why) {
  return catprint::platform::ReportUsageError(kProgram, why);
}

void Report(const std::string& what) {
  catprint::platform::WriteMessage(kProgram, what);
}

int Failure(const std::string& what) {
  Report(what);
  return 1;
}

// The exit status when the program is not to run: after the help, the version or bad arguments.
std::optional<int> ParseArguments(int argc, char** argv, Arguments& args) {
  const catprint::platform::CommandSyntax syntax = Syntax(args);
  const catprint::platform::ParsedArguments parsed = catprint::platform::ParseArguments(
      std::vector<std::string>(argv + 1, argv + argc), syntax.options);
  if (const auto status = catprint::platform::AnswerArguments(syntax, parsed)) return status;
  const std::vector<std::string>& operands = parsed.operands;
  if (operands.size() < 2) return BadArguments("needs a CATALOG and at least one PATH");
  args.catalog = operands.front();
  args.dirs.assign(operands.begin() + 1, operands.end());
  if (args.label && args.dirs.size() > 1) return BadArguments("--label names one PATH only");
  return std::nullopt;
}

std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// One PATH: a folder open at fd, or a disk image or an ncdu export in the file open at fd.
struct Source {
  int fd = -1;
  std::unique_ptr<DiskImage> image;
  std::unique_ptr<NcduVolume> ncdu;
};

// Opens path as a folder, an ncdu export or a disk image; false, with the reason, when it is
// neither.
bool OpenSource(const std::string& path, Source& source, std::string& error) {
  // Not blocking, so a pipe without a writer cannot hold the open up; it is refused below.
  source.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat info {};
  if (source.fd < 0 || ::fstat(source.fd, &info) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) return true;
  if ((!S_ISREG(info.st_mode) && !S_ISBLK(info.st_mode)) || ::fcntl(source.fd, F_SETFL, 0) != 0) {
    error = "neither a folder nor a disk image";
    return false;
  }
  // A device (a floppy or CD drive) tells its size only by its end.
  const off_t end = S_ISBLK(info.st_mode) ? ::lseek(source.fd, 0, SEEK_END) : info.st_size;
  const std::uint64_t size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  if (S_ISREG(info.st_mode)) {
    source.ncdu = NcduVolume::Open(source.fd, size, info.st_mtim.tv_sec, error);
    if (source.ncdu) return true;
    if (!error.empty()) return false;
  }
  std::string why;
  source.image = DiskImage::Open(source.fd, size, info.st_mtim.tv_sec, why);
  if (!source.image) error = "not a disk image (" + why + ")";
  return source.image != nullptr;
}

// The name of the image, export or folder at path for its volume: its last part, a file's
// without its extension.
std::string PathName(const std::string& canonical, bool file) {
  std::string name = canonical.substr(canonical.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (file && dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// One volume to scan: a folder, an image, or one partition of a disk image.
struct Job {
  std::size_t source = 0;
  std::size_t volume = 0;  // of the source's image
  std::string where;       // in problems: the PATH, with the partition when there are several
  std::string name;        // the volume's, empty when none can be made
};

// The volumes of path, named: by the label given, else the label of the image or of the file
// system mounted there, else the folder's name or the image's. Of a disk of several partitions,
// each is named by its own label where no other has it, else by that name and its number.
std::vector<Job> JobsFor(const Arguments& args, const std::string& path, std::size_t index,
                         const Source& source, const std::string& mountinfo) {
  const std::string canonical = Canonical(path);
  if (!source.image) {
    const std::string label = args.label    ? *args.label
                              : source.ncdu ? source.ncdu->Label()
                                            : FileSystemLabel(canonical, mountinfo, kByLabel);
    std::string name = VolumeNameOf(label);
    if (name.empty()) name = VolumeNameOf(PathName(canonical, source.ncdu != nullptr));
    return {{.source = index, .volume = 0, .where = path, .name = std::move(name)}};
  }
  const DiskImage& image = *source.image;
  const std::size_t count = image.VolumeCount();
  std::vector<std::string> labels;
  for (std::size_t v = 0; v < count; ++v) labels.push_back(VolumeNameOf(image.Label(v)));
  std::vector<Job> jobs;
  for (std::size_t v = 0; v < count; ++v) {
    Job job{.source = index, .volume = v, .where = path, .name = {}};
    if (count == 1) {
      job.name = VolumeNameOf(args.label ? *args.label : labels[v]);
      if (job.name.empty()) job.name = VolumeNameOf(PathName(canonical, true));
    } else {
      const int number = image.PartitionOf(v);
      job.where += " partition " + std::to_string(number);
      const bool own = !args.label && !labels[v].empty() &&
                       std::count(labels.begin(), labels.end(), labels[v]) == 1;
      job.name =
          own ? labels[v]
              : NumberedVolumeName(args.label ? *args.label : PathName(canonical, true), number);
    }
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// What changed in a volume that the scan replaced: "GAMES: 1,204 entries, was 1,190: 20 added,
// 6 removed, 3 changed".
void ReportReplaced(const VolumeBlock& was, const NewVolume& now) {
  std::vector<catprint::compare::EntryStamp> before, after;
  std::string error;
  // The old block was read as a catalogue already, and the new one is the scan's own text.
  if (!VolumeStamps(was.text, was.name, before, error) ||
      !VolumeStamps(now.text, now.name, after, error)) {
    return Report(now.name + ": " + error);
  }
  const auto counts =
      catprint::compare::CountChanges(catprint::compare::CompareEntries(before, after));
  std::fprintf(
      stderr, "%s\n",
      catprint::compare::ReplacedVolumeLine(now.name, after.size(), before.size(), counts).c_str());
}

int Run(const Arguments& args) {
  // Ended by a signal, the scan leaves no temporary file and the old catalogue as it was.
  catprint::platform::EndOnTerminationSignals();
  catprint::platform::KeepFreedMemory();
  std::vector<Source> sources(args.dirs.size());
  std::vector<Job> jobs;
  std::string mountinfo, ignored;
  catprint::platform::ReadWholeFile("/proc/self/mountinfo", mountinfo, ignored);
  for (std::size_t i = 0; i < args.dirs.size(); ++i) {
    const std::string& path = args.dirs[i];
    std::string error;
    if (!OpenSource(path, sources[i], error)) return Failure(path + ": " + error);
    for (Job& job : JobsFor(args, path, i, sources[i], mountinfo)) {
      if (job.name.empty()) return BadArguments(path + ": no volume name; give one with --label");
      for (const Job& other : jobs) {
        if (other.name == job.name) {
          return Failure(other.where + " and " + job.where + " both make the volume " + job.name +
                         "; catalogue one of them with --label and --append");
        }
      }
      jobs.push_back(std::move(job));
    }
  }

  OldCatalog old;
  std::string error;
  if (args.append && !ReadOldCatalog(args.catalog, old, error)) {
    return Failure(args.catalog + ": " + error);
  }

  std::vector<NewVolume> volumes;
  const std::int32_t first_lead = LastLead(old.volumes) + 1;
  std::size_t folders_too_deep = 0;
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    const Job& job = jobs[j];
    Source& source = sources[job.source];
    if (source.image && job.volume == 0) {
      for (const std::string& line : source.image->LeftOut())
        Report(args.dirs[job.source] + ": " + line);
    }
    std::vector<Problem> problems;
    std::optional<Volume> volume =
        source.image  ? source.image->Scan(job.volume, job.where, job.name, problems, error)
        : source.ncdu ? source.ncdu->Scan(job.where, job.name, problems, error)
                      : ScanVolume(catprint::platform::DiskFolders(), source.fd, job.where,
                                   job.name, problems, error);
    const bool last_of_source = j + 1 == jobs.size() || jobs[j + 1].source != job.source;
    if (last_of_source) {
      source.image.reset();
      source.ncdu.reset();
      ::close(source.fd);
    }
    for (const Problem& problem : problems) Report(problem.Line());
    if (!volume) return Failure(job.where + ": " + error);
    CarryLongNames(*volume, args.long_names);
    MarkDamaged(*volume);
    folders_too_deep += volume->folders_too_deep;
    NewVolume added{job.name, {}};
    AppendVolumeText(*volume, first_lead + static_cast<std::int32_t>(j), j + 1 < jobs.size(),
                     added.text);
    volumes.push_back(std::move(added));
  }
  if (folders_too_deep > 0) Report(PathsTooLong(folders_too_deep));

  if (!WriteCatalog(args.catalog, old.volumes, volumes, error)) {
    return Failure(args.catalog + ": " + error);
  }
  for (const NewVolume& added : volumes) {
    for (const VolumeBlock& was : old.volumes) {
      if (was.name == added.name) ReportReplaced(was, added);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (const auto status = ParseArguments(argc, argv, args)) return *status;
  return Run(args);
}
