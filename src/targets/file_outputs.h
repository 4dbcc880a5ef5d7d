// Pages written to files: one PDF document per job, one PNG image per page, or one text dump per
// job. Each page is drawn and written as it leaves the printer, to files beside the old ones
// that take their place only when the job ends well: a job that fails (a full disk, too many
// pages) leaves the last printout as it was, and a job that puts nothing on paper writes nothing.
#pragma once

#include <memory>
#include <string>

#include "render/render.h"
#include "targets/rendering_port.h"

namespace catprint::targets {

// FILE.pdf: each job replaces the file with a document of its pages.
std::unique_ptr<PageOutput> MakePdfFileOutput(std::string path, const render::SheetLayout& sheet);
// FILE.png: each job writes FILE-1.png, FILE-2.png, … one a page, and removes the numbers
// after its last page that an earlier, longer job left.
std::unique_ptr<PageOutput> MakePngFilesOutput(std::string path, const render::SheetLayout& sheet);
// FILE.txt: each job replaces the file with the text dump of its pages (escp/dump.h).
std::unique_ptr<PageOutput> MakeDumpFileOutput(std::string path);
// FILE: each job replaces the file with the character grids of its pages (escp/grid.h).
std::unique_ptr<PageOutput> MakeGridFileOutput(std::string path);
// The name of page n of a PNG target: "out.png", 2 gives "out-2.png".
std::string PngPageName(const std::string& path, int n);

}  // namespace catprint::targets
