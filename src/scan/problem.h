// A problem the scan meets and goes on past, one line on standard error each: the place (the
// PATH scanned and, after it, where inside it) and what is wrong there.
#pragma once

#include <string>
#include <string_view>

namespace catprint::scan {

struct Problem {
  std::string place;  // DISK/GAMES/CARDS.ZIP in a folder, IMAGE:/GAMES/CARDS.ZIP in an image
  std::string what;

  std::string Line() const { return place + ": " + what; }
};

// The place of path (/GAMES/CARDS.ZIP, / for the root folder) inside the image called image.
inline std::string InImage(std::string_view image, std::string_view path) {
  std::string place(image);
  return place.append(":").append(path);
}

// what, and the system's reason for err: "folder left out: Permission denied".
std::string SystemReason(std::string_view what, int err);

inline Problem SystemProblem(std::string place, std::string_view what, int err) {
  return {.place = std::move(place), .what = SystemReason(what, err)};
}

}  // namespace catprint::scan
