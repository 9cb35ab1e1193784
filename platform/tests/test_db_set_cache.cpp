// What a cursor keeps of its set between reads holds while this connection's writes stand
// where they stood when it was kept: asked at another generation, all of it is gone at
// once, whichever part is asked first; forget() drops it all too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/set_cache.h"

namespace platform::db::testing {
namespace {

// Keys of a single field, one row per id.
KeyList Keys(std::vector<int> ids) {
  std::vector<Value> cells;
  for (int id : ids) cells.emplace_back(int64_t(id));
  return KeyList(1, std::move(cells));
}

// A cache holding one of each at generation 5.
void Fill(SetCache& kept) {
  kept.keepCount(5, 250);
  kept.keepPlace(5, {Value(int64_t(42))}, 17);
  // The ids match the places they would have with 100 rows to a page, page 1 starting at place
  // 100.
  kept.keepPage(5, 1, Keys({100, 101, 102}));
  kept.stamp(5, "SELECT 1 FROM \"T\"", {}, std::string("token"));
}

// keysInPages() takes no generation, so it tells what is held whatever the generation, even pages
// that page() would not give back.
bool NothingKept(SetCache& kept, uint64_t gen) {
  const std::vector<Value> key{Value(int64_t(42))};
  return !kept.count(gen) && !kept.place(gen, key) && !kept.page(gen, 1) && !kept.hasPages(gen) &&
         kept.keysInPages() == 0 && !kept.stamped(gen);
}

TEST(SetCache, AskedAtAnotherGenerationEverythingGoesWhicheverPartIsAskedFirst) {
  const std::vector<Value> key{Value(int64_t(42))};
  // Each entry makes the first call at generation 6 on a cache filled at 5. The last one reports a
  // deleted row rather than asking for something, and must drop the old contents just the same.
  const std::vector<std::pair<const char*, std::function<void(SetCache&)>>> firstAsked = {
      {"count", [](SetCache& k) { (void)k.count(6); }},
      {"place", [&](SetCache& k) { (void)k.place(6, key); }},
      {"page", [](SetCache& k) { (void)k.page(6, 1); }},
      {"place in pages", [&](SetCache& k) { (void)k.placeInPages(6, key, 100); }},
      {"stamp", [](SetCache& k) { (void)k.stamped(6); }},
      {"a row gone", [](SetCache& k) { k.oneRowGone(6); }},
  };
  for (const auto& [what, ask] : firstAsked) {
    // A new cache for each entry, since one call at another generation empties it.
    SetCache kept;
    Fill(kept);
    ask(kept);
    EXPECT_TRUE(NothingKept(kept, 6)) << what;
  }
}

TEST(SetCache, AtTheSameGenerationItHoldsUntilForgotten) {
  SetCache kept;
  Fill(kept);
  EXPECT_EQ(kept.count(5), 250);
  EXPECT_EQ(kept.place(5, std::vector<Value>{Value(int64_t(42))}), 17);
  const std::vector<Value> inPage{Value(int64_t(102))};
  // Page 1 of 100 rows starts at place 100, and the key is at index 2 in it, hence 102.
  EXPECT_EQ(kept.placeInPages(5, inPage, 100), 102) << "page 1, third row";
  EXPECT_EQ(kept.keysInPages(), 3u);
  EXPECT_TRUE(kept.stampedFor(5, "SELECT 1 FROM \"T\"", {}));
  EXPECT_FALSE(kept.stampedFor(5, "SELECT 1 FROM \"U\"", {})) << "another set";
  EXPECT_TRUE(kept.tokenIs("token"));
  EXPECT_FALSE(kept.tokenIs("other"));
  // A deleted row lowers the kept count from 250 to 249 instead of dropping it, so the set need
  // not be counted again.
  kept.oneRowGone(5);
  EXPECT_EQ(kept.count(5), 249);
  kept.forget();
  // Asked at 5, the generation it was filled at, so it is forget() that emptied it and not a
  // change of generation.
  EXPECT_TRUE(NothingKept(kept, 5));
}

TEST(SetCache, AFewPagesAndPlacesAreKeptTheOldestGoingFirst) {
  SetCache kept;
  const int extra = 3;
  // Three more than the cache holds: pages 0, 1 and 2 must have made room, and page 3 is the
  // oldest one left.
  for (int n = 0; n < int(SetCache::kPagesKept) + extra; ++n) kept.keepPage(1, n, Keys({n}));
  for (int n = 0; n < int(SetCache::kPagesKept) + extra; ++n)
    EXPECT_EQ(kept.page(1, n) != nullptr, n >= extra) << "page " << n;
  // Places have a limit of their own, tried the same way with keys 0, 1, 2 and up.
  for (int n = 0; n < int(SetCache::kPlacesKept) + extra; ++n)
    kept.keepPlace(1, {Value(int64_t(n))}, n * 10);
  for (int n = 0; n < int(SetCache::kPlacesKept) + extra; ++n) {
    const std::vector<Value> key{Value(int64_t(n))};
    EXPECT_EQ(kept.place(1, key).has_value(), n >= extra) << "place " << n;
  }
}

TEST(SetCache, AStampWithoutTheEnginesTokenIsNoStamp) {
  SetCache kept;
  // With no token there is nothing to compare later, so the set must not pass for stamped.
  kept.stamp(1, "SELECT 1", {}, std::nullopt);
  EXPECT_FALSE(kept.stamped(1));
  kept.stamp(1, "SELECT 1", {}, std::string("t"));
  EXPECT_TRUE(kept.stamped(1));
  // The generation stays at 1, so the stamp goes by this call alone.
  kept.unstamp();
  EXPECT_FALSE(kept.stamped(1));
}

}  // namespace
}  // namespace platform::db::testing
