#include "export/outline.h"

#include <gtest/gtest.h>

#include <string>

#include "support/catalog_builder.h"
#include "support/session.h"

namespace catprint {
namespace {

using testing::Dir;
using testing::File;
using testing::Folder;
using testing::LoadCatalog;
using testing::TestEntry;
using testing::Volume;

// The walk as lines: the kind and path of each item, indented by its depth, "*" for a stray;
// its entries follow it between Enter and Leave.
class Recorder : public OutlineVisitor {
 public:
  void Item(const OutlineItem& item) override {
    text += std::string(2 * item.depth, ' ');
    text += KindName(item.kind);
    text += ' ';
    text += item.Path(scratch_);
    if (item.stray) text += " *";
    text += '\n';
    EXPECT_EQ(item.depth, open_);
  }
  void Enter(const OutlineItem&) override { ++open_; }
  void Leave(const OutlineItem&) override { --open_; }

  std::string text;

 private:
  std::string scratch_;
  int open_ = 0;
};

std::string Walked(const std::vector<TestEntry>& volumes) {
  Catalog catalog;
  Recorder recorder;
  WalkOutline(*LoadCatalog(catalog, volumes), recorder);
  return recorder.text;
}

class OutlineTest : public testing::Session {};

TEST_F(OutlineTest, NestsFoldersAndArchivesUnderTheEntriesThatOpenThem) {
  EXPECT_EQ(Walked({Volume("GAMES:", 1000,
                           {Folder("GAMES:", {File("README.TXT", 1), Dir("DOOM"),
                                              File("CARDS.ARC", 2), Dir("EMPTY")}),
                            Folder("GAMES:\\DOOM", {File("DOOM.EXE", 3), Dir("SAVE")}),
                            Folder("GAMES:\\DOOM\\SAVE", {File("S0.DSG", 4)}),
                            Folder("GAMES:\\CARDS.ARC", {File("POKER.EXE", 5), Dir("SUB")}),
                            Folder("GAMES:\\CARDS.ARC\\SUB", {File("X", 6)})}),
                    Volume("WORK:", 5, {Folder("WORK:", {File("A.DOC", 7)})})}),
            "volume GAMES:\n"
            "  file GAMES:\\README.TXT\n"
            "  folder GAMES:\\DOOM\n"
            "    file GAMES:\\DOOM\\DOOM.EXE\n"
            "    folder GAMES:\\DOOM\\SAVE\n"
            "      file GAMES:\\DOOM\\SAVE\\S0.DSG\n"
            "  archive GAMES:\\CARDS.ARC\n"
            "    member GAMES:\\CARDS.ARC\\POKER.EXE\n"
            "    member GAMES:\\CARDS.ARC\\SUB\n"
            "      member GAMES:\\CARDS.ARC\\SUB\\X\n"
            "  folder GAMES:\\EMPTY\n"
            "volume WORK:\n"
            "  file WORK:\\A.DOC\n");
}

TEST_F(OutlineTest, FoldersInAnyOrderNestTheSame) {
  const std::string in_order =
      Walked({Volume("A:", 0,
                     {Folder("A:", {Dir("X"), Dir("Y")}), Folder("A:\\X", {File("1", 1), Dir("Z")}),
                      Folder("A:\\X\\Z", {File("2", 2)}), Folder("A:\\Y", {File("3", 3)})})});
  EXPECT_EQ(Walked({Volume(
                "A:", 0,
                {Folder("A:\\Y", {File("3", 3)}), Folder("A:\\X\\Z", {File("2", 2)}),
                 Folder("A:", {Dir("X"), Dir("Y")}), Folder("A:\\X", {File("1", 1), Dir("Z")})})}),
            in_order);
}

// Nothing of the catalogue is lost, and nothing is listed twice.
TEST_F(OutlineTest, FoldersNoEntryOpensComeAfterTheTree) {
  EXPECT_EQ(Walked({Volume(
                "A:", 0,
                {Folder("A:", {Dir("X"), Dir("X"), Dir("Y")}), Folder("A:\\X", {File("FIRST", 1)}),
                 Folder("A:\\X", {File("SECOND", 2)}), Folder("A:\\X", {File("THIRD", 3)}),
                 Folder("A:\\LOST", {File("FOUND", 4)})})}),
            "volume A:\n"
            "  folder A:\\X\n"
            "    file A:\\X\\FIRST\n"
            "  folder A:\\X\n"
            "    file A:\\X\\SECOND\n"
            "  folder A:\\Y\n"
            "  folder A:\\X *\n"
            "    file A:\\X\\THIRD\n"
            "  folder A:\\LOST *\n"
            "    file A:\\LOST\\FOUND\n");
}

TEST_F(OutlineTest, AVolumeWithoutItsTopFolderKeepsItsOtherFolders) {
  EXPECT_EQ(Walked({Volume("A:", 0, {Folder("A:\\D", {File("F", 1)})}), Volume("B:", 0, {})}),
            "volume A:\n"
            "  folder A:\\D *\n"
            "    file A:\\D\\F\n"
            "volume B:\n");
}

// Every level names the same folder twice: opened once each, the walk stays as long as the
// catalogue instead of doubling at every level.
TEST_F(OutlineTest, AFolderNamedTwiceIsOpenedOnce) {
  std::vector<TestEntry> folders{Folder("A:", {Dir("D"), Dir("D")})};
  std::string path = "A:";
  for (int level = 0; level < 30; ++level) {
    path += "\\D";
    folders.push_back(Folder(path, {Dir("D"), Dir("D")}));
  }
  const std::string walked = Walked({Volume("A:", 0, folders)});
  std::size_t lines = 0;
  for (const char c : walked) lines += c == '\n';
  EXPECT_EQ(lines, 1 + 2 * folders.size());
}

}  // namespace
}  // namespace catprint
