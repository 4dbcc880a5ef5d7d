// Pages sent to a CUPS queue: each job is rendered to one PDF document and handed to the
// server through libcups, no shell in between.
#pragma once

#include <memory>
#include <string>

#include "render/render.h"
#include "targets/rendering_port.h"

namespace catprint::targets {

// queue empty: the default destination.
std::unique_ptr<PageOutput> MakeCupsOutput(std::string queue, const render::SheetLayout& sheet);

}  // namespace catprint::targets
