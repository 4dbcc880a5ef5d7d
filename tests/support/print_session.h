// The set-up the printing tests share: a printer in memory with the printer device open, the
// records a run prints (a catalogue, its settings and masks), the questions it asks answered
// from a script, and the small listing form most of them print on.
#pragma once

#include "catalog/catalog.h"
#include "platform/printer_port.h"
#include "print/channel.h"
#include "print/print_run.h"
#include "settings/settings.h"
#include "support/scripted_questions.h"
#include "support/session.h"

namespace catprint::testing {

class PrintSession : public Session {
 protected:
  PrintSession() {
    platform::InstallPrinterPort(printer);
    OpenPrinterDevice();
  }

  // A run of the session's catalogue and settings, asking the scripted questions.
  PrintRun Run(PrintFlags flags = {}) {
    return PrintRun(catalog, masks, settings, questions, flags);
  }

  platform::HeadlessPrinter printer;
  Catalog catalog;
  SettingsRecord settings = DefaultSettings();
  SettingsRecord masks = DefaultSettings();
  ScriptedQuestions questions;
};

// One column on a form of 50 characters by 66 lines: the name in columns 1-13, the size in
// 15-21, the date and the comments starting at 23 and 32.
inline void UseListingForm(SettingsRecord& settings) {
  settings.CharsPerLine() = 50;
  settings.LinesPerForm() = 66;
  settings.Columns() = 1;
  settings.StartCol = {0, 1, 15, 23, 32, 0, 0, 0};
  settings.Width[1] = 13;
  settings.Width[2] = 7;
}

}  // namespace catprint::testing
