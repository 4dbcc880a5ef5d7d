#include "escp/interpreter.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace catprint::escp {
namespace {

constexpr std::uint8_t kBs = 0x08, kHt = 0x09, kLf = 0x0A, kVt = 0x0B, kFf = 0x0C, kCr = 0x0D,
                       kSo = 0x0E, kSi = 0x0F, kDc2 = 0x12, kDc4 = 0x14, kEsc = 0x1B, kDel = 0x7F;

// Character cells in 1/120 inch: pica 10 cpi, elite 12, condensed pica 17.1, condensed elite 20.
constexpr int kPica = 12, kElite = 10, kCondensedPica = 7, kCondensedElite = 6;
// The longest line of an 80-column printer: 8 inches.
constexpr int kMaxRightMargin = 960;
constexpr int kMaxFormLines = 127, kMaxFormInches = 22, kMaxSkipLines = 127;
// Dots per inch of the graphics modes 0 to 7; the carriage moves 120 / dpi units per column.
constexpr std::array<int, 8> kGraphicsDpi = {60, 120, 120, 240, 80, 72, 90, 144};
// A new page's glyphs are reserved to the last page's count, at least this many.
constexpr std::size_t kMinGlyphReserve = 1024;

constexpr bool Printable(std::uint8_t byte) {
  return byte >= 0x20 && byte != kDel;
}

// On/off parameters take 0/1 or the digits '0'/'1'; anything else leaves the mode alone.
bool OnOff(std::uint8_t n, bool& mode) {
  if (n != 0 && n != 1 && n != '0' && n != '1') return false;
  mode = (n & 1) != 0;
  return true;
}

void SetStyle(std::uint16_t& styles, std::uint16_t bit, bool on) {
  styles = on ? (styles | bit) : (styles & ~bit);
}

}  // namespace

Interpreter::Modes::Modes() {
  tab_count = static_cast<int>(tabs.size());
  for (int i = 0; i < tab_count; ++i) tabs[i] = 8 * (i + 1);
}

Interpreter::Interpreter(PageSink sink) : sink_(std::move(sink)) {
  Reset();
}

void Interpreter::Reset() {
  modes_ = Modes{};
  state_ = State::kText;
  Restyle();
  NewPage(0);
  x_ = modes_.left_margin;
  ejected_ = false;
}

void Interpreter::StartJob(const Paper& paper) {
  if (!page_.glyphs.empty()) sink_(std::move(page_));
  paper_ = paper;
  state_ = State::kText;
  NewPage(kMinGlyphReserve);
  x_ = modes_.left_margin;
  ejected_ = false;
}

bool Interpreter::EndJob() {
  state_ = State::kText;
  const bool marked = !page_.glyphs.empty();
  if (marked) {
    sink_(std::move(page_));
    NewPage(0);
  }
  return marked || ejected_;
}

void Interpreter::Feed(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  const std::uint8_t* const end = p + bytes.size();
  while (p != end) {
    if (state_ == State::kText && Printable(*p)) {
      p = PrintRun(p, end);
    } else if (state_ == State::kData) {
      const std::size_t n = std::min(data_left_, static_cast<std::size_t>(end - p));
      p += n;
      data_left_ -= n;
      if (data_left_ == 0) state_ = State::kText;
    } else {
      Parse(*p++);
    }
  }
}

// The hot loop of a listing: the carriage and the cell stay in locals until a wrap changes them.
const std::uint8_t* Interpreter::PrintRun(const std::uint8_t* p, const std::uint8_t* end) {
  std::vector<Glyph>& glyphs = page_.glyphs;
  int x = x_;
  int advance = advance_;
  std::uint16_t style = style_;
  const bool underline = (style & kUnderline) != 0;
  for (; p != end && Printable(*p); ++p) {
    if (x + advance > modes_.right_margin && x > modes_.left_margin) {
      x_ = x;
      LineFeed();
      x = x_;
      advance = advance_;
      style = style_;
    }
    if (*p != ' ' || underline) {
      glyphs.push_back(Glyph{x, y_, static_cast<std::int16_t>(advance), *p, style});
    }
    x += advance;
  }
  x_ = x;
  return p;
}

void Interpreter::Parse(std::uint8_t byte) {
  switch (state_) {
    case State::kText:
      ControlCode(byte);
      return;
    case State::kEscape:
      // ESC ESC starts the command afresh rather than taking ESC as its command byte.
      if (byte != kEsc) BeginCommand(byte);
      return;
    case State::kParameters:
      params_[param_count_++] = byte;
      if (param_count_ == params_needed_) ParametersDone();
      return;
    case State::kList: {
      const int limit = kCommandShapes[command_].limit;
      if (byte != 0) list_[list_count_++] = byte;
      if (byte == 0 || list_count_ == limit) {
        state_ = State::kText;
        ExecuteList();
      }
      return;
    }
    case State::kData:  // Feed skips data in bulk
      return;
  }
}

void Interpreter::ControlCode(std::uint8_t byte) {
  switch (byte) {
    case kCr:
      CarriageReturn();
      return;
    case kLf:
      LineFeed();
      return;
    case kFf:
      CarriageReturn();
      EjectPage();
      return;
    case kVt:
      VerticalTab();
      return;
    case kBs:
      x_ = std::max(modes_.left_margin, x_ - advance_);
      return;
    case kHt:
      HorizontalTab();
      return;
    case kSo:
      modes_.wide_one_line = true;
      break;
    case kDc4:
      modes_.wide_one_line = false;
      break;
    case kSi:
      modes_.condensed = true;
      break;
    case kDc2:
      modes_.condensed = false;
      break;
    case kEsc:
      state_ = State::kEscape;
      return;
    default:
      return;
  }
  Restyle();
}

void Interpreter::BeginCommand(std::uint8_t command) {
  command_ = command;
  param_count_ = 0;
  params_needed_ = kCommandShapes[command].params;
  state_ = State::kParameters;
  if (params_needed_ == 0) ParametersDone();
}

void Interpreter::ParametersDone() {
  const CommandShape shape = kCommandShapes[command_];
  state_ = State::kText;
  switch (shape.tail) {
    case Tail::kNone:
      Execute();
      return;
    case Tail::kInches:
      if (param_count_ == 1 && params_[0] == 0) {
        params_needed_ = 2;
        state_ = State::kParameters;
        return;
      }
      Execute();
      return;
    case Tail::kList:
      list_count_ = 0;
      state_ = State::kList;
      return;
    case Tail::kColumns: {
      if (param_count_ < 2) break;  // every graphics command of the table has its two counts
      const int columns = params_[param_count_ - 2] + 256 * params_[param_count_ - 1];
      data_left_ = static_cast<std::size_t>(columns) * shape.limit;
      if (command_ == '*' || command_ == '^') {
        Graphics(params_[0], columns);
      } else {
        const auto index = std::string_view("KLYZ").find(static_cast<char>(command_));
        Graphics(modes_.graphics_modes[index], columns);
      }
      break;
    }
    case Tail::kCharacters:
      data_left_ = params_[2] >= params_[1]
                       ? static_cast<std::size_t>(params_[2] - params_[1] + 1) * kCharacterBytes
                       : 0;
      break;
  }
  if (data_left_ > 0) state_ = State::kData;
}

void Interpreter::Execute() {
  const std::uint8_t n = params_[0];
  std::uint16_t& styles = modes_.styles;
  bool on = false;
  switch (command_) {
    case '!':
      modes_.elite = (n & 0x01) != 0;
      modes_.condensed = (n & 0x04) != 0;
      SetStyle(styles, kEmphasized, (n & 0x08) != 0);
      SetStyle(styles, kDoubleStrike, (n & 0x10) != 0);
      modes_.wide = (n & 0x20) != 0;
      modes_.wide_one_line = false;
      SetStyle(styles, kItalic, (n & 0x40) != 0);
      SetStyle(styles, kUnderline, (n & 0x80) != 0);
      break;
    case 'W':
      if (OnOff(n, modes_.wide)) modes_.wide_one_line = false;
      break;
    case kSo:
      modes_.wide_one_line = true;
      break;
    case kSi:
      modes_.condensed = true;
      break;
    case 'P':
      modes_.elite = false;
      break;
    case 'M':
      modes_.elite = true;
      break;
    case 'E':
    case 'F':
      SetStyle(styles, kEmphasized, command_ == 'E');
      break;
    case 'G':
    case 'H':
      SetStyle(styles, kDoubleStrike, command_ == 'G');
      break;
    case '4':
    case '5':
      SetStyle(styles, kItalic, command_ == '4');
      break;
    case '-':
      if (OnOff(n, on)) SetStyle(styles, kUnderline, on);
      break;
    case 'S':
      if (OnOff(n, on)) {
        SetStyle(styles, kSuperscript, !on);
        SetStyle(styles, kSubscript, on);
      }
      break;
    case 'T':
      SetStyle(styles, kSuperscript | kSubscript, false);
      break;
    case '0':
      modes_.line_spacing = 27;
      break;
    case '1':
      modes_.line_spacing = 21;
      break;
    case '2':
      modes_.line_spacing = 36;
      break;
    case '3':
      modes_.line_spacing = n;
      break;
    case 'A':
      modes_.line_spacing = 3 * n;
      break;
    case 'J':
      AdvancePaper(n);
      break;
    case 'j':
      y_ = std::max(0, y_ - n);
      break;
    case 'C': {
      const int length = param_count_ == 2
                             ? (params_[1] <= kMaxFormInches ? params_[1] * kUnitsPerInchY : 0)
                             : (n <= kMaxFormLines ? n * modes_.line_spacing : 0);
      if (length <= 0) break;  // a form of no length, or out of range
      modes_.form_length = length;
      modes_.skip_perforation = 0;
      ApplyFormLength();
      break;
    }
    case 'N':
      // A skip longer than the form leaves one line on it.
      if (n >= 1 && n <= kMaxSkipLines) {
        modes_.skip_perforation =
            std::min(n * modes_.line_spacing, std::max(0, page_.length - modes_.line_spacing));
      }
      break;
    case 'O':
      modes_.skip_perforation = 0;
      break;
    case 'l':
      if (n * Pitch() < modes_.right_margin) SetMargin(modes_.left_margin, n * Pitch());
      break;
    case 'Q':
      if (n * Pitch() > modes_.left_margin && n * Pitch() <= kMaxRightMargin) {
        SetMargin(modes_.right_margin, n * Pitch());
      }
      break;
    case '$': {
      // 1/60 inch from the left margin.
      const int x = modes_.left_margin + 2 * (n + 256 * params_[1]);
      if (x <= modes_.right_margin) x_ = x;
      break;
    }
    case '\\': {
      const int x = x_ + static_cast<std::int16_t>(n + 256 * params_[1]);
      if (x >= modes_.left_margin && x <= modes_.right_margin) x_ = x;
      break;
    }
    case '?': {
      const auto index = std::string_view("KLYZ").find(static_cast<char>(n));
      if (index != std::string_view::npos && params_[1] < kGraphicsDpi.size()) {
        modes_.graphics_modes[index] = params_[1];
      }
      break;
    }
    case '@':
      modes_ = Modes{};
      x_ = modes_.left_margin;
      ApplyFormLength();
      break;
    default:  // read and not carried out
      break;
  }
  Restyle();
}

void Interpreter::ExecuteList() {
  if (command_ == 'D') {
    modes_.tab_count = 0;
    for (int i = 0; i < list_count_; ++i) {
      if (modes_.tab_count == 0 || list_[i] > modes_.tabs[modes_.tab_count - 1]) {
        modes_.tabs[modes_.tab_count++] = list_[i];
      }
    }
  } else if (command_ == 'B') {
    modes_.vertical_tab_count = 0;
    for (int i = 0; i < list_count_; ++i) {
      const int position = list_[i] * modes_.line_spacing;
      const int count = modes_.vertical_tab_count;
      if (count == 0 || position > modes_.vertical_tabs[count - 1]) {
        modes_.vertical_tabs[modes_.vertical_tab_count++] = position;
      }
    }
  }
}

void Interpreter::Graphics(int mode, int columns) {
  if (mode >= static_cast<int>(kGraphicsDpi.size())) return;
  const int width = columns * kUnitsPerInchX / kGraphicsDpi[mode];
  x_ += std::clamp(width, 0, std::max(0, modes_.right_margin - x_));
}

void Interpreter::Restyle() {
  const bool wide = modes_.wide || modes_.wide_one_line;
  advance_ = Pitch() * (wide ? 2 : 1);
  style_ = modes_.styles | (wide ? kDoubleWidth : 0) | (modes_.condensed ? kCondensed : 0);
}

// Margins and tab stops count in this pitch; double width does not change it.
int Interpreter::Pitch() const {
  if (modes_.condensed) return modes_.elite ? kCondensedElite : kCondensedPica;
  return modes_.elite ? kElite : kPica;
}

int Interpreter::FormLength() const {
  return modes_.form_length > 0 ? modes_.form_length : std::max(paper_.length, 1);
}

// A print line past the new length starts a new page; the old one keeps the length it was
// printed on.
void Interpreter::ApplyFormLength() {
  const int length = FormLength();
  // A page with print at or past the new end (the print line there, or text printed before a
  // reverse feed) keeps its own length: the new one starts with the next page.
  const bool printed_past = std::any_of(page_.glyphs.begin(), page_.glyphs.end(),
                                        [length](const Glyph& g) { return g.y >= length; });
  if (y_ >= length || printed_past) EjectPage();
  page_.length = length;
}

// A carriage still at the old margin (nothing printed since the return) moves to the new one.
void Interpreter::SetMargin(int& margin, int position) {
  const bool at_margin = x_ == modes_.left_margin;
  margin = position;
  if (at_margin || x_ < modes_.left_margin) x_ = modes_.left_margin;
}

void Interpreter::CarriageReturn() {
  x_ = modes_.left_margin;
  if (modes_.wide_one_line) {
    modes_.wide_one_line = false;
    Restyle();
  }
}

void Interpreter::LineFeed() {
  CarriageReturn();
  AdvancePaper(modes_.line_spacing);
}

void Interpreter::AdvancePaper(int distance) {
  if (distance <= 0) return;
  const int y = y_ + distance;
  const int skip = modes_.skip_perforation;
  if (skip > 0 && y >= page_.length - skip) {
    EjectPage();
    return;
  }
  // Continuous paper: each whole form passed is a page, the rest is the place on the next one.
  const int pages = y / page_.length;
  for (int i = 0; i < pages; ++i) EjectPage();
  y_ = y % page_.length;
}

void Interpreter::HorizontalTab() {
  for (int i = 0; i < modes_.tab_count; ++i) {
    const int stop = modes_.left_margin + modes_.tabs[i] * Pitch();
    if (stop > x_) {
      if (stop <= modes_.right_margin) x_ = stop;
      return;
    }
  }
}

void Interpreter::VerticalTab() {
  if (modes_.vertical_tab_count == 0) {
    LineFeed();
    return;
  }
  CarriageReturn();
  for (int i = 0; i < modes_.vertical_tab_count; ++i) {
    const int stop = modes_.vertical_tabs[i];
    if (stop > y_ && stop < page_.length) {
      y_ = stop;
      return;
    }
  }
  EjectPage();
}

void Interpreter::EjectPage() {
  const std::size_t used = page_.glyphs.size();
  sink_(std::move(page_));
  ejected_ = true;
  NewPage(std::max(used, kMinGlyphReserve));
}

void Interpreter::NewPage(std::size_t reserve) {
  page_ = Page{paper_.width, FormLength(), {}};
  page_.glyphs.reserve(reserve);
  y_ = 0;
}

}  // namespace catprint::escp
