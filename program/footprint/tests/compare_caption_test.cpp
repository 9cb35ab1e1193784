// The caption block of a comparison child: the measurement's kind, patient, date and time,
// its duration and frequency but for a static, its situation and its note.
#include <gtest/gtest.h>

#include "footprint/tfm_compare.h"
#include "measurements/t_mesures.h"

namespace vard99 {
namespace {

TMesureSlot Slot(MeasureKind kind, int32_t durationMs, uint16_t frequency) {
  TMesureSlot s;
  s.Kind = kind;
  s.AcqKey = 7;
  s.PatientName = "MARTIN Lea";
  s.ExamDate = "14/03/2026";
  s.MeasureTime = "09:30:05";
  s.DurationMs = durationMs;
  s.Frequency = frequency;
  s.StimulationLabel = "Yeux fermés";
  s.MeasureNoteLine = "Debout";
  return s;
}

TEST(CompareCaption, TheBlockHasALineForEachTextAndTheTimingButForAStatic) {
  struct Case {
    const char* what;
    TMesureSlot slot;
    QString block;
  };
  const Case cases[] = {
      {"a static: four lines and the note", Slot(MeasureKind::Static, 0, 0),
       "Statique\nMARTIN Lea\n14/03/2026\n09:30:05\nDebout"},
      {"a dynamic of 1500 ms at 100 Hz: the timing, then the situation line",
       Slot(MeasureKind::Dynamic, 1500, 100),
       "Dynamique\nMARTIN Lea\n14/03/2026\n09:30:05 - 1.5s - 100Hz\nYeux fermés\nDebout"},
      {"a posture of 20 s at 40 Hz", Slot(MeasureKind::Posture, 20000, 40),
       "Posturologique\nMARTIN Lea\n14/03/2026\n09:30:05 - 20s - 40Hz\nYeux fermés\nDebout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TfmCompare::CaptionBlock(c.slot), c.block);
  }
}

}  // namespace
}  // namespace vard99
