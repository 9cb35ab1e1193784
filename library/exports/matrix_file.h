// The pressure images of one foot as a matrix file (text or raw bytes), and the
// point files of the maximum images for numerically controlled milling.
#pragma once

#include <cstdint>
#include <string>

#include "acquisition/acquisition.h"
#include "results/walkway_results.h"

namespace vardbox {

enum class TMatrixFormat : uint8_t { Text, Raw };

// The images written and, on the walkway, the 64 x 64 window cut around the step.
struct TMatrixSelection {
  int32_t First = 0;  // image indices, both written
  int32_t Last = -1;
  bool CutOut = false;
  int32_t StartColumn = 0;  // first column of the cut-out
  int32_t Count() const { return Last >= First ? Last - First + 1 : 0; }
};

// Side of the walkway cut-out, in sensors.
constexpr int kCutOutSize = 64;

// The images of `foot` (1 left, another right; 0 also both for the types of one
// picture); the walkway's steps come from `walk`.
TMatrixSelection MatrixSelection(const TAcqui& a, uint8_t foot, const TDrResults& walk);

// The selected images, values below `threshold` written as 0.
std::string BuildMatrixFile(const TAcqui& a, const TMatrixSelection& selection,
                            TMatrixFormat format, uint8_t threshold);

// Image `image` doubled twice, one "X..Y..Z.." line for every point above 0 with its
// value scaled by `peakValue` percent. Windows-1252 and CR LF, as every text export.
std::string BuildIsoNcFile(const TAcqui& a, int image, uint8_t peakValue, uint8_t threshold);

}  // namespace vardbox
