/*
 * Turns the table text into records linked to neighbouring sensors, and the non-zero sensors of an
 * image back into such text. All indices are parsed before any neighbour is given out, so a listed
 * sensor never becomes a neighbour, and a sensor taken by one record is refused to the next.
 */
#include "plates/ghost_table.h"

#include <algorithm>
#include <charconv>

namespace vardbox {

namespace {

bool ParseIndex(const std::string& piece, int32_t& value) {
  const char* end = piece.data() + piece.size();
  const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
  // The whole piece must be a number: "17x" fails, and so does " 17", as from_chars skips no
  // spaces.
  return ec == std::errc() && ptr == end && !piece.empty();
}

bool Used(const std::vector<TGhostRecord>& list, int32_t value) {
  return std::any_of(list.begin(), list.end(), [value](const TGhostRecord& r) {
    return r.Index == value || r.Right == value || r.Left == value || r.Upper == value ||
           r.Lower == value;
  });
}

}  // namespace

std::vector<TGhostRecord> BuildGhostList(const std::string& text, int columns, int sensorCount) {
  std::vector<TGhostRecord> list;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string piece =
        text.substr(start, comma == std::string::npos ? comma : comma - start);
    int32_t index = 0;
    if (ParseIndex(piece, index)) {
      list.push_back(TGhostRecord{index});
    } else if (comma == std::string::npos) {
      // "17,x,530" only loses its middle piece, but "17,x", "17," and an empty text throw.
      throw GhostTableError("'" + piece + "' is not a valid integer value");
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }

  const int32_t n = columns, m = sensorCount;
  if (n <= 0) return list;
  // A neighbour takes part when no record uses its sensor yet and it lies on the plate.
  const auto take = [&](int32_t candidate, int32_t& field) {
    if (candidate >= 0 && candidate < m && !Used(list, candidate)) field = candidate;
  };
  // Record order matters. For "17,18" on 48 columns, 17 gets 16 on its left and nothing on its
  // right, and 18 gets only 19 beside it.
  for (TGhostRecord& r : list) {
    const int32_t s = r.Index;
    if ((s + 1) % n != 0) take(s + 1, r.Right);  // the last sensor of a line has none
    if (s % n != 0) take(s - 1, r.Left);
    if (s > n) take(s - n, r.Upper);
    if (s < m - n) take(s + n, r.Lower);
  }
  return list;
}

std::string GhostTableText(const std::vector<uint8_t>& image) {
  std::string text;
  for (std::size_t i = 0; i < image.size(); ++i) {
    if (image[i] == 0) continue;
    if (!text.empty()) text += ',';
    text += std::to_string(i);
  }
  return text;
}

}  // namespace vardbox
