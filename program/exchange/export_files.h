// The files the main window's picture exports write for the practice and for outside
// programs: the patient information file, the sizes of the pictures, the names of
// attached pictures and the time stamp in them.
#pragma once

#include <QDateTime>
#include <QSize>
#include <filesystem>
#include <string>

#include "shell/measure_kind.h"

namespace vard99 {

// What the exports tell the user once the file is written.
inline constexpr const char* kDone = "Opération réussie...";

struct Configuration;
class TF_Data;

// The picture size of the copy, save and attach commands for a slot of that kind
// recorded on that plate: a walkway is wide, the three-part plate 13 twice as wide as
// high, everything else square.
QSize MeasurePictureSize(MeasureKind kind, int plate);
// The outside programs' image: wide for a walkway, square otherwise.
QSize ExportPictureSize(MeasureKind kind);

// A picture at the size of the plate on a 96-dpi page: the plate's width in millimetres
// (sensor pitch x sensor count, rounded, at least 1; three plates side by side for plate
// 12) at 3.78 pixels a millimetre; a third as high for plate 12, half for plate 13.
QSize RealSizePicture(double sensorPitchMm, int sensorCount, int plate);
// That picture's width before rounding, which scales a dragged rectangle into it.
double RealSizeWidth(double sensorPitchMm, int sensorCount, int plate);

// The clock in the system's date and time format with "/", ":" and blanks removed.
std::string ExportTimeStamp(const QDateTime& when, const Configuration& config);

// `stem` + `extension` when no such file is in `folder`, else the first free of
// `stem`_2, _3, ... : two attachments in the same second keep their own files.
std::string FreeAttachmentName(const std::filesystem::path& folder, const std::string& stem,
                               const std::string& extension);

// The patient information file: the current patient, examination and measurement of
// the data module and the connected plate's sensors, written into `file` in
// Windows-1252 with CRLF line ends; the file's other keys stay.
void WriteExportIni(TF_Data& data, const Configuration& config, const std::filesystem::path& file);

}  // namespace vard99
