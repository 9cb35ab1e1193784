/*
 * Inverts a matrix in a working copy twice as wide, with the identity in its right half. Column by
 * column, row operations turn the left half into the identity, and the same operations turn the
 * right half into the inverse, which is copied back over the input at the end.
 */
#include "numeric/matrix_inverse.h"

#include <utility>
#include <vector>

namespace vardbox {

void InvertMatrix(std::span<float> matrix, std::size_t n) {
  const std::size_t width = 2 * n;
  std::vector<float> aug(n * width, 0.0f);
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t c = 0; c < n; ++c) aug[r * width + c] = matrix[r * n + c];
    aug[r * width + n + r] = 1.0f;
  }
  for (std::size_t j = 0; j < n; ++j) {
    float* pivotRow = &aug[j * width];
    // Rows are exchanged only for an exact zero; a very small pivot is used as it is.
    if (pivotRow[j] == 0.0f) {
      std::size_t l = j + 1;
      while (l < n && aug[l * width + j] == 0.0f) ++l;
      if (l == n) continue;
      for (std::size_t c = j; c < width; ++c) std::swap(pivotRow[c], aug[l * width + c]);
    }
    // A copy is needed, since the first division sets pivotRow[j] itself to 1.
    const float pivot = pivotRow[j];
    for (std::size_t c = j; c < width; ++c) pivotRow[c] /= pivot;
    for (std::size_t r = 0; r < n; ++r) {
      if (r == j) continue;
      float* row = &aug[r * width];
      // Copied for the same reason: the first subtraction clears row[j].
      const float factor = row[j];
      if (factor == 0.0f) continue;
      // Columns left of j are zero in the pivot row.
      for (std::size_t c = j; c < width; ++c) row[c] -= factor * pivotRow[c];
    }
  }
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t c = 0; c < n; ++c) matrix[r * n + c] = aug[r * width + n + c];
  }
}

}  // namespace vardbox
