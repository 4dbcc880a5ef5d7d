// The catalogue exported whole for other programs: CSV, JSON, an HTML page, a text tree, and
// the JSON that ncdu and gdu open.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "catalog/catalog.h"
#include "export/output.h"

namespace catprint {

enum class ExportFormat { kCsv, kJson, kHtml, kText, kNcdu };

// "csv", "json", "html", "text" or "ncdu"; none for any other name.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// How the fields are written. A CSV field that begins with =, +, -, @, TAB or CR gets a leading
// ', so that a spreadsheet reads it as text and never as a formula (the OWASP rule against CSV
// injection: a comment from someone else's disk must not become a live formula); raw_csv
// writes every field exactly.
struct ExportOptions {
  bool raw_csv = false;
};

// Told after each volume how many are written of all; false stops the export there.
using ExportProgress = std::function<bool(int done, int volumes)>;

// Writes every volume under root to the sink; catalog_name (as the user gave it, UTF-8) names
// the catalogue in the output. Stops after the volume in which the sink failed or the progress
// said to stop; false then.
bool WriteExport(ExportFormat format, const CatalogEntry& root, std::string_view catalog_name,
                 OutputSink& sink, const ExportProgress& progress = {},
                 const ExportOptions& options = {});

}  // namespace catprint
