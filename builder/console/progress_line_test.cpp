/*
 * Drives ProgressLine with a clock the tests move by hand and compares every byte it wrote to a
 * temporary file. The fixture makes a new file and resets the clock for each test, and written
 * returns the whole output so far, so expectations grow by concatenation.
 */
#include "builder/console/progress_line.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

namespace {

uint64_t now = 0;
uint64_t fakeClock() { return now; }

// What the line wrote so far.
std::string written(FILE* out) {
  fflush(out);
  // The position is at the end after writing, so it is the size.
  long size = ftell(out);
  std::string text(static_cast<size_t>(size), '\0');
  rewind(out);
  size_t got = fread(&text[0], 1, text.size(), out);
  text.resize(got);
  // Back to the end, so that the next drawing is appended; C also wants a seek between reading and
  // writing one stream.
  fseek(out, 0, SEEK_END);
  return text;
}

class ProgressLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out = tmpfile();
    ASSERT_NE(out, nullptr);
    now = 5000;
  }
  void TearDown() override { fclose(out); }
  FILE* out = nullptr;
};

TEST_F(ProgressLineTest, TheFirstSecondCountsFromTheLinesMaking) {
  ProgressLine line(out, fakeClock);
  now += 900;  // say, judging a package before its files are written
  line.start(1000, 1);
  // 900 + 100 reaches the 1000 ms exactly, which is enough to draw. The rate counts from start
  // instead: 500 B in 100 ms is 5000 B/s, shown as 4.9 KiB/s.
  now += 100;
  line.moved(500);
  EXPECT_EQ(written(out), "\r500 B of 1000 B, 0 of 1 file, 4.9 KiB/s");
}

TEST_F(ProgressLineTest, ShortWorkShowsNothing) {
  ProgressLine line(out, fakeClock);
  line.start(4 << 20, 2);
  // Four steps of 200 ms end at 800, short of the first drawing, so finish has no line to remove.
  for (int i = 0; i < 4; ++i) {
    now += 200;
    line.moved(1 << 20);
  }
  line.fileDone();
  line.finish();
  EXPECT_EQ(written(out), "");
}

TEST_F(ProgressLineTest, LongWorkRedrawsInPlaceAtMostFourTimesASecondAndLeavesNothing) {
  ProgressLine line(out, fakeClock);
  line.start(uint64_t{3} << 30, 3);
  now += 1000;
  line.moved(uint64_t{1} << 30);
  std::string first = "\r1.0 GiB of 3.0 GiB, 0 of 3 files, 1.0 GiB/s";
  EXPECT_EQ(written(out), first);
  for (int i = 0; i < 10; ++i) {
    now += 10;  // within the same quarter second: no redraw
    line.moved(1);
  }
  EXPECT_EQ(written(out), first);
  now += 250;
  line.packed(300 << 20);
  // 1000 + 100 + 250 ms have passed since start: 1 GiB and 10 bytes in 1350 ms is 758.5 MiB/s.
  std::string second = "\r1.0 GiB of 3.0 GiB, 0 of 3 files, 758.5 MiB/s, packed 300.0 MiB";
  EXPECT_EQ(written(out), first + second);
  line.finish();
  EXPECT_EQ(written(out), first + second + "\r" + std::string(second.size() - 1, ' ') + "\r");
}

TEST_F(ProgressLineTest, AShorterLineCoversTheLongerOneAndAClearedLineComesBack) {
  ProgressLine line(out, fakeClock);
  line.start(2048, 1);
  now += 1000;
  line.moved(1023);
  std::string first = "\r1023 B of 2.0 KiB, 0 of 1 file, 1023 B/s";
  EXPECT_EQ(written(out), first);
  now += 99000;
  line.moved(1);
  // One character shorter than the first line, hence the blank at its end. 1024 B in 100000 ms is
  // 10 B/s.
  std::string second = "\r1.0 KiB of 2.0 KiB, 0 of 1 file, 10 B/s ";
  EXPECT_EQ(written(out), first + second);
  line.clear();
  std::string cleared = "\r" + std::string(second.size() - 1, ' ') + "\r";
  EXPECT_EQ(written(out), first + second + cleared);
  now += 1;  // the path printed meanwhile: the file is counted, the line waits
  line.fileDone();
  EXPECT_EQ(written(out), first + second + cleared);
  now += 1;
  line.moved(1);  // for the next bytes, which bring it back at once
  // No blank at the end this time: clear set the shown length to 0, so there is nothing to cover.
  std::string third = "\r1.0 KiB of 2.0 KiB, 1 of 1 file, 10 B/s";
  EXPECT_EQ(written(out), first + second + cleared + third);
  now += 1;
  line.moved(1);  // and then a quarter second goes by before the next drawing
  EXPECT_EQ(written(out), first + second + cleared + third);
}

TEST_F(ProgressLineTest, FiguresToldAtOnceShowTogether) {
  ProgressLine line(out, fakeClock);
  line.start(4096, 3);
  now += 1000;
  line.advanced(2048, 2, 512);
  EXPECT_EQ(written(out), "\r2.0 KiB of 4.0 KiB, 2 of 3 files, 2.0 KiB/s, packed 512 B");
}

TEST_F(ProgressLineTest, SizesInBinaryUnits) {
  EXPECT_EQ(ProgressLine::size(0), "0 B");
  EXPECT_EQ(ProgressLine::size(1023), "1023 B");
  EXPECT_EQ(ProgressLine::size(1536), "1.5 KiB");
  EXPECT_EQ(ProgressLine::size(uint64_t{1} << 20), "1.0 MiB");
  EXPECT_EQ(ProgressLine::size(uint64_t{5} << 40), "5.0 TiB");
}

}  // namespace
