// catprint-scan as users run it: the built program in a process of its own, its catalogue loaded
// by catprint's own reader and written out one line an entry.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace catprint::scan {

struct ScanRun {
  int code = -1;
  std::string out;
  std::string err;
};

// The exit codes of a child that cannot shed root's rights, and of one whose user nobody cannot
// reach the program or a folder it is given (a folder on the way that only its owner may enter,
// such as a home folder of mode 700); it writes that path to its standard error.
inline constexpr int kCannotDropRoot = 77;
inline constexpr int kNobodyCannotReach = 78;

// Why a run as nobody did not happen, for the test's skip; empty when it ran.
std::string WhyNobodyDidNotRun(const ScanRun& run);

class ScanTest : public testing::Session {
 protected:
  ScanTest();

  // Runs catprint-scan with args; as_nobody runs it as user nobody, for whom a folder without
  // read permission really cannot be read.
  ScanRun RunScan(const std::vector<std::string>& args, bool as_nobody = false);
  // The same in two steps: the program started, with the termination signals as a shell leaves
  // them (not ignored, not held), and its end waited for. code is -1 when a signal ended it.
  pid_t StartScan(const std::vector<std::string>& args, bool as_nobody = false);
  ScanRun WaitScan(pid_t pid);

  // The catalogue of one path, scanned with the extra arguments (the run must succeed), as the
  // reader loads it; what the run wrote on its standard error in scan_err.
  std::string Scanned(const std::string& path, std::vector<std::string> extra = {});

  // The catalogue at path as catprint loads it into loaded, one line an entry, indented by level:
  // lead, attribute, size (a volume's free space as "free"), date, [extra text], name, {comment}.
  std::string LoadedTree(const std::string& path);

  // A folder user nobody may write a catalogue in, the scratch folders opened to them, for scans
  // run as nobody where the tests run as root.
  std::string FolderForNobody();

  std::string MakeDir(const std::string& name);
  std::string MakeFile(const std::string& name, const std::string& content);
  // Sets the local modification time of name in the scratch folder.
  void SetTime(const std::string& name, int year, int month = 5, int day = 6, int hour = 12,
               int minute = 34, int second = 56);

  Catalog loaded;
  std::string scan_err;
  testing::ScratchDir dir_{"catprint-scan"};
  testing::ScratchDir outputs_{"catprint-scan-out"};
};

}  // namespace catprint::scan
