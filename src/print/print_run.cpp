#include "print/print_run.h"

#include "print/listing.h"
#include "print/pages.h"

namespace catprint {
namespace {

// The volumes of the run; false when a write was refused, which ends it at once.
bool PrintEachVolume(PrintRun& run, const EntryList& list, std::int16_t index) {
  const CatalogEntry* p = index >= 1 && index <= list.Count ? list.Item(index) : nullptr;
  const PrintFlags& flags = run.flags;
  PrintProgress& progress = ThePrintProgress();
  progress = {0, p == nullptr ? 0 : flags.SingleVolume ? 1 : list.Count - index + 1};
  while (p != nullptr && p->Parent() != nullptr && p->Parent()->Name.View() == "root" &&
         !run.Stopped) {
    if (!PrintListing(run, p)) return false;
    if (flags.InsertPrint && !EndPage(run)) return false;
    ++progress.volumes_done;
    p = flags.SingleVolume ? nullptr : p->Next();
    if (flags.FormfeedAfterVolume) {
      if (!PrinterWrite(run, "\f")) return false;
      run.LineCount = FormFullCount(run.settings);
    }
  }
  if (!flags.SingleVolume && !flags.InsertPrint && !run.Stopped) return PrinterWrite(run, "\f");
  return true;
}

}  // namespace

bool PrintVolumes(PrintRun& run, const EntryList& list, std::int16_t index) {
  const bool printed = PrintEachVolume(run, list, index);
  const bool ended = EndPrinterJob(run);
  return printed && ended;
}

}  // namespace catprint
