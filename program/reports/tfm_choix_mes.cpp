/*
 * Lets the user tick up to two of four measurement slots and leaves their numbers for the caller.
 * ShowModal clears the choices and opens the dialog; the show event then rebuilds the rows from
 * the posture form's slot buttons and the measurement model. Clicks enforce the limit while the
 * dialog is open, and the choices are written only on OK, so after a cancel both remain 0.
 */
#include "reports/tfm_choix_mes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "measurements/t_mesures.h"
#include "posture/tfm_ana_kelmo.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "ui_tfm_choix_mes.h"

namespace vard99 {

namespace {

// The form must hold cbMes1 to cbMes4 and Panel1 to Panel4: the lookups by name are used without a
// null check.
constexpr int kSlots = 4;
constexpr int kMostTicked = 2;

// The slot's stimulation text on one line.
QString OneLine(const std::string& text, const QString& separator) {
  QString line = QString::fromStdString(text);
  // The pair goes first so that one line break gives one separator: "A\r\nB" becomes "A - B",
  // where replacing the single characters first would give "A -  - B".
  line.replace(QLatin1String("\r\n"), separator);
  line.replace(QLatin1Char('\r'), separator);
  line.replace(QLatin1Char('\n'), separator);
  return line;
}

}  // namespace

TfmChoixMes::TfmChoixMes(Configuration& config, QWidget* parent)
    : QDialog(parent), config_(config), ui_(std::make_unique<Ui::TfmChoixMes>()) {
  ui_->setupUi(this);
  for (int n = 1; n <= kSlots; ++n) {
    auto* box = findChild<QCheckBox*>(QStringLiteral("cbMes%1").arg(n));
    // `clicked` fires for the user's clicks and not for setChecked, so unticking a box from code
    // does not come back into cbMesClick.
    connect(box, &QCheckBox::clicked, this, [this, n] { cbMesClick(n); });
  }
  connect(ui_->B_Ok, &QPushButton::clicked, this, [this] { B_OkClick(); });
  connect(ui_->B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  ApplyFormStyle(this, config_);
}

TfmChoixMes::~TfmChoixMes() = default;

TMesures* TfmChoixMes::Mesures() const {
  if (measures_ != nullptr) return measures_;
  MainWindowLink* main = MainLink();
  return main != nullptr ? main->Mesures() : nullptr;
}

int TfmChoixMes::ShowModal() {
  FirstChoice = SecondChoice = 0;
  return exec();
}

void TfmChoixMes::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TfmChoixMes::FormShow() {
  const TMesures* model = Mesures();
  const auto* posture = LongLived<TfmAnaKelmo>();
  for (int n = 1; n <= kSlots; ++n) {
    auto* box = findChild<QCheckBox*>(QStringLiteral("cbMes%1").arg(n));
    auto* panel = findChild<QLabel*>(QStringLiteral("Panel%1").arg(n));
    const QWidget* button =
        posture != nullptr ? NamedControlOf<QWidget>(
                                 posture, QStringLiteral("B_Ana_%1").arg(n).toLatin1().constData())
                           : nullptr;
    // isHidden reports the button's own state; isVisible would also be false whenever the posture
    // form itself is not on screen.
    const bool shown = button != nullptr && !button->isHidden();
    box->setVisible(shown);
    panel->setVisible(shown);
    // Boxes of hidden slots are cleared too, because B_OkClick counts ticks without looking at
    // visibility.
    box->setChecked(false);
    // A shown slot implies that the posture form exists, so the code below uses it without a
    // further check.
    if (!shown || model == nullptr) continue;
    if (const QWidget* marker = NamedControlOf<QWidget>(
            posture, QStringLiteral("P_Ana_%1").arg(n).toLatin1().constData())) {
      QPalette palette = panel->palette();
      const QColor colour = marker->palette().color(QPalette::Window);
      palette.setColor(QPalette::Window, colour);
      // The text stays readable on the darker slot colours.
      const double luminance =
          0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
      // Pure red weighs about 76 and gets white text; pure yellow weighs about 226 and gets black.
      palette.setColor(QPalette::WindowText, luminance < 140 ? Qt::white : Qt::black);
      panel->setPalette(palette);
    }
    const TMesureSlot& s = model->Slot(n);
    // The duration is turned from milliseconds to seconds without trailing zeros: 12500 prints as
    // "12.5s".
    panel->setText(
        QString::fromStdString(s.PatientName) + " - " + QString::fromStdString(s.ExamDate) + " - " +
        QString::fromStdString(s.MeasureTime) + " - " +
        QString::number(s.DurationMs / 1000.0, 'g', 15) + "s - " + QString::number(s.Frequency) +
        "Hz - " + OneLine(s.StimulationLabel, QStringLiteral(" - ")));
  }
}

// The box already has its new state here, so it is part of the count. A third tick makes 3, above
// the limit of 2, and the box just clicked is the one taken back.
void TfmChoixMes::cbMesClick(int n) {
  auto* box = findChild<QCheckBox*>(QStringLiteral("cbMes%1").arg(n));
  if (!box->isChecked()) return;
  int ticked = 0;
  for (int m = 1; m <= kSlots; ++m)
    ticked += findChild<QCheckBox*>(QStringLiteral("cbMes%1").arg(m))->isChecked() ? 1 : 0;
  if (ticked > kMostTicked) box->setChecked(false);
}

// Walks the slots upwards, so the order of ticking is lost: ticking 4 and then 2 gives 2 and 4.
// One tick leaves SecondChoice at 0, and no tick still accepts with both at 0.
void TfmChoixMes::B_OkClick() {
  FirstChoice = SecondChoice = 0;
  for (int n = 1; n <= kSlots; ++n) {
    if (!findChild<QCheckBox*>(QStringLiteral("cbMes%1").arg(n))->isChecked()) continue;
    if (FirstChoice == 0) {
      FirstChoice = n;
    } else if (SecondChoice == 0) {
      SecondChoice = n;
    }
  }
  accept();
}

}  // namespace vard99
