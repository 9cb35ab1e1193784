// The measurement reports on the started library: measurements recorded on the
// simulated plate and loaded into the model, the footprint views beside them, the
// report module filling its pages; pictures pass through a working folder of the test's
// own, and printed pages go to PDF files.
#pragma once

#include <QTemporaryDir>
#include <filesystem>

#include "footprint/tests/footprint_fixture.h"
#include "platform/report/report.h"
#include "reports/measure_reports.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"

namespace vard99::testing {

class ReportTest : public FootprintTest {
 protected:
  void SetUp() override {
    FootprintTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path().toStdString());
    config_.ShortDateFormat = "dd/mm/yyyy";
    config_.Units.Weight = "kg";
    config_.Units.Surface = "cm²";
    config_.Units.Pressure = "kPa";
    config_.Units.Length = "mm";
    config_.Units.Area = "mm²";
    config_.Units.Speed = "mm/s";
    config_.Units.InverseLength = "1/mm";
    WritePrintOptions(config_, false, false);
  }
  void TearDown() override {
    print_.reset();
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    FootprintTest::TearDown();
  }
  // The library, the views and the report module on the model.
  void StartReports(const char* scene = "standing", bool posturePlate = false) {
    Start(scene, posturePlate);
    print_ = std::make_unique<TF_Print>(config_, true);
    reports().setMeasures(model_.get());
    reports().setData(&data());
  }
  MeasureReports& reports() { return print_->Reports(); }

  template <typename Component>
  static Component& Find(const platform::report::Report& r, const char* name) {
    auto* c = r.find<Component>(QLatin1String(name));
    if (!c) throw std::runtime_error(std::string("no component ") + name);
    return *c;
  }
  static QString Text(const platform::report::Report& r, const char* name) {
    return Find<platform::report::Label>(r, name).text;
  }
  // The hand-over file is gone from the working folder.
  bool HandOverLeft() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path().toStdString()))
      if (QString::fromStdString(entry.path().filename().string()).toLower() == "_system.bmp")
        return true;
    return false;
  }

  // The coloured pixels of a printed page inside a detail-band rectangle (report units)
  // of a page with the practice header, drawn by pdftoppm.
  static int ColouredPixels(const QString& pdf, const QRectF& detailRect) {
    constexpr int kDpi = 48;
    constexpr double kMargin = 10 / 25.4 * 96, kHeader = 104;
    const QImage page = platform::report::testing::pdfPageImage(pdf, 1, kDpi);
    const QRectF units = detailRect.translated(kMargin, kMargin + kHeader);
    const QRect pixels(int(units.left() * kDpi / 96), int(units.top() * kDpi / 96),
                       int(units.width() * kDpi / 96), int(units.height() * kDpi / 96));
    int coloured = 0;
    for (int y = pixels.top(); y <= pixels.bottom() && y < page.height(); ++y)
      for (int x = pixels.left(); x <= pixels.right() && x < page.width(); ++x)
        coloured += QColor(page.pixel(x, y)).hsvSaturation() > 80;
    return coloured;
  }

  QTemporaryDir folder_;
  std::filesystem::path previous_;
  std::unique_ptr<TF_Print> print_;
};

}  // namespace vard99::testing
