// The printer: an Epson ESC/P 9-pin interpreter. Bytes go in as the program sends them; every
// page comes out as it leaves the printer (form feed, or text running past the form length).
// The printer keeps its state (pitch, spacing, styles, margins, tabs, character set, a form
// length set by the stream) from job to job, as a real printer does, until ESC @ or Reset.
//
// The paper is continuous: a line feed that takes the print line past the end of the form
// ejects the page, and the line lands on the next page as far below its top as it went past
// the end, so positions never drift however many lines are fed. When the lines of a form fill
// the form exactly, that is the top of the next page.
//
// The carriage and the paper move on the fine grid of page.h (1/720 by 1/2160 inch), so bit
// images of every density join exactly; a glyph is placed at the carriage's position in glyph
// units, rounded down.
//
// Choices where printers differ or the model is simpler than the paper:
// - A blank is not a glyph unless it is underlined (the underline is a mark).
// - DEL and the control codes without a meaning below (NUL, BEL, CAN, DC1, DC3 ...) are ignored.
// - Bytes 128 to 159 print as the code page's letters at power-on (ESC 6), as the catalogue's
//   names need; ESC 7, ESC m 0 and ESC I 0 make them control codes, which act as the codes
//   128 below them. ESC I 1 prints codes 0 to 31 too (their PC pictures), except the ones with
//   a meaning here (BEL BS HT LF VT FF CR SO SI DC2 DC3 DC4 CAN ESC).
// - The italic table (ESC t 0) prints bytes 160 to 255 as italic ASCII.
// - SO (one-line double width) ends with the line: CR, LF, VT, FF, a wrap at the right margin;
//   DC4, ESC W and ESC ! end it too.
// - VT with no vertical tab set is a line feed at power-on and a carriage return once ESC B NUL
//   has cleared the tabs; past the last tab on the page it is a form feed.
// - ESC C sets the length of the page in progress; its top stays at the top of the sheet (a
//   printer makes the current line the top of form, which would split a rendered sheet). A print
//   line already past the new length starts the next page. A form shorter than 1/216 inch (ESC C
//   after ESC + 1) is a form of no length, and ignored.
// - Graphics print from the carriage to the right margin; the columns past it are read and
//   dropped. An image without a dot is no mark. User-defined characters are read and not used.
// - ESC ( V and ESC ( v move only within the page; ESC . c with c other than 0 or 1 (the
//   ink-jets' TIFF and delta-row modes) is read as its uncompressed length.
// - ESC @ leaves the print line where it is, with the carriage at the left margin.
// - Every page costs at least one unit of paper movement, and no command moves the paper more
//   than a page plus 765/216 inch, so the number of pages is bounded by the bytes fed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "escp/character_tables.h"
#include "escp/commands.h"
#include "escp/page.h"

namespace catprint::escp {

// The pins of the head the stream was written for: a 24-pin printer takes ESC 3, ESC J and
// ESC j in 1/180 inch and ESC A in 1/60 (a 9-pin one in 1/216 and 1/72); ESC + is 1/360 on both.
enum class Pins { k9, k24 };
// "9" or "24"; none for anything else.
std::optional<Pins> ParsePins(std::string_view text);

class Interpreter {
 public:
  using PageSink = std::function<void(Page&&)>;
  // The code page is the printer's graphics table, as its switches set it.
  explicit Interpreter(PageSink sink, CodePage code_page = CodePage::k437, Pins pins = Pins::k9);

  // A job starts on a fresh sheet of paper at the top of the form. The page length is the
  // paper's length unless the stream has set a form length (ESC C) that is still in force.
  // A page left in progress by a job that was not ended is handed over first.
  void StartJob(const Paper& paper);
  void Feed(std::span<const std::uint8_t> bytes);
  // Hands over the page in progress when something was printed on it; a command cut short at
  // the end of the job is dropped, but for the columns of a 9-pin image (ESC ^) that came. True
  // when the job put a mark on paper or fed a page.
  bool EndJob();
  // The power-on state; the page in progress is dropped.
  void Reset();
  // What is on the page so far, for a caller that bounds it.
  const Page& PageInProgress() const { return page_; }

 private:
  // What power-on and ESC @ set. Distances are in fine units.
  struct Modes {
    bool elite = false;
    bool condensed = false;
    bool wide = false;           // ESC W, ESC !
    bool wide_one_line = false;  // SO, until the line ends
    bool tall = false;           // ESC w
    std::uint16_t styles = 0;    // the Style bits other than width, height and condensed
    int character_space = 0;     // ESC SP, right of each character
    int line_spacing = 360;
    int left_margin = 0;
    int right_margin = 8 * kFineUnitsPerInchX;
    std::array<int, 32> tabs{};  // character columns from the left margin, ascending
    int tab_count = 0;
    std::array<int, 16> vertical_tabs{};  // from the top of the form, ascending
    int vertical_tab_count = 0;
    bool vertical_tabs_cleared = false;  // by ESC B NUL
    int form_length = 0;                 // set by ESC C; 0 when the paper's length is in force
    int skip_perforation = 0;            // the bottom part of the form a line feed skips
    std::array<std::uint8_t, 4> graphics_modes{0, 1, 2, 3};  // of ESC K, L, Y, Z
    int unit_x = 0;        // ESC ( U, across; 0: the 9-pin units of ESC $ and ESC \ .
    int unit_y = 0;        // and down; 0: 1/360 inch
    int national_set = 0;  // index of the ESC R set
    bool italic_table = false;
    bool upper_printable = true;   // bytes 128 to 159
    bool lower_printable = false;  // bytes 0 to 31 without a meaning
    Modes();
  };

  // What a byte prints as in the current character set.
  struct Character {
    char32_t code = 0;
    bool printable = false;
    bool italic = false;
  };

  enum class State : std::uint8_t {
    kText,
    kEscape,      // after ESC: the command byte
    kParameters,  // the command's fixed bytes
    kList,        // values ended by NUL
    kData,        // counted bytes: the first few kept, the rest skipped
    kImage,       // bit-image or plain raster bytes: the dots that fit kept, the rest skipped
    kRunCount,    // run-length coded raster: the next count byte
    kRunLiteral,  // its bytes as they are
    kRunRepeat,   // the byte it repeats
  };

  const std::uint8_t* PrintRun(const std::uint8_t* p, const std::uint8_t* end);
  const std::uint8_t* TakeImageBytes(const std::uint8_t* p, const std::uint8_t* end);
  void Parse(std::uint8_t byte);
  void ControlCode(std::uint8_t byte);
  void BeginCommand(std::uint8_t command);
  void ParametersDone();
  void Execute();
  // Each family of commands carries out its own actions; false for another family's.
  bool SelectStyle(Action action);
  bool MovePaper(Action action);
  bool MoveCarriage(Action action);
  bool SelectCharacters(Action action);
  void ExecuteList();
  void ExecuteExtended();
  void BeginBitImage(int mode, int columns);
  void BeginRaster();
  void EndImage();
  void KeepColumnsThatCame();
  void DropOpenImage();

  void Restyle();
  void RebuildCharacters();
  int Pitch() const;
  int FormLength() const;
  void ApplyFormLength(int length);
  void SetMargin(int& margin, int position);
  void CarriageReturn();
  void LineFeed();
  void AdvancePaper(int distance);
  void HorizontalTab();
  void VerticalTab();
  void EjectPage();
  void NewPage(std::size_t reserve);

  PageSink sink_;
  CodePage code_page_;
  int per_line_unit_;  // the fine units of ESC 3, J and j: n/216 or n/180 inch
  int per_spacing_a_;  // of ESC A: n/72 or n/60 inch
  Modes modes_;
  Paper paper_;
  Page page_;
  int x_ = 0;             // the carriage, fine units from the paper's left edge
  int y_ = 0;             // the print line, fine units from the top of the page
  int page_length_ = 0;   // of the page in progress, fine units
  bool ejected_ = false;  // in this job

  // Derived from modes_ whenever a mode changes, for the text loop.
  int advance_ = 72;  // the cell, fine units
  int step_ = 72;     // the cell and the space after it
  std::uint16_t style_ = 0;
  std::array<Character, 256> characters_{};

  State state_ = State::kText;
  std::uint8_t command_ = 0;
  std::array<std::uint8_t, kMaxParams> params_{};
  int param_count_ = 0;
  int params_needed_ = 0;
  std::array<std::uint8_t, kMaxListValues> list_{};
  int list_count_ = 0;
  std::size_t data_left_ = 0;           // kData, kImage: bytes still to come
  std::array<std::uint8_t, 4> data_{};  // the first counted bytes of ESC ( x
  int data_count_ = 0;
  // The image being read: its bytes still to keep (the rest of data_left_ is dropped), and for
  // a run-length coded raster the bytes still to decode and the run in progress.
  bool image_open_ = false;
  std::size_t image_keep_ = 0;
  std::size_t raster_left_ = 0;
  int run_left_ = 0;

  // The tab lists of the command table fit the tab stops, and ESC ? has a slot for each of the
  // commands it gives a mode.
  static_assert(std::size_t(MostListValues(Action::kHorizontalTabs)) <=
                std::tuple_size_v<decltype(Modes::tabs)>);
  static_assert(std::size_t(MostListValues(Action::kVerticalTabs)) <=
                std::tuple_size_v<decltype(Modes::vertical_tabs)>);
  static_assert(kAssignedImageCommands.size() ==
                std::tuple_size_v<decltype(Modes::graphics_modes)>);
};

}  // namespace catprint::escp
