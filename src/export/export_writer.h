// What the export writers share: the outline walk, the output buffer, the progress.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "export/exports.h"
#include "export/outline.h"

namespace catprint {

class ExportWriter : public OutlineVisitor {
 public:
  ExportWriter(OutputSink& sink, const ExportProgress& progress)
      : out_(sink), progress_(progress) {}

  // What comes before the first volume and after the last.
  virtual void Begin(std::string_view catalog_name) = 0;
  virtual void End() = 0;

  bool VolumeDone(int done, int volumes) override {
    if (progress_ && !progress_(done, volumes)) stopped_ = true;
    out_.Pass();
    return !stopped_ && !out_.Failed();
  }
  // False when the output failed or the export was stopped.
  bool Finish() { return out_.Flush() && !stopped_; }

 protected:
  std::string& Text() { return out_.Text(); }

  OutputBuffer out_;
  std::string path_;  // room for the path of an item

 private:
  const ExportProgress& progress_;
  bool stopped_ = false;
};

// raw: every field exactly, without the ' before a field a spreadsheet would take for a formula.
std::unique_ptr<ExportWriter> MakeCsvWriter(OutputSink& sink, const ExportProgress& progress,
                                            bool raw);
std::unique_ptr<ExportWriter> MakeJsonWriter(OutputSink& sink, const ExportProgress& progress);
// root: the catalogue the page's index and its folders' first state are made from.
std::unique_ptr<ExportWriter> MakeHtmlWriter(OutputSink& sink, const ExportProgress& progress,
                                             const CatalogEntry& root);
std::unique_ptr<ExportWriter> MakeTextWriter(OutputSink& sink, const ExportProgress& progress);
// ncdu's export needs the whole catalogue before its first volume, for the time in its header.
std::unique_ptr<ExportWriter> MakeNcduWriter(OutputSink& sink, const ExportProgress& progress,
                                             const CatalogEntry& root);

}  // namespace catprint
