// The last hour of the game listener's requests, slot by slot, as the console charts them.
#include "service/request_series.h"

#include <gtest/gtest.h>

#include <array>

namespace homerig {
namespace {

constexpr double kT = 1'700'000'000;  // the start of a slot (a multiple of ten)

TEST(RequestSeries, RequestsFallIntoTenSecondSlotsCountedByKindOldestFirst) {
  RequestSeries series;
  series.record(kT, 200, 0.001);
  // Still in the slot that starts at kT, since a slot runs up to but not including kT + 10. The
  // statuses 399, 400, 499 and 500 sit on either side of the limits between the kinds.
  series.record(kT + 9.999, 399, 0.001);
  series.record(kT + 9.999, 400, 0.001);
  series.record(kT + 9.999, 499, 0.001);
  series.record(kT + 10, 500, 0.001);
  series.record(kT + 10, 503, 0.001);
  const auto points = series.last_hour(kT + 15);
  ASSERT_EQ(points.size(), RequestSeries::kSlots);
  EXPECT_EQ(points.back().start, kT + 10);
  // The slot still being filled is one of the 360, so the oldest starts 359 steps back, at kT -
  // 3580.
  EXPECT_EQ(points.front().start, kT + 10 - 359 * 10);
  const auto& first = points[points.size() - 2];
  EXPECT_EQ(first.start, kT);
  // Refused and failed requests count in the total too: 200, 399, 400 and 499 make 4, of which
  // only 400 and 499 are refused.
  EXPECT_EQ(first.requests, 4u);
  EXPECT_EQ(first.refused, 2u);
  EXPECT_EQ(first.errors, 0u);
  EXPECT_EQ(points.back().requests, 2u);
  EXPECT_EQ(points.back().errors, 2u);
  EXPECT_EQ(points[0].requests, 0u);
  EXPECT_EQ(points[0].p99_seconds, 0.0) << "a slot without requests has no p99";
}

// The result is a bucket's upper edge, not a measured time, so each case checks a range: no lower
// than the recorded time and less than 19 % above it. Of 100 requests the 99th fastest decides:
// with 99 fast ones it is fast, with 98 it is slow.
TEST(RequestSeries, P99IsTheEdgeOfTheBucketThatHoldsThe99thPercentile) {
  struct Case {
    int fast, slow;  // requests of 1 ms and of 1 s
    double low, high;
  };
  const Case cases[] = {
      {99, 1, 0.001, 0.001 * 1.19},  // 99 % at 1 ms: the slow one is the 1 %
      {98, 2, 1.0, 1.0 * 1.19},
      {0, 1, 1.0, 1.0 * 1.19},
  };
  for (const auto& c : cases) {
    RequestSeries series;
    for (int i = 0; i < c.fast; ++i) series.record(kT, 200, 0.001);
    for (int i = 0; i < c.slow; ++i) series.record(kT, 200, 1.0);
    const double p99 = series.last_hour(kT).back().p99_seconds;
    EXPECT_GE(p99, c.low) << c.fast << " fast, " << c.slow << " slow";
    EXPECT_LT(p99, c.high) << c.fast << " fast, " << c.slow << " slow";
  }
}

// Edges are inclusive. Were a time equal to an edge put in the next bucket, the p99 would come out
// as that bucket's larger edge.
TEST(RequestSeries, ATimeOnABucketEdgeBelongsToThatBucket) {
  for (const std::size_t i : {std::size_t{0}, std::size_t{7}, std::size_t{40}}) {
    RequestSeries series;
    series.record(kT, 200, RequestSeries::bucket_edge(i));
    EXPECT_EQ(series.last_hour(kT).back().p99_seconds, RequestSeries::bucket_edge(i)) << i;
  }
  // The last bucket takes whatever exceeds every finite edge, so the p99 reported for it is the
  // edge at kBuckets - 2, far below the 1e6 seconds recorded.
  RequestSeries slow;
  slow.record(kT, 200, 1e6);
  EXPECT_EQ(slow.last_hour(kT).back().p99_seconds,
            RequestSeries::bucket_edge(RequestSeries::kBuckets - 2))
      << "slower than every edge: the last finite one";
}

TEST(RequestSeries, AnHourLaterASlotStartsAnewAndALateRequestOfTheOldOneIsDropped) {
  RequestSeries series;
  series.record(kT, 200, 0.001);
  // 3600 s is exactly 360 slots of ten seconds, so this request takes over the place kT used. The
  // late one must come after it, to show that an older time neither adds to the newer slot nor
  // resets it.
  series.record(kT + 3600, 200, 0.001);  // the same slot of the ring
  series.record(kT + 1, 200, 0.001);     // finished an hour late: dropped
  const auto points = series.last_hour(kT + 3600);
  EXPECT_EQ(points.back().requests, 1u);
  std::uint64_t total = 0;
  for (const auto& p : points) total += p.requests;
  EXPECT_EQ(total, 1u) << "the old slot is outside the hour";
  EXPECT_EQ(series.last_hour(kT).back().requests, 0u)
      << "read at the old time, the slot holds a newer one";
}

TEST(RequestSeries, SeveralSeriesAddUpSlotBySlotAndTheirP99IsOfTheSumNotOfEither) {
  std::array<RequestSeries, 2> parts;
  for (int i = 0; i < 98; ++i) parts[0].record(kT, 200, 0.001);
  for (int i = 0; i < 2; ++i) parts[1].record(kT, 503, 1.0);  // alone, this part's p99 is 1 s
  // Only this part has a request in the slot before, so the sum must match slots by their start
  // time.
  parts[1].record(kT - 10, 200, 0.001);
  const auto points = RequestSeries::last_hour(parts, kT);
  EXPECT_EQ(points.back().requests, 100u);
  EXPECT_EQ(points.back().errors, 2u);
  EXPECT_GE(points.back().p99_seconds, 1.0) << "2 % slow: the 99th percentile is slow";
  EXPECT_EQ(points[points.size() - 2].requests, 1u);
  parts[0].record(kT, 200, 0.001);
  parts[0].record(kT, 200, 0.001);
  // Now 198 of 200 requests are fast, so the 198th, which decides, is fast. The two added above
  // alone would leave 2 slow in 102, still more than 1 %.
  for (int i = 0; i < 98; ++i) parts[0].record(kT, 200, 0.001);
  EXPECT_LT(RequestSeries::last_hour(parts, kT).back().p99_seconds, 0.0012) << "1 % slow";
}

}  // namespace
}  // namespace homerig
