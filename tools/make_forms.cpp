// Writes the ready-made forms of share/catprint/forms: defaults files for the common jobs, each
// written by the program's own defaults writer from settings made here.
//
//   make_forms DIR
#include <cstdio>
#include <string>

#include "settings/defaults_file.h"
#include "settings/settings.h"

namespace {

using namespace catprint;

// The form size in inches and quarters, and the listing fields: start column and width of the
// name, size, date and comment (a width of 0 leaves the field out), the number of columns.
struct Form {
  const char* file;
  int width_inches, width_quarters, length_inches, length_quarters;
  int name_col, name_width, size_col, size_width, date_col, date_width, comment_col, comment_width;
  int columns;
  bool page_header;
  bool condensed;  // the set-up string turns condensed print on: small print on a small label
};

constexpr Form kForms[] = {
    // The name field holds a 12-character name after the four blanks that indent the members of
    // an archive in a directory when the contents of archives are printed.
    // Continuous 8 1/2 × 11 inch paper, of which the printer prints an 8-inch line (80
    // characters at pica): one column of name, size, date and comment, page headers.
    {"listing-letter.def", 8, 0, 11, 0, 1, 16, 18, 10, 29, 8, 38, 40, 1, true, false},
    // 3 1/2-inch disk labels, 2 3/4 × 2 3/4 inches: name and size, condensed so that the
    // volume's heading with its free bytes fits too.
    {"label-3.5.def", 2, 3, 2, 3, 1, 16, 18, 9, 0, 0, 0, 0, 1, false, true},
    // 5 1/4-inch disk labels, 4 × 1 1/2 inches: name, size and date.
    {"label-5.25.def", 4, 0, 1, 2, 1, 16, 18, 9, 28, 9, 0, 0, 1, false, false},
    // A 5 × 5 inch disk-sleeve insert: name, size, date and a short comment in the frame.
    // Its frame takes two characters of the line, so the fields end two before its end.
    {"insert-5x5.def", 5, 0, 5, 0, 1, 16, 18, 8, 27, 8, 36, 12, 1, false, false},
};

void SetField(SettingsRecord& settings, PrintOption option, int col, int width) {
  settings.Selected[option] = width > 0 ? '*' : ' ';
  if (width == 0) return;
  settings.StartCol[option] = static_cast<std::int16_t>(col);
  settings.Width[option] = static_cast<std::int16_t>(width);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_forms DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  for (const Form& form : kForms) {
    SettingsRecord settings = DefaultSettings();
    settings.FormWidthInches = static_cast<std::int16_t>(form.width_inches);
    settings.FormWidthQuarters = static_cast<std::int16_t>(form.width_quarters);
    settings.FormLengthInches = static_cast<std::int16_t>(form.length_inches);
    settings.FormLengthQuarters = static_cast<std::int16_t>(form.length_quarters);
    SetField(settings, kOptFilename, form.name_col, form.name_width);
    SetField(settings, kOptSize, form.size_col, form.size_width);
    SetField(settings, kOptDate, form.date_col, form.date_width);
    SetField(settings, kOptComments, form.comment_col, form.comment_width);
    settings.Columns() = static_cast<std::int16_t>(form.columns);
    settings.PageHeader = form.page_header;
    if (form.condensed) {
      settings.SetupString.length = 1;
      settings.SetupString.bytes[0] = 15;  // SI: condensed on
    }
    ComputeFormMetrics(settings);
    const std::string path = dir + "/" + form.file;
    UseDefaultsFile(path);
    WriteDefaults(path, settings);
    std::printf("%s: %d characters a line, %d lines a form\n", path.c_str(),
                settings.CharsPerLine(), settings.LinesPerForm());
  }
  return 0;
}
