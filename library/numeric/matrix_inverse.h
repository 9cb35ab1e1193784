// Inversion of a small dense single-precision matrix.
#pragma once

#include <cstddef>
#include <span>

namespace vardbox {

// Replaces the n x n row-major matrix by its inverse: Gauss-Jordan elimination on
// [A | I], a zero pivot exchanged with the first row below that has a value in its
// column. A column with no such row is left as it is (the matrix is singular).
void InvertMatrix(std::span<float> matrix, std::size_t n);

}  // namespace vardbox
