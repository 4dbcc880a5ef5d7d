// The set-up the printing tests share: a printer in memory with the printer device open, and the
// small listing form most of them print on.
#pragma once

#include "platform/printer_port.h"
#include "print/channel.h"
#include "settings/settings.h"
#include "support/session.h"

namespace catprint::testing {

class PrintSession : public Session {
 protected:
  PrintSession() {
    platform::InstallPrinterPort(printer);
    OpenPrinterDevice();
  }

  platform::HeadlessPrinter printer;
};

// One column on a form of 50 characters by 66 lines, no insert: the name in columns 1-13, the
// size in 15-21, the date and the comments starting at 23 and 32.
inline void UseListingForm() {
  Settings.CharsPerLine() = 50;
  Settings.LinesPerForm() = 66;
  Settings.Columns() = 1;
  Settings.InsertPrint = false;
  Settings.StartCol = {0, 1, 15, 23, 32, 0, 0, 0};
  Settings.Width[1] = 13;
  Settings.Width[2] = 7;
}

}  // namespace catprint::testing
