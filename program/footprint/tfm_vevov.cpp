/*
 * Lets the user place numbered landmarks on a footprint picture, draws the construction lines they
 * define and stores the points per measurement and foot. FormShow resets the state and starts a
 * short timer; once it fires, the pictures are looked up among the documents, or made and looked
 * up again, and either stored points are shown or a new capture begins. The number of placed
 * landmarks, the current foot and the blink timer together tell which phase the window is in.
 * Clicks, buttons and both paint routines all depend on them.
 */
#include "footprint/tfm_vevov.h"

#include <QDate>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <system_error>

#include "footprint/ui_tfm_vevov.h"
#include "measurements/t_mesures.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/main_window_link.h"
#include "shell/tf_data.h"
#include "shell/unit_labels.h"
#include "shell/print_busy.h"
#include "shell/footprint_services.h"
#include "shell/foot.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The pictures are saved at this size and drawn unscaled in a box of the same size, so a
// landmark's coordinates are pixels of the picture. Changing it would put stored points out of
// place.
constexpr int kBoxSide = 600;
constexpr int kStartDelayMs = 80;
constexpr int kBlinkMs = 250;
constexpr int kRadius = 5;
// The Docs rows of the footprint pictures this window makes.
constexpr int kPictureType = 99;
// The toolbar buttons by their Tags.
enum Tool { kPrint = 1, kLeftFootTool = 2, kRightFootTool = 3, kSkip = 4, kSave = 5, kStart = 7 };
const QColor kPurple(128, 0, 128);

// Names the section of the results file; any value other than the right foot counts as left.
std::string Section(int foot) {
  return foot == kRightFoot ? "Result right" : "Result left";
}

void Circle(QPainter& p, QPoint at, const QColor& outline, const QColor& fill) {
  p.setPen(QPen(outline, 1));
  p.setBrush(fill);
  p.drawEllipse(at, kRadius, kRadius);
}

QPoint ToQt(LandmarkPoint p) {
  return {p.x, p.y};
}

}  // namespace

TfmVevov::TfmVevov(Configuration& config, TF_Data* data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmVevov>()),
      tmStart_(new QTimer(this)), tmBlink_(new QTimer(this)) {
  ui_->setupUi(this);
  setObjectName("TfmVevov");
  tmStart_->setObjectName("tmStart");
  // Fires once per opening: FormShow starts it again each time the window is shown.
  tmStart_->setSingleShot(true);
  tmStart_->setInterval(kStartDelayMs);
  connect(tmStart_, &QTimer::timeout, this, [this] { tmStartTimer(); });
  tmBlink_->setObjectName("tmBlink");
  tmBlink_->setInterval(kBlinkMs);
  connect(tmBlink_, &QTimer::timeout, this, [this] { tmBlinkTimer(); });
  const std::pair<QPushButton*, int> tools[] = {{ui_->btPrint, kPrint},
                                                {ui_->btLeftfoot, kLeftFootTool},
                                                {ui_->btRightfoot, kRightFootTool},
                                                {ui_->btSkip, kSkip},
                                                {ui_->btSave, kSave},
                                                {ui_->btStart, kStart}};
  for (const auto& [button, tag] : tools) {
    footprint::SetTag(button, tag);
    // The tag is copied into the lambda under a new name because a structured binding cannot be
    // captured portably before C++20.
    connect(button, &QPushButton::clicked, this, [this, t = tag] { globalClickManage(t); });
  }
  ui_->btLoad->setEnabled(false);
  ui_->panel0->hide();
  ui_->pBox->setFixedSize(kBoxSide, kBoxSide);
  ui_->pBox->setDrawRoutine([this](platform::PaintBox& b) { pBoxPaint(b); });
  ui_->pBox->installEventFilter(this);
  // The landmarks and lines are drawn by DrawOverlay apart from the footprint that pBoxPaint puts
  // in the box's image. After a click an update() of the box is therefore enough.
  ui_->pBox->setTransient([this](QPainter& p) { DrawOverlay(p); });
  ui_->pbModel->setDrawRoutine([this](platform::PaintBox& b) { pbModelPaint(b); });
  ui_->resMemo->setReadOnly(true);
}

TfmVevov::~TfmVevov() = default;

TMesures* TfmVevov::Mesures() const {
  // A measurement set held by the window itself comes before the main window's. The result is null
  // when there is neither, so callers must check it.
  if (measures_ != nullptr) return measures_;
  MainWindowLink* main = MainLink();
  return main != nullptr ? main->Mesures() : nullptr;
}

TfmVevov::Keys TfmVevov::CurrentKeys() const {
  if (data_ == nullptr) return {};
  return {data_->tPat.value("PK_PAT").asInt(), data_->tExa.value("PK_EXA").asInt(),
          data_->tMes.value("PK_MES").asInt()};
}

std::filesystem::path TfmVevov::ResultsFile() const {
  // The name follows the current records: patient 12, exam 3 and measure 7 give 12_3_7.ini. Both
  // feet share that file, each in its own section.
  const Keys k = CurrentKeys();
  return platform::homeFolder() / "data" / "vevov" /
         (std::to_string(k.patient) + "_" + std::to_string(k.exam) + "_" + std::to_string(k.measure) + ".ini");
}

bool TfmVevov::Blinking() const {
  return tmBlink_->isActive();
}

int TfmVevov::ShowModal() {
  FormShow();
  const int result = exec() == QDialog::Accepted ? 1 : 2;
  // Closing early can leave the start timer pending or the landmark blinking; both must stop
  // before the pictures are released.
  tmStart_->stop();
  tmBlink_->stop();
  // The pictures go with the window's use, as the window freed on return let them go.
  left_ = right_ = model_ = QImage();
  return result;
}

void TfmVevov::FormShow() {
  foot_ = kLeftFoot;
  points_ = {};
  pointCount_ = 0;
  blinkPhase_ = false;
  left_ = right_ = model_ = QImage();
  ui_->resMemo->clear();
  ui_->lPoint->clear();
  tmBlink_->stop();
  // Started before exec, so it fires inside the modal loop, and loading or a warning message
  // happens while the dialog is running.
  tmStart_->start();
  FormResize();
}

void TfmVevov::LoadModel() {
  const char* name = foot_ == kRightFoot ? "empD.bmp" : "empG.bmp";
  const std::filesystem::path file = platform::homeFolder() / "pepites" / name;
  // Without the file the model stays a null image, and pbModelPaint shows only the circles on
  // white.
  model_ = std::filesystem::exists(file) ? QImage(QString::fromStdString(file.string())) : QImage();
}

// Finds the left and right pictures of the current measurement in the documents table and loads
// them. The table is shared, so its filter is saved first and restored on the way out, whatever
// was found.
bool TfmVevov::LookUpPictures(int type) {
  if (data_ == nullptr) return false;
  platform::db::Table& docs = data_->tDocs;
  const Keys k = CurrentKeys();
  using C = platform::db::Condition;
  const std::vector<C> kept = docs.filter();
  const bool filtered = docs.setFilter({C{"FK_PAT", C::Op::Equal, k.patient},
                                        C{"FK_EXA", C::Op::Equal, k.exam},
                                        C{"FK_MES", C::Op::Equal, k.measure},
                                        C{"TYPE", C::Op::Equal, int64_t{type}}})
                            .ok();
  bool found = false;
  // Both feet are needed, so a single row counts as not found. The caller then tries MakePictures.
  if (filtered && docs.recordCount() > 1) {
    QImage pictures[2];
    bool on = docs.first().ok();
    for (int row = 0; row < 2 && on && !docs.eof(); ++row) {
      const std::string nom = docs.value("NOM").asString();
      // Relies on the names MakePictures gives: L_12_3_7.bmp goes to the left picture, and any
      // name without a leading l or L goes to the right one.
      const bool left = !nom.empty() && (nom[0] == 'l' || nom[0] == 'L');
      pictures[left ? 0 : 1] = QImage(QString::fromStdString(docs.value("CHEMIN").asString()));
      on = docs.next().ok();
    }
    left_ = pictures[0];
    right_ = pictures[1];
    found = true;
  }
  // Other windows list the documents under a filter of their own.
  // A filter that cannot be put back leaves the table narrowed to these rows, which the
  // next window's own filter replaces.
  static_cast<void>(kept.empty() ? docs.clearFilter() : docs.setFilter(kept));
  return found;
}

// Saves a picture of each foot from the current slot's image and records both in the documents
// table. It returns false at the first step that fails and leaves the reporting to tmStartTimer.
bool TfmVevov::MakePictures() {
  const TMesures* m = Mesures();
  if (m == nullptr || data_ == nullptr) return false;
  const TMesureSlot& s = m->Slot(m->CurrentSlot);
  if (s.AcqKey == 0) return false;
  // The pictures are named after the measurement they belong to, the current one.
  const Keys k = CurrentKeys();
  VDCenter(s.AcqKey, 0);
  // The folder's error code is not examined; if the folder is unusable, saving the picture below
  // fails and ends the method.
  std::error_code error;
  std::filesystem::create_directories(config_.AttachedFolder, error);
  const std::string date = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
  for (uint8_t foot : {1, 2}) {
    const std::string name = (foot == kLeftFoot ? "L_" : "R_") + std::to_string(k.patient) + "_" +
                             std::to_string(k.exam) + "_" + std::to_string(k.measure) + ".bmp";
    const std::filesystem::path file = config_.AttachedFolder / name;
    if (VDSaveToFile(s.AcqKey, s.CurrentImage, foot, 1, 0, 0, kBoxSide, kBoxSide,
                     file.string().c_str(), 0) != 1)
      return false;
    // The row is added only after the picture file was written, so no document is recorded for a
    // failed save.
    platform::db::Table& docs = data_->tDocs;
    if (!docs.append().ok()) return false;
    const platform::db::Status written =
        docs.setValues({{"DATE_COURRIER", date},
                        {"FK_PAT", k.patient},
                        {"FK_EXA", k.exam},
                        {"FK_MES", k.measure},
                        {"CHEMIN", file.string()},
                        {"NOM", name},
                        {"TYPE", int64_t{kPictureType}}});
    if (!docs.postOrCancel(written).ok()) return false;
  }
  return true;
}

void TfmVevov::tmStartTimer() {
  LoadModel();
  // The second lookup runs only if the first found nothing and the pictures could be made; it
  // loads the new files through the same path. On failure the window stays open without starting a
  // capture.
  if (!LookUpPictures(kPictureType) && !(MakePictures() && LookUpPictures(kPictureType))) {
    platform::showMessage(tr("Impossible de charger l'empreinte !!!!").toStdString());
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(ResultsFile().parent_path(), error);
  // Cleared first, so without a results file the test below sees zeros.
  points_ = {};
  if (std::filesystem::exists(ResultsFile())) ReadResults();
  // P counts landmarks from 1. Missing entries are read as 0, so a first landmark with x = 0 means
  // that nothing is stored for this foot.
  if (P(points_, 1).x != 0) ShowStoredResults();
  else NewCapture();
}

void TfmVevov::ReadResults() {
  const platform::IniFile ini(ResultsFile());
  const std::string section = Section(foot_);
  // The keys count from 0 while landmarks count from 1: landmark 1 is stored as x0 and y0.
  for (int i = 0; i < kLandmarkCount; ++i)
    points_[static_cast<size_t>(i)] = {ini.readInteger(section, "x" + std::to_string(i), 0),
                                       ini.readInteger(section, "y" + std::to_string(i), 0)};
}

// Writes the points of the current foot only, so the other foot's section is not addressed. The
// folder is created again here, so saving does not depend on tmStartTimer having done it.
void TfmVevov::WriteResults() const {
  std::error_code error;
  std::filesystem::create_directories(ResultsFile().parent_path(), error);
  platform::IniFile ini(ResultsFile());
  const std::string section = Section(foot_);
  for (int i = 0; i < kLandmarkCount; ++i) {
    ini.writeInteger(section, "x" + std::to_string(i), points_[static_cast<size_t>(i)].x);
    ini.writeInteger(section, "y" + std::to_string(i), points_[static_cast<size_t>(i)].y);
  }
}

void TfmVevov::ShowStoredResults() {
  // The full count comes first because the list and both paint routines read it. It also makes
  // pBoxMouseUp ignore clicks until a new capture starts.
  pointCount_ = kLandmarkCount;
  ListResults();
  platform::PaintBox::drawNow({ui_->pBox, ui_->pbModel});
  ui_->pBox->update();
  tmBlink_->stop();
}

// Drops the points in memory and waits for landmark 1. The results file is not touched here; it
// changes only when WriteResults runs.
void TfmVevov::NewCapture() {
  ui_->resMemo->clear();
  points_ = {};
  ui_->resMemo->appendPlainText(foot_ == kRightFoot ? tr("Résultats Pied Droit")
                                                    : tr("Résultats Pied Gauche"));
  pointCount_ = 0;
  // Set so that the first landmark shows at once on the model in its normal colours, before the
  // timer's first tick.
  blinkPhase_ = true;
  tmBlink_->start();
  platform::PaintBox::drawNow({ui_->pBox, ui_->pbModel});
  ui_->pBox->update();
}

void TfmVevov::ListResults() {
  const QString title =
      foot_ == kRightFoot ? tr("Résultats Pied Droit") : tr("Résultats Pied Gauche");
  // Only the first pointCount_ landmarks are passed as placed, so the list grows as the capture
  // advances.
  const auto lines = LandmarkResultLines(points_, pointCount_, ui_->pBox->width(), title.toStdString(),
                                         tr("Longueur").toStdString(), config_.Units.Height.toStdString());
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  ui_->resMemo->setPlainText(text.join('\n'));
}

void TfmVevov::pBoxMouseUp(QPoint at) {
  if (pointCount_ >= kLandmarkCount) return;
  // Landmark numbers start at 1 and the array at 0: with two placed, the next click is landmark 3,
  // kept in points_[2].
  const int number = pointCount_ + 1;
  points_[static_cast<size_t>(number - 1)] = {at.x(), at.y()};
  ui_->lPoint->setText(QString::asprintf("%d/%d", number, kLandmarkCount));
  pointCount_ = number;
  if (pointCount_ == kLandmarkCount) {
    tmBlink_->stop();
    if (platform::askYesNo(tr("Cliquer Oui pour enregistrer le calcul, ou Non pour recommencer").toStdString(),
                           tr("Save").toStdString()))
      WriteResults();
    pointCount_ = 0;
    return;
  }
  ListResults();
  ui_->pbModel->drawNow();
  ui_->pBox->update();
}

void TfmVevov::tmBlinkTimer() {
  blinkPhase_ = !blinkPhase_;
  // Only the model shows the blink phase, so the footprint box need not be redrawn at each tick.
  ui_->pbModel->drawNow();
}

void TfmVevov::ChangeFoot(int foot) {
  // Asks only in the middle of a capture. With no landmark placed, or with all of them, the foot
  // changes at once.
  if (pointCount_ >= 1 && pointCount_ < kLandmarkCount &&
      !platform::askYesNo(tr("Calcul en cours. Voulez vous continuer ?").toStdString()))
    return;
  // Must precede the calls below: LoadModel, ReadResults and the headings all choose by foot_.
  foot_ = foot;
  LoadModel();
  ui_->pBox->setFixedSize(kBoxSide, kBoxSide);
  points_ = {};
  if (std::filesystem::exists(ResultsFile())) ReadResults();
  if (P(points_, 1).x != 0) ShowStoredResults();
  else NewCapture();
}

void TfmVevov::globalClickManage(int tag) {
  switch (tag) {
    case kPrint:
      if (pointCount_ < kLandmarkCount) {
        platform::showMessage(tr("Le calcul Vevov n'est pas fait").toStdString());
      } else if (const auto& print = CurrentFootprintServices().printAnalysis) {
        const PrintBusy busy(ui_->btPrint);
        print(this);
      }
      break;
    case kLeftFootTool:
      ChangeFoot(kLeftFoot);
      break;
    case kRightFootTool:
      ChangeFoot(kRightFoot);
      break;
    case kSkip:
      if (pointCount_ < kLandmarkCount) {
        // Counts the next landmark as placed without a click. It keeps the coordinates already in
        // points_, which are zeros after NewCapture.
        ++pointCount_;
        if (pointCount_ == kLandmarkCount) tmBlink_->stop();
        ui_->pbModel->drawNow();
      }
      break;
    case kSave:
      // Written before accept ends the modal loop, after which ShowModal returns 1.
      WriteResults();
      tmBlink_->stop();
      accept();
      break;
    case kStart:
      // Restarting is offered only for a complete set that is at rest; during a capture the button
      // does nothing.
      if (pointCount_ == kLandmarkCount && !tmBlink_->isActive() &&
          platform::askYesNo(tr("Le calcul existant va être effacé").toStdString()))
        NewCapture();
      break;
    default:
      break;
  }
}

void TfmVevov::pBoxPaint(platform::PaintBox& box) {
  box.ensureSize();
  QImage& image = box.image();
  image.fill(Qt::white);
  const QImage& picture = foot_ == kRightFoot ? right_ : left_;
  if (!picture.isNull()) {
    QPainter p(&image);
    p.drawImage(0, 0, picture);
  }
}

void TfmVevov::DrawOverlay(QPainter& p) const {
  // The first line needs two landmarks, so nothing is drawn for fewer.
  if (pointCount_ <= 1) return;
  const int w = ui_->pBox->width();
  p.save();
  p.setPen(QPen(kPurple, 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  // Draws the part of an endless line between two x values. With a box 600 wide, 3 * w / 4 to w /
  // 4 runs from x = 450 to x = 150.
  const auto line = [&p](const Line& l, int x1, int x2) {
    const auto ends = LineEnds(l, x1, x2);
    p.drawLine(ToQt(ends[0]), ToQt(ends[1]));
  };
  const auto segment = [&p](LandmarkPoint a, LandmarkPoint b) { p.drawLine(ToQt(a), ToQt(b)); };
  const Landmarks& pt = points_;
  line(LineThrough(P(pt, 1), P(pt, 2)), 3 * w / 4, w / 4);
  // Each group of lines waits until the landmarks it uses exist: four for the line through 3 and 4
  // and for the axis, eight for the perpendiculars, nine and ten for the last two segments.
  if (pointCount_ > 3) {
    const ReferencePoints r = References(pt);
    segment(P(pt, 1), P(pt, 3));
    line(LineThrough(P(pt, 3), P(pt, 4)), 3 * w / 4, w / 2);
    const Line axis = LineThrough(r.A, r.B);
    line(axis, 3 * w / 4, w / 4);
    if (pointCount_ > 7) {
      line(LineThrough(P(pt, 8), P(pt, 3)), 3 * w / 4, w / 2);
      for (LandmarkPoint at : {r.M, r.H, r.E}) line(Perpendicular(axis, at), w / 3, 2 * w / 3);
      // Runs from H to the point where the line through landmarks 3 and 4 meets the perpendicular
      // to the axis at E.
      segment(r.H, Crossing(LineThrough(P(pt, 3), P(pt, 4)), Perpendicular(axis, r.E)));
    }
    if (pointCount_ > 8) segment(P(pt, 9), P(pt, 3));
    if (pointCount_ > 9) segment(P(pt, 8), P(pt, 10));
  }
  p.setPen(Qt::black);
  for (int n = 1; n <= pointCount_; ++n) {
    const LandmarkPoint at = P(pt, n);
    // The side of the label depends on foot and landmark. For a landmark at (300, 200) the text
    // starts at (280, 193) on the left or (310, 193) on the right.
    const int x = LabelOnTheLeft(foot_, n) ? at.x - 20 : at.x + 10;
    p.drawText(QPoint(x, at.y - 7), QStringLiteral("P%1").arg(n));
  }
  // Drawn after the lines and labels so that the landmarks stay on top of them.
  for (int n = 1; n <= pointCount_; ++n) Circle(p, ToQt(P(pt, n)), kPurple, kPurple);
  // While placing, the landmark just placed stands out.
  if (tmBlink_->isActive()) Circle(p, ToQt(P(pt, pointCount_)), kPurple, Qt::white);
  p.restore();
}

void TfmVevov::pbModelPaint(platform::PaintBox& box) {
  box.ensureSize();
  QImage& image = box.image();
  image.fill(Qt::white);
  QPainter p(&image);
  if (!model_.isNull()) p.drawImage(0, 0, model_);
  // The landmark to place next. With three placed, 1 to 3 are drawn steadily and 4 blinks; with
  // all placed, this is past the last number and nothing blinks.
  const int current = pointCount_ + 1;
  for (int n = 1; n < std::min(current, kLandmarkCount + 1); ++n)
    Circle(p, ToQt(ModelPosition(foot_, n)), Qt::red, Qt::yellow);
  if (current <= kLandmarkCount && tmBlink_->isActive()) {
    // The two phases swap outline and fill colours, so the awaited landmark stays visible in both.
    if (blinkPhase_) Circle(p, ToQt(ModelPosition(foot_, current)), Qt::red, Qt::yellow);
    else Circle(p, ToQt(ModelPosition(foot_, current)), Qt::yellow, Qt::red);
  }
}

bool TfmVevov::eventFilter(QObject* watched, QEvent* event) {
  // A landmark is placed on release, at the position within the box. The event is then passed on,
  // so the box still gets its normal handling.
  if (watched == ui_->pBox && event->type() == QEvent::MouseButtonRelease)
    pBoxMouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
  return QDialog::eventFilter(watched, event);
}

void TfmVevov::FormResize() {
  const QWidget* main = footprint::MainWindow();
  // A main window over 1200 wide sets the layout width; otherwise this window's own width counts,
  // but at least 1280.
  const int W = main != nullptr && main->width() > 1200 ? main->width() : std::max(width(), 1280);
  const int m = static_cast<int>(0.18 * W);
  // The gap left, between and right of the three columns. For W = 1600 the model is 288 wide and
  // the gap is (1600 - 600 - 300 - 288) / 4 = 103, so the columns start at 103, 806 and 1209 and
  // the last ends at 1497, 103 short of the edge.
  const int c = std::max(4, (W - kBoxSide - 300 - m) / 4);
  const int top = ui_->pBox->y();
  ui_->pBox->move(c, top);
  ui_->panel0->move(c, top + kBoxSide + 4);
  ui_->resMemo->setGeometry(2 * c + kBoxSide, top, 300, kBoxSide);
  ui_->pbModel->setGeometry(3 * c + kBoxSide + 300, top, m, kBoxSide);
  ui_->lPoint->move(ui_->pbModel->x(), top + kBoxSide + 4);
}

void TfmVevov::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

}  // namespace vard99
