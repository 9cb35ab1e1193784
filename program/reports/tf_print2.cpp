/*
 * Fills the walkway detail, comparison, agenda and ppVevov reports and hands each back ready to
 * print. Begin() fetches a layout through Read(), fills the practice frame and, if asked, the
 * patient block; the Prepare methods then set labels and pictures by component name, while the
 * agenda goes straight to Read(). Layouts stay in layouts_ and are filled again at the next print,
 * so a fill has to clear or overwrite what the one before left. Drawings of the measurement
 * library arrive as bitmap files: an old file is removed, the library draws, the picture is loaded
 * and the file deleted.
 */
#include "reports/tf_print2.h"

#include <QTableWidget>
#include <cmath>
#include <exception>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <system_error>

#include "footprint/tfm_ana_drov.h"
#include "footprint/tfm_spacio_temp.h"
#include "measurements/t_mesures.h"
#include "platform/files.h"
#include "platform/report/report.h"
#include "platform/report/report_component.h"
#include "reports/hand_over.h"
#include "reports/report_layouts.h"
#include "reports/report_pictures.h"
#include "reports/report_sources.h"
#include "reports/tf_print.h"
#include "shell/app_log.h"
#include "shell/chart_pictures.h"
#include "shell/configuration.h"
#include "shell/graph_chart.h"
#include "shell/library_switches.h"
#include "shell/logo_picture.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "shell/tfm_cab.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace report = platform::report;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kSmallImage = 8192;  // bytes of an image of the smaller walkway plates
constexpr const char* kCartoFile = "_carto.BMP";
constexpr const char* kPhasesFile = "_bGraph.bmp";
constexpr const char* kProgramPicture = "_system.bmp";
constexpr double kScaleWidth = 679;
// Grid row 0 is skipped, so the lines are rows 1 to 10. The detail page numbers its labels from 0
// (ppSpacio0 to ppSpacio9), the comparison from 1 (ppCompLabel1 to ppCompLabel10).
constexpr int kSpacioRows = 10;

template <typename Component>
Component* Find(const report::Report& r, const QString& name) {
  return r.find<Component>(name);
}

QString Numbered(const char* prefix, int n) {
  return QLatin1String(prefix) + QString::number(n);
}

void Put(const report::Report& r, const QString& name, const QString& text) {
  if (auto* label = Find<report::Label>(r, name)) label->text = text;
}

// QTableWidget gives null for a cell that was never set; that and a missing grid both read as
// empty text, so callers need no checks.
QString Cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid != nullptr ? grid->item(row, column) : nullptr;
  return item != nullptr ? item->text() : QString();
}

// A bitmap file that may lie there in any case: its picture, the file then deleted.
QImage TakeFile(const fs::path& folder, const char* name) {
  const auto found = platform::findFileNoCase(folder, name);
  if (!found) return {};
  // The constructor reads the whole picture at once, so the file can go right after. The
  // error_code overload keeps a failed deletion from throwing.
  QImage picture(QString::fromStdString(found->string()));
  std::error_code ec;
  fs::remove(*found, ec);
  return picture;
}

// Run before the library draws, so that a file left by an earlier print cannot be taken for the
// new drawing.
void RemoveFile(const fs::path& folder, const char* name) {
  if (const auto found = platform::findFileNoCase(folder, name)) {
    std::error_code ec;
    fs::remove(*found, ec);
  }
}

// A spatio-temporal row as the reports print it: caption, left value, right value.
QString SpacioLine(const QTableWidget* grid, int row) {
  // Widths of 28, 5 and 5 with two blanks give 40 characters, right-aligned in their columns. The
  // widths are minimums: a longer caption is not cut but pushes the values to the right.
  return QString::asprintf("%28s %5s %5s", Cell(grid, row, 0).toUtf8().constData(),
                           Cell(grid, row, 1).toUtf8().constData(),
                           Cell(grid, row, 2).toUtf8().constData());
}

QString SpacioValues(const QTableWidget* grid, int row) {
  return QString::asprintf("%5s %5s", Cell(grid, row, 1).toUtf8().constData(),
                           Cell(grid, row, 2).toUtf8().constData());
}

// The walkway footprint, drawn along its length, stood upright: squared, turned a
// quarter about its top-left square and cut to the walk's width.
QImage Upright(const QImage& drawn, bool smallImages) {
  QImage square(drawn.width(), drawn.width(), QImage::Format_RGB888);
  square.fill(Qt::white);
  {
    // A 600 by 300 drawing fills the top half of a 600 by 600 square and the rest stays white.
    // Rows are copied one at a time because scan lines can end in padding bytes.
    const QImage rgb = drawn.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < std::min(rgb.height(), square.height()); ++y)
      std::copy_n(rgb.constScanLine(y), size_t(rgb.width()) * 3, square.scanLine(y));
  }
  const int h = square.height();
  QImage turned;
  // The turn is counter-clockwise: in a 600 square, pixel (x, y) of the result comes from (599 -
  // y, x). The right end of the drawing gets to the top and its rows 0 to 299 become columns 0 to
  // 299, so the cut at h / 2 keeps just the drawing. A 900 by 300 drawing is cut at h / 3, again
  // 300.
  TF_Print2::RotateBitmap(square, turned, -90, QPoint(h / 2, h / 2));
  return turned.copy(0, 0, smallImages ? h / 2 : h / 3, h);
}

}  // namespace

TF_Print2::ComparePlacement TF_Print2::PlaceComparePicture(MeasureKind kind, bool smallImages,
                                                           int n, const QRectF& note) {
  // Walkway drawings are rendered lying and then turned by Upright(), so their sides swap: 600 by
  // 300 becomes 300 by 600, the 1 to 2 of 186 by 372, and 900 by 300 becomes the 1 to 3 of 186 by
  // 558. The printed and rendered sizes have to change together.
  const double walkLeft = n == 1 ? 104 : 474;
  if (kind == MeasureKind::Posture && smallImages)
    return {note.left(), note.width(), note.width() / 2, 1000, 500};
  if (kind == MeasureKind::Walkway && smallImages) return {walkLeft, 186, 372, 600, 300};
  if (kind == MeasureKind::Walkway) return {walkLeft, 186, 558, 900, 300};
  return {note.left(), note.width(), note.width(), 500, 500};
}

TF_Print2::TF_Print2(TF_Print& print, Configuration& config) : print_(print), config_(config) {}

TF_Print2::~TF_Print2() = default;

// Both fills ignore the slots passed in and read the measurements through Measures(). They hold
// this object's address, so it has to live as long as the dispatch may run them.
void TF_Print2::Register() {
  print_.SetFill(QStringLiteral("ppDRDetail"),
                 [this](const PrintSlots&) { return PrepareDRDetail(); });
  print_.SetFill(QStringLiteral("ppDRCompare"),
                 [this](const PrintSlots&) { return PrepareDRCompare(); });
}

// Goes over the target and looks up where each pixel comes from, so the turn leaves no holes. The
// target keeps the source's size: what turns out of it is lost, and pixels without a source become
// white.
void TF_Print2::RotateBitmap(const QImage& source, QImage& target, double angle, QPoint centre) {
  const QImage from = source.convertToFormat(QImage::Format_RGB888);
  target = QImage(from.size(), QImage::Format_RGB888);
  const double theta = -angle * std::numbers::pi / 180;
  const double c = std::cos(theta), s = std::sin(theta);
  const int a = centre.x(), b = centre.y();
  for (int y = target.height() - 1; y >= 0; --y) {
    uchar* line = target.scanLine(y);
    for (int x = target.width() - 1; x >= 0; --x) {
      // Doubled offsets plus one stand for pixel centres. With angle -90 and centre (300, 300),
      // target (0, 0) gives g = h = -599, so m = (599 - 1) / 2 = 299 and n = (-599 - 1) / 2 =
      // -300, and the source pixel is (599, 0).
      const double g = 2.0 * x - 2.0 * a + 1, h = 2.0 * y - 2.0 * b + 1;
      // Nearest integer with halves to even, then halved toward zero.
      const int m = (static_cast<int>(std::nearbyint(c * g - s * h)) - 1) / 2;
      const int n = (static_cast<int>(std::nearbyint(s * g + c * h)) - 1) / 2;
      const int sx = a + m, sy = b + n;
      uchar* pixel = line + size_t(x) * 3;
      if (sx < 0 || sy < 0 || sx >= from.width() || sy >= from.height()) {
        pixel[0] = pixel[1] = pixel[2] = 255;
      } else {
        std::copy_n(from.constScanLine(sy) + size_t(sx) * 3, 3, pixel);
      }
    }
  }
}

// An object set in measures_ goes before the main window's; null when there is neither, so callers
// must test it.
TMesures* TF_Print2::Measures() const {
  if (measures_) return measures_;
  MainWindowLink* main = footprint::RealMainWindow();
  return main ? main->Mesures() : nullptr;
}

TF_Data* TF_Print2::Data() const {
  if (data_) return data_;
  VardApplication* app = VardApplication::Instance();
  return app ? app->Data() : nullptr;
}

report::Report* TF_Print2::Layout(const QString& name) const {
  const auto found = layouts_.find(name);
  return found == layouts_.end() ? nullptr : found->second.get();
}

report::Report* TF_Print2::Read(const QString& name) {
  // A new name gets an empty entry that the load fills in place. After a failed load it stays
  // empty, so the next call tries again. The pointer returned still belongs to layouts_.
  std::unique_ptr<report::Report>& layout = layouts_[name];
  if (!layout) {
    QString error;
    layout = LoadReportLayout(name, &error);
    if (!layout) WriteAppLog("report " + name.toStdString() + ": " + error.toStdString());
  }
  return layout.get();
}

// Without measurements the layout still comes back, only without its patient block, so a caller
// that needs them tests Measures() itself. Null means no data module or an unreadable layout.
report::Report* TF_Print2::Begin(const QString& name, bool patientBlock) {
  TF_Data* data = Data();
  TMesures* measures = Measures();
  report::Report* layout = Read(name);
  if (!data || !layout) return nullptr;
  if (!practice_) practice_ = std::make_unique<CursorSource>(data->tClefs, config_.ShortDateFormat);
  if (!rows_) rows_ = std::make_unique<MeasureRows>(data->DB, config_.ShortDateFormat);
  const TfmCab* cab = LongLived<TfmCab>();
  auto* logo = cab != nullptr ? cab->imLogo() : nullptr;
  print_.PreparePageFrame(*layout, *practice_, logo ? logo->picture() : QImage());
  if (patientBlock && measures) {
    rows_->load(measures->Slot(measures->CurrentSlot).MeasureKey);
    print_.PreparePatientBlock(*layout, *rows_);
    // The layout gets only the address of rows_, which therefore has to stay until the printing is
    // over.
    layout->source = rows_.get();
  }
  return layout;
}

report::Report* TF_Print2::PrepareDRDetail() {
  report::Report* r = Begin(QStringLiteral("ppDRDetail"), true);
  if (!r || !Measures()) return nullptr;
  // Every picture starts empty: a step that fails leaves no earlier walk's picture.
  for (const char* name : {"ppCarto", "ppGraph", "ppBargraph", "ppDyn1Img_Ech"})
    if (auto* picture = Find<report::Picture>(*r, QLatin1String(name))) picture->image = QImage();
  for (int n = 0; n < kSpacioRows; ++n) Put(*r, Numbered("ppSpacio", n), QString());
  for (int col = 1; col <= 3; ++col)
    for (const char* prefix : {"ppSurface", "ppMoy", "ppMax"})
      Put(*r, Numbered(prefix, col), QString());
  try {
    FillDRDetail(*r);
  } catch (const std::exception& error) {
    // The page prints as far as it got.
    WriteAppLog(std::string("ppDRDetail: ") + error.what());
  }
  RemoveHandOverFile(fs::current_path());
  return r;
}

void TF_Print2::FillDRDetail(report::Report& r) {
  TMesures& m = *Measures();
  const int current = m.CurrentSlot;
  const TMesureSlot& s = m.Slot(current);
  const fs::path here = fs::current_path();
  ShowLineLegend(r, "ppDyn1");

  // The map of the walk, drawn at twice the picture's size.
  if (auto* carto = Find<report::Picture>(r, QStringLiteral("ppCarto"))) {
    const double height = carto->bounds.height();
    // The width follows from the height, which is not changed here, so repeated prints give the
    // same box: a height of 100 makes it 200 or 300 wide and the drawing 400 or 600 by 200.
    carto->bounds.setWidth(VDSize(s.AcqKey) == kSmallImage ? 2 * height : 3 * height);
    RemoveFile(here, kCartoFile);
    const int32_t w = int32_t(std::lround(carto->bounds.width())) * 2;
    const int32_t h = int32_t(std::lround(height)) * 2;
    if (VDSaveToFile(s.AcqKey, s.CurrentImage, s.Foot, ModeByte(s.DisplayMode), 0, 0, w, h,
                     kCartoFile, 0) == 1)
      carto->image = TakeFile(here, kCartoFile);
  }

  // The curves of the walkway page, on white.
  if (auto* graph = Find<report::Picture>(r, QStringLiteral("ppGraph"))) {
    auto* walkway = LongLived<TfmAnaDrov>();
    // Ends the fill here: the phases bar, step results and spatio-temporal lines below stay empty
    // as PrepareDRDetail() left them, while a map already taken still prints.
    if (walkway == nullptr) throw std::runtime_error("the walkway page is not there");
    ChartsOnWhite charts;
    graph->image = charts.Capture(walkway->Chart1());
  }

  // The phases bar, drawn by the library into the program folder.
  if (auto* bar = Find<report::Picture>(r, QStringLiteral("ppBargraph"))) {
    const QRectF b = bar->bounds;
    RemoveFile(config_.ProgramFolder, kPhasesFile);
    if (VDDisplayDRPhases(nullptr, int32_t(b.left()), int32_t(b.top()), int32_t(b.right()),
                          int32_t(b.bottom()), s.AcqKey, 1) > 0)
      bar->image = TakeFile(config_.ProgramFolder, kPhasesFile);
  }

  // The colour scale of the display modes that have one.
  const LegendNames scale{{},
                          {},
                          QStringLiteral("ppDyn1Img_Ech"),
                          QStringLiteral("ppDyn1Moins"),
                          QStringLiteral("ppDyn1Plus")};
  if (ShowsColourScale(s.DisplayMode)) {
    for (const QString& name : {scale.minus, scale.plus})
      if (auto* c = r.findComponent(name)) c->visible = true;
    // At the scale's full width, whatever an earlier print left.
    if (auto* picture = Find<report::Picture>(r, scale.scale))
      picture->bounds.setWidth(kScaleWidth);
    ShowColourScale(r, scale, s.DisplayMode);
  } else {
    for (const QString& name : {scale.minus, scale.plus})
      if (auto* c = r.findComponent(name)) c->visible = false;
    if (auto* picture = Find<report::Picture>(r, scale.scale)) picture->image = QImage();
  }

  // The results of the first three steps, as the walkway page shows them.
  if (auto* walkway = LongLived<TfmAnaDrov>()) {
    const auto* results = NamedControlOf<QTableWidget>(walkway, "sgResults");
    for (int col = 1; col <= 3; ++col) {
      Put(r, Numbered("ppSurface", col), Cell(results, 0, col));
      Put(r, Numbered("ppMoy", col), Cell(results, 1, col));
      Put(r, Numbered("ppMax", col), Cell(results, 2, col));
    }
  }

  // The spatio-temporal lines of the slot printed, from a window filled unshown.
  TfmSpacioTemp spacio(config_, m);
  spacio.ShowModal(0);
  // The grid is read while the window that gave it still exists; its row 1 goes to ppSpacio0.
  const QTableWidget* grid = spacio.Grid(current);
  for (int row = 1; row <= kSpacioRows; ++row)
    Put(r, Numbered("ppSpacio", row - 1), SpacioLine(grid, row));
}

report::Report* TF_Print2::PrepareDRCompare() {
  // No patient block is asked for: the two sides may belong to different patients, so name, time,
  // date and note are put per slot below.
  report::Report* r = Begin(QStringLiteral("ppDRCompare"), false);
  TMesures* measures = Measures();
  if (!r || !measures) return nullptr;
  TMesures& m = *measures;
  const fs::path here = fs::current_path();

  {
    TfmSpacioTemp spacio(config_, m);
    spacio.ShowModal(0);
    for (int row = 1; row <= kSpacioRows; ++row) {
      Put(*r, Numbered("ppCompLabel", row), SpacioLine(spacio.Grid(1), row));
      Put(*r, Numbered("ppCompRight", row), SpacioValues(spacio.Grid(2), row));
    }
  }

  for (int n = 1; n <= 2; ++n) {
    const TMesureSlot& s = m.Slot(n);
    auto* picture = Find<report::Picture>(*r, Numbered("ppPict", n));
    auto* note = Find<report::Label>(*r, Numbered("ppNoteMes", n));
    if (picture) picture->image = QImage();
    // A key of zero or less is treated as a slot without a measurement. Its texts are blanked
    // because the kept layout may still hold those of an earlier comparison.
    if (s.AcqKey <= 0) {
      for (const char* prefix : {"ppNomPatient", "ppMes", "ppDateExam", "ppNoteMes"})
        Put(*r, Numbered(prefix, n), QString());
      continue;
    }
    Put(*r, Numbered("ppNomPatient", n), QString::fromStdString(s.PatientName));
    Put(*r, Numbered("ppMes", n), QString::fromStdString(s.MeasureTime));
    Put(*r, Numbered("ppDateExam", n), QString::fromStdString(s.ExamDate));
    Put(*r, Numbered("ppNoteMes", n), QString::fromStdString(s.MeasureNoteLine));
    if (!picture) continue;

    const bool smallImages = VDSize(s.AcqKey) == kSmallImage;
    const ComparePlacement place =
        PlaceComparePicture(s.Kind, smallImages, n, note ? note->bounds : picture->bounds);
    picture->bounds = QRectF(place.left, picture->bounds.top(), place.width, place.height);

    // The gait and maximum lines as the main window's boxes of the measurement's kind say.
    bool gait = false, maxLine = false;
    // For the Single plate family a static measurement shows neither line, whatever the boxes say.
    // Both switches are set before either way of drawing, so the second picture does not inherit
    // the first one's.
    if (s.Kind == MeasureKind::Static) {
      if (config_.PlateFamily != PlateFamilyCode::Single) {
        gait = footprint::GaitLineShown(footprint::LineBoxes::Static);
        maxLine = footprint::MaxLineShown(footprint::LineBoxes::Static);
      }
    } else {
      gait = footprint::GaitLineShown(footprint::LineBoxes::Dynamic);
      maxLine = footprint::MaxLineShown(footprint::LineBoxes::Dynamic);
    }
    LibrarySwitches::Set(LibrarySwitch::CopTrace, gait ? 1 : 0);
    LibrarySwitches::Set(LibrarySwitch::MaxTrace, maxLine ? 1 : 0);

    if (s.Kind == MeasureKind::Coupled) {
      DrawPosturePicture(*picture, n, s);
      continue;
    }
    PassIsoLevels(s);
    // If the library does not return 1 or the picture cannot be loaded, this side stays empty and
    // the loop goes on to the other measurement.
    RemoveHandOverFile(here);
    if (VDSaveToFile(s.AcqKey, s.CurrentImage, s.Foot, ModeByte(s.DisplayMode), 0, 0,
                     place.renderWidth, place.renderHeight, kHandOverFile, 0) != 1)
      continue;
    const QImage drawn = LoadHandOverPicture(here);
    if (drawn.isNull()) continue;
    picture->image = s.Kind == MeasureKind::Walkway ? Upright(drawn, smallImages) : drawn;
  }
  RemoveHandOverFile(here);
  return r;
}

report::Report* TF_Print2::PrepareAgenda(const QString& title, const QString& userText, int width,
                                         int height) {
  report::Report* r = Read(QStringLiteral("ppAgenda"));
  if (!r) return nullptr;
  Put(*r, QStringLiteral("ppAgenTitle"), title);
  Put(*r, QStringLiteral("ppUser"), userText);
  Put(*r, QStringLiteral("ppAgenFooter"), print_.SetFooter());
  auto* picture = Find<report::Picture>(*r, QStringLiteral("ppImage1"));
  if (!picture) return r;
  picture->bounds = QRectF(0, 0, width, height);
  picture->stretch = true;
  picture->image = QImage();
  if (const auto found = platform::findFileNoCase(config_.ProgramFolder, kProgramPicture))
    picture->image = QImage(QString::fromStdString(found->string()));
  // The detail band takes the height given for the picture, so the two stay in step. A missing
  // bitmap leaves that area blank, as the image was emptied first.
  r->band(report::BandKind::Detail).height = height;
  return r;
}

QSize TF_Print2::AgendaPictureArea(bool landscape) {
  report::Report* r = Read(QStringLiteral("ppAgenda"));
  if (!r) return {};
  // The orientation stays on the kept layout, so PrepareAgenda() prints with the one asked for
  // last. An unreadable layout gives the invalid QSize of -1 by -1.
  r->orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  constexpr double kUnitsPerMm = 96 / 25.4;
  // Millimetres become units of 1/96 inch, from which the band heights are subtracted as they are.
  // Paper 210 mm wide with 10 mm at each side gives 793.7 - 37.8 - 37.8 = 718.1, rounded to 718.
  const QSizeF paper = r->pageLayout().fullRect(QPageLayout::Millimeter).size() * kUnitsPerMm;
  const QMarginsF margins = r->marginsMm * kUnitsPerMm;
  const double bands =
      r->band(report::BandKind::PageHeader).height + r->band(report::BandKind::PageFooter).height;
  return {int(std::nearbyint(paper.width() - margins.left() - margins.right())),
          int(std::nearbyint(paper.height() - margins.top() - margins.bottom() - bands))};
}

report::Report* TF_Print2::PrepareVevovReport(const QStringList& resultLines) {
  report::Report* r = Begin(QStringLiteral("ppVevov"), true);
  if (!r) return nullptr;
  if (auto* foot = Find<report::Picture>(*r, QStringLiteral("ppFoot"))) {
    foot->image = QImage();
    // This bitmap is only read and stays in the program folder, unlike the drawings that
    // TakeFile() deletes.
    if (const auto found = platform::findFileNoCase(config_.ProgramFolder, kProgramPicture))
      foot->image = QImage(QString::fromStdString(found->string()));
  }
  // The memo's first two lines (its title and a blank) do not print; a shorter memo
  // loses only the lines it has.
  Put(*r, QStringLiteral("ppMemo1"), resultLines.mid(2).join(QLatin1Char('\n')));
  return r;
}

}  // namespace vard99
