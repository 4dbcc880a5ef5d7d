#include "scan/ncdu_reader.h"

#include <charconv>
#include <limits>
#include <vector>

#include "formats/utf8.h"

namespace catprint::scan {
namespace {

constexpr std::string_view kBinaryMagic =
    "\xBF"
    "ncduEX1";

bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Why the reading stopped; thrown from deep in a value, caught at the top.
struct Refusal {
  std::string what;
};

// The file a block at a time, with the place of each byte for the messages.
class Input {
 public:
  explicit Input(ByteSource& bytes) : bytes_(bytes), block_(kBlock) {}

  // The next byte without taking it; -1 at the end.
  int Peek() {
    if (at_ == filled_ && !Fill()) return -1;
    return block_[at_];
  }
  int Next() {
    const int c = Peek();
    if (c >= 0) ++at_;
    return c;
  }
  // The next byte that is no blank, not taken.
  int PeekNonBlank() {
    int c = Peek();
    while (IsBlank(c)) {
      ++at_;
      c = Peek();
    }
    return c;
  }
  void Expect(char wanted, const std::string& where) {
    const int c = PeekNonBlank();
    if (c != static_cast<unsigned char>(wanted)) {
      Refuse(std::string("'") + wanted + "' expected " + std::string(where) + ", " + Seen(c));
    }
    ++at_;
  }

  [[noreturn]] void Refuse(const std::string& what) const {
    throw Refusal{what + " at byte " + std::to_string(Offset())};
  }
  static std::string Seen(int c) {
    if (c < 0) return "but the file ends";
    if (c >= 0x21 && c < 0x7F) return std::string("not '") + static_cast<char>(c) + "'";
    return "not byte " + std::to_string(c);
  }

 private:
  static constexpr std::size_t kBlock = 64 << 10;

  std::uint64_t Offset() const { return start_ + at_; }

  bool Fill() {
    start_ += filled_;
    at_ = filled_ = 0;
    if (start_ >= bytes_.Size()) return false;
    const long got = bytes_.ReadAt(start_, block_.data(), block_.size());
    if (got < 0) throw Refusal{"cannot be read: " + bytes_.Failure()};
    filled_ = static_cast<std::size_t>(got);
    return filled_ > 0;
  }

  ByteSource& bytes_;
  std::vector<unsigned char> block_;
  std::uint64_t start_ = 0;  // where the block starts in the file
  std::size_t at_ = 0;
  std::size_t filled_ = 0;
};

class Reader {
 public:
  Reader(ByteSource& bytes, NcduEvents& events) : in_(bytes), events_(events) {}

  void Read() {
    if (in_.PeekNonBlank() == static_cast<unsigned char>(kBinaryMagic[0])) {
      throw Refusal{
          "an ncdu export in the binary format of ncdu 2, which catprint-scan does not "
          "read (export it with ncdu -o FILE, or ncdu 2's -O FILE --export-json)"};
    }
    in_.Expect('[', "to start an ncdu export");
    const std::uint64_t major = Number("the major version");
    if (major != 1) {
      in_.Refuse("an ncdu export of major version " + std::to_string(major) + ", not 1");
    }
    in_.Expect(',', "after the major version");
    Number("the minor version");
    in_.Expect(',', "after the minor version");
    Header();
    in_.Expect(',', "after the header");
    Tree();
    // Later elements are for later versions; passed over as they come.
    while (in_.PeekNonBlank() == ',') {
      in_.Next();
      SkipValue();
    }
    in_.Expect(']', "to end the export");
    if (in_.PeekNonBlank() >= 0) in_.Refuse("more after the export's end, " + in_.Seen(in_.Peek()));
  }

 private:
  // The header object: what it says of its program, the rest passed over.
  void Header() {
    NcduHeader header;
    Object("the header", [&](const std::string& key) {
      if ((key == "progname" || key == "progver") && in_.PeekNonBlank() == '"') {
        (key == "progname" ? header.progname : header.progver) = String(kNcduMaxText, key);
      } else if (key == "timestamp") {
        header.timestamp = static_cast<std::int64_t>(Number("timestamp"));
      } else {
        SkipValue();
      }
    });
    if (!events_.Header(header)) throw Refusal{};
  }

  // An object: each key, its colon, then its value read by value(key).
  template <typename Value>
  void Object(const std::string& what, Value value) {
    in_.Expect('{', "for " + what);
    if (in_.PeekNonBlank() == '}') {
      in_.Next();
      return;
    }
    for (;;) {
      const std::string key = String(kNcduMaxText, "a key");
      in_.Expect(':', "after a key");
      value(key);
      const int c = in_.PeekNonBlank();
      in_.Next();
      if (c == '}') return;
      if (c != ',') in_.Refuse("',' or '}' expected in " + what + ", " + in_.Seen(c));
    }
  }

  // The root folder and everything in it, one level of folders at a time without recursion.
  void Tree() {
    in_.Expect('[', "for the root folder");
    BeginFolder();
    int depth = 1;
    while (depth > 0) {
      const int c = in_.PeekNonBlank();
      if (c == ']') {
        in_.Next();
        --depth;
        if (!events_.EndFolder()) throw Refusal{};
        continue;
      }
      in_.Expect(',', "between the items of a folder");
      const int item = in_.PeekNonBlank();
      if (item == '[') {
        in_.Next();
        if (++depth > kNcduMaxDepth) {
          in_.Refuse("folders nested deeper than " + std::to_string(kNcduMaxDepth));
        }
        BeginFolder();
      } else if (item == '{') {
        NcduItem file;
        Info(file);
        if (!events_.Item(file)) throw Refusal{};
      } else {
        in_.Refuse("an item ('{' or '[') expected, " + in_.Seen(item));
      }
    }
  }

  void BeginFolder() {
    if (in_.PeekNonBlank() != '{') {
      in_.Refuse("a folder's info object expected, " + in_.Seen(in_.Peek()));
    }
    NcduItem folder;
    Info(folder);
    if (!events_.BeginFolder(folder)) throw Refusal{};
  }

  // An item's info object.
  void Info(NcduItem& item) {
    bool named = false;
    Object("an item", [&](const std::string& key) {
      if (key == "name") {
        item.name = String(kNcduMaxText, "a name");
        named = true;
      } else if (key == "asize") {
        item.asize = Number("asize");
      } else if (key == "dsize") {
        item.dsize = Number("dsize");
      } else if (key == "mtime") {
        // A time before 1970: ncdu writes it as the 64 bits of its two's complement (1960 as
        // 18446744073393932416), another writer may write it with a minus.
        const bool minus = in_.PeekNonBlank() == '-';
        if (minus) in_.Next();
        const std::uint64_t seconds =
            Number("mtime", minus ? std::numeric_limits<std::int64_t>::max()
                                  : std::numeric_limits<std::uint64_t>::max());
        item.mtime =
            minus ? -static_cast<std::int64_t>(seconds) : static_cast<std::int64_t>(seconds);
      } else if (key == "read_error") {
        item.read_error = Boolean();
      } else if (key == "notreg") {
        item.not_regular = Boolean();
      } else if (key == "excluded") {
        // A reason ("pattern", "otherfs", ...), or true in some writers.
        item.excluded = true;
        SkipValue();
      } else if (key == "x-comment") {
        item.comment = String(kNcduMaxText, "a comment");
      } else if (key == "x-attr") {
        item.attr = static_cast<std::uint8_t>(Number("x-attr", 255));
      } else if (key == "x-free") {
        item.free = Number("x-free");
      } else {
        SkipValue();
      }
    });
    if (!named) in_.Refuse("an item without a name");
  }

  bool Boolean() {
    const int c = in_.PeekNonBlank();
    if (c == 't' || c == 'f') {
      const std::string_view word = c == 't' ? "true" : "false";
      for (const char letter : word) {
        if (in_.Next() != letter) in_.Refuse("true or false expected");
      }
      return c == 't';
    }
    // ncdu writes its flags as true; a number is taken as C takes one.
    return Number("a flag") != 0;
  }

  // A whole number from 0 to most.
  std::uint64_t Number(std::string_view what,
                       std::uint64_t most = std::numeric_limits<std::int64_t>::max()) {
    in_.PeekNonBlank();
    std::string digits;
    for (int c = in_.Peek(); c >= '0' && c <= '9'; c = in_.Peek()) {
      if (digits.size() == 20) in_.Refuse(std::string(what) + " is too large");
      digits += static_cast<char>(in_.Next());
    }
    const int after = in_.Peek();
    if (after == '.' || after == 'e' || after == 'E' || after == '-') {
      in_.Refuse(std::string(what) + " is not a whole number from 0 on");
    }
    if (digits.empty()) in_.Refuse(std::string(what) + " expected, " + in_.Seen(after));
    std::uint64_t value = 0;
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (failed != std::errc{} || value > most) {
      in_.Refuse(std::string(what) + " " + digits + " is too large");
    }
    return value;
  }

  // A string, its escapes undone (\u as UTF-8), of at most most bytes; without keep, only read.
  std::string String(std::size_t most, std::string_view what, bool keep = true) {
    in_.Expect('"', "for " + std::string(what));
    std::string text;
    for (;;) {
      int c = in_.Next();
      if (c < 0) in_.Refuse(std::string(what) + " that the file ends in");
      if (c == '"') return text;
      if (c == '\\') {
        c = in_.Next();
        switch (c) {
          case '"':
          case '\\':
          case '/':
            break;
          case 'b':
            c = '\b';
            break;
          case 'f':
            c = '\f';
            break;
          case 'n':
            c = '\n';
            break;
          case 'r':
            c = '\r';
            break;
          case 't':
            c = '\t';
            break;
          case 'u':
            Unicode(text);
            c = -1;
            break;
          default:
            in_.Refuse("an escape that JSON has not (\\" + std::string(1, static_cast<char>(c)) +
                       ")");
        }
      }
      if (c >= 0) text += static_cast<char>(c);
      if (!keep) {
        text.clear();
      } else if (text.size() > most) {
        in_.Refuse(std::string(what) + " longer than " + std::to_string(most) + " bytes");
      }
    }
  }

  std::uint32_t Hex4() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const int c = in_.Next();
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) in_.Refuse("\\u without four hex digits");
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
  }

  // The rest of a \u escape; a surrogate pair as one character (a lone one becomes U+FFFD).
  void Unicode(std::string& text) {
    char32_t cp = Hex4();
    if (cp >= 0xD800 && cp < 0xDC00 && in_.Peek() == '\\') {
      in_.Next();
      if (in_.Next() != 'u') in_.Refuse("a surrogate not followed by \\u");
      const char32_t low = Hex4();
      cp = low >= 0xDC00 && low < 0xE000 ? 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00)
                                         : formats::kReplacementCharacter;
    }
    formats::AppendUtf8(text, cp);
  }

  // Any JSON value, passed over without keeping it; its arrays and objects no deeper than the
  // folders may go.
  void SkipValue() {
    std::vector<bool> open;  // for each array or object entered: whether it is an object
    for (;;) {
      int c = in_.PeekNonBlank();
      if (c == '[' || c == '{') {
        in_.Next();
        if (open.size() == kNcduMaxDepth) {
          in_.Refuse("values nested deeper than " + std::to_string(kNcduMaxDepth));
        }
        open.push_back(c == '{');
        if (in_.PeekNonBlank() != (c == '{' ? '}' : ']')) {
          if (c == '{') Key();
          continue;
        }
        in_.Next();
        open.pop_back();
      } else if (c == '"') {
        String(0, "a text", false);
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        in_.Next();
        for (c = in_.Peek();
             (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
             c = in_.Peek()) {
          in_.Next();
        }
      } else if (c == 't' || c == 'f' || c == 'n') {
        const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
        for (const char letter : word) {
          if (in_.Next() != letter) in_.Refuse("a value expected");
        }
      } else {
        in_.Refuse("a value expected, " + in_.Seen(c));
      }
      // After a value: the next one of its array or object, or their ends.
      for (;;) {
        if (open.empty()) return;
        c = in_.PeekNonBlank();
        in_.Next();
        if (c == ',') {
          if (open.back()) Key();
          break;
        }
        if (c != (open.back() ? '}' : ']')) {
          in_.Refuse("',' or the end of a value expected, " + in_.Seen(c));
        }
        open.pop_back();
      }
    }
  }

  // An object's key and its colon, passed over.
  void Key() {
    String(0, "a key", false);
    in_.Expect(':', "after a key");
  }

  Input in_;
  NcduEvents& events_;
};

}  // namespace

bool LooksLikeNcduExport(std::string_view head) {
  if (head.starts_with(kBinaryMagic)) return true;
  std::size_t at = 0;
  while (at < head.size() && IsBlank(head[at])) ++at;
  if (at == head.size() || head[at] != '[') return false;
  ++at;
  while (at < head.size() && IsBlank(head[at])) ++at;
  return at < head.size() && head[at] >= '0' && head[at] <= '9';
}

bool ReadNcduExport(ByteSource& bytes, NcduEvents& events, std::string& error) {
  try {
    Reader reader(bytes, events);
    reader.Read();
    return true;
  } catch (const Refusal& refusal) {
    error = refusal.what;
    return false;
  }
}

}  // namespace catprint::scan
