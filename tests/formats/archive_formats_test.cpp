/*
 * Checks which names count as archives by their spelling alone, and which formats in the table are
 * marked as scanned.
 */
#include "formats/archive_formats.h"

#include <gtest/gtest.h>

namespace catprint::formats {
namespace {

// ".ARC" counts anywhere, even in a folder's name, but the other extensions must end the path:
// "A.ZIP2" and "WORK:\A.ZIP\SUB" are refused. Capitals are required, so "A.zip" is refused too.
TEST(MentionsArchive, ArcAnywhereOrTheExtensionOfAnArchiver) {
  for (const char* archive : {"GAMES.ARC", "OLD.ARC1", "X.ARCHIVE", "A.ZIP", "A.LZH", "A.LHA",
                              "A.ARJ", "A.ZOO", "A.PAK", "A.7Z", "A.RAR", "A.CAB", "A.TAR", "A.TGZ",
                              "A.TAZ", "WORK:\\GAMES\\A.ZIP", "WORK:\\OLD.ARC\\SUB", "X.Y.ZIP"}) {
    EXPECT_TRUE(MentionsArchive(archive)) << archive;
  }
  for (const char* other : {"ZIP", "A.ZIP2", "A.ZI", "A.GZ", "A.zip", "A.ZIP.TXT", "README",
                            "WORK:\\A.ZIP\\SUB", "WORK.ZIP:\\SUB", "A.", ""}) {
    EXPECT_FALSE(MentionsArchive(other)) << other;
  }
}

TEST(ArchiveFormats, TheScannerListsAllButArjZooAndPak) {
  // Walks the whole table, so a format added as not scanned must be named here as well.
  for (const ArchiveFormat& format : kArchiveFormats) {
    const bool unread =
        format.extension == "ARJ" || format.extension == "ZOO" || format.extension == "PAK";
    EXPECT_EQ(format.scanned, !unread) << format.extension;
  }
}

}  // namespace
}  // namespace catprint::formats
