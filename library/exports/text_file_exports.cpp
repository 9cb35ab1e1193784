// Files for other programs written from the current acquisition: the APD file, the
// milling point files, the matrix files and the standard set in the link folder.
#include <QDateTime>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "acquisition/acquisition.h"
#include "acquisition/acquisition_type.h"
#include "acquisition/walkway_acquisition.h"
#include "exports/apd_file.h"
#include "exports/matrix_file.h"
#include "exports/replaced_file.h"
#include "exports/run_export.h"
#include "exports/text_file_exports.h"
#include "platform/files.h"
#include "plates/plate_model.h"
#include "platform/ini_save.h"
#include "settings/box_log.h"
#include "settings/current_measure.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "vardbox.h"

namespace vardbox {

namespace fs = std::filesystem;

namespace {

// Answers of the exports in this file. They are checked in this order: record loaded, type
// accepted, then anything that stops the writing.
constexpr int32_t kDone = 1;
constexpr int32_t kNothingLoaded = -1;
constexpr int32_t kWrongType = -2;
constexpr int32_t kNotWritten = -3;

constexpr uint8_t kLeftFoot = 1;
constexpr uint8_t kRightFoot = 2;
constexpr uint8_t kPictureMode = 1;
constexpr int32_t kPictureSize = 400;
constexpr int32_t kWidePictureWidth = 800;  // a timed sequence on the long plate

// A record counts as loaded only with a key above 0, so a walkway pass held under key 0 is refused
// by the exports here.
bool Loaded() { return CurrentAcqui && CurrentAcqui->IdAcq > 0; }

// The types a matrix is written for: all but a single image and the posture recordings.
bool MatrixType(TAcqType type) {
  // The comparison relies on the order of the type codes: a type whose code lies above Walkway's
  // gets no matrix.
  return type != TAcqType::SingleImage && CodeOf(type) <= CodeOf(TAcqType::Walkway);
}

// Only the low byte of the host's value counts: 2 and 0x102 both give Raw, and anything else gives
// Text.
TMatrixFormat FormatOf(int32_t format) {
  return (format & 0xFF) == 2 ? TMatrixFormat::Raw : TMatrixFormat::Text;
}

// The walkway's step table; a walk without results gives no steps.
const TDrResults& WalkResults() {
  // The empty table is static so that the returned reference stays valid after the call.
  static const TDrResults kNoSteps;
  return CurrentWalk ? CurrentWalk->DrResults : kNoSteps;
}

int32_t ExportAsApd(const char* name, uint8_t foot) {
  if (!Loaded()) return kNothingLoaded;
  const TAcqui& a = *CurrentAcqui;
  // This too depends on the code order: types from Sequence upwards are refused before the name is
  // looked at.
  if (CodeOf(a.TypeAcq) >= CodeOf(TAcqType::Sequence)) return kWrongType;
  if (name == nullptr) return kNotWritten;
  const fs::path companion = ApdCompanionPath(name);
  // A missing companion file is only logged. The export goes on and ReadApdPatient is still called
  // with that path.
  if (!fs::exists(companion)) DebugTrace("ERR file not found " + companion.string());
  const std::string bytes = BuildApdFile(a, foot, ReadApdPatient(companion),
                                         QDateTime::currentDateTime(),
                                         CurrentMeasureSettings().Threshold);
  return WriteFileReplacing(name, bytes) ? kDone : kNotWritten;
}

// Writes one milling file per foot from the maximum images, which sit behind the recorded ones in
// Results. The record is changed when its results have to be computed first.
int32_t ExportAsIsoNc() {
  if (!Loaded()) return kNothingLoaded;
  TAcqui& a = *CurrentAcqui;
  if (a.TypeAcq != TAcqType::TwoFeet) return kWrongType;
  const std::optional<fs::path> link = LinkFolder();
  if (!link) return kNotWritten;
  // With 10 images the maxima have indexes 10 and 11, so Results needs at least 12 entries; 11 or
  // fewer trigger the calculation.
  const int maxImages[] = {a.NbImages, a.NbImages + 1};
  if (static_cast<int>(a.Results.size()) <= maxImages[1]) a.CalcResults(CurrentMeasureSettings());
  const char* const names[] = {"leftfoot.nc", "rightfoot.nc"};
  bool written = true;
  for (int side = 0; side < 2; ++side) {
    const int image = maxImages[side];
    // The size is checked again because the calculation may leave fewer entries; a foot without
    // one is written with peak 0.
    const uint8_t peak =
        image < static_cast<int>(a.Results.size()) ? a.Results[image].PeakValue : 0;
    // The &= operator does not short-circuit, so the right foot's file is still attempted after
    // the left one failed, and one failure makes the whole answer -3.
    written &= WriteFileReplacing(*link / names[side],
                                  BuildIsoNcFile(a, image, peak, SensorThreshold));
  }
  return written ? kDone : kNotWritten;
}

// Where the walkway cut-out lies, for the programs that read the matrix.
bool WritePositionKeys(uint8_t foot, const TMatrixSelection& s) {
  const std::optional<fs::path> link = LinkFolder();
  if (!link) return false;
  // Keys are numbered per foot, so both cut-outs can stand in the same section; any foot other
  // than 1 writes the keys ending in 2.
  const std::string n = foot == kLeftFoot ? "1" : "2";
  const platform::IniFormat format{platform::IniEncoding::Windows1252, true};
  return platform::writeIniEntries(platform::resolveNoCase(*link, "patient.ini"), format,
                                   {{"Position", "colstart" + n, std::to_string(s.StartColumn)},
                                    {"Position", "imgstart" + n, std::to_string(s.First)},
                                    {"Position", "nbImage" + n, std::to_string(s.Count())}});
}

// Selects the part of the recording that belongs to the foot, then writes it in the chosen format.
// The same selection feeds the position keys, so the keys describe exactly the matrix in the file.
int32_t ExportMatrix(const char* name, uint8_t foot, int32_t format) {
  if (!Loaded()) return kNothingLoaded;
  const TAcqui& a = *CurrentAcqui;
  if (!MatrixType(a.TypeAcq)) return kWrongType;
  if (name == nullptr) return kNotWritten;
  const TMatrixSelection selection = MatrixSelection(a, foot, WalkResults());
  DebugTrace(std::string("export ") + name);
  if (!WriteFileReplacing(name, BuildMatrixFile(a, selection, FormatOf(format), SensorThreshold)))
    return kNotWritten;
  // The keys are written only after the matrix. If they fail the answer is -3, although the matrix
  // file is already in place.
  if (a.TypeAcq == TAcqType::Walkway && !WritePositionKeys(foot, selection)) return kNotWritten;
  return kDone;
}

// Needs a loaded CurrentAcqui, and drops the result of the drawing.
void SavePicture(const fs::path& file, int32_t image, uint8_t foot, int32_t width) {
  VDSaveToFile(CurrentAcqui->IdAcq, image, foot, kPictureMode, 0, 0, width, kPictureSize,
               file.c_str(), 0);
}

// The walkway's step pictures, drawn by the walkway drawing into "_system.bmp".
void SaveWalkwayPictures(const fs::path& link) {
  const char* const targets[] = {"DynLF.bmp", "DynRF.bmp"};
  for (int step = 0; step < 2; ++step) {
    // Both drawings land in the same "_system.bmp", so the first must be moved to its target
    // before the second step is drawn.
    PlaceWalkwayPicture(DrawWalkwayStepPicture(CurrentAcqui->NbImages + 1, step), link / targets[step]);
  }
}

// Chooses file names by recording type and writes matrix and pictures into the link folder.
// Results of the single files are ignored: once the type is accepted the answer is 1.
int32_t ExportMatrixDyn(int32_t format) {
  if (!Loaded()) return kNothingLoaded;
  const TAcqType type = CurrentAcqui->TypeAcq;
  if (!MatrixType(type)) return kWrongType;
  const std::optional<fs::path> link = LinkFolder();
  // Nothing can be written without the folder; the answer stays that of the Part's
  // caller, which passes no inner result on.
  if (!link) return kDone;
  const std::string extension = FormatOf(format) == TMatrixFormat::Raw ? ".dat" : ".txt";
  // The foot is 1 or 2 where the recording has two sides, and 0 for the types written as one
  // matrix.
  const auto matrix = [&](const char* stem, uint8_t foot) {
    ExportMatrix((*link / (stem + extension)).c_str(), foot, format);
  };
  const int32_t images = CurrentAcqui->NbImages;
  switch (type) {
    case TAcqType::TwoFeet:
      matrix("DynLF", kLeftFoot);
      matrix("DynRF", kRightFoot);
      // Images are counted from 1 here, so with 10 images number 11 is the first one behind the
      // recording and 12 the second; these match indexes 10 and 11 used for the milling files.
      SavePicture(*link / "DynLF.bmp", images + 1, kLeftFoot, kPictureSize);
      SavePicture(*link / "DynRF.bmp", images + 1, kRightFoot, kPictureSize);
      break;
    case TAcqType::Walkway:
      matrix("DynLF", kLeftFoot);
      matrix("DynRF", kRightFoot);
      SaveWalkwayPictures(*link);
      break;
    case TAcqType::Sequence: {
      matrix("Pos", 0);
      const bool wide = CurrentAcqui->Plate.Model == TPlateModel::Passox;
      SavePicture(*link / "Pos.bmp", images + 1, 0, wide ? kWidePictureWidth : kPictureSize);
      break;
    }
    // A coupled recording gets its matrix but no picture.
    case TAcqType::Coupled:
      matrix("Kelmo", 0);
      break;
    default:
      matrix("St", 0);
      SavePicture(*link / "St.bmp", images, 0, kPictureSize);
      break;
  }
  return kDone;
}

}  // namespace

std::optional<fs::path> LinkFolder() {
  const std::optional<fs::path> link = platform::findFileNoCase(HostFolder, "link");
  // The error code overload keeps a failing folder check from throwing; it then counts as no
  // folder.
  std::error_code ec;
  if (!link || !fs::is_directory(*link, ec)) return std::nullopt;
  return link;
}

// CurrentAcqui must be set, because its key tells the drawing which record to use.
int32_t DrawWalkwayStepPicture(int32_t imageNo, int32_t step) {
  // Mode 1 cells, output 1: the file "_system.bmp".
  return VDDrawDRFoot(CurrentAcqui->IdAcq, static_cast<uint16_t>(imageNo), step, 1, 1);
}

void PlaceWalkwayPicture(int32_t drawResult, const fs::path& target) {
  // After a failed drawing the target keeps its earlier picture.
  if (drawResult <= 0) return;
  const std::optional<fs::path> drawn = platform::findFileNoCase(fs::current_path(), "_system.bmp");
  if (!drawn) return;
  std::error_code ec;
  // The old target goes first because copy_file does not overwrite an existing file by default.
  // File errors are swallowed here, so the caller learns nothing of them.
  fs::remove(target, ec);
  fs::copy_file(*drawn, target, ec);
  // Removing the source keeps a later call from taking this picture for its own.
  fs::remove(*drawn, ec);
}

}  // namespace vardbox

using namespace vardbox;

// Only the low byte of the foot is used, so 257 means foot 1.
VD_EXPORT int32_t VDExportAsAPD(const char* fileName, int32_t foot) {
  return RunExport(kNotWritten, [&] {
    return ExportAsApd(fileName, static_cast<uint8_t>(foot & 0xFF));
  });
}

VD_EXPORT int32_t VDExportAsIsoNC() {
  return RunExport(kNotWritten, [&] {
    return ExportAsIsoNc();
  });
}

VD_EXPORT int32_t VDExportMatrix(const char* fileName, int32_t foot, int32_t format) {
  return RunExport(kNotWritten, [&] {
    return ExportMatrix(fileName, static_cast<uint8_t>(foot & 0xFF), format);
  });
}

VD_EXPORT int32_t VDExportMatrixDyn(int32_t format) {
  return RunExport(kDone, [&] {
    return ExportMatrixDyn(format);
  });
}
