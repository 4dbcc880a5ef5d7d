#include "platform/system_paper.h"

#include <paper.h>

#include <cstdlib>
#include <memory>

namespace catprint::platform {
namespace {

constexpr const char* kFallbackPaper = "letter";

void StartLibpaper() {
  static const bool started = [] {
    paperinit();
    return true;
  }();
  (void)started;
}

}  // namespace

std::optional<NamedPaper> PaperNamed(std::string_view name) {
  StartLibpaper();
  const std::string wanted(name);
  const struct paper* info = wanted.empty() ? nullptr : paperinfo(wanted.c_str());
  if (info == nullptr) return std::nullopt;
  return NamedPaper{papername(info), paperpswidth(info), paperpsheight(info)};
}

NamedPaper SystemPaper(std::string& problem) {
  StartLibpaper();
  problem.clear();
  // libpaper hands back its own copy of the name, for us to free.
  const std::unique_ptr<char, decltype(&std::free)> set(systempapername(), &std::free);
  if (set) {
    if (auto paper = PaperNamed(set.get())) return *paper;
    problem = std::string(std::getenv("PAPERSIZE") ? "PAPERSIZE" : "the papersize file") +
              " names no paper libpaper knows: '" + set.get() + "'";
  }
  return *PaperNamed(kFallbackPaper);
}

}  // namespace catprint::platform
