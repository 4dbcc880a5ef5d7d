#include "escp/interpreter.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/cp437.h"

namespace catprint::escp {
namespace {

constexpr std::uint8_t kBs = 0x08, kHt = 0x09, kLf = 0x0A, kVt = 0x0B, kFf = 0x0C, kCr = 0x0D,
                       kSo = 0x0E, kSi = 0x0F, kDc2 = 0x12, kDc4 = 0x14, kEsc = 0x1B, kDel = 0x7F;

// Character cells in 1/720 inch: pica 10 cpi, elite 12, condensed pica 17.14, condensed elite 20.
constexpr int kPica = 72, kElite = 60, kCondensedPica = 42, kCondensedElite = 36;
// The longest line of an 80-column printer: 8 inches.
constexpr int kMaxRightMargin = 8 * kFineUnitsPerInchX;
constexpr int kMaxFormLines = 127, kMaxFormInches = 22, kMaxSkipLines = 127;
// The 9-pin distances in fine units: 1/216 and 1/72 inch down, 1/120 and 1/60 across.
constexpr int kPer216 = kFinePerUnitY, kPer72 = 3 * kPer216;
constexpr int kPer120 = kFinePerUnitX, kPer60 = 2 * kPer120;
// Without ESC ( U, vertical moves of ESC/P 2 count in 1/360 inch.
constexpr int kPer360 = kFineUnitsPerInchY / 360;
// A new page's glyphs are reserved to the last page's count, at least this many.
constexpr std::size_t kMinGlyphReserve = 1024;

// A graphics mode: columns an inch, dots a column, and how far apart and how wide its dots are.
struct GraphicsMode {
  int dots_per_inch = 0;  // 0: a mode the printer does not have
  int pins = 0;
  int row_pitch = 0;
  int dot_width = 0;
};

// A 9-pin dot is 1/72 inch across, as far as the pins are apart; a 24-pin dot is about 1/120
// inch across, its pins 1/180 inch apart.
constexpr GraphicsMode NinePinMode(int dots_per_inch, int pins) {
  return {dots_per_inch, pins, kPer72, kFineUnitsPerInchX / 72};
}
constexpr GraphicsMode TwentyFourPinMode(int dots_per_inch) {
  return {dots_per_inch, 24, kFineUnitsPerInchY / 180, kFineUnitsPerInchX / 120};
}

// The modes of ESC * m (and of ESC K L Y Z as ESC ? sets them); ESC ^ takes m 0 to 7 with nine
// pins.
constexpr GraphicsMode ModeOf(int m, int pins) {
  constexpr int k9PinDpi[] = {60, 120, 120, 240, 80, 72, 90, 144};
  if (m >= 0 && m < 8) return NinePinMode(k9PinDpi[m], pins);
  switch (m) {
    case 32:
      return TwentyFourPinMode(60);
    case 33:
      return TwentyFourPinMode(120);
    case 38:
      return TwentyFourPinMode(90);
    case 39:
      return TwentyFourPinMode(180);
    case 40:
      return TwentyFourPinMode(360);
    default:
      return {};
  }
}

// Bytes a column of ESC * m, whether the printer has the mode or not.
constexpr int BytesPerColumn(int m) {
  if (m >= 32 && m <= 40) return 3;
  if (m >= 64 && m <= 73) return 6;
  return 1;
}

// The codes below 32 that ESC I 1 prints: those without a meaning to the printer.
constexpr bool PrintableControlCode(std::uint8_t code) {
  return code <= 6 || code == 16 || code == 17 || (code >= 21 && code <= 23) || code == 25 ||
         code == 26 || (code >= 28 && code < 32);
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

int Word(std::uint8_t low, std::uint8_t high) {
  return low + 256 * high;
}

// A page's length in glyph units: its fine length, rounded up, so all it holds lies on it.
std::int32_t SheetLength(int fine_length) {
  return (fine_length + kFinePerUnitY - 1) / kFinePerUnitY;
}

// Whether any dot of the image is inked.
bool AnyDot(std::span<const std::uint8_t> dots, const BitImage& image) {
  const std::uint8_t* const bytes = dots.data() + image.offset;
  if (image.by_rows) {
    const std::size_t whole = image.columns / 8;
    const auto last = static_cast<std::uint8_t>(0xFF00 >> (image.columns % 8));
    for (std::size_t row = 0; row < image.rows; ++row) {
      const std::uint8_t* line = bytes + row * image.stride;
      if (std::any_of(line, line + whole, [](std::uint8_t b) { return b != 0; })) return true;
      if (image.columns % 8 != 0 && (line[whole] & last) != 0) return true;
    }
    return false;
  }
  const int per_column = (image.rows + 7) / 8;
  const auto last = static_cast<std::uint8_t>(0xFF00 >> (image.rows % 8 == 0 ? 8 : image.rows % 8));
  const std::size_t size = std::size_t{image.columns} * per_column;
  for (std::size_t at = 0; at < size; ++at) {
    const std::uint8_t mask = at % per_column == std::size_t(per_column - 1) ? last : 0xFF;
    if ((bytes[at] & mask) != 0) return true;
  }
  return false;
}

}  // namespace

Interpreter::Modes::Modes() {
  tab_count = static_cast<int>(tabs.size());
  for (int i = 0; i < tab_count; ++i) tabs[i] = 8 * (i + 1);
}

std::optional<Pins> ParsePins(std::string_view text) {
  if (text == "9") return Pins::k9;
  if (text == "24") return Pins::k24;
  return std::nullopt;
}

Interpreter::Interpreter(PageSink sink, CodePage code_page, Pins pins)
    : sink_(std::move(sink)),
      code_page_(code_page),
      per_line_unit_(pins == Pins::k24 ? kFineUnitsPerInchY / 180 : kPer216),
      per_spacing_a_(pins == Pins::k24 ? kFineUnitsPerInchY / 60 : kPer72) {
  Reset();
}

void Interpreter::Reset() {
  modes_ = Modes{};
  state_ = State::kText;
  image_open_ = false;
  Restyle();
  RebuildCharacters();
  NewPage(0);
  x_ = modes_.left_margin;
  ejected_ = false;
}

void Interpreter::StartJob(const Paper& paper) {
  DropOpenImage();
  if (page_.Marked()) sink_(std::move(page_));
  paper_ = paper;
  state_ = State::kText;
  NewPage(kMinGlyphReserve);
  x_ = modes_.left_margin;
  ejected_ = false;
}

bool Interpreter::EndJob() {
  KeepColumnsThatCame();
  DropOpenImage();
  state_ = State::kText;
  const bool marked = page_.Marked();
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
    switch (state_) {
      case State::kText:
        if (characters_[*p].printable) {
          p = PrintRun(p, end);
        } else {
          ControlCode(*p++);
        }
        break;
      case State::kImage:
        p = TakeImageBytes(p, end);
        break;
      case State::kData:
        if (data_count_ == static_cast<int>(data_.size())) {
          // Nothing more is kept: the rest goes in bulk.
          const std::size_t n = std::min(data_left_ - 1, static_cast<std::size_t>(end - p));
          p += n;
          data_left_ -= n;
        }
        if (p != end) Parse(*p++);
        break;
      case State::kRunLiteral: {
        const std::size_t n =
            std::min(static_cast<std::size_t>(run_left_ - 1), static_cast<std::size_t>(end - p));
        const std::size_t kept = std::min(n, raster_left_);
        if (image_open_) page_.dots.insert(page_.dots.end(), p, p + kept);
        raster_left_ -= kept;
        run_left_ -= static_cast<int>(n);
        p += n;
        if (p != end) Parse(*p++);
        break;
      }
      default:
        Parse(*p++);
        break;
    }
  }
}

// The hot loop of a listing: the carriage and the cell stay in locals until a wrap changes them.
const std::uint8_t* Interpreter::PrintRun(const std::uint8_t* p, const std::uint8_t* end) {
  std::vector<Glyph>& glyphs = page_.glyphs;
  int x = x_;
  int advance = advance_;
  int step = step_;
  std::uint16_t style = style_;
  auto cell = static_cast<std::int16_t>(advance / kFinePerUnitX);
  std::int32_t line = y_ / kFinePerUnitY;
  for (; p != end; ++p) {
    const Character& character = characters_[*p];
    if (!character.printable) break;
    if (x + advance > modes_.right_margin && x > modes_.left_margin) {
      x_ = x;
      LineFeed();
      x = x_;
      advance = advance_;
      step = step_;
      style = style_;
      cell = static_cast<std::int16_t>(advance / kFinePerUnitX);
      line = y_ / kFinePerUnitY;
    }
    if (character.code != U' ' || (style & kUnderline) != 0) {
      glyphs.push_back(
          Glyph{x / kFinePerUnitX, line, character.code, cell,
                static_cast<std::uint16_t>(character.italic ? style | kItalic : style)});
    }
    x += step;
  }
  x_ = x;
  return p;
}

// Plain image bytes go in bulk: the ones that fit into the page's dots, the rest dropped.
const std::uint8_t* Interpreter::TakeImageBytes(const std::uint8_t* p, const std::uint8_t* end) {
  const std::size_t n = std::min(data_left_, static_cast<std::size_t>(end - p));
  const std::size_t kept = std::min(n, image_keep_);
  page_.dots.insert(page_.dots.end(), p, p + kept);
  image_keep_ -= kept;
  data_left_ -= n;
  if (data_left_ == 0) {
    state_ = State::kText;
    EndImage();
  }
  return p + n;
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
      const int limit = kCommandRules[command_].limit;
      if (byte != 0) list_[list_count_++] = byte;
      if (byte == 0 || list_count_ == limit) {
        state_ = State::kText;
        ExecuteList();
      }
      return;
    }
    case State::kData:
      if (data_count_ < static_cast<int>(data_.size())) data_[data_count_++] = byte;
      if (--data_left_ == 0) {
        state_ = State::kText;
        if (kCommandRules[command_].action == Action::kExtended) ExecuteExtended();
      }
      return;
    case State::kImage:
      TakeImageBytes(&byte, &byte + 1);
      return;
    case State::kRunCount:
      if (byte < 128) {
        run_left_ = byte + 1;
        state_ = State::kRunLiteral;
      } else {
        run_left_ = 257 - byte;
        state_ = State::kRunRepeat;
      }
      return;
    case State::kRunLiteral:
    case State::kRunRepeat: {
      const int copies = state_ == State::kRunLiteral ? 1 : run_left_;
      const std::size_t kept = std::min(static_cast<std::size_t>(copies), raster_left_);
      if (image_open_) page_.dots.insert(page_.dots.end(), kept, byte);
      raster_left_ -= kept;
      run_left_ -= copies;
      if (run_left_ > 0) return;
      state_ = State::kRunCount;
      if (raster_left_ == 0) {
        state_ = State::kText;
        EndImage();
      }
      return;
    }
  }
}

void Interpreter::ControlCode(std::uint8_t byte) {
  // An upper control code (128 to 159 while they do not print) acts as the code 128 below it.
  byte &= 0x7F;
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
      x_ = std::max(modes_.left_margin, x_ - step_);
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
  params_needed_ = kCommandRules[command].params;
  state_ = State::kParameters;
  if (params_needed_ == 0) ParametersDone();
}

void Interpreter::ParametersDone() {
  const CommandRule& rule = kCommandRules[command_];
  state_ = State::kText;
  data_count_ = 0;
  switch (rule.length) {
    case Length::kFixed:
      Execute();
      return;
    case Length::kInches:
      if (param_count_ == 1 && params_[0] == 0) {
        params_needed_ = 2;
        state_ = State::kParameters;
        return;
      }
      Execute();
      return;
    case Length::kNulList:
      list_count_ = 0;
      state_ = State::kList;
      return;
    case Length::kCounted:
      data_left_ = static_cast<std::size_t>(Word(params_[1], params_[2]));
      if (data_left_ > 0) {
        state_ = State::kData;
      } else {
        ExecuteExtended();
      }
      return;
    case Length::kBitImage:
      // ESC * m nL nH and ESC ^ m nL nH name their mode; ESC K, L, Y and Z have theirs.
      if (rule.action == Action::kAssignedBitImage) {
        const auto slot = kAssignedImageCommands.find(static_cast<char>(command_));
        BeginBitImage(modes_.graphics_modes[slot], Word(params_[0], params_[1]));
      } else {
        BeginBitImage(params_[0], Word(params_[1], params_[2]));
      }
      return;
    case Length::kRaster:
      BeginRaster();
      return;
    case Length::kCharacters:
      data_left_ = params_[2] >= params_[1]
                       ? static_cast<std::size_t>(params_[2] - params_[1] + 1) * kCharacterBytes
                       : 0;
      data_count_ = static_cast<int>(data_.size());  // nothing of it is kept
      if (data_left_ > 0) state_ = State::kData;
      return;
  }
}

// The columns that start left of the right margin are drawn from the carriage on, and the
// carriage moves across all of them, up to the right margin.
void Interpreter::BeginBitImage(int mode, int columns) {
  const bool nine_pins = kCommandRules[command_].action == Action::kNinePinBitImage;
  const int per_column = nine_pins ? 2 : BytesPerColumn(mode);
  data_left_ = static_cast<std::size_t>(columns) * per_column;
  const GraphicsMode graphics =
      nine_pins ? (mode < 8 ? ModeOf(mode, 9) : GraphicsMode{}) : ModeOf(mode, 8);
  image_keep_ = 0;
  if (graphics.dots_per_inch > 0) {
    const int pitch = kFineUnitsPerInchX / graphics.dots_per_inch;
    const int room = std::max(0, modes_.right_margin - x_);
    const int fit = std::min(columns, (room + pitch - 1) / pitch);
    if (fit > 0) {
      page_.images.push_back({.x = x_,
                              .y = y_,
                              .columns = static_cast<std::uint32_t>(fit),
                              .rows = static_cast<std::uint16_t>(graphics.pins),
                              .column_pitch = static_cast<std::uint16_t>(pitch),
                              .row_pitch = static_cast<std::uint16_t>(graphics.row_pitch),
                              .dot_width = static_cast<std::uint16_t>(graphics.dot_width),
                              .by_rows = false,
                              .stride = 0,
                              .offset = static_cast<std::uint32_t>(page_.dots.size())});
      image_open_ = true;
      image_keep_ = static_cast<std::size_t>(fit) * per_column;
    }
    x_ += std::min(columns * pitch, room);
  }
  if (data_left_ == 0) {
    EndImage();
  } else {
    state_ = image_open_ ? State::kImage : State::kData;
    data_count_ = static_cast<int>(data_.size());
  }
}

// ESC . c v h m nL nH: the density counts in 1/3600 inch, so only multiples of 5 lie on the
// fine grid; other densities and compression modes are read and not drawn.
void Interpreter::BeginRaster() {
  const int compression = params_[0];
  const int v = params_[1];
  const int h = params_[2];
  const int rows = params_[3];
  const int columns = Word(params_[4], params_[5]);
  const std::size_t stride = (static_cast<std::size_t>(columns) + 7) / 8;
  const std::size_t size = stride * rows;
  const bool drawable = compression <= 1 && v > 0 && h > 0 && v % 5 == 0 && h % 5 == 0;
  if (drawable && size > 0) {
    const int pitch = h * kFineUnitsPerInchX / 3600;
    const int room = std::max(0, modes_.right_margin - x_);
    const int fit = std::min(columns, (room + pitch - 1) / pitch);
    if (fit > 0) {
      page_.images.push_back(
          {.x = x_,
           .y = y_,
           .columns = static_cast<std::uint32_t>(fit),
           .rows = static_cast<std::uint16_t>(rows),
           .column_pitch = static_cast<std::uint16_t>(pitch),
           .row_pitch = static_cast<std::uint16_t>(v * kFineUnitsPerInchY / 3600),
           .dot_width = static_cast<std::uint16_t>(pitch),
           .by_rows = true,
           .stride = static_cast<std::uint32_t>(stride),
           .offset = static_cast<std::uint32_t>(page_.dots.size())});
      image_open_ = true;
    }
    x_ += std::min(columns * pitch, room);
  }
  if (size == 0) {
    EndImage();
  } else if (compression == 1) {
    raster_left_ = size;
    state_ = State::kRunCount;
  } else {
    data_left_ = size;
    image_keep_ = image_open_ ? size : 0;
    state_ = image_open_ ? State::kImage : State::kData;
    data_count_ = static_cast<int>(data_.size());
  }
}

// An image cut short at the end of a job keeps no dot: the printer never received all of it.
void Interpreter::DropOpenImage() {
  if (!image_open_) return;
  image_open_ = false;
  page_.dots.resize(page_.images.back().offset);
  page_.images.pop_back();
}

// A 9-pin image (ESC ^) cut short by the end of the stream is drawn as far as its columns
// came, the last one as far as its bytes did.
void Interpreter::KeepColumnsThatCame() {
  if (!image_open_ || state_ != State::kImage ||
      kCommandRules[command_].action != Action::kNinePinBitImage)
    return;
  BitImage& image = page_.images.back();
  const std::size_t per_column = (image.rows + 7) / 8;
  const std::size_t came = page_.dots.size() - image.offset;
  const std::size_t columns = (came + per_column - 1) / per_column;
  page_.dots.resize(image.offset + columns * per_column, 0);
  image.columns = static_cast<std::uint32_t>(columns);
  if (columns == 0) return;  // nothing came: DropOpenImage takes it
  EndImage();
}

// An image without a dot leaves no mark: it goes.
void Interpreter::EndImage() {
  if (!image_open_) return;
  image_open_ = false;
  const BitImage& image = page_.images.back();
  if (!AnyDot(page_.dots, image)) {
    page_.dots.resize(image.offset);
    page_.images.pop_back();
  }
}

// A fixed-length command: its family carries it out, and the cell follows the new modes.
void Interpreter::Execute() {
  const Action action = kCommandRules[command_].action;
  if (SelectStyle(action) || MovePaper(action) || MoveCarriage(action) ||
      SelectCharacters(action)) {
    Restyle();
  }
}

bool Interpreter::SelectStyle(Action action) {
  const std::uint8_t n = params_[0];
  std::uint16_t& styles = modes_.styles;
  bool on = false;
  switch (action) {
    case Action::kMasterSelect:
      modes_.elite = (n & 0x01) != 0;
      modes_.condensed = (n & 0x04) != 0;
      SetStyle(styles, kEmphasized, (n & 0x08) != 0);
      SetStyle(styles, kDoubleStrike, (n & 0x10) != 0);
      modes_.wide = (n & 0x20) != 0;
      modes_.wide_one_line = false;
      SetStyle(styles, kItalic, (n & 0x40) != 0);
      SetStyle(styles, kUnderline, (n & 0x80) != 0);
      return true;
    case Action::kDoubleWidth:
      if (OnOff(n, modes_.wide)) modes_.wide_one_line = false;
      return true;
    case Action::kDoubleHeight:
      OnOff(n, modes_.tall);
      return true;
    case Action::kCharacterSpace:
      modes_.character_space = n * kPer120;
      return true;
    case Action::kOneLineDoubleWidth:
      modes_.wide_one_line = true;
      return true;
    case Action::kCondensed:
      modes_.condensed = true;
      return true;
    case Action::kPica:
    case Action::kElite:
      modes_.elite = action == Action::kElite;
      return true;
    case Action::kEmphasized:
    case Action::kCancelEmphasized:
      SetStyle(styles, kEmphasized, action == Action::kEmphasized);
      return true;
    case Action::kDoubleStrike:
    case Action::kCancelDoubleStrike:
      SetStyle(styles, kDoubleStrike, action == Action::kDoubleStrike);
      return true;
    case Action::kItalic:
    case Action::kCancelItalic:
      SetStyle(styles, kItalic, action == Action::kItalic);
      return true;
    case Action::kUnderline:
      if (OnOff(n, on)) SetStyle(styles, kUnderline, on);
      return true;
    case Action::kScript:
      if (OnOff(n, on)) {
        SetStyle(styles, kSuperscript, !on);
        SetStyle(styles, kSubscript, on);
      }
      return true;
    case Action::kCancelScript:
      SetStyle(styles, kSuperscript | kSubscript, false);
      return true;
    default:
      return false;
  }
}

bool Interpreter::MovePaper(Action action) {
  const std::uint8_t n = params_[0];
  switch (action) {
    case Action::kEighthInchSpacing:
      modes_.line_spacing = 27 * kPer216;
      return true;
    case Action::kSpacing7Of72:
      modes_.line_spacing = 21 * kPer216;
      return true;
    case Action::kSixthInchSpacing:
      modes_.line_spacing = 36 * kPer216;
      return true;
    case Action::kSpacingIn216ths:
      modes_.line_spacing = n * per_line_unit_;
      return true;
    case Action::kSpacingIn72nds:
      modes_.line_spacing = n * per_spacing_a_;
      return true;
    case Action::kSpacingIn360ths:
      modes_.line_spacing = n * kPer360;
      return true;
    case Action::kFeed:
      AdvancePaper(n * per_line_unit_);
      return true;
    case Action::kReverseFeed:
      y_ = std::max(0, y_ - n * per_line_unit_);
      return true;
    case Action::kFormLength: {
      const int length = param_count_ == 2
                             ? (params_[1] <= kMaxFormInches ? params_[1] * kFineUnitsPerInchY : 0)
                             : (n <= kMaxFormLines ? n * modes_.line_spacing : 0);
      if (length < kPer216) return true;  // a form of no length, or out of range
      modes_.form_length = length;
      modes_.skip_perforation = 0;
      ApplyFormLength(length);
      return true;
    }
    case Action::kSkipPerforation:
      // A skip longer than the form leaves one line on it.
      if (n >= 1 && n <= kMaxSkipLines) {
        modes_.skip_perforation =
            std::min(n * modes_.line_spacing, std::max(0, page_length_ - modes_.line_spacing));
      }
      return true;
    case Action::kCancelSkipPerforation:
      modes_.skip_perforation = 0;
      return true;
    default:
      return false;
  }
}

bool Interpreter::MoveCarriage(Action action) {
  const std::uint8_t n = params_[0];
  switch (action) {
    case Action::kLeftMargin:
      if (n * Pitch() < modes_.right_margin) SetMargin(modes_.left_margin, n * Pitch());
      return true;
    case Action::kRightMargin:
      if (n * Pitch() > modes_.left_margin && n * Pitch() <= kMaxRightMargin) {
        SetMargin(modes_.right_margin, n * Pitch());
      }
      return true;
    case Action::kAbsolutePosition: {
      const int unit = modes_.unit_x > 0 ? modes_.unit_x : kPer60;
      const int x = modes_.left_margin + unit * Word(n, params_[1]);
      if (x <= modes_.right_margin) x_ = x;
      return true;
    }
    case Action::kRelativePosition: {
      const int unit = modes_.unit_x > 0 ? modes_.unit_x : kPer120;
      const int x = x_ + unit * static_cast<std::int16_t>(Word(n, params_[1]));
      if (x >= modes_.left_margin && x <= modes_.right_margin) x_ = x;
      return true;
    }
    default:
      return false;
  }
}

bool Interpreter::SelectCharacters(Action action) {
  const std::uint8_t n = params_[0];
  bool on = false;
  switch (action) {
    case Action::kGraphicsMode: {
      const auto slot = kAssignedImageCommands.find(static_cast<char>(n));
      if (slot != std::string_view::npos && ModeOf(params_[1], 8).dots_per_inch > 0) {
        modes_.graphics_modes[slot] = params_[1];
      }
      return true;
    }
    case Action::kNationalSet:
      if (const auto set = NationalSetIndex(n)) {
        modes_.national_set = *set;
        RebuildCharacters();
      }
      return true;
    case Action::kCharacterTable:
      // 0 the italic table, 1 the code page.
      if (OnOff(n, on)) {
        modes_.italic_table = !on;
        RebuildCharacters();
      }
      return true;
    case Action::kUpperCodesPrint:
    case Action::kUpperCodesControl:
      modes_.upper_printable = action == Action::kUpperCodesPrint;
      RebuildCharacters();
      return true;
    case Action::kControlCodesPrint:
      if (OnOff(n, on)) {
        modes_.upper_printable = modes_.lower_printable = on;
        RebuildCharacters();
      }
      return true;
    case Action::kUpperCodes:
      if (n == 0 || n == 4) {
        modes_.upper_printable = n == 4;
        RebuildCharacters();
      }
      return true;
    case Action::kInitialize:
      modes_ = Modes{};
      x_ = modes_.left_margin;
      ApplyFormLength(FormLength());
      RebuildCharacters();
      return true;
    default:
      return false;
  }
}

void Interpreter::ExecuteList() {
  switch (kCommandRules[command_].action) {
    case Action::kHorizontalTabs:
      modes_.tab_count = 0;
      for (int i = 0; i < list_count_; ++i) {
        if (modes_.tab_count == 0 || list_[i] > modes_.tabs[modes_.tab_count - 1]) {
          modes_.tabs[modes_.tab_count++] = list_[i];
        }
      }
      return;
    case Action::kVerticalTabs:
      modes_.vertical_tab_count = 0;
      modes_.vertical_tabs_cleared = list_count_ == 0;
      for (int i = 0; i < list_count_; ++i) {
        const int position = list_[i] * modes_.line_spacing;
        const int count = modes_.vertical_tab_count;
        if (count == 0 || position > modes_.vertical_tabs[count - 1]) {
          modes_.vertical_tabs[modes_.vertical_tab_count++] = position;
        }
      }
      return;
    default:
      return;
  }
}

// ESC ( x nL nH: the commands carried out have their data in data_ (nL + 256 nH bytes long).
void Interpreter::ExecuteExtended() {
  const int length = Word(params_[1], params_[2]);
  const int unit_y = modes_.unit_y > 0 ? modes_.unit_y : kPer360;
  const int value = length == 2 ? Word(data_[0], data_[1]) : 0;
  switch (kParenRules[params_[0]].action) {
    case Action::kUnit:
      // m/3600 inch; on the fine grid when m is a multiple of 5.
      if (length == 1 && data_[0] > 0 && data_[0] <= 60 && data_[0] % 5 == 0) {
        modes_.unit_x = data_[0] * kFineUnitsPerInchX / 3600;
        modes_.unit_y = data_[0] * kFineUnitsPerInchY / 3600;
      }
      return;
    case Action::kFormLengthInUnit:
      if (length == 2 && value * unit_y >= kPer216 &&
          value * unit_y <= kMaxFormInches * kFineUnitsPerInchY) {
        modes_.form_length = value * unit_y;
        modes_.skip_perforation = 0;
        ApplyFormLength(modes_.form_length);
      }
      return;
    case Action::kAbsoluteVertical:
      if (length == 2 && value * unit_y < page_length_) y_ = value * unit_y;
      return;
    case Action::kRelativeVertical:
      if (length == 2) {
        const int y = y_ + static_cast<std::int16_t>(value) * unit_y;
        if (y >= 0 && y < page_length_) y_ = y;
      }
      return;
    default:
      return;
  }
}

void Interpreter::Restyle() {
  const bool wide = modes_.wide || modes_.wide_one_line;
  advance_ = Pitch() * (wide ? 2 : 1);
  step_ = advance_ + modes_.character_space * (wide ? 2 : 1);
  style_ = modes_.styles | (wide ? kDoubleWidth : 0) | (modes_.condensed ? kCondensed : 0) |
           (modes_.tall ? kDoubleHeight : 0);
}

void Interpreter::RebuildCharacters() {
  const int set = modes_.national_set;
  for (int byte = 0; byte < 256; ++byte) {
    const auto code = static_cast<std::uint8_t>(byte);
    const auto low = static_cast<std::uint8_t>(byte & 0x7F);
    Character& character = characters_[byte];
    if (byte < 0x20) {
      character = {formats::Cp437Glyph(code), modes_.lower_printable && PrintableControlCode(code),
                   false};
    } else if (byte < 0x80) {
      character = {NationalGlyph(set, code), code != kDel, false};
    } else if (modes_.italic_table) {
      character = low < 0x20 ? Character{formats::Cp437Glyph(low), modes_.upper_printable, true}
                             : Character{NationalGlyph(set, low), low != kDel, true};
    } else {
      character = {CodePageGlyph(code_page_, code), byte >= 0xA0 || modes_.upper_printable, false};
    }
  }
}

// Margins and tab stops count in this pitch; double width does not change it.
int Interpreter::Pitch() const {
  if (modes_.condensed) return modes_.elite ? kCondensedElite : kCondensedPica;
  return modes_.elite ? kElite : kPica;
}

int Interpreter::FormLength() const {
  return modes_.form_length > 0 ? modes_.form_length : std::max(paper_.length, 1) * kPer216;
}

// A page with print at or past the new end (the print line there, or text printed before a
// reverse feed) keeps its own length: the new one starts with the next page.
void Interpreter::ApplyFormLength(int length) {
  const bool printed_past =
      std::any_of(page_.glyphs.begin(), page_.glyphs.end(),
                  [length](const Glyph& g) { return g.y * kPer216 >= length; }) ||
      std::any_of(page_.images.begin(), page_.images.end(),
                  [length](const BitImage& image) { return image.y >= length; });
  if (y_ >= length || printed_past) EjectPage();
  page_length_ = length;
  page_.length = SheetLength(length);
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
  page_.line_spacing = modes_.line_spacing;
  AdvancePaper(modes_.line_spacing);
}

void Interpreter::AdvancePaper(int distance) {
  if (distance <= 0) return;
  const int length = page_length_;
  const int y = y_ + distance;
  const int skip = modes_.skip_perforation;
  if (skip > 0 && y >= length - skip) {
    EjectPage();
    return;
  }
  // Continuous paper: each whole form passed is a page, the rest is the place on the next one.
  const int pages = y / length;
  for (int i = 0; i < pages; ++i) EjectPage();
  y_ = y % length;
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
    if (modes_.vertical_tabs_cleared) {
      CarriageReturn();
    } else {
      LineFeed();
    }
    return;
  }
  CarriageReturn();
  for (int i = 0; i < modes_.vertical_tab_count; ++i) {
    const int stop = modes_.vertical_tabs[i];
    if (stop > y_ && stop < page_length_) {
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
  page_length_ = FormLength();
  page_ = Page{paper_.width, SheetLength(page_length_), {}, {}, {}};
  page_.glyphs.reserve(reserve);
  y_ = 0;
}

}  // namespace catprint::escp
