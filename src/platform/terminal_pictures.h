// Pictures in the terminal: whether it shows them, asked the way timg asks, and the kitty
// graphics protocol's escapes that put a PNG over cells and take it away again. Plain functions
// over bytes; the terminal console writes them and reads the answer.
//
// The question is a kitty graphics query followed by a primary device attributes request
// (DA1), which every terminal answers: a kitty answer ahead of the DA1 answer means kitty
// graphics, a DA1 answer with the attribute 4 means sixel, and no answer in time means neither.
#pragma once

#include <string>
#include <string_view>

namespace catprint::platform {

enum class PictureProtocol { kNone, kKitty, kSixel };

// The query, image number 31 (its answer names it), then DA1.
inline constexpr std::string_view kPictureQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";
// How long the terminal has to answer.
inline constexpr int kPictureAnswerMs = 250;

struct PictureAnswer {
  bool complete = false;  // the DA1 answer has come: nothing more is waited for
  PictureProtocol protocol = PictureProtocol::kNone;
  // The bytes that are no part of an answer (keys typed meanwhile), in their order; an answer
  // begun and not ended is left out.
  std::string other;
};

// Reads the bytes the terminal sent after the query, as far as they have come.
PictureAnswer ReadPictureAnswer(std::string_view bytes);

// The base64 of the PNG in kitty's chunks (at most 4096 bytes of base64 each), shown over
// cols x rows cells from the cursor as image number id, the cursor left where it was and no
// answer asked for.
inline constexpr std::size_t kKittyChunkBytes = 4096;
std::string KittyPicture(std::string_view png, int id, int cols, int rows);
// Deletes image number id and frees its data.
std::string KittyDelete(int id);

// The width and height of a PNG in pixels, from its header; 0 x 0 when it is no PNG.
struct PixelSize {
  int width = 0;
  int height = 0;
};
PixelSize PngSize(std::string_view png);

// The cells a picture of that many pixels takes in an area of cols x rows cells of cell_width x
// cell_height pixels: as large as fits, keeping its shape, at least one cell each way.
struct CellSize {
  int cols = 0;
  int rows = 0;
};
CellSize FitPicture(PixelSize picture, PixelSize cell, int cols, int rows);

}  // namespace catprint::platform
