/*
 * Asks for the duration, image rate and video option of a dynamic recording and shows the image
 * count that follows from them. Edits lead to Recompute, which multiplies duration by rate;
 * OkClick checks the result against the limit. The rate and the video tick go into the shared
 * settings as soon as they change, the duration only on OK. One box is created in the GUI thread,
 * shown through ShowModal and reused until released.
 */
#include "forms/param_dyn_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "plates/connected_plate.h"
#include "plates/plate_family.h"
#include "settings/dictionary.h"
#include "settings/library_settings.h"
#include "forms/param_dialog_shared.h"

namespace vardbox {

namespace {

constexpr int kMaxDurationChars = 3;
constexpr int kFirstBlinkMs = 500;
constexpr int kBlinkShownMs = 800;   // the message stays this long
constexpr int kBlinkHiddenMs = 250;  // and is gone this long
// A walkway whose information reply gives at least this can record faster.
constexpr int32_t kFastWalkwayInfo = 200;
constexpr std::array<uint8_t, 4> kFastWalkwayRates = {40, 50, 100, 200};

QPointer<TfmParamDyn> Form;

QString Text(const char* text) {
  return QString::fromStdString(Translate(text));
}

// A walkway is asked for its information, and only a successful reply with a high enough second
// value gives the fast list. In all other cases the four configured rates are offered.
std::array<uint8_t, 4> OfferedRates() {
  if (IsWalkway(ConnectedPlate.Model)) {
    int32_t info = 0;
    int32_t second = 0;
    if (ConnectedPlate.ReadInfo(info, second) == 1 && second >= kFastWalkwayInfo) {
      return kFastWalkwayRates;
    }
  }
  // The list holds 8-bit rates, so a configured rate must not exceed 255.
  auto byte = [](uint16_t rate) { return static_cast<uint8_t>(rate); };
  return {byte(DynFreqSlow), byte(DynFreqNorm), byte(DynFreqFast), byte(DynFreqRun)};
}

}  // namespace

TfmParamDyn::TfmParamDyn(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      labMsg(new QLabel(this)),
      labDuree(new QLabel(this)),
      EditDuree(new QLineEdit(this)),
      labSeconds(new QLabel("s", this)),
      labFreq(new QLabel(this)),
      cbType(new QComboBox(this)),
      labNBImg(new QLabel(this)),
      EditNbImg(new QLineEdit(this)),
      chkVideo(new QCheckBox(this)),
      btnOK(new QPushButton(this)),
      btnCancel(new QPushButton(this)),
      Timer(new QTimer(this)) {
  setObjectName("fmParamDyn");
  labMsg->setObjectName("labMsg");
  EditDuree->setObjectName("EditDuree");
  cbType->setObjectName("cbType");
  EditNbImg->setObjectName("EditNbImg");
  chkVideo->setObjectName("chkVideo");
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  EditDuree->setMaxLength(kMaxDurationChars);
  // The count is derived from the other two fields and is only displayed.
  EditNbImg->setReadOnly(true);
  TNumberKeyFilter::Install(EditDuree);
  Timer->setInterval(kFirstBlinkMs);
  Retranslate();

  auto* grid = new QGridLayout;
  grid->addWidget(labDuree, 0, 0);
  grid->addWidget(EditDuree, 0, 1);
  grid->addWidget(labSeconds, 0, 2);
  grid->addWidget(labFreq, 1, 0);
  grid->addWidget(cbType, 1, 1, 1, 2);
  grid->addWidget(labNBImg, 2, 0);
  grid->addWidget(EditNbImg, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(labMsg);
  layout->addLayout(grid);
  layout->addWidget(chkVideo);
  layout->addLayout(buttons);

  Rates = OfferedRates();
  for (const uint8_t rate : Rates) cbType->addItem(QString::number(rate) + " img/s");
  const auto selected = std::find(Rates.begin(), Rates.end(), DynFreq);
  // A current rate that is not in the list leaves nothing selected, yet Frequency below still
  // takes it.
  cbType->setCurrentIndex(selected == Rates.end() ? -1
                                                  : static_cast<int>(selected - Rates.begin()));
  // Halves round to the even number in the default rounding mode: 2.5 shows as 2, 3.5 as 4.
  DurationSec = static_cast<int32_t>(std::nearbyint(DynDuration));
  EditDuree->setText(QString::number(DurationSec));
  MaxImages = DynNbImgMax;
  Frequency = DynFreq;
  Recompute();
  setWindowState(Qt::WindowNoState);

  // Connected after the fields are filled, so the initial values do not run the handlers;
  // TypeChange would write to the settings.
  connect(EditDuree, &QLineEdit::textChanged, this, [this] { Recompute(); });
  connect(EditDuree, &QLineEdit::editingFinished, this, [this] { Recompute(); });
  connect(cbType, &QComboBox::currentIndexChanged, this, [this](int i) { TypeChange(i); });
  // clicked reports only the user's own clicks, so the setChecked in ShowModal does not overwrite
  // DynVideo.
  connect(chkVideo, &QCheckBox::clicked, this, [](bool ticked) { DynVideo = ticked; });
  connect(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(Timer, &QTimer::timeout, this, [this] { TimerTick(); });
}

// Sets the fixed texts alone and leaves the entered values untouched, so it can run again after a
// language change.
void TfmParamDyn::Retranslate() {
  setWindowTitle(Text(kParamCaption));
  labMsg->setText(Text(kParamDynMessage));
  labDuree->setText(Text("Durée"));
  labFreq->setText(Text("Fréquence"));
  labNBImg->setText(Text("Nombre d'images"));
  chkVideo->setText(Text("Enregistrement vidéo"));
  btnOK->setText(Text("&Ok"));
  btnCancel->setText(Text("&Annuler"));
}

void TfmParamDyn::Recompute() {
  const std::string text = EditDuree->text().toStdString();
  DurationSec = LeadingWholeNumber(text);
  // A text that is no whole number leaves the displayed count as it was. An empty box thus gives a
  // DurationSec of 0 beside the earlier count.
  if (!WholeNumber(text)) return;
  // Multiplied in 64 bits and then capped: 5 s at 100 img/s gives 500, while 999 s at 200 img/s
  // would be 199800 and stays at 65535.
  ImagesPerFoot = SaturatedCount(int64_t{DurationSec} * Frequency);
  EditNbImg->setText(QString::number(ImagesPerFoot));
}

void TfmParamDyn::TypeChange(int index) {
  // An index of -1 means no selection and keeps the current rate.
  if (index < 0 || index >= static_cast<int>(Rates.size())) return;
  Frequency = Rates[index];
  DynFreq = Frequency;  // kept for the run, written by VDSaveIni
  Recompute();
}

int TfmParamDyn::ShowModal() {
  // Ticked only if the option is visible and enabled in the box. isHidden is used because the
  // dialog is not shown yet, when isVisible would still be false.
  chkVideo->setChecked(!chkVideo->isHidden() && chkVideo->isEnabled() && DynVideo);
  setWindowState(Qt::WindowNoState);
  Timer->start();
  Recompute();
  // Must precede exec: the window flag is set before showing, and the raise it queues runs once
  // the modal loop has started.
  PrepareInFront(*this);
  const int result = exec();
  Timer->stop();
  return result;
}

void TfmParamDyn::TimerTick() {
  labMsg->setVisible(labMsg->isHidden());
  // The label has just been toggled, so the interval matches its new state: 250 ms while hidden,
  // 800 ms while shown.
  Timer->setInterval(labMsg->isHidden() ? kBlinkHiddenMs : kBlinkShownMs);
}

void TfmParamDyn::OkClick() {
  // The count is tested first, so a typed "0" gives the image limit message. An emptied box keeps
  // its earlier count and, if that is within the limit, gets as far as the duration message.
  if (ImagesPerFoot == 0 || ImagesPerFoot > MaxImages) {
    ShowParamError(ImageLimitText(MaxImages));
  } else if (Frequency == 0) {
    ShowParamError(kMsgFrequencyZero);
  } else if (DurationSec <= 0) {
    ShowParamError(kMsgDurationZero);
  } else {
    // Stored only once the checks have passed, so neither a refusal nor Annuler changes the saved
    // duration.
    DynDuration = DurationSec;
    CloseCode = 0;
    done(kModalOk);
  }
}

// Escape, closing the window and Annuler all come here. CloseCode becomes -1, against 0 after an
// accepted OK.
void TfmParamDyn::reject() {
  CloseCode = -1;
  done(kModalCancel);
}

void CreateParamDynForm() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Does nothing without a widget application, outside its thread or when the box exists already.
  if (app == nullptr || QThread::currentThread() != app->thread() || Form) return;
  Form = new TfmParamDyn;
}

void ReleaseParamDynForm() {
  if (!Form) return;
  Form->hide();
  // Freed by the event loop later, while Form is cleared now so that ParamDynForm returns null
  // straight away.
  Form->deleteLater();
  Form = nullptr;
}

TfmParamDyn* ParamDynForm() {
  return Form.data();
}

void RetranslateParamDynForm() {
  // Without a box nothing is lost, since the constructor translates its texts itself.
  if (Form) Form->Retranslate();
}

}  // namespace vardbox
