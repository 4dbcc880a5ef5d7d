#include "export/exports.h"

#include <memory>

#include "export/export_writer.h"

namespace catprint {

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  if (name == "csv") return ExportFormat::kCsv;
  if (name == "json") return ExportFormat::kJson;
  if (name == "html") return ExportFormat::kHtml;
  if (name == "text") return ExportFormat::kText;
  if (name == "ncdu") return ExportFormat::kNcdu;
  return std::nullopt;
}

bool WriteExport(ExportFormat format, const CatalogEntry& root, std::string_view catalog_name,
                 OutputSink& sink, const ExportProgress& progress, const ExportOptions& options) {
  std::unique_ptr<ExportWriter> writer;
  switch (format) {
    case ExportFormat::kCsv:
      writer = MakeCsvWriter(sink, progress, options.raw_csv);
      break;
    case ExportFormat::kJson:
      writer = MakeJsonWriter(sink, progress);
      break;
    case ExportFormat::kHtml:
      writer = MakeHtmlWriter(sink, progress, root);
      break;
    case ExportFormat::kText:
      writer = MakeTextWriter(sink, progress);
      break;
    case ExportFormat::kNcdu:
      writer = MakeNcduWriter(sink, progress, root);
      break;
  }
  writer->Begin(catalog_name);
  WalkOutline(root, *writer);
  writer->End();
  return writer->Finish();
}

}  // namespace catprint
