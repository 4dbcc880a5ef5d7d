// The reader of ncdu's JSON export on arbitrary files: it ends, with an answer or a reason, in
// time linear in the file; what it hands on is balanced (each folder ended once, the root
// first), never nested deeper than its bound, with names and comments within theirs; a file it
// takes whole has ended every folder it began. The same file as catprint-scan's source: taken
// exactly when the reader takes it, its volume without a line end in a name or comment and
// written as a catalogue the catalogue splitter takes as one volume, no folder path past 255
// characters.
#include <cstdint>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_dir.h"
#include "scan/byte_source.h"
#include "scan/catalog_append.h"
#include "scan/catalog_writer.h"
#include "scan/ncdu_reader.h"
#include "scan/ncdu_volume.h"

namespace {

using namespace catprint::scan;

class Checked : public NcduEvents {
 public:
  bool BeginFolder(const NcduItem& folder) override {
    Check(folder);
    FUZZ_CHECK(depth > 0 || folders == 0);  // one root
    ++folders;
    ++depth;
    FUZZ_CHECK(depth <= kNcduMaxDepth);
    return true;
  }
  bool Item(const NcduItem& item) override {
    Check(item);
    FUZZ_CHECK(depth > 0);
    return true;
  }
  bool EndFolder() override {
    FUZZ_CHECK(depth > 0);
    --depth;
    return true;
  }

  int depth = 0;
  long folders = 0;

 private:
  static void Check(const NcduItem& item) {
    FUZZ_CHECK(item.name.size() <= kNcduMaxText);
    FUZZ_CHECK(!item.comment || item.comment->size() <= kNcduMaxText);
    FUZZ_CHECK(!item.asize || *item.asize <= INT64_MAX);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MemoryBytes bytes(text);
  Checked events;
  std::string error;
  const bool read = ReadNcduExport(bytes, events, error);
  FUZZ_CHECK(read == error.empty());
  if (read) FUZZ_CHECK(events.depth == 0 && events.folders > 0);

  static const std::string path = catprint::fuzz::FuzzPath("INPUT.JSON");
  catprint::fuzz::PutFile(path, data, size);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  std::string why;
  std::unique_ptr<NcduVolume> volume = NcduVolume::Open(fd, size, 0, why);
  FUZZ_CHECK((volume != nullptr) == read ||
             (!read && !LooksLikeNcduExport(text.substr(0, kNcduHeadBytes))));
  if (volume) {
    std::vector<Problem> problems;
    const std::optional<Volume> scanned = volume->Scan("FUZZ.JSON", "FUZZ:", problems, why);
    FUZZ_CHECK(scanned.has_value());
    for (const Folder& folder : scanned->folders) {
      FUZZ_CHECK(folder.path.size() <= 255);
      for (const ListedEntry& entry : folder.entries) {
        for (const std::string* field : {&entry.name, &entry.comment}) {
          FUZZ_CHECK(std::none_of(field->begin(), field->end(),
                                  [](char c) { return c == '\r' || c == '\n'; }));
        }
      }
    }
    std::string catalogue;
    AppendVolumeText(*scanned, 1, false, catalogue);
    std::vector<VolumeBlock> blocks;
    FUZZ_CHECK(SplitVolumes(catalogue, blocks, why));
    FUZZ_CHECK(blocks.size() == 1 && blocks[0].text.size() == catalogue.size());
  }
  ::close(fd);
  return 0;
}
