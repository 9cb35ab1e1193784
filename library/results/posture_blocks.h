// The posture result blocks handed to the host: plain arrays of singles.
#pragma once

#include "vardbox.h"

namespace vardbox {

constexpr int kPostResultCount = 24;
constexpr int kPostStatsCount = 41;
constexpr int kPostSpectrumCount = 46;

// Results of a timed pressure-plate sequence (image centres of pressure).
using TPostResult = ::TPostResult;  // declared for the host in vardbox.h
static_assert(sizeof(TPostResult) == kPostResultCount * sizeof(float));

enum TPostResultEntry : int {
  kResPathLength = 0,
  kResEllipseArea = 1,
  kResMeanSpeed = 2,
  kResSpeedX = 3,
  kResSpeedVarX = 4,
  kResSdX = 5,
  kResRangeX = 6,
  kResSpeedY = 7,
  kResSpeedVarY = 8,
  kResSdY = 9,
  kResRangeY = 10,
  kResMeanX = 11,
  kResMeanY = 12,
  kResFirstX = 13,
  kResFirstY = 14,
  kResRectArea = 15,
  kResCircleArea = 16,
  kResSectorArea = 17,
  kResMaxX = 18,
  kResMaxY = 19,
  kResMinX = 20,
  kResMinY = 21,
  kResSdXAgain = 22,
  kResSdYAgain = 23,
};

// Stabilometry of a posture window: 0 to 35 from the raw samples, 36 to 40 from the
// centre-of-gravity stream; 3 to 10 and 13 to 17 carry nothing.
using TPostStats = ::TPostStats;  // declared for the host in vardbox.h
static_assert(sizeof(TPostStats) == kPostStatsCount * sizeof(float));

enum TPostStatsEntry : int {
  kStatPathLength = 0,
  kStatEllipseSurface = 1,  // pi a b, 1000 when it exceeded 100000
  kStatMeanSpeed = 2,
  kStatMeanX = 11,
  kStatMeanY = 12,
  kStatMaxX = 18,
  kStatMaxY = 19,
  kStatMinX = 20,
  kStatMinY = 21,
  kStatSdX = 22,
  kStatSdY = 23,
  kStatSpeedResidual = 24,       // entry 26 minus the norm polynomial of the mean Y
  kStatLengthSurfaceRatio = 25,  // path / (A e^(k surface))
  kStatSpeedSd = 26,             // spread of the instantaneous speed
  kStatAxisA = 27,
  kStatAxisB = 28,
  kStatAxisAngle = 29,  // radians
  kStatCorrelationXY = 30,
  kStatPathX = 31,
  kStatPathY = 32,
  kStatApAngle = 33,           // degrees
  kStatForceCentreAngle = 34,  // degrees
  kStatLateralAngle = 35,      // degrees
  kStatCogMeanX = 36,
  kStatCogMeanY = 37,
  kStatCogPathLength = 38,
  kStatCogEllipseSurface = 39,
  kStatCogMeanSpeed = 40,
};

// Spectral results: band ratios of the centre of gravity (0, 1) and of the raw
// samples (2 to 5), then the first ten spectral points of the centre of gravity.
using TPostSpectrum = ::TPostSpectrum;  // declared for the host in vardbox.h
static_assert(sizeof(TPostSpectrum) == kPostSpectrumCount * sizeof(float));

enum TPostSpectrumEntry : int {
  kSpecCogBand1X = 0,       // per cent of 0.04-0.6 Hz in 0.16-0.24 Hz; + 1 for Y
  kSpecRawBand1X = 2,       // + 1 for Y
  kSpecRawBand2X = 4,       // 0.26-0.34 Hz; + 1 for Y
  kSpecPointFrequency = 6,  // point j (1..10) of axis a at 6 + 2 (j - 1) + a, Hz
  kSpecPointValue = 26,     // its value at 26 + 2 (j - 1) + a
};

constexpr int kSpectralPointCount = 10;  // spectral points reported per axis

}  // namespace vardbox
