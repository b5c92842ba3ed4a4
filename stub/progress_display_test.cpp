#include "stub/progress_display.h"

#include <gtest/gtest.h>

#include "common/file_operations.h"
#include "tests/support/recording_screen.h"

namespace {

using testing_support::RecordingScreen;

constexpr uint16_t Red = 4;
constexpr uint16_t White = 7;
constexpr uint16_t BrightWhite = 0x0F;

TEST(ProgressDisplayTest, PercentIsCutTowardZero) {
  struct Case {
    uint32_t done, total, expected;
  };
  // 0.29 * 100.0 in double is slightly below 29 and is cut to 28; 57 and 58 lose one the same way.
  // The UINT32_MAX rows show that the division does not overflow at the ends of the range.
  const Case cases[] = {
      {29, 100, 28},
      {57, 100, 56},
      {58, 100, 57},
      {1, 3, 33},
      {2, 3, 66},
      {3, 3, 100},
      {UINT32_MAX, UINT32_MAX, 100},
      {1, UINT32_MAX, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percentOf(c.done, c.total), c.expected) << c.done << "/" << c.total;
  }
}

TEST(ProgressDisplayTest, PercentIsRewrittenInPlaceAndEndsWithABlank) {
  RecordingScreen screen(BrightWhite);
  screen.writeText("install a.bin ");
  ProgressDisplay display(screen);
  // Four buffers make each block worth 25 percent, so the first three calls stay below 100 and
  // move the cursor back.
  const uint32_t total = 4 * BufferSize;
  for (uint32_t block = 1; block < 4; ++block) {
    display.showPercent(total, block * BufferSize, Red);
    // "install a.bin " takes 14 cells, so column 14 is where the percentage starts.
    EXPECT_EQ(screen.x(), 14) << "cursor back over the percentage";
    EXPECT_EQ(screen.attributes(), BrightWhite) << "the console's own attribute";
  }
  EXPECT_EQ(screen.row(0), "install a.bin 75%");
  EXPECT_EQ(screen.cells.at({0, 14}).attributes, Red);
  display.showPercent(total, total, Red);
  EXPECT_EQ(screen.row(0), "install a.bin 100% ");
  // 14 cells of text, 4 for "100%" and 1 for the blank; at 100 the cursor is not moved back.
  EXPECT_EQ(screen.x(), 19);
  EXPECT_EQ(screen.stream, "install a.bin 25%50%75%100% ");
}

TEST(ProgressDisplayTest, PercentWithoutColourUsesTheConsoleColour) {
  // An attribute with a background shows that the whole value is used, not just the foreground
  // bits.
  RecordingScreen screen(0x1E);  // yellow on blue
  ProgressDisplay display(screen);
  display.showPercent(10, 10, 0);
  EXPECT_EQ(screen.cells.at({0, 0}).attributes, 0x1E);
  EXPECT_EQ(screen.attributes(), 0x1E);
}

TEST(ProgressDisplayTest, PercentIgnoresImpossibleReports) {
  RecordingScreen screen;
  ProgressDisplay display(screen);
  // A total of 0 has no percentage to compute, and 11 of 10 lies beyond the end; both calls return
  // before anything is drawn.
  display.showPercent(0, 0, Red);
  display.showPercent(10, 11, Red);
  EXPECT_EQ(screen.stream, "");
  EXPECT_TRUE(screen.cells.empty());
}

TEST(ProgressDisplayTest, BarOfThreeBlocksPaintsSixteenThirtyThreeFifty) {
  RecordingScreen screen(White);
  screen.writeText("install a.bin ");
  ProgressDisplay display(screen);
  const uint32_t total = 3 * BufferSize;
  // At 33 percent 33 / 2 = 16 cells are painted, which covers 32. At 66 the remaining 34 give 17
  // more, 33 in all, and at 100 the last 34 give 17 again, 50 in all. The odd percent is carried
  // over to the next call, not lost.
  const int painted[] = {16, 33, 50};
  for (uint32_t block = 1; block <= 3; ++block) {
    display.showBar(total, block * BufferSize, Red);
    EXPECT_EQ(screen.blocks(1, Red), painted[block - 1]) << block;
    // Painted cells replace those of the empty bar, so the two colours add up to 50 after each
    // block.
    EXPECT_EQ(screen.blocks(1, Red) + screen.blocks(1, White), 50) << block;
    EXPECT_EQ(screen.attributes(), White);
  }
  EXPECT_EQ(screen.row(0), "install a.bin ");
  EXPECT_EQ(screen.row(1), std::string(50, '#'));
  // One newline put the bar on row 1 and another, at 100 percent, ended it.
  EXPECT_EQ(screen.y(), 2);
  EXPECT_EQ(screen.x(), 0);
}

TEST(ProgressDisplayTest, LaterFilesPaintBehindTheirLineWithoutAnEmptyBar) {
  RecordingScreen screen(White);
  ProgressDisplay display(screen);
  screen.writeText("install a ");
  display.showBar(100, 100, Red);
  screen.writeText("successfully.\n");
  screen.writeText("install b ");
  // 37 percent paints 18 cells and counts 36 as covered; the next call paints the other 32. The
  // count went back to 0 when the first file reached 100, or this file would get no cells.
  display.showBar(100, 37, Red);
  display.showBar(100, 100, Red);
  screen.writeText("successfully.\n");
  EXPECT_EQ(screen.blocks(1, Red), 50);
  // Row 0 holds the first line, row 1 its bar and row 2 "successfully.", so the second file is on
  // row 3. Its bar follows the path directly, as the separate empty bar is drawn just for the
  // first file.
  EXPECT_EQ(screen.row(3), "install b " + std::string(50, '#'));
  EXPECT_EQ(screen.blocks(3, Red), 50);
  EXPECT_EQ(screen.row(4), "successfully.");
}

TEST(ProgressDisplayTest, BarWithoutColourPaintsInTheConsoleColour) {
  RecordingScreen screen(BrightWhite);
  ProgressDisplay display(screen);
  display.showBar(10, 10, 0);
  EXPECT_EQ(screen.blocks(1, BrightWhite), 50);
  EXPECT_EQ(screen.blocks(1, 0), 0) << "no black on black";
  EXPECT_EQ(screen.attributes(), BrightWhite);
}

// Black text on a white background: both displays leave the console as it was,
// and the cells of a bar without colour show on it.
TEST(ProgressDisplayTest, LightConsoleKeepsItsWholeAttribute) {
  constexpr uint16_t BlackOnWhite = 0xF0;
  for (uint16_t colour : {uint16_t{0}, Red}) {
    RecordingScreen screen(BlackOnWhite);
    ProgressDisplay display(screen);
    display.showPercent(4, 2, colour);
    EXPECT_EQ(screen.attributes(), BlackOnWhite) << colour;
    display.showPercent(4, 4, colour);
    EXPECT_EQ(screen.attributes(), BlackOnWhite) << colour;
    display.showBar(4, 4, colour);
    EXPECT_EQ(screen.attributes(), BlackOnWhite) << colour;
    EXPECT_EQ(screen.blocks(1, colour ? colour : BlackOnWhite), 50) << colour;
    // The last percentage was written over the first, so this cell holds the "1" of "100%".
    EXPECT_EQ(screen.cells.at({0, 0}).attributes, colour ? colour : BlackOnWhite) << colour;
  }
}

TEST(ProgressDisplayTest, BarWaitsForAReportItCanShow) {
  RecordingScreen screen(White);
  ProgressDisplay display(screen);
  display.showBar(0, 0, Red);
  // Before the bar exists a report beyond the total is ignored, and the bar stays pending for the
  // next call.
  display.showBar(10, 11, Red);
  EXPECT_TRUE(screen.cells.empty());
  display.showBar(10, 5, Red);
  // 5 of 10 is 50 percent, at 2 percent a cell.
  EXPECT_EQ(screen.blocks(1, Red), 25);
  display.showBar(10, 20, Red);  // beyond the end still paints no more than the bar
  EXPECT_EQ(screen.blocks(1, Red), 50);
  EXPECT_EQ(screen.cells.size(), 50u);
}

// Each file's line holds its path and what follows it on an 80-column
// console, the path giving way in its middle; the stream keeps every byte.
TEST(ProgressDisplayTest, TheInstallLineHoldsWhatFollowsThePath) {
  const std::string folder = "C:\\Program Files\\Example Application\\";
  const std::string longName = folder + "second-file-with-a-long-name.bin";
  // Four characters of three bytes and two cells each, so bytes, characters and cells all give
  // different lengths.
  const std::string wide = folder + "\xe6\x97\xa5\xe6\x9c\xac\xe6\x97\xa5\xe6\x9c\xac.txt";
  const struct {
    const char* what;
    ProgressCallback show;
    // True when a bar was completed before, which leaves the next one to share the line with its
    // path.
    bool laterFile;
    std::string path;
    std::string row;
  } cases[] = {
      {"a short path", &ProgressDisplay::showBar, true, "a.bin", "install a.bin "},
      {"a bar behind the path", &ProgressDisplay::showBar, true, longName,
       "install C:\\Progra...name.bin "},
      {"the first bar has a line of its own", &ProgressDisplay::showBar, false, longName,
       "install " + longName + " "},
      {"the percentage and successfully", &ProgressDisplay::showPercent, true, longName,
       "install C:\\Program Files\\Example ...ile-with-a-long-name.bin "},
      {"no display: successfully", nullptr, true, longName,
       "install C:\\Program Files\\Example ...ile-with-a-long-name.bin "},
      {"wide characters take two cells", &ProgressDisplay::showBar, true, wide,
       "install C:\\Progr...\xe6\x97\xa5\xe6\x9c\xac.txt "},
  };
  for (const auto& c : cases) {
    RecordingScreen screen(White);
    screen.setCodePage(65001);
    ProgressDisplay display(screen);
    if (c.laterFile) display.showBar(1, 1, Red);  // the first file's bar
    int16_t y = screen.y();
    display.showInstall(c.path.c_str(), c.show);
    EXPECT_EQ(screen.row(y), c.row) << c.what;
    EXPECT_EQ(screen.y(), y) << c.what << ": on one line";
    // A later bar needs its 50 cells, the first one none on this line. Otherwise 18 are kept: 5
    // for "100% " and 13 for "successfully.".
    uint32_t after = c.show == &ProgressDisplay::showBar ? (c.laterFile ? 50 : 0) : 18;
    // The shortened path before a bar ends at column 29, and 29 + 50 = 79. With the percentage it
    // ends at 61, and 61 + 18 = 79 again.
    EXPECT_LT(screen.x() + after, 80u) << c.what << ": short of the last cell";
    EXPECT_EQ(screen.stream, std::string(c.laterFile ? "\n\n" : "") + "install " + c.path + " ")
        << c.what;
  }
}

TEST(ProgressDisplayTest, RedirectedOutputGetsOnlyTheText) {
  RecordingScreen screen;
  screen.console = false;
  ProgressDisplay display(screen);
  display.showPercent(2, 1, Red);
  display.showPercent(2, 2, Red);
  display.showBar(2, 1, Red);
  display.showBar(2, 2, Red);
  // The cells of the bar leave nothing in the stream. What remains is the newline before the first
  // bar and the one that ends it.
  EXPECT_EQ(screen.stream, "50%100% \n\n");
}

}  // namespace
