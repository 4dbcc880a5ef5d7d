#include "app/batch_print.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

#include "app/command_messages.h"
#include "app/load_catalogue.h"
#include "app/progress_line.h"
#include "app/startup.h"
#include "catalog/catalog.h"
#include "catalog/entry_list.h"
#include "platform/byte_file.h"
#include "platform/printer_port.h"
#include "print/channel.h"
#include "print/print_commands.h"
#include "print/print_questions.h"
#include "print/print_run.h"
#include "settings/program_settings.h"
#include "text/messages.h"
#include "text/text.h"

namespace catprint {
namespace {

using Clock = std::chrono::steady_clock;

// The questions of the run, answered without anyone to ask: no key is ever typed, a printer
// that is not ready is tried again for the time allowed, and every message is a line on
// standard error. What happened decides the exit status.
class BatchQuestions : public PrintQuestions {
 public:
  explicit BatchQuestions(int wait_seconds)
      : wait_(std::chrono::seconds(wait_seconds)), progress_(platform::StandardErrorIsTerminal()) {}
  ~BatchQuestions() override { EndProgress(); }

  std::optional<int> TypedKey() override {
    if (progress_.Due()) progress_.Show(ProgressText());
    return std::nullopt;
  }

  bool RetryNotReady(std::string_view reason) override {
    const auto now = Clock::now();
    if (!not_ready_since_) not_ready_since_ = now;
    if (now - *not_ready_since_ >= wait_) {
      not_ready_ = true;
      EndProgress();
      if (!reason.empty()) Say(reason);
      Say(wait_.count() == 0
              ? "PRINTER NOT READY"
              : "PRINTER NOT READY after waiting " + std::to_string(wait_.count()) + " s");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return true;
  }

  void ReadinessTested() override {}

  void RunStopped(std::string_view message) override {
    failed_ = true;
    EndProgress();
    Say(message);
  }

  void PrinterFailed(int code) override {
    failed_ = true;
    EndProgress();
    const std::string reason = platform::ThePrinterPort().FailureReason();
    if (!reason.empty()) Say(reason);
    Say(UpperCase(PrinterIOErrorMessage(code)));
  }

  int ExitStatus() const {
    if (not_ready_) return kBatchNotReady;
    return failed_ ? kBatchFailed : kBatchPrinted;
  }

  // The last progress line, as the run left it.
  void EndProgress() { progress_.End(ProgressText()); }

 private:
  std::string ProgressText() const {
    const PrintProgress& p = ThePrintProgress();
    char text[128];
    std::snprintf(text, sizeof text, "volume %d of %d, %lld lines, %.1f MB, %.1f s", p.volumes_done,
                  p.volumes, p.lines, static_cast<double>(p.bytes) / 1e6, progress_.Seconds());
    return text;
  }

  std::chrono::seconds wait_;
  ProgressLine progress_;
  std::optional<Clock::time_point> not_ready_since_;
  bool not_ready_ = false;
  bool failed_ = false;
};

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return UpperCase(a) == UpperCase(b);
}

// The position of the volume in the list (1-based): its name in any case, the ":" that ends
// every volume name may be left out. 0 when there is none.
std::int32_t FindVolume(const EntryList& volumes, std::string_view name) {
  for (std::int32_t i = 1; i <= volumes.Count; ++i) {
    const std::string_view label = volumes.Item(i)->Name.View();
    if (SameNameIgnoringCase(label, name)) return i;
  }
  for (std::int32_t i = 1; i <= volumes.Count; ++i) {
    const std::string_view label = volumes.Item(i)->Name.View();
    if (label.ends_with(':') && SameNameIgnoringCase(label.substr(0, label.size() - 1), name)) {
      return i;
    }
  }
  return 0;
}

}  // namespace

int RunBatchPrint(const std::string& catalog_name, const BatchPrint& batch) {
  BatchQuestions questions(batch.wait_seconds);
  OpenPrinterDevice();
  Catalog catalog;
  CatalogReports silent;
  LoadStartUpState(catalog_name, Settings, catalog, silent);
  const CatalogueLoad load = LoadCatalogue(catalog, catalog.CurrentCatalogName);
  if (load.failure) {
    Say(*load.failure);
    return kBatchFailed;
  }
  // What a cut catalogue holds whole is printed; the status says it was not all.
  if (load.cut_short) Say(*load.cut_short);
  if (batch.page_header) Settings.PageHeader = *batch.page_header;

  const std::int32_t count = CountVisibleChildren(catalog.CatalogRoot, MaskSettings);
  EntryListHandle volumes;
  if (ListFitsInMemory(count)) {
    volumes.reset(BuildEntryList(catalog.CatalogRoot, count, MaskSettings));
  }
  if (!volumes) {
    Say(kTooLittleMemory);
    return kBatchFailed;
  }
  std::int32_t index = 1;
  if (batch.volume) {
    index = FindVolume(*volumes, *batch.volume);
    if (index == 0) {
      Say("no volume named '" + *batch.volume + "' in " + catalog.CurrentCatalogName);
      return kBatchUsage;
    }
  } else if (volumes->Count == 0) {
    Say("the catalogue " + catalog.CurrentCatalogName + " has no volume to print");
    return kBatchFailed;
  }

  RunPrintCommand(
      batch.command, Settings,
      [&](const PrintFlags& flags) {
        const std::string warning = platform::ThePrinterPort().FormWarning(FormOf(Settings));
        if (!warning.empty()) Say("warning: " + warning);
        PrintRun run(catalog, MaskSettings, Settings, questions, flags);
        PrintVolumes(run, *volumes, index);
      },
      [&](std::string_view refusal) { questions.RunStopped(refusal); });
  questions.EndProgress();
  const int status = questions.ExitStatus();
  return status == kBatchPrinted && load.cut_short ? kBatchFailed : status;
}

}  // namespace catprint
