// The printer: an Epson ESC/P 9-pin interpreter. Bytes go in as the program sends them; every
// page comes out as it leaves the printer (form feed, or text running past the form length).
// The printer keeps its state (pitch, spacing, styles, margins, tabs, a form length set by the
// stream) from job to job, as a real printer does, until ESC @ or Reset.
//
// The paper is continuous: a line feed that takes the print line past the end of the form
// ejects the page, and the line lands on the next page as far below its top as it went past
// the end, so positions never drift however many lines are fed. When the lines of a form fill
// the form exactly, that is the top of the next page.
//
// Choices where printers differ or the model is simpler than the paper:
// - A blank is not a glyph unless it is underlined (the underline is a mark).
// - DEL and the control codes without a meaning below (NUL, BEL, CAN, DC1, DC3 ...) are ignored.
// - SO (one-line double width) ends with the line: CR, LF, VT, FF, a wrap at the right margin;
//   DC4, ESC W and ESC ! end it too.
// - VT with no vertical tab set is a line feed; past the last tab on the page it is a form feed.
// - ESC C sets the length of the page in progress; its top stays at the top of the sheet (a
//   printer makes the current line the top of form, which would split a rendered sheet). A print
//   line already past the new length starts the next page.
// - Graphics (ESC K L Y Z * ^) draw nothing but move the carriage across their columns, up to
//   the right margin; user-defined characters are read and not used.
// - ESC @ leaves the print line where it is, with the carriage at the left margin.
// - Every page costs at least one unit of paper movement, and no command moves the paper more
//   than a page plus 765 units, so the number of pages is bounded by the bytes fed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "escp/commands.h"
#include "escp/page.h"

namespace catprint::escp {

class Interpreter {
 public:
  using PageSink = std::function<void(Page&&)>;
  explicit Interpreter(PageSink sink);

  // A job starts on a fresh sheet of paper at the top of the form. The page length is the
  // paper's length unless the stream has set a form length (ESC C) that is still in force.
  // A page left in progress by a job that was not ended is handed over first.
  void StartJob(const Paper& paper);
  void Feed(std::span<const std::uint8_t> bytes);
  // Hands over the page in progress when something was printed on it; a command cut short at
  // the end of the job is dropped. True when the job put a mark on paper or fed a page.
  bool EndJob();
  // The power-on state; the page in progress is dropped.
  void Reset();

 private:
  // What power-on and ESC @ set.
  struct Modes {
    bool elite = false;
    bool condensed = false;
    bool wide = false;           // ESC W, ESC !
    bool wide_one_line = false;  // SO, until the line ends
    std::uint16_t styles = 0;    // the Style bits other than width and condensed
    int line_spacing = 36;
    int left_margin = 0;
    int right_margin = 960;
    std::array<int, 32> tabs{};  // character columns from the left margin, ascending
    int tab_count = 0;
    std::array<int, 16> vertical_tabs{};  // from the top of the form, ascending
    int vertical_tab_count = 0;
    int form_length = 0;       // set by ESC C; 0 when the paper's length is in force
    int skip_perforation = 0;  // the bottom part of the form a line feed skips
    std::array<std::uint8_t, 4> graphics_modes{0, 1, 2, 3};  // of ESC K, L, Y, Z
    Modes();
  };

  enum class State : std::uint8_t { kText, kEscape, kParameters, kList, kData };

  const std::uint8_t* PrintRun(const std::uint8_t* p, const std::uint8_t* end);
  void Parse(std::uint8_t byte);
  void ControlCode(std::uint8_t byte);
  void BeginCommand(std::uint8_t command);
  void ParametersDone();
  void Execute();
  void ExecuteList();
  void Graphics(int mode, int columns);

  void Restyle();
  int Pitch() const;
  int FormLength() const;
  void ApplyFormLength();
  void SetMargin(int& margin, int position);
  void CarriageReturn();
  void LineFeed();
  void AdvancePaper(int distance);
  void HorizontalTab();
  void VerticalTab();
  void EjectPage();
  void NewPage(std::size_t reserve);

  PageSink sink_;
  Modes modes_;
  Paper paper_;
  Page page_;
  int x_ = 0;
  int y_ = 0;
  bool ejected_ = false;  // in this job

  // Derived from modes_ whenever a mode changes, for the text loop.
  int advance_ = 12;
  std::uint16_t style_ = 0;

  State state_ = State::kText;
  std::uint8_t command_ = 0;
  std::array<std::uint8_t, kMaxParams> params_{};
  int param_count_ = 0;
  int params_needed_ = 0;
  std::array<std::uint8_t, 32> list_{};
  int list_count_ = 0;
  std::size_t data_left_ = 0;
};

}  // namespace catprint::escp
