// What a table cursor keeps of its set between reads, beside the run of keys it walks: the
// count, the last places counted (a row's key and the rows before it), the grids' pages
// of keys by position, and the stamp of what they were read against.
//
// One rule keeps them true together: each use names the generation of this connection's
// writes it stands at, and whatever was kept at another generation is forgotten first, all
// of it at once; forget() drops everything when the set read again is another one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/key_list.h"
#include "platform/db/value.h"

namespace platform::db {

class SetCache {
 public:
  // The places and the grids' pages kept, a few at most (the oldest go first).
  static constexpr size_t kPlacesKept = 8;
  static constexpr size_t kPagesKept = 8;

  // Everything kept, the stamp too, is forgotten.
  void forget();

  // The count of the set, when one was read at `gen`.
  std::optional<int> count(uint64_t gen);
  void keepCount(uint64_t gen, int count);
  // A row of the set went away without a write through this connection.
  void oneRowGone(uint64_t gen);

  // The rows before the row of `key`, when counted at `gen`.
  std::optional<int> place(uint64_t gen, KeyList::Key key);
  void keepPlace(uint64_t gen, std::vector<Value> key, int place);

  // A grid's page of keys read at `gen` (page n holds the rows from n x pageRows on).
  const KeyList* page(uint64_t gen, int page);
  // Keeps the page read and gives it back; the oldest page goes past kPagesKept.
  const KeyList& keepPage(uint64_t gen, int page, KeyList keys);
  // The place of `key` in the first page kept that holds it.
  std::optional<int> placeInPages(uint64_t gen, KeyList::Key key, int pageRows);
  bool hasPages(uint64_t gen);
  // The keys of every page kept, to bound what the cursor holds.
  size_t keysInPages() const;

  // The stamp: the statement and values of the set and the engine's change token, taken
  // before a count, a place or a page is read. A token the engine did not give is no stamp.
  bool stamped(uint64_t gen);
  bool stampedFor(uint64_t gen, const std::string& set, const std::vector<Value>& params);
  bool tokenIs(const std::string& token) const { return stamp_ && stamp_->token == token; }
  void stamp(uint64_t gen, std::string set, std::vector<Value> params,
             std::optional<std::string> token);
  void unstamp() { stamp_.reset(); }

 private:
  struct Stamp {
    std::string set;
    std::vector<Value> params;
    std::string token;
  };

  // The one rule: kept at another generation, all of it goes.
  void follow(uint64_t gen);

  uint64_t gen_ = 0;
  std::optional<int> count_;
  std::vector<std::pair<std::vector<Value>, int>> places_;  // oldest first
  std::map<int, KeyList> pages_;
  std::vector<int> pageOrder_;  // oldest first
  std::optional<Stamp> stamp_;
};

}  // namespace platform::db
