#include "app/export_command.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "app/command_messages.h"
#include "app/load_catalogue.h"
#include "app/output_sinks.h"
#include "app/progress_line.h"
#include "catalog/catalog.h"
#include "export/exports.h"
#include "platform/byte_file.h"
#include "platform/stop_signals.h"

namespace catprint {
namespace {

// A short export shows no progress at all.
constexpr auto kProgressAfter = std::chrono::milliseconds(300);

std::string ProgressText(int done, int volumes, std::uint64_t bytes, double seconds) {
  char text[96];
  std::snprintf(text, sizeof text, "volume %d of %d, %.1f MB, %.1f s", done, volumes,
                static_cast<double>(bytes) / 1e6, seconds);
  return text;
}

// Writes the catalogue to the sink, with the progress line; false when it failed or a signal
// stopped it.
template <typename Sink>
bool WriteWithProgress(const ExportRequest& request, const Catalog& catalog, Sink& sink,
                       bool to_terminal) {
  // The progress would run into the export itself on the same terminal.
  ProgressLine progress(platform::StandardErrorIsTerminal() && !to_terminal, kProgressAfter);
  int shown_done = 0, shown_volumes = 0;
  const bool written = WriteExport(
      request.format, *catalog.CatalogRoot, request.catalog, sink,
      [&](int done, int volumes) {
        shown_done = done;
        shown_volumes = volumes;
        if (progress.Due()) {
          progress.Show(ProgressText(done, volumes, sink.Bytes(), progress.Seconds()));
        }
        return !platform::StopRequested();
      },
      ExportOptions{.raw_csv = request.raw});
  progress.End(ProgressText(shown_done, shown_volumes, sink.Bytes(), progress.Seconds()));
  return written;
}

}  // namespace

int RunExport(const ExportRequest& request) {
  // The export would take the place of what it reads, or be added to it (>> CATALOG).
  if (request.output ? platform::SameFile(*request.output, request.catalog)
                     : platform::StandardOutputIsFile(request.catalog)) {
    Say("refusing to write the export over the catalogue it reads: " +
        request.output.value_or("standard output"));
    return kExportRefused;
  }
  Catalog catalog;
  const CatalogueLoad load = LoadCatalogue(catalog, request.catalog);
  if (load.failure) {
    Say(*load.failure);
    return kExportUnreadable;
  }
  // What a cut catalogue holds whole is exported; the status says it was not all.
  if (load.cut_short) Say(*load.cut_short);
  const int written_status = load.cut_short ? kExportCutShort : kExportWritten;
  if (!request.output) {
    StandardOutputSink sink;
    if (WriteWithProgress(request, catalog, sink, platform::StandardOutputIsTerminal())) {
      return written_status;
    }
    Say("cannot write the export to standard output: " + sink.Reason());
    return kExportWriteFailed;
  }
  const std::string& name = *request.output;
  DirectOutputSink direct;
  switch (direct.Open(name)) {
    case platform::DirectOutput::Opened::kNotDirect:
      break;
    case platform::DirectOutput::Opened::kFailed:
      Say("cannot write " + direct.Reason());
      return kExportWriteFailed;
    case platform::DirectOutput::Opened::kOpen:
      platform::CatchStopSignals();
      if (WriteWithProgress(request, catalog, direct, direct.IsTerminal())) return written_status;
      if (platform::StopRequested()) platform::StopWithSignal();
      Say("cannot write " + name + ": " + direct.Reason());
      return kExportWriteFailed;
  }
  // Stopped by a signal, the export leaves no file behind, not even its temporary one.
  platform::CatchStopSignals();
  ReplacedFileSink file;
  const bool written = file.Create(name) && WriteWithProgress(request, catalog, file, false);
  if (platform::StopRequested()) {
    file.Abandon();
    platform::StopWithSignal();
  }
  if (!written || !file.Commit()) {
    Say("cannot write " + name + ": " + file.Reason() + " (the file is as it was)");
    return kExportWriteFailed;
  }
  return written_status;
}

}  // namespace catprint
