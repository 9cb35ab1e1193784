// TMesures, the model of the measurements loaded for display: four slots (1 to 4), each
// holding one measurement's acquisition key, kind, image counts and current image, its
// display settings, texts and keys, and its posture results. Slots 1 and 2, and 3 and 4,
// form pairs: a two-feet dynamic measurement ("D") fills a whole pair, the left foot in
// the first slot, the right foot in the second. The views read the fields directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/display_mode.h"
#include "shell/measure_kind.h"
#include "vardbox.h"

namespace platform {
class PaintBox;
}

namespace vard99 {

struct Configuration;
class TF_Data;

inline constexpr int kSlotCount = 4;
// A coupled measurement counts its images in posture samples: frequency div 5 a pressure
// image.
inline constexpr int kCoupledFrequencyDivisor = 5;

// The main window's pages that RefreshView paints.
enum RefreshedView : uint8_t {
  kViewAcquisition = 4,
  kViewAnalysis = 5,
  kViewSequence = 6,
  kViewComparison = 8,
  kViewVideo = 11,
};

// LoadSlot's results.
enum LoadResult : int32_t {
  kSlotLoaded = 1,
  kSlotUnloaded = 0,
  kLoadDataFailed = -1,
  kLoadDataPostFailed = -2,
  kHeightMissing = -3,
};

// One slot; a freshly reset slot has the values given here.
struct TMesureSlot {
  int32_t AcqKey = 0;         // Data.ID_Acq; 0: the slot is empty
  int32_t PostureKey = 0;     // Data.VP of a coupled measurement
  MeasureKind Kind = MeasureKind::Static;  // Mesure.TYPE
  int32_t ImageCount = 1;     // posture samples for a coupled measurement
  int32_t CurrentImage = 1;   // 1 .. ImageCount + 1, the last being the global image
  int32_t CouplingIndex = 1;  // posture sample shown, 1 .. ImageCount + 1
  vard99::DisplayMode DisplayMode = vard99::DisplayMode::Normal;
  uint8_t Foot = 0;  // 0 not in a pair, 1 left, 2 right
  std::string PatientName, ExamDate, MeasureTime;
  std::string PatientNoteLine, ExamNoteLine, MeasureNoteLine;
  std::string ProtocolCode;
  int32_t DurationMs = 0;
  uint16_t Frequency = 0;
  std::string StimulationLabel;
  uint8_t SituationCode = 0;  // 0 eyes open, 1 eyes closed
  uint8_t TypePatient = 0;
  int32_t NormKey = 0;
  int32_t PatientKey = 0, ExamKey = 0, MeasureKey = 0;
  uint8_t IsoPc1 = 0, IsoPc2 = 0, IsoPc3 = 0;  // not cleared by a reset
  int32_t PlateRows = 0;  // sensor rows of the recording plate, at least 1 once loaded
  TPostStats PostureStats{};
  TPostSpectrum PostureSpectrum{};
  // A coupled series waiting to be loaded; neither reset nor copied.
  int32_t QueuedExamKey = 0, QueuedMeasureKey = 0;
};

class TMesures {
 public:
  // Create: every paint box reference on `box`, all slots reset.
  TMesures(platform::PaintBox* box, TF_Data& data, const Configuration& config);

  // Slot 1 to 4.
  TMesureSlot& Slot(int slot);
  const TMesureSlot& Slot(int slot) const;
  // The other slot of the slot's pair (1 <-> 2, 3 <-> 4).
  static int Partner(int slot);

  // Empties the posture key list; called when the main window goes.
  void FreeStreams();

  // Loads the measurement under the Mesure cursor (its Examen, Patient, Data and Posturo
  // rows) into the slot: a LoadResult. A failure is told to the user and leaves the
  // slot empty.
  int32_t LoadSlot(int slot, int32_t key);
  // Empties the slot and frees its comparison child window.
  void ResetSlot(int slot);
  // Empties the slot, and its partner for a "D"; the comparison page may load again.
  void UnloadSlot(int slot);
  // Every field but the queued keys; the posture channels follow when a "C" is involved.
  void CopySlot(int to, int from);
  void SetSlotView(int slot, uint8_t iso1, uint8_t iso2, uint8_t iso3);

  // Image stepping; a "D" partner shows the same image.
  void FirstImage(int slot);
  void PrevImage(int slot);
  void NextImage(int slot);
  void LastImage(int slot);
  // The pressure image shown for the slot's posture sample CouplingIndex.
  int32_t CouplingImageIndex(int slot) const;

  // Draws the paint boxes of a page afresh, before it returns; the result means nothing.
  int32_t RefreshView(uint8_t view);
  // The four PostureKey values into PostureKeyList, handed to the library's posture
  // channels: the library's result.
  int32_t LoadMultiPost();
  // Refreshes the report composer and, with `relayout`, lays the views out again.
  void RelayoutViews(bool relayout);

  uint8_t LoadedCount = 0;  // measurements loaded, a "D" pair counted once
  uint8_t CurrentSlot = 1;
  uint8_t CurrentView = 0;
  MeasureKind LastKind = MeasureKind::Static;
  int16_t LastPlateClass = 0;  // 1 images of 8192 bytes, 2 walkway, 0 other
  std::array<int32_t, kSlotCount> PostureKeyList{};
  float SplitRatio = 0;
  bool NoteModified = false;
  platform::PaintBox* AcquisitionBox = nullptr;
  platform::PaintBox* AnalysisBox = nullptr;
  platform::PaintBox* SequenceBox = nullptr;
  platform::PaintBox* VideoBox = nullptr;

 private:
  // LoadSlot's steps.
  void FreePartnerFor(int slot);
  void ReadCoupledPosture(TMesureSlot& s);
  void ReadTexts(TMesureSlot& s);
  int32_t PlateRowsOfLoadedAcquisition();
  // A failure told to the user: the slot is emptied and `result` returned.
  int32_t Fail(int slot, const std::string& message, int32_t result);
  // An empty slot that keeps the queued keys and iso percentages of `s`.
  static TMesureSlot Emptied(const TMesureSlot& s);
  // LoadedCount from the slots.
  void Recount();
  void PartnerFollows(int slot);

  std::array<TMesureSlot, kSlotCount> slots_;
  TF_Data& data_;
  const Configuration& config_;
};

}  // namespace vard99
