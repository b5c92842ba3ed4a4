#include "builder/package/pack_meter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// What the meter told, as the observer's sums.
struct Sums : ProgressObserver {
  void start(uint64_t, uint32_t) override {}
  void moved(uint64_t n) override { bytes += n; }
  void fileDone() override { ++files; }
  void packed(uint64_t n) override { packedBytes += n; }
  void advanced(uint64_t b, uint32_t f, uint64_t p) override {
    ++tellings;
    ProgressObserver::advanced(b, f, p);
  }
  void clear() override {}
  void finish() override {}
  uint64_t bytes = 0, packedBytes = 0;
  uint32_t files = 0, tellings = 0;
};

std::vector<FileEntry> files(const std::vector<uint32_t>& sizes) {
  std::vector<FileEntry> entries;
  for (uint32_t size : sizes) {
    FileEntry e = {};
    e.size = size;
    entries.push_back(e);
  }
  return entries;
}

// Two blocks of 100 bytes; the files: 0-40, 40-40 (empty), 40-150 (across
// both), 150-200.
const std::vector<PlannedBlock> TwoBlocks = {{0, 100, NoFilter}, {100, 100, NoFilter}};
const std::vector<uint32_t> Sizes = {40, 0, 110, 50};

TEST(PackMeterTest, FilesCountOnceEveryBlockHoldingTheirBytesHasTakenThemIn) {
  struct Case {
    uint32_t in0, in1;  // taken in by each block's packer
    uint32_t files;
  } cases[] = {
      {0, 0, 0},      // nothing taken
      {39, 0, 0},     //
      {40, 0, 2},     // the first file, and the empty one at its end
      {100, 49, 2},   // the third's bytes in the first block, not yet the second's
      {99, 50, 2},    // ...nor the first block's last byte
      {100, 50, 3},   // the third file whole
      {40, 100, 3},   // the last file whole, the third not
      {100, 100, 4},  //
  };
  for (const Case& c : cases) {
    std::vector<FileEntry> entries = files(Sizes);
    Sums sums;
    PackMeter meter(TwoBlocks, entries, &sums);
    PackGauge gauges[2];
    meter.started(0, &gauges[0], 1);
    meter.started(1, &gauges[1], 1);
    gauges[0].in = c.in0;
    gauges[1].in = c.in1;
    meter.tell();
    EXPECT_EQ(sums.files, c.files) << c.in0 << " " << c.in1;
    EXPECT_EQ(sums.bytes, c.in0 + c.in1) << c.in0 << " " << c.in1;
  }
}

TEST(PackMeterTest, ABlockPackedTwiceCountsHalfEachAndItsWrittenSizeStands) {
  std::vector<FileEntry> entries = files({100});
  std::vector<PlannedBlock> plan = {{0, 100, XzFilterX86}};
  Sums sums;
  PackMeter meter(plan, entries, &sums);
  PackGauge gauges[2];
  meter.started(0, gauges, 2);
  gauges[0].in = 100;  // the plain form done, the filtered one to come
  gauges[0].out = 60;
  meter.tell();
  EXPECT_EQ(sums.bytes, 50u);
  EXPECT_EQ(sums.files, 0u);
  EXPECT_EQ(sums.packedBytes, 60u);
  gauges[1].in = 100;
  meter.written(0, 45);  // the filtered form is smaller: the packed figure stays
  EXPECT_EQ(sums.bytes, 100u);
  EXPECT_EQ(sums.files, 1u);
  EXPECT_EQ(sums.packedBytes, 60u);
  meter.tell();
  EXPECT_EQ(sums.tellings, 3u);  // also when nothing moved, for the line's clock
}

TEST(PackMeterTest, EmptyFilesOfAnEmptyStreamCountAtOnce) {
  std::vector<FileEntry> entries = files({0, 0});
  Sums sums;
  PackMeter meter({}, entries, &sums);
  meter.tell();
  EXPECT_EQ(sums.files, 2u);
  EXPECT_EQ(sums.bytes, 0u);
}

TEST(PackMeterTest, WaitingTellsWhileAPackerWorksAndEndsWhenItWakesTheWaiter) {
  std::vector<FileEntry> entries = files({100});
  std::vector<PlannedBlock> plan = {{0, 100, NoFilter}};
  Sums sums;
  PackMeter meter(plan, entries, &sums);
  PackGauge gauge;
  meter.started(0, &gauge, 1);
  std::atomic<bool> finished{false};
  std::thread packer([&] {
    gauge.in = 30;
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    gauge.in = 100;
    finished = true;
    meter.wake();
  });
  meter.waitUntil([&] { return finished.load(); });
  packer.join();
  EXPECT_GE(sums.tellings, 3u);  // a tenth of a second apart at most
  EXPECT_EQ(sums.bytes, 100u);
  EXPECT_EQ(sums.files, 1u);
}

}  // namespace
