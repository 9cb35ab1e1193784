/*
 * Turns one foot of an acquisition into the text of an APD file. BuildApdFile takes the frame
 * around the footprint from ApdWindow and the images to write from ImagesOf, gathers the header
 * lines, then lets AppendWindow add one block of values per image. A single window serves the
 * whole file, so the size of each block agrees with the counts given in the header. The patient
 * fields come in ready made: ReadApdPatient reads them from a companion file whose path
 * ApdCompanionPath derives. BuildApdFile returns the text and writes no file itself.
 */
#include "exports/apd_file.h"

#include <QString>
#include <span>
#include <utility>
#include <vector>

#include "acquisition/acquisition_type.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace vardbox {
namespace {

constexpr int kCompanionSuffixLength = 7;  // "_DL.apd"
constexpr uint8_t kLeftFoot = 1;
constexpr uint8_t kRightFoot = 2;

// The images of the export: the one of the [Data] block, then those numbered from 1.
struct TApdImages {
  // Index of the image written under [Data]; it stays 0 for a static acquisition.
  int Window = 0;
  // Index of the image that becomes [Data1].
  int First = 0;
  int Count = 0;  // numbered images; none for a static acquisition
};

// A two-feet record holds the left foot's images first, then the right foot's, then one more image
// for each foot. With 20 images the left foot gets 0 to 9 and window image 20, the right foot 10
// to 19 and window image 21.
TApdImages ImagesOf(const TAcqui& a, uint8_t foot) {
  if (a.TypeAcq != TAcqType::TwoFeet) return {};
  const int half = a.NbImages / 2;
  if (foot >= kRightFoot) return {a.NbImages + 1, half, a.NbImages - half};
  return {a.NbImages, 0, half};
}

// An empty value still gives "key=", so a field without content keeps its line in the file.
std::string Key(const char* key, const std::string& value) { return std::string(key) + "=" + value; }

// One line per window line: each value followed by a tab. Cells beyond the plate are 0.
void AppendWindow(std::vector<std::string>& lines, const TAcqui& a, int image,
                  const TApdWindow& w) {
  const std::span<const uint8_t> pixels = a.Image(image);
  const int columns = a.Plate.NbCapX;
  const int plateLines = a.Plate.NbCapY;
  for (int r = w.StartX; r < w.StartX + w.CountX; ++r) {
    std::string line;
    for (int c = w.StartY; c < w.StartY + w.CountY; ++c) {
      // A line steps by NbCapY values, as the importing programs expect.
      const std::size_t index = static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * plateLines;
      // The window's margin can run past the last line or column of the plate, and a step of
      // NbCapY can lead past the end of the pixels, so the index is checked as well as the
      // position.
      const bool onPlate = r < plateLines && c < columns && index < pixels.size();
      line += std::to_string(onPlate ? pixels[index] : 0);
      line += '\t';
    }
    lines.push_back(std::move(line));
  }
}

}  // namespace

std::filesystem::path ApdCompanionPath(const std::string& apdFile) {
  const QString name = QString::fromStdString(apdFile);
  // Counted in QString characters, not UTF-8 bytes: "C12_DL.apd" has 10, keeps 3 and gives
  // "C12.ini". The floor of 0 matters because left() returns the whole string for a negative
  // length.
  const QString stem = name.left(std::max<qsizetype>(0, name.size() - kCompanionSuffixLength));
  return std::filesystem::path((stem + ".ini").toStdString());
}

// Several keys differ from the fields they fill: Address goes to Street, Note to Remark and
// ShoeSize to Size.
TApdPatient ReadApdPatient(const std::filesystem::path& companion) {
  const platform::IniFile ini(companion);
  const auto read = [&](const char* key) { return ini.readString("Patient", key); };
  TApdPatient p;
  p.FirstName = read("FirstName");
  p.LastName = read("LastName");
  // Our program writes the birth date as BirthDate.
  p.BirthDay = ini.valueExists("Patient", "BirthDay") ? read("BirthDay") : read("BirthDate");
  p.Sex = read("Sex");
  p.Street = read("Address");
  p.City = read("City");
  p.ZIPCode = read("ZipCode");
  p.Country = read("Country");
  p.Remark = read("Note");
  p.Size = read("ShoeSize");
  return p;
}

TApdWindow ApdWindow(const TAcqui& a, uint8_t foot, uint8_t threshold) {
  // Both feet of a dynamic acquisition export the left one: its bounds frame it.
  const uint8_t boundsFoot =
      a.TypeAcq == TAcqType::TwoFeet && foot < kRightFoot ? kLeftFoot : foot;
  int32_t top = 0, left = 0, height = 0, width = 0;
  a.FootBounds(boundsFoot, threshold, top, left, height, width);
  // Moving the start back by one lengthens the count by one, so the far edge stays put. Top 5 and
  // height 10 give StartX 4 and CountX 13; top 0 has no room before it and gives 0 and 12.
  if (top > 0) {
    --top;
    ++height;
  }
  if (left > 0) {
    --left;
    ++width;
  }
  return {top, left, height + 2, width + 2};
}

std::string BuildApdFile(const TAcqui& a, uint8_t foot, const TApdPatient& p, const QDateTime& now,
                         uint8_t threshold) {
  const bool dynamic = a.TypeAcq == TAcqType::TwoFeet;
  const TApdWindow w = ApdWindow(a, foot, threshold);
  const TApdImages images = ImagesOf(a, foot);
  const char* side = foot == kLeftFoot ? "L" : foot == kRightFoot ? "R" : "B";
  const std::string columns = std::to_string(a.Plate.NbCapX);
  const std::string pitch = std::to_string(platform::roundHalfEven(a.Plate.DimCapX));

  std::vector<std::string> lines = {
      "[General]",
      Key("description", "QL Importfile"),
      Key("Source", "Kostra"),
      Key("ApdVersion", "2.00"),
      Key("Date", now.toString("dd-MM-yyyy").toStdString()),
      Key("Time", now.toString("hh:mm:ss").toStdString()),
      Key("UnitDistance", "mm"),
      Key("UnitPressure", ""),
      Key("UnitTime", "ms"),
      "[Customer]",
      Key("SpeakTo", ""),
      Key("AcadDegree", ""),
      Key("FirstName", p.FirstName),
      Key("LastName", p.LastName),
      Key("BirthDay", p.BirthDay),
      Key("Sex", p.Sex),
      Key("Street", p.Street),
      Key("City", p.City),
      Key("ZIPCode", p.ZIPCode),
      Key("Country", p.Country),
      Key("Remark", p.Remark),
      Key("FootSide", side),
      Key("Size", p.Size),
      "[Technical]",
  };
  if (dynamic) {
    // Milliseconds between images; a record without a rate gives none.
    const double period = a.Frequence > 0 ? 1000.0 / a.Frequence : 0.0;
    // The dot is requested explicitly; a rate of 30 gives "33.3".
    lines.push_back(Key("TimeDiff", platform::formatNumber("%3.1f", period,
                                                           platform::DecimalSeparator::Dot)));
  }
  // These match the numbered blocks below: 20 images give 1 to 10, a static acquisition 0 to 0.
  lines.push_back(Key("MinIdx", dynamic ? "1" : "0"));
  lines.push_back(Key("MaxIdx", std::to_string(dynamic ? a.NbImages / 2 : 0)));
  lines.push_back(Key("MaxSensorsX", columns));
  lines.push_back(Key("MaxSensorsY", columns));
  lines.push_back(Key("StartSensX", std::to_string(w.StartX)));
  lines.push_back(Key("StartSensY", std::to_string(w.StartY)));
  lines.push_back(Key("SensCountX", std::to_string(w.CountX)));
  lines.push_back(Key("SensCountY", std::to_string(w.CountY)));
  lines.push_back(Key("LDistX", pitch));
  lines.push_back(Key("LDistY", pitch));

  lines.push_back("");
  lines.push_back("[Data]");
  AppendWindow(lines, a, images.Window, w);
  lines.push_back("");
  for (int n = 1; n <= images.Count; ++n) {
    lines.push_back("[Data" + std::to_string(n) + "]");
    // Block numbers start at 1 and image indexes at First, hence the minus one: for the right foot
    // of 20 images, [Data1] is image 10.
    AppendWindow(lines, a, images.First + n - 1, w);
    lines.push_back("");
  }
  // Converted once, over the joined text, so everything added to the lines before this point must
  // be UTF-8.
  return platform::utf8ToCp1252(platform::joinCrlf(lines));
}

}  // namespace vardbox
