// The reader of ncdu's JSON export on arbitrary files: it ends, with an answer or a reason, in
// time linear in the file; what it hands on is balanced (each folder ended once, the root
// first), never nested deeper than its bound, with names and comments within theirs; a file it
// takes whole has ended every folder it began.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "scan/byte_source.h"
#include "scan/ncdu_reader.h"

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
  return 0;
}
