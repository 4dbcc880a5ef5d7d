/*
 * Turns a paper's name, or the machine's own setting, into a PaperChoice, whose size is left empty
 * for "form" alone.
 */
#include "targets/paper_choice.h"

#include "formats/ascii_case.h"
#include "platform/system_paper.h"

namespace catprint::targets {
namespace {

PaperChoice ChoiceOf(const platform::NamedPaper& paper) {
  return {paper.name, render::SheetSize{paper.width, paper.height}};
}

}  // namespace

std::optional<PaperChoice> ParsePaper(std::string_view name) {
  // Tested before the paper lookup, so "form" in any case is never looked up there.
  if (formats::SameInAnyCase(name, "form")) return PaperChoice{"form", std::nullopt};
  if (const auto paper = platform::PaperNamed(name)) return ChoiceOf(*paper);
  return std::nullopt;
}

PaperChoice SystemPaperChoice(std::string& problem) {
  return ChoiceOf(platform::SystemPaper(problem));
}

}  // namespace catprint::targets
