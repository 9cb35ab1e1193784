/*
 * Runs the dialog that sets up a timed sequence and holds its single instance. The constructor
 * fills the boxes from the Post settings and adapts them to the connected plate. Each edit goes
 * through Recompute, which turns duration, frequency and scan factor into an image count, and
 * OkClick checks those results before it stores them and closes. The Post settings are shared
 * state: they supply the starting values, stand in for empty boxes and receive the accepted ones.
 */
#include "forms/param_pos_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <string>

#include "plates/connected_plate.h"
#include "plates/plate_family.h"
#include "settings/dictionary.h"
#include "settings/library_settings.h"
#include "forms/param_dialog_shared.h"
#include "plates/plate_unit_state.h"

namespace vardbox {

namespace {

constexpr int kMaxEditChars = 3;
constexpr uint8_t kSecondGeneration = 2;

// The pointer turns null by itself if the dialog is destroyed elsewhere, so the functions below
// can test it at any time.
QPointer<TfmParamPos> Form;

QString Text(const char* text) {
  return QString::fromStdString(Translate(text));
}

std::string TextOf(const QLineEdit* edit) {
  return edit->text().toStdString();
}

// The integer of a box, 0 when it holds none, `otherwise` when it is empty; `read`
// tells whether an integer was read.
uint16_t BoxValue(const QLineEdit* edit, uint16_t otherwise, bool& read) {
  const std::string text = TextOf(edit);
  read = false;
  if (text.empty()) return otherwise;
  const std::optional<int32_t> value = WholeNumber(text);
  read = value.has_value();
  // A text that is no whole number, such as "1,5", gives 0 with read false, while an empty box
  // gives the fallback, also with read false.
  return value ? SaturatedCount(*value) : 0;
}

void SetBackground(QLineEdit* edit, const QColor& colour) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, colour);
  edit->setPalette(palette);
}

}  // namespace

// Every widget has the dialog as its parent, so Qt frees them with it and the raw pointers need no
// delete.
TfmParamPos::TfmParamPos(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      labDuree(new QLabel(this)),
      EditDuree(new QLineEdit(this)),
      labSeconds(new QLabel("s", this)),
      labScan(new QLabel(this)),
      EditScan(new QLineEdit(this)),
      labNBImg(new QLabel(this)),
      EditNbImage(new QLineEdit(this)),
      labFreq(new QLabel(this)),
      EditFreq(new QLineEdit(this)),
      labHz(new QLabel("Hz", this)),
      lMaxImg(new QLabel(this)),
      chkVideo(new QCheckBox(this)),
      btnOK(new QPushButton(this)),
      btnCancel(new QPushButton(this)) {
  setObjectName("fmParamPos");
  EditDuree->setObjectName("EditDuree");
  EditScan->setObjectName("EditScan");
  EditNbImage->setObjectName("EditNbImage");
  EditFreq->setObjectName("EditFreq");
  lMaxImg->setObjectName("lMaxImg");
  chkVideo->setObjectName("chkVideo");
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  // Three characters limit a typed entry to 999. The image count is left out because it is only
  // shown, never typed.
  for (QLineEdit* edit : {EditDuree, EditScan, EditFreq}) {
    edit->setMaxLength(kMaxEditChars);
    TNumberKeyFilter::Install(edit);
  }
  EditNbImage->setReadOnly(true);
  Retranslate();

  auto* grid = new QGridLayout;
  grid->addWidget(labDuree, 0, 0);
  grid->addWidget(EditDuree, 0, 1);
  grid->addWidget(labSeconds, 0, 2);
  grid->addWidget(labScan, 1, 0);
  grid->addWidget(EditScan, 1, 1);
  grid->addWidget(labNBImg, 2, 0);
  grid->addWidget(EditNbImage, 2, 1);
  grid->addWidget(labFreq, 3, 0);
  grid->addWidget(EditFreq, 3, 1);
  grid->addWidget(labHz, 3, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lMaxImg);
  layout->addWidget(chkVideo);
  layout->addLayout(buttons);

  chkVideo->setChecked(chkVideo->isEnabled() && PostVideo);
  // The box takes whole seconds, so the stored duration is rounded: 29.6 becomes 30.
  DurationSec = static_cast<int32_t>(std::nearbyint(PostDuration));
  MaxImages = PostNbImgMax;
  Frequency = PostFreq;
  filling_ = true;
  EditFreq->setText(QString::number(Frequency));
  EditDuree->setText(QString::number(DurationSec));
  EditScan->setText(QString::number(PostScanFact));
  // On a walkway the scan factor is fixed at 1 and its box hidden, but Recompute still reads that
  // box, so it must hold the 1.
  if (IsWalkway(ConnectedPlate.Model)) {
    // The walkway records every scan: its rate is chosen and its count is larger.
    EditScan->setText("1");
    EditScan->hide();
    labScan->hide();
    EditFreq->setReadOnly(false);
    SetBackground(EditFreq, Qt::white);
    MaxImages =
        WalkwayGeneration == kSecondGeneration ? kWalkwayMaxImagesGen2 : kWalkwayMaxImagesGen1;
    lMaxImg->setText(Text("Nb max Images :") + QString::number(MaxImages));
    lMaxImg->show();
  } else {
    // Other plates keep the frequency of the settings. The box is read-only and takes the window
    // colour to show it, and MaxImages stays at PostNbImgMax.
    EditFreq->setReadOnly(true);
    SetBackground(EditFreq, EditFreq->palette().color(QPalette::Window));
    lMaxImg->hide();
  }
  filling_ = false;
  Recompute();

  // Connected after the boxes are filled and computed once, so Recompute does not run on a
  // half-filled form.
  for (QLineEdit* edit : {EditDuree, EditScan, EditFreq}) {
    connect(edit, &QLineEdit::textChanged, this, [this] { Recompute(); });
    connect(edit, &QLineEdit::editingFinished, this, [this] { Recompute(); });
  }
  // PostVideo follows the tick at once, without waiting for OkClick. The clicked signal comes from
  // the user's action, not from setChecked above.
  connect(chkVideo, &QCheckBox::clicked, this, [](bool ticked) { PostVideo = ticked; });
  connect(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfmParamPos::Retranslate() {
  setWindowTitle(Text(kParamCaption));
  labDuree->setText(Text("Durée"));
  labScan->setText(Text("Facteur de moyennage"));
  labNBImg->setText(Text("Nombre d'images"));
  labFreq->setText(Text("Fréquence"));
  lMaxImg->setText(Text("Nb max images :"));
  chkVideo->setText(Text("Enregistrement vidéo"));
  btnOK->setText(Text("&Ok"));
  btnCancel->setText(Text("&Annuler"));
}

void TfmParamPos::Recompute() {
  if (filling_) return;
  bool frequencyRead = false;
  bool scanRead = false;
  Frequency = BoxValue(EditFreq, PostFreq, frequencyRead);
  // The duration has no fallback to the settings, unlike the other two boxes.
  DurationSec = LeadingWholeNumber(TextOf(EditDuree));
  ScanFactor = BoxValue(EditScan, PostScanFact, scanRead);
  // A factor of 0 comes from a box with 0 or no whole number. It would divide by zero below, so
  // the count becomes 0 and OkClick refuses it.
  if (ScanFactor != 0) {
    // PostFreq changes only when both boxes hold a whole number, and the count is taken from
    // PostFreq, not Frequency. An emptied frequency box therefore keeps the last rate. For 30 s at
    // 100 Hz with factor 10 the count is 30 x 100 / 10 = 300.
    if (frequencyRead && scanRead) PostFreq = Frequency;
    ImageCount = SaturatedCount(static_cast<int64_t>(
        std::nearbyint(static_cast<double>(DurationSec) * PostFreq / ScanFactor)));
  } else {
    ImageCount = 0;
  }
  EditNbImage->setText(QString::number(ImageCount));
}

void TfmParamPos::OkClick() {
  // Tested first because the division further down relies on a factor that is not 0.
  if (ScanFactor == 0 || ScanFactor > kMaxScanFactor) {
    ShowParamError(kMsgScanOutOfRange);
    return;
  }
  if (ImageCount == 0 || ImageCount > MaxImages) {
    ShowParamError(ImageLimitText(MaxImages));
    return;
  }
  // Frequency is still the scan rate here, so the minimum applies before averaging.
  if (IsWalkway(ConnectedPlate.Model) && Frequency < FreqMin) {
    ShowParamError(kMsgFrequencyMinimum + std::to_string(FreqMin) + " !");
    return;
  }
  // From here Frequency is the image rate: 100 Hz with factor 10 gives 10 Hz. A rate that rounds
  // to 0, such as 1 Hz with factor 3, is refused.
  Frequency = SaturatedCount(
      static_cast<int64_t>(std::nearbyint(static_cast<double>(PostFreq) / ScanFactor)));
  if (Frequency == 0) {
    ShowParamError(kMsgFrequencyZero);
    return;
  }
  if (DurationSec <= 0) {
    ShowParamError(kMsgDurationZero);
    return;
  }
  // A box that holds no whole number ("1,5", or empty and read as the setting) keeps
  // what was read from it rather than failing.
  PostDuration = WholeNumber(TextOf(EditDuree)).value_or(DurationSec);
  // A box without a whole number leaves PostFreq as it was.
  if (const auto frequency = WholeNumber(TextOf(EditFreq))) PostFreq = SaturatedCount(*frequency);
  PostScanFact = ScanFactor;  // the box's whole number, or the setting when it is empty
  done(kModalOk);
}

void TfmParamPos::reject() {
  // The base class would end with QDialog::Rejected; callers get kModalCancel instead.
  done(kModalCancel);
}

void CreateParamPosForm() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Widgets may only be made in the application's thread. A second call keeps the existing dialog.
  if (app == nullptr || QThread::currentThread() != app->thread() || Form) return;
  Form = new TfmParamPos;
}

void ReleaseParamPosForm() {
  if (!Form) return;
  Form->hide();
  // Deletion waits for the event loop, so a handler of the dialog still running can finish. Form
  // is cleared at once, and a new dialog can be created meanwhile.
  Form->deleteLater();
  Form = nullptr;
}

TfmParamPos* ParamPosForm() {
  return Form.data();
}

}  // namespace vardbox
