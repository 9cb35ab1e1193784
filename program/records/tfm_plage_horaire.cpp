/*
 * Lets the user set one range of hours for each day, Monday to Saturday, and switch the custom
 * ranges on or off. Each showing loads the ranges from the settings file into the selectors, and
 * closing with Ok writes them back. Ranges turns the state of the controls into the value that
 * both the loading and the saving work with.
 */
#include "records/tfm_plage_horaire.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/ini.h"
#include "records/t_range_selector.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"

namespace vard99 {

namespace {

const char* const kDayNames[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
const char* const kScale[] = {"6:00", "09:00", "12:00", "15:00", "18:00", "21:00"};

}  // namespace

TfmPlageHoraire::TfmPlageHoraire(Configuration& config, QWidget* parent)
    : QDialog(parent), config_(config) {
  setObjectName(QStringLiteral("fmPlageHoraire"));
  setWindowTitle(QStringLiteral("Personnalisation des plages horaires"));
  auto* grid = new QGridLayout(this);
  chkPerso_ = new QCheckBox(QStringLiteral("Activer les plages personnalisées"), this);
  chkPerso_->setObjectName(QStringLiteral("chkPerso"));
  grid->addWidget(chkPerso_, 0, 0, 1, 2);
  auto* scale = new QHBoxLayout;
  for (const char* mark : kScale) {
    scale->addWidget(new QLabel(QString::fromLatin1(mark), this));
    // Compares pointers, not texts, which works because mark is copied from this same array. No
    // stretch follows the last mark, so it ends at the right edge.
    if (mark != kScale[5]) scale->addStretch();
  }
  grid->addLayout(scale, 1, 1);
  const WorkingRanges design = DesignRanges();
  for (int n = 0; n < kRangeDays; ++n) {
    grid->addWidget(new QLabel(QString::fromUtf8(kDayNames[n]), this), n + 2, 0);
    auto* selector = new TRangeSelector(this);
    selector->setObjectName(QStringLiteral("RangeSelector%1").arg(n + 1));
    SetTag(selector, n + 1);
    selector->SetMax(design.days[n].Max());
    selector->SetMin(design.days[n].Min());
    selector->SetSelStart(design.days[n].SelStart());
    selector->SetSelEnd(design.days[n].SelEnd());
    selector->setMinimumWidth(420);
    grid->addWidget(selector, n + 2, 1);
    selectors_[n] = selector;
    connect(selector, &TRangeSelector::OnChange, this, &TfmPlageHoraire::RangeChange);
  }
  auto* shown = new QHBoxLayout;
  lStart_ = new QLabel(this);
  lStart_->setObjectName(QStringLiteral("lStart"));
  lEnd_ = new QLabel(this);
  lEnd_->setObjectName(QStringLiteral("lEnd"));
  shown->addWidget(lStart_);
  shown->addWidget(new QLabel(QStringLiteral("-"), this));
  shown->addWidget(lEnd_);
  shown->addStretch();
  grid->addLayout(shown, kRangeDays + 2, 1);
  auto* buttons = new QHBoxLayout;
  auto* btOk = new QPushButton(QStringLiteral("&Ok"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setDefault(true);
  auto* btCancel = new QPushButton(QStringLiteral("&Annuler"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  buttons->addStretch();
  buttons->addWidget(btOk);
  buttons->addWidget(btCancel);
  grid->addLayout(buttons, kRangeDays + 3, 0, 1, 2);
  connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  ApplyFormStyle(this, config_);
}

TfmPlageHoraire::~TfmPlageHoraire() = default;

void TfmPlageHoraire::showEvent(QShowEvent* event) {
  LoadRanges();
  QDialog::showEvent(event);
}

// accept and reject both end here, so this one place covers every result; only Ok saves.
void TfmPlageHoraire::done(int result) {
  if (result == QDialog::Accepted) SaveRanges();
  QDialog::done(result);
}

void TfmPlageHoraire::SetStepMinutes(int minutes) {
  // Selectors count in hours: 30 minutes becomes 0.5. Dividing by 60.0 matters, as whole numbers
  // would give 0. A length of zero or less sets the step to 0.
  for (TRangeSelector* selector : selectors_) selector->SetStep(minutes > 0 ? minutes / 60.0 : 0);
}

void TfmPlageHoraire::LoadRanges() {
  // Starts from the controls, so that the limits of each day are already set when the file is read
  // into it.
  WorkingRanges ranges = Ranges();
  // The qualifier is needed: the method of the same name hides the namespace's function.
  vard99::LoadRanges(platform::IniFile(config_.ProgramSettings()), ranges);
  chkPerso_->setChecked(ranges.active);
  // Through the setters, so that a start above the present end moves the end too.
  for (int n = 0; n < kRangeDays; ++n) {
    selectors_[n]->SetSelStart(ranges.days[n].SelStart());
    selectors_[n]->SetSelEnd(ranges.days[n].SelEnd());
  }
}

void TfmPlageHoraire::SaveRanges() {
  platform::IniFile file(config_.ProgramSettings());
  vard99::SaveRanges(file, Ranges());
}

// For a selection from 14:00 to 16:00, the end first goes to the maximum, the start then goes to
// 14:00, and the end comes down to 16:00.
WorkingRanges TfmPlageHoraire::Ranges() const {
  WorkingRanges ranges;
  ranges.active = chkPerso_->isChecked();
  for (int n = 0; n < kRangeDays; ++n) {
    RangeValues& day = ranges.days[n];
    day.SetMax(selectors_[n]->Max());
    day.SetMin(selectors_[n]->Min());
    // The end first when it lies above the designed start, so that no setter refuses.
    day.SetSelEnd(selectors_[n]->Max());
    day.SetSelStart(selectors_[n]->SelStart());
    day.SetSelEnd(selectors_[n]->SelEnd());
  }
  return ranges;
}

// One pair of labels serves all the days and shows the range of the selector that reported a
// change last.
void TfmPlageHoraire::RangeChange(TRangeSelector* selector) {
  lStart_->setText(HoursText(selector->SelStart()));
  lEnd_->setText(HoursText(selector->SelEnd()));
}

}  // namespace vard99
