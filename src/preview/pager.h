// The page preview: a full-screen pager over the pages of a print run or a captured stream,
// shown as they come. One cell a printer column, one row a print line (escp/grid.h); bold and
// underline with the terminal's own attributes, double width wide, bit images as braille dots,
// the form's right and bottom edge drawn. The top row says which page of how many and its form;
// the bottom row the keys.
//
//   Up, Down          a line (on from the end of a page to the next one)
//   PgUp, PgDn        a screen
//   Home, End         the top of the first page, the end of the last
//   + -, Ctrl-PgDn/Up the next, the previous page
//   Left, Right       sideways, on pages wider than the screen (elite, condensed)
//   P                 the page as a picture, where the terminal shows pictures (made again
//                     from the run's bytes and drawn as catprint-render draws a PNG); any key
//                     returns to the characters
//   Esc               leaves
//
// The pager takes the screen when it is made and puts it back when it goes. It never waits
// while pages still come: the run that makes them calls Poll as it goes, and Run waits for keys
// once they are all there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "preview/preview_pages.h"

namespace catprint::preview {

class Pager {
 public:
  explicit Pager(const PreviewPages& pages);
  ~Pager();
  Pager(const Pager&) = delete;
  Pager& operator=(const Pager&) = delete;

  // Shows the pages come so far and takes the keys typed, without waiting. False once the user
  // has left.
  bool Poll();
  // Waits for keys until the user leaves.
  void Run();
  // A line on the bottom row in place of the keys, until the next key.
  void Say(std::string_view message);
  bool Left() const { return left_; }

 private:
  void Take(int key, bool extended);
  void ShowPicture();
  void Draw();
  void DrawTopLine();
  void DrawPageRow(int screen_row, int row);
  void DrawBottomLine();
  void GoToPage(std::size_t page, int row);
  void MoveLines(int lines);
  int LastTopRow() const;  // of the current page

  const PreviewPages& pages_;
  platform::Screen saved_;
  std::size_t page_ = 0;
  int top_ = 0;     // the page row on the first row of the screen's page area
  int column_ = 0;  // the page column on the first column of the screen
  std::size_t shown_pages_ = 0;
  bool shown_complete_ = false;
  std::string message_;
  bool left_ = false;
};

}  // namespace catprint::preview
