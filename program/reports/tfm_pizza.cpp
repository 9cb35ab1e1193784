/*
 * Runs a page composer: item pictures are dragged from palette panels onto frames of a page, and
 * photos are loaded from disk onto free frames. The page model in prints_ holds where each item
 * stands; the handlers change that model first and then call SyncPictures, which places the labels
 * from it. The photo images are kept beside the model in photos_. The model is built from the
 * labels' designed geometry at the first show, or earlier by a template load, a save or a print,
 * so the handlers test prints_ before using it.
 */
#include "reports/tfm_pizza.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "measurements/t_mesures.h"
#include "platform/files.h"
#include "platform/ini_bound.h"
#include "platform/prompt.h"
#include "reports/composer_kinds.h"
#include "reports/t_prints.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/main_window_link.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "ui_tfm_pizza.h"

namespace vard99 {

namespace {

// Kinds 1 to 6 are the photos; photos_ has the same six entries, reached as kind - 1, so the two
// figures must change together.
constexpr int kPhotos = 6;
// The kinds that own a full-width check box, named "cbIm" and the kind; both ends are included in
// the loops.
constexpr int kFirstFullWidth = kItemLeftNormal, kLastFullWidth = kItemLeftContactTime;
constexpr int kResults = kItemResults;
constexpr int kPersoWide = kItemPersonalNoteWide, kPersoNarrow = kItemPersonalNoteNarrow;
constexpr int kTwoResults = kItemTwoResults;
// Pixel widths of the results picture in the palette: narrow for a dynamic measurement, wide for
// the other kinds.
constexpr int kResultsWide = 140, kResultsNarrow = 70;
// The personal note takes Enter until it holds this many lines.
constexpr int kMostNoteLines = 13;
// Private drag format whose payload is the item's kind as decimal text; the frames refuse a drag
// that lacks it.
constexpr const char* kDragFormat = "application/x-vard-composer-item";

// Takes its text at run time, so the filters stored in the table of LayoutFileKind can be
// translated through it as well.
QString Tr(const char* text) {
  return QCoreApplication::translate("TfmPizza", text);
}

// The fixed picture of a palette item: its group's tint and its hint.
QPixmap Thumbnail(int kind, QSize size) {
  // The tests run in order and the last match wins, so the FFT and posture results get their own
  // tint even where a range above already took them in.
  QColor tint(235, 240, 250);
  if (kind >= kItemPatientNote && kind <= kItemTwoResults) tint = QColor(250, 244, 225);
  if (kind > kItemTwoResults) tint = QColor(232, 246, 232);
  if (kind == kItemFftResults || kind == kItemPostureResults) tint = QColor(250, 236, 236);
  QPixmap pixmap(size);
  pixmap.fill(tint);
  QPainter painter(&pixmap);
  QFont font = painter.font();
  font.setPixelSize(10);
  painter.setFont(font);
  painter.setPen(QColor(40, 40, 80));
  // The text is inset by 2 pixels on each side: a picture 140 wide leaves 136 for the wrapped
  // hint.
  painter.drawText(QRect(QPoint(2, 2), size - QSize(4, 4)), Qt::AlignCenter | Qt::TextWordWrap,
                   ComposerHint(kind));
  return pixmap;
}

}  // namespace

// Prepares the designed controls, which are found by name. The page model does not exist yet at
// this point, so nothing here may rely on prints_.
TfmPizza::TfmPizza(Configuration& config, TF_Data* data, QWidget* parent)
    : QWidget(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmPizza>()) {
  ui_->setupUi(this);
  for (int kind = kFirstFullWidth; kind <= kComposerItems; ++kind) {
    QLabel* picture = Picture(kind);
    picture->setPixmap(Thumbnail(kind, picture->size()));
    picture->installEventFilter(this);
    picture->setCursor(Qt::OpenHandCursor);
  }
  // Photos get only the event filter here; their image comes later from ShowPhoto.
  for (int kind = 1; kind <= kPhotos; ++kind) Picture(kind)->installEventFilter(this);
  // A label takes no drops by default. Without setAcceptDrops the frame would get no drag events,
  // and the filter could not place anything.
  for (int f = 0; f < kComposerFrameCount; ++f) {
    auto* frame = control<QLabel>(QStringLiteral("cadre%1").arg(f).toLatin1().constData());
    frame->setAcceptDrops(true);
    frame->installEventFilter(this);
  }
  for (int kind = kFirstFullWidth; kind <= kLastFullWidth; ++kind) {
    auto* box = control<QCheckBox>(QStringLiteral("cbIm%1").arg(kind).toLatin1().constData());
    // A tick made before the model exists is not lost: BuildPrints reads the boxes when it creates
    // the model.
    connect(box, &QCheckBox::toggled, this, [this, kind](bool on) {
      if (prints_) prints_->ItemOfKind(kind).FullWidth = on;
    });
  }
  auto* page = ui_->shPage;
  QPalette white = page->palette();
  white.setColor(QPalette::Window, Qt::white);
  page->setPalette(white);
  ui_->panPerso->setPalette(white);
  // The free frames drawn as dashed boxes on the white page.
  for (int f = 0; f < kComposerFrameCount; ++f)
    control<QWidget>(QStringLiteral("sh%1").arg(f).toLatin1().constData())
        ->setStyleSheet(QStringLiteral("border: 1px dashed #8c8c8c;"));
  ui_->imgCab->setText(Tr("En-tête du cabinet"));
  ui_->imgPat->setText(Tr("Fiche patient"));
  ui_->imgCab->setAlignment(Qt::AlignCenter);
  ui_->imgPat->setAlignment(Qt::AlignCenter);
  // The menu actions carry no argument, so the lambdas read menuKind_ and menuFrame_ when
  // triggered. The right click that opens a menu has to set its field first.
  connect(ui_->PopEfface, &QAction::triggered, this, [this] { PopEffaceClipClick(menuKind_); });
  connect(ui_->PopEditeNote, &QAction::triggered, this, [this] { PopEditeClipClick(); });
  connect(ui_->PopImage, &QAction::triggered, this, [this] { PopImageClipClick(menuFrame_); });
  connect(ui_->btCloseNote, &QPushButton::clicked, this, [this] { btCloseNoteClick(); });
  ui_->MemoNotePerso->installEventFilter(this);
  ApplyFormStyle(this, config_);
}

// Defined here, where Ui::TfmPizza and TPrints are complete types; the header only declares them,
// and its unique_ptr members could not be destroyed there.
TfmPizza::~TfmPizza() = default;

const char* TfmPizza::DragFormat() {
  return kDragFormat;
}

// A model given by setMeasures wins; otherwise the main window is asked at each call. The result
// is null without a main window, so callers test it.
TMesures* TfmPizza::Mesures() const {
  if (measures_ != nullptr) return measures_;
  MainWindowLink* main = MainLink();
  return main != nullptr ? main->Mesures() : nullptr;
}

// Same rule as Mesures: the module set by setPrint first, then the running application's, else
// null.
TF_Print* TfmPizza::Print() const {
  if (print_ != nullptr) return print_;
  VardApplication* app = VardApplication::Instance();
  return app != nullptr ? app->Print() : nullptr;
}

// Kind 3 gives "imgPhoto3" and kind 12 gives "im12". The search goes through all descendants, so a
// picture is still found after SyncPictures has moved it to another parent. Every kind up to
// kComposerItems needs its label in the form, because the loops use the result directly.
QLabel* TfmPizza::Picture(int kind) const {
  const QString name =
      kind <= kPhotos ? QStringLiteral("imgPhoto%1").arg(kind) : QStringLiteral("im%1").arg(kind);
  return findChild<QLabel*>(name);
}

void TfmPizza::showEvent(QShowEvent* event) {
  FormShow();
  QWidget::showEvent(event);
}

void TfmPizza::FormShow() {
  // A model already built, by an earlier show or by a load, save or print, ends the work here, so
  // hiding and showing the page again keeps the layout.
  if (prints_) return;
  BuildPrints();
  TF_Print* print = Print();
  const int mode = print != nullptr ? print->ComposerPrintMode() : 0;
  SetPrintMode(mode);
  // Checks the main window's button that matches the mode just applied; there may be no such
  // button.
  if (auto* button = footprint::MainPrintModeButton(mode)) button->setChecked(true);
}

// Takes the size and position of each label as the starting geometry of the model; entry 0 is kind
// 1, while the frames count from 0. It has to run before SyncPictures moves a picture, which is
// why its callers first check that prints_ is null: a second run would record pictures on the page
// as palette positions.
void TfmPizza::BuildPrints() {
  std::vector<std::pair<QSize, QPoint>> pictures;
  for (int kind = 1; kind <= kComposerItems; ++kind) {
    const QLabel* picture = Picture(kind);
    pictures.emplace_back(picture->size(), picture->pos());
  }
  std::array<QPoint, kComposerFrameCount> frames;
  for (int f = 0; f < kComposerFrameCount; ++f)
    frames[static_cast<size_t>(f)] =
        control<QWidget>(QStringLiteral("sh%1").arg(f).toLatin1().constData())->pos();
  prints_ = std::make_unique<TPrints>(pictures, frames);
  for (int kind = kFirstFullWidth; kind <= kLastFullWidth; ++kind)
    prints_->ItemOfKind(kind).FullWidth = FullWidthTicked(kind);
}

bool TfmPizza::FullWidthTicked(int kind) const {
  const auto* box = control<QCheckBox>(QStringLiteral("cbIm%1").arg(kind).toLatin1().constData());
  return box != nullptr && box->isChecked();
}

bool TfmPizza::StretchPhotos() const {
  return ui_->cbStrech->isChecked();
}

QString TfmPizza::PersonalNote() const {
  return ui_->MemoNotePerso->toPlainText();
}

// A kind outside 1 to 6 gives a null image too, which keeps the index within 0 to 5.
QImage TfmPizza::Photo(int kind) const {
  return kind >= 1 && kind <= kPhotos ? photos_[static_cast<size_t>(kind - 1)] : QImage();
}

QSize TfmPizza::PictureSizeOnPage(int kind) const {
  const QLabel* picture = Picture(kind);
  return picture != nullptr ? picture->size() : QSize();
}

// Carries the state one way, from model to labels, and has to follow each change of the layout or
// of photos_. Before the model exists it does nothing.
void TfmPizza::SyncPictures() {
  if (!prints_) return;
  for (int kind = 1; kind <= kComposerItems; ++kind) {
    QLabel* picture = Picture(kind);
    const TclPrint& item = prints_->Item(kind);
    // A placed item belongs to the page, one in the palette to the panel that ComposerPanel names.
    // Photos have no palette place, so an unplaced one stays a hidden child of the page.
    QWidget* parent = item.Frame >= 0 ? ui_->P_Feuille : findChild<QWidget*>(ComposerPanel(kind));
    if (kind <= kPhotos && item.Frame < 0) parent = ui_->P_Feuille;
    // Qt hides a widget when its parent changes, so the visibility is set again below. The
    // geometry is relative to the parent and must therefore come after this line.
    if (picture->parentWidget() != parent) picture->setParent(parent);
    picture->setGeometry(QRect(prints_->PicturePos(kind), prints_->PictureSizeNow(kind)));
    // Puts the picture above the page's other children, so that it is drawn over them and gets the
    // mouse.
    if (item.Frame >= 0) picture->raise();
    if (kind <= kPhotos) {
      picture->setVisible(item.Frame >= 0);
      // Comes after setGeometry because an unstretched photo is scaled to the label's current
      // size.
      ShowPhoto(kind);
    } else {
      picture->show();
    }
    if (kind >= kFirstFullWidth && kind <= kLastFullWidth) {
      auto* box = control<QCheckBox>(QStringLiteral("cbIm%1").arg(kind).toLatin1().constData());
      box->setEnabled(item.FullWidthEnabled);
      // A change here emits toggled, whose handler writes the same value back into the model and
      // does not call this method, so no loop arises.
      if (box->isChecked() != item.FullWidth) box->setChecked(item.FullWidth);
    }
  }
  // The pictures raised in the loop would otherwise cover an open note panel.
  if (ui_->panPerso->isVisible()) ui_->panPerso->raise();
}

// Valid for kinds 1 to 6 only, as it indexes photos_ directly. With stretching, the label distorts
// the full image to its own size; without, the image is scaled beforehand with its proportions
// kept. A 200 by 100 photo in a 100 by 100 label thus fills it, or shows as 100 by 50.
void TfmPizza::ShowPhoto(int kind) {
  QLabel* picture = Picture(kind);
  const QImage& photo = photos_[static_cast<size_t>(kind - 1)];
  if (photo.isNull()) {
    picture->setPixmap(QPixmap());
    return;
  }
  picture->setScaledContents(StretchPhotos());
  const QPixmap pixmap = QPixmap::fromImage(photo);
  picture->setPixmap(StretchPhotos() ? pixmap
                                     : pixmap.scaled(picture->size(), Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation));
}

// Chooses and stacks the palette panels for the kind in the current slot, or for None without a
// model. The steps depend on one another: the results panel is placed first, other panels take
// their height from it, and the graphs go below.
void TfmPizza::UpdatePalette() {
  const TMesures* model = Mesures();
  const MeasureKind k = model != nullptr ? model->Slot(model->CurrentSlot).Kind : MeasureKind::None;
  const bool dynamic = k == MeasureKind::Dynamic;
  ui_->lGraphes->setVisible(k != MeasureKind::Static);
  for (QWidget* group :
       {static_cast<QWidget*>(ui_->P_Pied_Dyn), static_cast<QWidget*>(ui_->P_Pied_Dyn2),
        static_cast<QWidget*>(ui_->P_Graph_Dyn), static_cast<QWidget*>(ui_->P_Res_Dyn)})
    group->setVisible(dynamic);
  // The entry at index i goes to kind kFirstFullWidth + i, so both tables must keep the same order
  // as those four kinds.
  static constexpr const char* kStatic[] = {"normal.jpg", "iso.jpg", "contour.jpg", "3d.jpg"};
  static constexpr const char* kDynamic[] = {"normalg.jpg", "isog.jpg", "contourg.jpg", "3dg.jpg"};
  for (int i = 0; i < 4; ++i) {
    const auto file = platform::findFileNoCase(
        config_.ProgramFolder, std::string("pepites/") + (dynamic ? kDynamic[i] : kStatic[i]));
    QImage thumbnail;
    // A missing thumbnail keeps the window's own picture.
    if (file && thumbnail.load(QString::fromStdString(file->string())))
      Picture(kFirstFullWidth + i)->setPixmap(QPixmap::fromImage(thumbnail));
  }
  QLabel* results = Picture(kResults);
  // Before the model exists everything counts as standing in the palette. Results already on the
  // page keep their picture and size here.
  const bool resultsInPalette = prints_ == nullptr || prints_->Item(kResults).Frame < 0;
  if (resultsInPalette) {
    const int width = dynamic ? kResultsNarrow : kResultsWide;
    results->resize(width, results->height());
    results->setPixmap(Thumbnail(kResults, results->size()));
    results->setToolTip(dynamic ? Tr("Résultats") + " " + "PG" : Tr("Résultats"));
    ui_->P_Res_Unitaire->resize(results->x() + width + 6, ui_->P_Res_Unitaire->height());
    // The model has to learn the new size, because SyncPictures at the end sets the label's
    // geometry from the model.
    if (prints_) prints_->ItemOfKind(kResults).PictureSize = results->size();
  }
  // bottom() is the last row inside a panel, so adding 1 gives the first row below it: a panel at
  // 100 with height 50 ends at 149 and the results start at 150. For the other kinds P_Pied_Dyn2
  // is hidden and the results take its place.
  ui_->P_Res_Unitaire->move(ui_->P_Res_Unitaire->x(), dynamic
                                                          ? ui_->P_Pied_Dyn->geometry().bottom() + 1
                                                          : ui_->P_Pied_Dyn2->y() + 3);
  ui_->P_Res_Dyn->move(ui_->P_Res_Dyn->x(), ui_->P_Res_Unitaire->y());
  ui_->P_Graph_Post->setVisible(k == MeasureKind::Posture);
  ui_->P_Graph_Kelmo->setVisible(k == MeasureKind::Coupled);
  // Two results need both a coupled measurement and the second print mode; P_2_Res then replaces
  // the single results and the P_Res_Kelmo panel.
  const bool twoResults = k == MeasureKind::Coupled && footprint::MainDown(MainButton::PrintMode2);
  ui_->P_2_Res->setVisible(twoResults);
  ui_->P_Res_Unitaire->setVisible(!twoResults);
  ui_->P_Res_Kelmo->setVisible(!twoResults && k == MeasureKind::Coupled);
  ui_->P_2_Res->move(ui_->P_2_Res->x(), ui_->P_Res_Unitaire->y());
  ui_->P_Res_Kelmo->move(ui_->P_Res_Kelmo->x(), ui_->P_Res_Unitaire->y());
  // The graphs follow just below the notes and results.
  const QWidget* above = twoResults ? ui_->P_2_Res : ui_->P_Res_Unitaire;
  // The gap of 24 leaves room for the heading 18 pixels higher. With the panel above at 200 and 60
  // high, the graphs start at 284 and the heading at 266.
  const int graphsTop = above->y() + above->height() + 24;
  ui_->lGraphes->move(ui_->lGraphes->x(), graphsTop - 18);
  // The three groups can share one position because each belongs to a different measurement kind,
  // so this method shows one of them at most.
  for (QWidget* group :
       {static_cast<QWidget*>(ui_->P_Graph_Kelmo), static_cast<QWidget*>(ui_->P_Graph_Dyn),
        static_cast<QWidget*>(ui_->P_Graph_Post)})
    group->move(group->x(), graphsTop);
  SyncPictures();
}

// Items that cannot stand in the new mode leave the model before the mode is stored. The page is
// laid out again before the message opens, so the user sees the changed layout behind it.
void TfmPizza::SetPrintMode(int mode) {
  if (prints_ && prints_->RemoveIncompatible(mode)) {
    SyncPictures();
    platform::showMessage(
        Tr("Le modèle du rapport a été modifié car il était incompatible avec le mode "
           "impression choisi.")
            .toStdString(),
        config_.ApplicationTitle.toStdString());
  }
  if (TF_Print* print = Print()) print->SetComposerPrintMode(static_cast<int16_t>(mode));
  // Modes 0 and 1 use the single results, mode 2 the pair, and mode 3 shows none of these panels.
  const bool notes = mode == 0 || mode == 1;
  ui_->P_Res_Unitaire->setVisible(notes);
  // isVisibleTo tells whether the panel would show if this window were shown. isVisible would be
  // false for as long as the composer itself is hidden.
  ui_->P_Res_Kelmo->setVisible(ui_->P_Graph_Kelmo->isVisibleTo(this) && notes);
  ui_->P_2_Res->setVisible(mode == 2);
}

// In modes 2 and 3 the mode alone decides, giving "CouRpt2" or "CouRpt3"; otherwise the kind in
// the current slot does, so a coupled measurement in mode 0 gives "CouRpt". On false both outputs
// are left untouched.
bool TfmPizza::LayoutFileKind(QString* extension, QString* filter) const {
  const TF_Print* print = Print();
  const int mode = print != nullptr ? print->ComposerPrintMode() : 0;
  if (mode == 2 || mode == 3) {
    *extension = QStringLiteral("CouRpt%1").arg(mode);
    *filter = Tr("Modèle de rapport Couplage (*.CouRpt%1)").arg(mode);
    return true;
  }
  const TMesures* model = Mesures();
  const MeasureKind k = model != nullptr ? model->Slot(model->CurrentSlot).Kind : MeasureKind::None;
  struct Files {
    MeasureKind kind;
    const char* extension;
    const char* filter;
  };
  static constexpr Files kFiles[] = {
      {MeasureKind::Static, "StaRpt", "Modèle de rapport Statique (*.StaRpt)"},
      {MeasureKind::Dynamic, "DynRpt", "Modèle de rapport Dynamique (*.DynRpt)"},
      {MeasureKind::Posture, "PosRpt", "Modèle de rapport Posturo (*.PosRpt)"},
      {MeasureKind::Coupled, "CouRpt", "Modèle de rapport Couplage (*.CouRpt)"}};
  for (const Files& f : kFiles)
    if (f.kind == k) {
      *extension = QLatin1String(f.extension);
      *filter = Tr(f.filter);
      return true;
    }
  return false;
}

// Asks for a file until a compatible one is chosen or the dialog is cancelled, then loads it into
// the model.
void TfmPizza::LoadTemplate() {
  QString extension, filter;
  if (!LayoutFileKind(&extension, &filter)) return;
  if (!prints_) BuildPrints();
  TF_Print* print = Print();
  platform::FileQuestion question;
  question.title = Tr("Ouvrir").toStdString();
  question.folder = config_.DocumentsFolder.string();
  question.filter = filter.toStdString();
  question.defaultSuffix = extension.toStdString();
  const int mode = print != nullptr ? print->ComposerPrintMode() : 0;
  for (;;) {
    std::string chosen;
    const bool ok = data_ != nullptr ? data_->OpenDial(question, chosen)
                                     : platform::askFileName(question, chosen);
    if (!ok || chosen.empty()) return;
    // Tested before loading, so a template refused for its mode leaves the current layout as it
    // was and the question is asked again.
    if (TPrints::TemplateIncompatible(chosen, mode)) {
      platform::showMessage(
          Tr("Le mode impression et le modèle de rapport choisi sont incompatibles.").toStdString(),
          config_.ApplicationTitle.toStdString());
      continue;
    }
    // Starts as the current mode and is passed by address, so the load can replace it. The report
    // module receives it only after a successful load.
    int16_t printMode = static_cast<int16_t>(mode);
    if (!prints_->LoadFromFile(chosen, config_.ProgramSettings(), &printMode)) {
      platform::showMessage((platform::iniFileTooLarge(chosen)
                                 ? Tr("Le modèle de rapport %1 n'est pas lu : il dépasse 1 Mio.")
                                 : Tr("Le modèle de rapport %1 n'a pas pu être lu."))
                                .arg(QString::fromStdString(chosen))
                                .toStdString(),
                            config_.ApplicationTitle.toStdString());
      return;
    }
    if (print != nullptr) print->SetComposerPrintMode(printMode);
    SyncPictures();
    return;
  }
}

// Asks once for a name and hands the layout to the model for writing, together with the current
// print mode, or 0 without a report module.
void TfmPizza::SaveTemplate() {
  QString extension, filter;
  if (!LayoutFileKind(&extension, &filter)) return;
  if (!prints_) BuildPrints();
  const TF_Print* print = Print();
  platform::FileQuestion question;
  question.save = true;
  question.title = Tr("Enregistrer sous").toStdString();
  question.folder = config_.DocumentsFolder.string();
  question.filter = filter.toStdString();
  question.defaultSuffix = extension.toStdString();
  std::string chosen;
  const bool ok = data_ != nullptr ? data_->SaveDial(question, chosen)
                                   : platform::askFileName(question, chosen);
  if (!ok || chosen.empty()) return;
  if (!prints_->SaveToFile(chosen, print != nullptr ? print->ComposerPrintMode() : 0))
    platform::showMessage(Tr("Le modèle de rapport %1 n'a pas pu être enregistré (dossier "
                             "protégé en écriture, disque plein, ou fichier existant de plus "
                             "de 1 Mio) : le fichier précédent est conservé.")
                              .arg(QString::fromStdString(chosen))
                              .toStdString(),
                          config_.ApplicationTitle.toStdString());
}

void TfmPizza::ClearLayout() {
  if (!prints_) return;
  prints_->ClearAll();
  // The images live outside the model, so ClearAll does not reach them; they are dropped before
  // the sync, which then blanks the labels.
  for (int kind = 1; kind <= kPhotos; ++kind) photos_[static_cast<size_t>(kind - 1)] = QImage();
  SyncPictures();
}

// Checks CanDrop itself, although the filter has already asked during the drag, because a drop may
// also be delivered by a direct call. On false nothing has changed.
bool TfmPizza::shRapport_DragDrop(int frame, int kind) {
  if (!prints_ || !prints_->CanDrop(frame, kind)) return false;
  prints_->Place(frame, kind);
  SyncPictures();
  return true;
}

void TfmPizza::PopEffaceClipClick(int kind) {
  // menuKind_ starts at 0, which stands for no item and is refused here.
  if (!prints_ || kind < 1) return;
  prints_->RemoveKind(kind);
  if (kind <= kPhotos) photos_[static_cast<size_t>(kind - 1)] = QImage();
  SyncPictures();
}

void TfmPizza::PopEditeClipClick() {
  ShowPerso(true);
}

void TfmPizza::btCloseNoteClick() {
  ShowPerso(false);
}

void TfmPizza::ShowPerso(bool shown) {
  ui_->panPerso->setVisible(shown);
  if (shown) ui_->panPerso->raise();
}

// Needs a free frame: one out of range or already occupied is refused before any question is
// asked.
void TfmPizza::PopImageClipClick(int frame) {
  if (!prints_ || frame < 0 || frame >= kComposerFrameCount || prints_->Occupant(frame) >= 0)
    return;
  platform::FileQuestion question;
  question.title = Tr("Ouvrir").toStdString();
  question.folder = config_.MyDocumentsFolder.string();
  question.filter =
      "Tout (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps "
      "(*.bmp)";
  std::string chosen;
  if (!platform::askFileName(question, chosen) || chosen.empty()) return;
  // Takes the first photo kind not on the page: with photos 1 and 2 placed, the new one becomes 3.
  // If all six are in use, nothing changes.
  for (int kind = 1; kind <= kPhotos; ++kind) {
    if (prints_->Item(kind).Frame >= 0) continue;
    QImage photo(QString::fromStdString(chosen));
    // An unreadable image stops here, before photos_ or the model has been touched.
    if (photo.isNull()) return;
    photos_[static_cast<size_t>(kind - 1)] = photo;
    prints_->Place(frame, kind);
    SyncPictures();
    return;
  }
}

// Packs the picture's tag as text, so kind 12 travels as "12" and the frame's filter turns it back
// into a number.
void TfmPizza::StartDrag(QLabel* picture) {
  auto* drag = new QDrag(picture);
  auto* data = new QMimeData;
  data->setData(kDragFormat, QByteArray::number(TagOf(picture)));
  drag->setMimeData(data);
  if (!picture->pixmap().isNull())
    drag->setPixmap(picture->pixmap().scaled(70, 50, Qt::KeepAspectRatio));
  if (dragRunner_) {
    dragRunner_(*drag);
    // A drag handed to the runner is never passed to exec here, so it has to be released
    // explicitly; after exec Qt disposes of the drag itself.
    drag->deleteLater();
  } else {
    drag->exec(Qt::MoveAction);
  }
}

// Reacts to the right button only. An item whose HasMenu is false opens no menu, and the personal
// note then toggles its panel instead.
void TfmPizza::ImgRapport_MouseDown(QLabel* picture, Qt::MouseButton button, QPoint globalPos) {
  const int kind = TagOf(picture);
  if (button != Qt::RightButton || !prints_) return;
  const bool perso = kind == kPersoWide || kind == kPersoNarrow;
  if (!prints_->Item(kind).HasMenu) {
    // A personal note in the palette opens or closes its text.
    if (perso) ShowPerso(ui_->panPerso->isHidden());
    return;
  }
  ui_->PopEditeNote->setVisible(perso);
  // Set before popup, which returns at once; the chosen action runs later and reads it.
  menuKind_ = kind;
  ui_->PopImRapport->popup(globalPos);
}

// Serves three sorts of watched objects: the note's text box, the frames, recognised by the
// "cadre" prefix of their names, and the item pictures. Returning true keeps the event from the
// watched widget.
bool TfmPizza::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  const bool frame = label != nullptr && label->objectName().startsWith(QLatin1String("cadre"));
  if (watched == ui_->MemoNotePerso && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // With 13 paragraphs Enter still passes and makes a 14th; from then on it is swallowed.
    // Wrapped lines do not count, as blockCount counts paragraphs.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        ui_->MemoNotePerso->document()->blockCount() > kMostNoteLines)
      return true;
    return QWidget::eventFilter(watched, event);
  }
  if (label == nullptr) return QWidget::eventFilter(watched, event);
  if (frame) {
    const int f = TagOf(label);
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // The cast also holds for DragEnter, whose event class derives from QDragMoveEvent. A
        // payload that is not a number reads as kind 0.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QMimeData* data = drag->mimeData();
        const bool accepted = prints_ && data != nullptr && data->hasFormat(kDragFormat) &&
                              prints_->CanDrop(f, data->data(kDragFormat).toInt());
        if (accepted) {
          drag->acceptProposedAction();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        // The placing happens inside this condition; the drop is accepted only if the item really
        // was placed.
        if (data != nullptr && data->hasFormat(kDragFormat) &&
            shRapport_DragDrop(f, data->data(kDragFormat).toInt())) {
          drop->acceptProposedAction();
        } else {
          drop->ignore();
        }
        return true;
      }
      case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        // The menu for loading a photo opens on a free frame only; the frame is noted first, for
        // the action that follows.
        if (press->button() == Qt::RightButton && prints_ && prints_->Occupant(f) < 0) {
          menuFrame_ = f;
          ui_->PopCadreRapport->popup(press->globalPosition().toPoint());
          return true;
        }
        break;
      }
      default:
        break;
    }
    return QWidget::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      // A left press only notes the label and the point; the drag waits for enough movement, so a
      // plain click moves nothing.
      if (press->button() == Qt::LeftButton) {
        pressed_ = label;
        pressPos_ = press->position().toPoint();
      } else {
        ImgRapport_MouseDown(label, press->button(), press->globalPosition().toPoint());
      }
      return true;
    }
    case QEvent::MouseMove: {
      const auto* move = static_cast<QMouseEvent*>(event);
      // The distance is the sum of both directions: 6 across and 5 down make 11, which starts a
      // drag where the platform's distance is 10.
      if (pressed_ == label && (move->buttons() & Qt::LeftButton) &&
          (move->position().toPoint() - pressPos_).manhattanLength() >=
              QApplication::startDragDistance()) {
        // Cleared before the drag, because exec runs until the drag ends and the label may not see
        // the release that would clear it.
        pressed_ = nullptr;
        StartDrag(label);
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
      pressed_ = nullptr;
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

}  // namespace vard99
