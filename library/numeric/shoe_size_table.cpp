/*
 * Holds one row of measures per shoe size and finds a row by its distance from the smallest size.
 */
#include "numeric/shoe_size_table.h"

#include <algorithm>

namespace vardbox {

// Rows must stay in size order without gaps, because the position alone identifies the size; a
// missing row would shift the later ones and leave a zero row at the end.
const std::array<TShoeSize, kLargestShoeSize - kSmallestShoeSize + 1> ShoeSizeTable = {{
    {18.0f, 22.2f, 81.8f},   // 27
    {18.5f, 22.9f, 85.6f},   // 28
    {19.0f, 23.5f, 89.4f},   // 29
    {19.6f, 24.2f, 93.2f},   // 30
    {20.1f, 24.8f, 96.3f},   // 31
    {20.7f, 25.5f, 100.5f},  // 32
    {21.3f, 26.3f, 104.2f},  // 33
    {21.9f, 27.0f, 108.0f},  // 34
    {22.5f, 27.8f, 111.6f},  // 35
    {23.1f, 28.5f, 115.4f},  // 36
    {23.7f, 29.3f, 119.0f},  // 37
    {24.4f, 30.2f, 122.9f},  // 38
    {25.1f, 31.0f, 126.6f},  // 39
    {25.8f, 31.9f, 130.3f},  // 40
    {26.5f, 32.8f, 134.0f},  // 41
    {27.3f, 33.7f, 137.8f},  // 42
    {28.0f, 34.6f, 141.3f},  // 43
    {28.8f, 35.6f, 145.0f},  // 44
    {29.6f, 36.6f, 148.7f},  // 45
    {30.5f, 37.7f, 152.4f},  // 46
    {31.3f, 38.7f, 156.0f},  // 47
}};

// Clamping comes before the subtraction, so the index stays in 0 to 20: size 10 reads row 0 and
// size 50 reads row 20.
const TShoeSize& ShoeSizeRow(uint16_t size) {
  const uint16_t s = std::clamp(size, kSmallestShoeSize, kLargestShoeSize);
  return ShoeSizeTable[s - kSmallestShoeSize];
}

}  // namespace vardbox
