#include "support/pdf_tools.h"

#include <cstdio>
#include <sstream>

#include "support/programs.h"

namespace catprint::testing {
namespace {

std::string Quoted(const std::string& path) {
  std::string quoted = "'";
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  return ::pclose(pipe) == 0 ? out : std::string();
}

PdfInfo ParseInfo(const std::string& text) {
  PdfInfo info;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("Pages:")) {
      std::sscanf(line.c_str(), "Pages: %d", &info.pages);
    } else if (line.starts_with("Page") && line.find(" size:") != std::string::npos) {
      const auto colon = line.find(':');
      std::sscanf(line.c_str() + colon + 1, " %lf x %lf", &info.width_pt, &info.height_pt);
    }
  }
  return info;
}

}  // namespace

std::string PdfToolsMissing() {
  return MissingProgram({"pdfinfo", "pdftotext"}, "poppler-utils");
}

PdfInfo ReadPdfInfo(const std::string& path) {
  return ParseInfo(Output("pdfinfo " + Quoted(path)));
}

PdfInfo ReadPdfPageInfo(const std::string& path, int page) {
  const std::string n = std::to_string(page);
  PdfInfo info = ParseInfo(Output("pdfinfo -f " + n + " -l " + n + " " + Quoted(path)));
  return info;
}

// pdftotext -bbox writes <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>.
std::vector<PdfWord> PdfWordBoxes(const std::string& path) {
  std::vector<PdfWord> words;
  std::istringstream lines(Output("pdftotext -bbox " + Quoted(path) + " -"));
  int page = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) ++page;
    PdfWord word;
    word.page = page;
    char text[512];
    if (std::sscanf(line.c_str(),
                    " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%511[^<]",
                    &word.x_min, &word.y_min, &word.x_max, &word.y_max, text) == 5) {
      word.text = text;
      words.push_back(word);
    }
  }
  return words;
}

std::string PdfText(const std::string& path) {
  return Output("pdftotext -layout " + Quoted(path) + " -");
}

}  // namespace catprint::testing
