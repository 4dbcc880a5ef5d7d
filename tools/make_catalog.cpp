// Writes catalogue files in the cataloguing program's format and shape: volumes under the root,
// under each volume one folder entry for its top directory (comment: the volume name) and one per
// directory and archive (comment: the full path, e.g. "WORK:\UTIL\ZIP.ARC"), and under each folder
// entry the files, directories and archives listed there.
//
//   make_catalog --sample FILE          the small fixed sample catalogue
//   make_catalog --entries N FILE       a synthetic catalogue of N entries (deterministic)
//                [--seed S]             volumes of 200 to 3800 entries
//                [--volumes V]          instead, V volumes sharing the entries evenly
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "formats/catalog_line.h"
#include "formats/dos_date.h"

namespace {

constexpr std::uint8_t kFile = 0x20;
constexpr std::uint8_t kDirectory = 0x10;
// Volume labels carry the directory bit as well, so the view screen opens them with Display-dir
// and the filename masks never hide them.
constexpr std::uint8_t kVolume = 0x08 | kDirectory;

constexpr std::uint16_t DosDate(int year, int month, int day) {
  return catprint::formats::PackDosDate({.year = year, .month = month, .day = day});
}

// A file, directory or archive as it lies on the disk: a directory's children are its contents,
// an archive's its members.
struct Item {
  std::string name;
  std::uint8_t attr = kFile;
  double size = 0;
  std::uint16_t date = DosDate(1991, 5, 14);
  std::string comment;  // empty: none
  std::vector<Item> children;
  bool IsFolder() const { return attr == kDirectory || IsArchive(); }
  bool IsArchive() const { return name.size() > 4 && name.ends_with(".ARC"); }
};

struct VolumePlan {
  std::string name;  // ends in ':'
  double free_bytes = 0;
  std::uint16_t date = 0;
  std::string comment;
  std::vector<Item> top;
};

// One entry as the file holds it.
struct Node {
  std::string name;
  std::uint8_t attr = kFile;
  double size = 0;
  std::uint16_t date = 0;
  std::string extra;  // ten positional characters
  bool has_comment = false;
  std::string comment;
  std::vector<Node> children;
};

Item File(std::string name, double size, std::string comment = {},
          std::uint16_t date = DosDate(1991, 5, 14)) {
  return Item{std::move(name), kFile, size, date, std::move(comment), {}};
}
Item Dir(std::string name, std::vector<Item> contents, std::string comment = {},
         std::uint16_t date = DosDate(1991, 2, 1)) {
  return Item{std::move(name), kDirectory, -1, date, std::move(comment), std::move(contents)};
}
Item Arc(std::string name, double size, std::vector<Item> members, std::string comment = {},
         std::uint16_t date = DosDate(1991, 8, 30)) {
  return Item{std::move(name), kFile, size, date, std::move(comment), std::move(members)};
}

Node ListingNode(const Item& item, std::string_view extra) {
  Node node;
  node.name = item.name;
  node.attr = item.attr;
  node.size = item.size;
  node.date = item.date;
  node.extra = extra;
  node.has_comment = !item.comment.empty();
  node.comment = item.comment;
  return node;
}

// The folder entry for path with the listing of items, then (in the same pre-order) the folder
// entries of the directories and archives among them.
void AddFolders(const std::string& path, const std::vector<Item>& items, std::uint16_t date,
                std::vector<Node>& folders) {
  Node folder;
  const auto slash = path.find_last_of('\\');
  folder.name = slash == std::string::npos ? path : path.substr(slash + 1);
  folder.attr = kDirectory;
  folder.size = -1;
  folder.date = date;
  folder.extra = std::string(10, ' ');
  folder.has_comment = true;
  folder.comment = path;
  for (const Item& item : items) {
    folder.children.push_back(ListingNode(
        item, item.attr == kDirectory ? catprint::formats::kBlankExtraText : "12:00:00  "));
  }
  folders.push_back(std::move(folder));
  for (const Item& item : items) {
    if (item.IsFolder()) AddFolders(path + "\\" + item.name, item.children, item.date, folders);
  }
}

Node VolumeNode(const VolumePlan& plan) {
  Node volume;
  volume.name = plan.name;
  volume.attr = kVolume;
  volume.size = plan.free_bytes;
  volume.date = plan.date;
  volume.extra = std::string(10, ' ');
  volume.has_comment = !plan.comment.empty();
  volume.comment = plan.comment;
  AddFolders(plan.name, plan.top, plan.date, volume.children);
  return volume;
}

class Writer {
 public:
  explicit Writer(std::FILE* out) : out_(out) {}

  // Volumes are written one at a time, so a large catalogue never sits in memory whole; more
  // says whether other volumes follow.
  void WriteVolume(const VolumePlan& plan, long lead, bool more) {
    WriteEntry(VolumeNode(plan), more, lead);
  }

  long entries() const { return entries_; }

 private:
  // The entry's line, its comment line, its children, the last of each level without a next flag.
  void WriteEntry(const Node& node, bool more, long lead) {
    std::string extra = node.extra.substr(0, catprint::formats::kExtraTextLength);
    extra.resize(catprint::formats::kExtraTextLength, ' ');
    line_.clear();
    catprint::formats::AppendEntryLine({.lead = static_cast<std::int32_t>(lead),
                                        .attr = node.attr,
                                        .size = node.size,
                                        .date = node.date,
                                        .extra_text = extra,
                                        .comment = node.has_comment,
                                        .next = more,
                                        .child = !node.children.empty(),
                                        .name = node.name},
                                       line_);
    if (node.has_comment) {
      catprint::formats::AppendCommentLine(
          std::string_view(node.comment).substr(0, catprint::formats::kCommentLength), line_);
    }
    std::fwrite(line_.data(), 1, line_.size(), out_);
    ++entries_;
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      WriteEntry(node.children[i], i + 1 < node.children.size(), lead);
    }
  }

  std::FILE* out_;
  std::string line_;
  long entries_ = 0;
};

// ---- the sample catalogue ----

std::vector<VolumePlan> SampleVolumes() {
  std::vector<VolumePlan> volumes;
  volumes.push_back(VolumePlan{
      "GAMES:",
      123904,
      DosDate(1991, 11, 2),
      "Games box, disk 1",
      {
          File("README.TXT", 2211, "What is on this disk"),
          Dir("DOOMISH",
              {
                  File("DOOMISH.EXE", 318022, "Shareware version 1.1"),
                  File("DOOMISH.WAD", 1047552),
                  Dir("SAVE", {File("SAVE0.DSG", 64210), File("SAVE1.DSG", 71188)}),
              },
              "The whole game"),
          Dir("CHESS",
              {File("CHESS.COM", 41230), File("OPENINGS.DAT", 90112, "Book of 4000 lines")}),
          Arc("CARDS.ARC", 88311,
              {File("SOLITR.EXE", 52340), File("POKER.EXE", 61002), File("CARDS.DOC", 9120)},
              "Three card games"),
      }});
  std::vector<Item> work_top;
  const char* const letters[] = {"LETTER01.DOC", "LETTER02.DOC", "LETTER03.DOC", "LETTER04.DOC",
                                 "MINUTES.TXT",  "BUDGET91.WKS", "BUDGET92.WKS", "PHONE.DAT",
                                 "ADDRESS.DBF",  "ADDRESS.NDX",  "INVOICE.FRM",  "TODO.TXT",
                                 "REPORT.DOC",   "PLAN.DOC"};
  int n = 0;
  for (const char* name : letters) {
    work_top.push_back(File(name, 1200 + 733 * n, n % 3 == 0 ? "Office work" : "",
                            DosDate(1991, 1 + n % 12, 1 + n)));
    ++n;
  }
  work_top.push_back(
      Dir("UTIL", {
                      File("LIST.COM", 27104, "File viewer"),
                      Arc("ZIP.ARC", 120512,
                          {File("PKZIP.EXE", 42166), File("PKUNZIP.EXE", 29378),
                           File("ZIP.DOC", 60210, "Manual")}),
                      Dir("NORTON", {File("NU.EXE", 151203), File("NCD.EXE", 45910)}),
                  }));
  volumes.push_back(VolumePlan{"WORK:", 30720, DosDate(1992, 3, 7),
                               "Office disk, more than a screenful", std::move(work_top)});
  volumes.push_back(
      VolumePlan{"SOURCE:",
                 512000,
                 DosDate(1992, 6, 21),
                 {},
                 {
                     Dir("PASCAL", {File("CATPRT.PAS", 81234, "Main program"),
                                    File("SCREEN.PAS", 20311), File("PRINTER.PAS", 33190),
                                    Dir("OLD", {File("CATPRT1.PAS", 60321, "First version")})}),
                     Dir("C", {File("HELLO.C", 112), File("MAKEFILE", 540)}),
                     File("BUILD.BAT", 211),
                 }});
  volumes.push_back(
      VolumePlan{"EMPTY:", 1457664, DosDate(1992, 7, 1), "A formatted, empty disk", {}});
  return volumes;
}

// ---- the synthetic catalogue ----

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

const char* const kStems[] = {"READ",  "SETUP", "INST",  "GAME",  "DATA", "CONF", "TOOL", "EDIT",
                              "VIEW",  "LIST",  "DISK",  "BACK",  "TEST", "MAIN", "UTIL", "FONT",
                              "PRINT", "SOUND", "VIDEO", "MOUSE", "MENU", "HELP", "NOTE", "CALC"};
const char* const kExtensions[] = {"EXE", "COM", "TXT", "DOC", "BAT", "SYS", "DAT", "PAS",
                                   "C",   "H",   "OVL", "CFG", "BAK", "LST", "FNT", "DRV"};
const char* const kWords[] = {
    "Shareware", "registered", "copy",   "of",    "the",    "old",    "new",  "version", "backup",
    "from",      "disk",       "games",  "tools", "manual", "driver", "for",  "printer", "mouse",
    "1991",      "see",        "README", "do",    "not",    "delete", "final"};
const char* const kVolumeStems[] = {"GAMES", "WORK",   "UTILS",  "MUSIC",
                                    "PICS",  "BACKUP", "SOURCE", "DOCS"};

std::string Comment(Random& random) {
  std::string text;
  const int words = 2 + random.Below(7);
  for (int i = 0; i < words; ++i) {
    if (i > 0) text += ' ';
    text += kWords[random.Below(static_cast<int>(std::size(kWords)))];
  }
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

std::string FileName(Random& random, int index) {
  std::string name = kStems[random.Below(static_cast<int>(std::size(kStems)))];
  name += std::to_string(index % 100);
  name = name.substr(0, 8);
  name += '.';
  name += kExtensions[random.Below(static_cast<int>(std::size(kExtensions)))];
  return name;
}

std::uint16_t RandomDate(Random& random) {
  return DosDate(1985 + random.Below(9), 1 + random.Below(12), 1 + random.Below(28));
}

// Fills a folder with items until budget (entries still to be written) runs out.
void FillFolder(Random& random, int depth, long& budget, std::vector<Item>& items) {
  const int count = 3 + random.Below(depth == 0 ? 30 : 20);
  // Names stay unique in the folder when it is filled in several rounds.
  int dirs = static_cast<int>(std::count_if(
      items.begin(), items.end(), [](const Item& item) { return item.attr == kDirectory; }));
  for (int i = 0; i < count && budget > 0; ++i) {
    const int kind = random.Below(100);
    if (kind < 12 && depth < 3 && budget >= 4) {
      // A directory: its listing entry and its folder entry, then its contents.
      budget -= 2;
      Item dir = Dir("SUB" + std::to_string(++dirs), {}, random.Chance(30) ? Comment(random) : "",
                     RandomDate(random));
      FillFolder(random, depth + 1, budget, dir.children);
      items.push_back(std::move(dir));
    } else if (kind < 18 && budget >= 4) {
      budget -= 2;
      Item arc = Arc("PACK" + std::to_string(items.size()) + ".ARC", 10000 + random.Below(400000),
                     {}, random.Chance(30) ? Comment(random) : "", RandomDate(random));
      const int members = 1 + random.Below(8);
      for (int m = 0; m < members && budget > 0; ++m, --budget) {
        arc.children.push_back(File(FileName(random, m), random.Below(200000),
                                    random.Chance(30) ? Comment(random) : "", RandomDate(random)));
      }
      items.push_back(std::move(arc));
    } else {
      --budget;
      items.push_back(File(FileName(random, i), random.Below(2000000),
                           random.Chance(30) ? Comment(random) : "", RandomDate(random)));
    }
  }
}

// volumes: how many volumes share the entries evenly; 0 for volumes of random size.
int WriteSynthetic(std::FILE* out, long entries, long volumes, std::uint64_t seed) {
  Random random(seed);
  Writer writer(out);
  long budget = entries;
  long written_volumes = 0;
  for (long volume_index = 1; budget > 0; ++volume_index) {
    // A volume: its own entry and its top folder entry, then up to about 2000 more (or its
    // share of the entries).
    long volume_budget;
    if (volumes > 0) {
      const long share = volume_index == volumes ? budget : budget / (volumes - volume_index + 1);
      budget -= 2;
      volume_budget = share - 2;
    } else {
      budget -= 2;
      volume_budget = std::max(0L, std::min(budget, 200L + random.Below(3600)));
      if (budget - volume_budget == 1) ++volume_budget;  // no volume of a single entry
    }
    budget -= volume_budget;
    VolumePlan plan;
    plan.name = std::string(kVolumeStems[volume_index % std::size(kVolumeStems)]) +
                std::to_string(volume_index) + ":";
    plan.free_bytes = static_cast<double>(random.Below(1457664));
    plan.date = RandomDate(random);
    if (random.Chance(30)) plan.comment = Comment(random);
    while (volume_budget > 0) FillFolder(random, 0, volume_budget, plan.top);
    budget += volume_budget;  // what the volume left over (never below 0)
    writer.WriteVolume(plan, volume_index, budget > 0);
    written_volumes = volume_index;
  }
  std::fprintf(stderr, "%ld entries in %ld volumes\n", writer.entries(), written_volumes);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: make_catalog --sample FILE\n"
               "       make_catalog --entries N [--volumes V] [--seed S] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool sample = false;
  long entries = -1;
  long volume_count = 0;
  std::uint64_t seed = 1991;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--sample") {
      sample = true;
    } else if (arg == "--entries" && i + 1 < argc) {
      entries = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--volumes" && i + 1 < argc) {
      volume_count = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (path == nullptr && !arg.starts_with("--")) {
      path = argv[i];
    } else {
      return Usage();
    }
  }
  if (path == nullptr || sample == (entries >= 0) || (!sample && entries < 1)) return Usage();
  // Every volume holds at least its own entry and its top folder entry.
  if (volume_count < 0 || (volume_count > 0 && (sample || entries < 2 * volume_count))) {
    return Usage();
  }
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    std::perror(path);
    return 1;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  int rc = 0;
  if (sample) {
    const std::vector<VolumePlan> volumes = SampleVolumes();
    Writer writer(out);
    for (std::size_t i = 0; i < volumes.size(); ++i) {
      writer.WriteVolume(volumes[i], static_cast<long>(i + 1), i + 1 < volumes.size());
    }
  } else {
    rc = WriteSynthetic(out, entries, volume_count, seed);
  }
  if (std::fclose(out) != 0) {
    std::perror(path);
    return 1;
  }
  return rc;
}
