// Pages written to files: one PDF document per job, or one PNG image per page.
#pragma once

#include <memory>
#include <string>

#include "render/render.h"
#include "targets/rendering_port.h"

namespace catprint::targets {

// FILE.pdf: each job replaces the file with a document of its pages.
std::unique_ptr<PageOutput> MakePdfFileOutput(std::string path, render::PaperSize paper);
// FILE.png: each job writes FILE-1.png, FILE-2.png, … one a page, and removes the numbers
// after its last page that an earlier, longer job left.
std::unique_ptr<PageOutput> MakePngFilesOutput(std::string path, render::PaperSize paper);
// The name of page n of a PNG target: "out.png", 2 gives "out-2.png".
std::string PngPageName(const std::string& path, int n);

}  // namespace catprint::targets
