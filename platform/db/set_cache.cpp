/*
 * Keeps what was last read of a set, everything in it belonging to one generation. Each call that
 * takes a generation goes through follow() first, so even a lookup can empty the cache, and a
 * store never mixes two generations. When the places or pages are full, the one stored first makes
 * room, however recently it was used.
 */
#include "platform/db/set_cache.h"

#include <algorithm>

namespace platform::db {

void SetCache::follow(uint64_t gen) {
  if (gen == gen_) return;
  forget();
  gen_ = gen;
}

void SetCache::forget() {
  count_.reset();
  places_.clear();
  pages_.clear();
  pageOrder_.clear();
  stamp_.reset();
}

std::optional<int> SetCache::count(uint64_t gen) {
  follow(gen);
  return count_;
}

void SetCache::keepCount(uint64_t gen, int count) {
  follow(gen);
  count_ = count;
}

void SetCache::oneRowGone(uint64_t gen) {
  follow(gen);
  // An unread count stays unread, and a count of 0 is not taken below zero.
  if (count_ && *count_ > 0) --*count_;
}

std::optional<int> SetCache::place(uint64_t gen, KeyList::Key key) {
  follow(gen);
  for (const auto& [known, place] : places_)
    if (std::equal(key.begin(), key.end(), known.begin(), known.end())) return place;
  return std::nullopt;
}

void SetCache::keepPlace(uint64_t gen, std::vector<Value> key, int place) {
  follow(gen);
  if (places_.size() >= kPlacesKept) places_.erase(places_.begin());
  places_.emplace_back(std::move(key), place);
}

const KeyList* SetCache::page(uint64_t gen, int page) {
  follow(gen);
  const auto it = pages_.find(page);
  return it != pages_.end() ? &it->second : nullptr;
}

const KeyList& SetCache::keepPage(uint64_t gen, int page, KeyList keys) {
  follow(gen);
  pages_[page] = std::move(keys);
  pageOrder_.push_back(page);
  if (pageOrder_.size() > kPagesKept) {
    pages_.erase(pageOrder_.front());
    pageOrder_.erase(pageOrder_.begin());
  }
  return pages_[page];
}

std::optional<int> SetCache::placeInPages(uint64_t gen, KeyList::Key key, int pageRows) {
  follow(gen);
  // The rows before the page are added to the position in it: with 50 rows a page, a key at 7 in
  // page 3 has place 157.
  for (const auto& [page, keys] : pages_)
    if (const int at = keys.find(key); at >= 0) return page * pageRows + at;
  return std::nullopt;
}

bool SetCache::hasPages(uint64_t gen) {
  follow(gen);
  return !pages_.empty();
}

size_t SetCache::keysInPages() const {
  size_t n = 0;
  for (const auto& [page, keys] : pages_) n += keys.size();
  return n;
}

bool SetCache::stamped(uint64_t gen) {
  follow(gen);
  return stamp_.has_value();
}

bool SetCache::stampedFor(uint64_t gen, const std::string& set, const std::vector<Value>& params) {
  follow(gen);
  return stamp_ && stamp_->set == set && stamp_->params == params;
}

void SetCache::stamp(uint64_t gen, std::string set, std::vector<Value> params,
                     std::optional<std::string> token) {
  follow(gen);
  // Without a token there is nothing to compare later, so an earlier stamp is dropped too instead
  // of standing for the new reading.
  if (token)
    stamp_ = Stamp{std::move(set), std::move(params), std::move(*token)};
  else
    stamp_.reset();
}

}  // namespace platform::db
