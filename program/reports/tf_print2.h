// The second report module, made with the first and owned by it: the walkway detail
// and the comparison of two measurements with a walkway, the appointment book's page and
// the landmark report. Its pages take the first module's practice header, patient block
// and footer, and it turns the walkway footprints upright for the comparison.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "shell/measure_kind.h"

namespace platform::report {
class Report;
}

namespace vard99 {

struct Configuration;
class CursorSource;
class MeasureRows;
class TF_Data;
class TF_Print;
class TMesures;

class TF_Print2 {
 public:
  TF_Print2(TF_Print& print, Configuration& config);
  ~TF_Print2();
  TF_Print2(const TF_Print2&) = delete;
  TF_Print2& operator=(const TF_Print2&) = delete;

  // The model and data module; the main window's and the program's when none is given.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  void setData(TF_Data* data) { data_ = data; }

  // Gives the print dispatch of the first module the walkway detail and comparison.
  void Register();

  // `source` turned by `angle` degrees about `centre` into `target`, of the source's size
  // and 24-bit pixels; a pixel whose source lies outside is white.
  static void RotateBitmap(const QImage& source, QImage& target, double angle, QPoint centre);

  // Where the comparison puts measurement n's picture (report units; it keeps its top)
  // and the size the library draws it at, by its kind and image size; `note` is the
  // measurement's note, whose column the other kinds take.
  struct ComparePlacement {
    double left = 0, width = 0, height = 0;
    int renderWidth = 0, renderHeight = 0;
  };
  static ComparePlacement PlaceComparePicture(MeasureKind kind, bool smallImages, int n,
                                              const QRectF& note);

  // The walkway detail of the current slot; what it reached when a step fails (logged).
  platform::report::Report* PrepareDRDetail();
  // The comparison of slots 1 and 2, one of them a walkway.
  platform::report::Report* PrepareDRCompare();
  // The appointment book's page picture ("_system.bmp" of the program folder) under its
  // title, `width` × `height` report units from the band's top left.
  platform::report::Report* PrepareAgenda(const QString& title, const QString& userText, int width,
                                          int height);
  // The landmark picture ("_system.bmp" of the program folder) and the result lines but
  // the first two.
  platform::report::Report* PrepareVevovReport(const QStringList& resultLines);

  // The agenda report in that orientation, and the room its page picture has there: the
  // paper less its margins, its title and its footer band, in report units.
  QSize AgendaPictureArea(bool landscape);

  // The layout of report `name` as the last fill left it; null when not read.
  platform::report::Report* Layout(const QString& name) const;

 private:
  TMesures* Measures() const;
  TF_Data* Data() const;
  platform::report::Report* Read(const QString& name);
  // Report `name` with the practice header and footer, and the patient block of the
  // current slot's measurement.
  platform::report::Report* Begin(const QString& name, bool patientBlock);
  void FillDRDetail(platform::report::Report& r);

  TF_Print& print_;
  Configuration& config_;
  TMesures* measures_ = nullptr;
  TF_Data* data_ = nullptr;
  std::map<QString, std::unique_ptr<platform::report::Report>> layouts_;
  std::unique_ptr<MeasureRows> rows_;
  std::unique_ptr<CursorSource> practice_;
};

}  // namespace vard99
