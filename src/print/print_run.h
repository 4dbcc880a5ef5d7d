// One print run: its record, made when the run starts and gone when it ends, so that no run
// inherits another's forms; and the run itself, over the volumes from the selected one on.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/catalog.h"
#include "catalog/entry_list.h"
#include "print/channel.h"
#include "print/print_questions.h"
#include "settings/settings.h"

namespace catprint {

// What a print command asks of its run.
struct PrintFlags {
  bool LabelPrint = false;           // disk labels
  bool InsertPrint = false;          // disk inserts
  bool SingleVolume = false;         // only the selected volume
  bool FormfeedAfterVolume = false;  // a form feed after every volume
  friend bool operator==(const PrintFlags&, const PrintFlags&) = default;
};

// One run: a job of the printer, the records it prints and how far it has come.
struct PrintRun : PrinterJob {
  // The run prints the catalogue as the masks show it, laid out by settings; it asks questions.
  PrintRun(const Catalog& catalog, const SettingsRecord& masks, SettingsRecord& settings,
           PrintQuestions& questions, PrintFlags flags)
      : PrinterJob(questions, FormOf(settings)),
        catalog(catalog),
        masks(masks),
        settings(settings),
        flags(flags) {}

  const Catalog& catalog;
  const SettingsRecord& masks;
  // The listing's width check turns its form feed off, for the rest of the run and after it.
  SettingsRecord& settings;
  PrintFlags flags;

  // Forms begun in the run.
  std::int32_t PageNumber = 0;  // a listing of millions of entries runs past 32,767 forms
  // Lines used on the current form; LinesPerForm + 1 makes the next row start a new form.
  std::int16_t LineCount = 0;
  // The empty line of an insert: "|", CharsPerLine - 2 blanks, "|"; rebuilt by every listing.
  std::string FramedBlankLine;
  // CharsPerLine - 2 rule characters; rebuilt for every insert form.
  std::string RuleLine;
  // The run ends at its next test: Esc was the key typed last, a message stopped the run or a
  // write was refused. The key poll keeps only the newest key, so one typed after an Esc takes
  // its place.
  bool Stopped = false;
};

// The run of the print dialog's Y: the volume at index and, unless SingleVolume, every one after
// it; then the end of the printer job. False when a write was refused or the job failed at its
// end.
bool PrintVolumes(PrintRun& run, const EntryList& list, std::int32_t index);

}  // namespace catprint
