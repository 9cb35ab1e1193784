/*
 * Shows the notes of the current patient's examinations, a few at a time, in a fixed set of frames
 * that are refilled as the user scrolls. Read has to come first: it loads the examinations into
 * exams_, sets the scroll bar's range and calls ShowFrom. The scroll bar and the wheel also end in
 * ShowFrom, which moves the shared examination cursor to the first one shown. Printing hands the
 * same loaded rows to the report.
 */
#include "records/tfm_notes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/date_text.h"
#include "shell/form_style.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "ui_tfm_notes.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// ShowFrom reads these columns by position, 0 to 3, so their order must not change. PK_EXA as
// second sort key gives examinations of the same date a fixed order.
constexpr const char* kExams =
    "SELECT \"PK_EXA\", \"DATE_EXA\", \"INTITULE\", \"NOTE\" FROM \"Examen\" WHERE \"FK_PAT\" = ? "
    "ORDER BY \"DATE_EXA\", \"PK_EXA\"";

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmNotes", text);
}

// A null date gives an empty text, and "dd/mm/yyyy" applies when the configuration has no format.
QString DateText(const db::Value& value, const Configuration& config) {
  if (value.isNull()) return {};
  return QString::fromStdString(
      FormatDate(value.asDate(), config.ShortDateFormat.empty() ? "dd/mm/yyyy" : config.ShortDateFormat));
}

}  // namespace

TfmNotes::TfmNotes(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent),
      config_(config),
      data_(data),
      ui_(std::make_unique<Ui::TfmNotes>()),
      exams_(std::make_unique<db::QueryModel>(data.DB)) {
  ui_->setupUi(this);
  // The frames are built once and never tied to an examination; ShowFrom only changes their
  // contents. Their object names count from 1.
  for (int i = 0; i < kShown; ++i) {
    Frame& f = frames_[static_cast<size_t>(i)];
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sExaPanel%1").arg(i + 1));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(Tr("Date"), panel), 0, 0);
    f.date = new QLineEdit(panel);
    f.date->setReadOnly(true);
    f.date->setMaximumWidth(100);
    grid->addWidget(f.date, 0, 1);
    grid->addWidget(new QLabel(Tr("Titre"), panel), 0, 2);
    f.title = new QLineEdit(panel);
    f.title->setReadOnly(true);
    grid->addWidget(f.title, 0, 3);
    f.note = new QTextEdit(panel);
    f.note->setReadOnly(true);
    f.note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(f.note, 1, 0, 1, 4);
    f.panel = panel;
    // The panel sees wheel events over its own surface and those its child widgets leave
    // unhandled.
    panel->installEventFilter(this);
    ui_->sExa->addWidget(panel);
  }
  // ShowFrom also sets the scroll bar. This does not loop, because it does so only when the value
  // differs from first_, and by the second call they agree.
  connect(ui_->sbExa, &QScrollBar::valueChanged, this, [this](int value) { ShowFrom(value); });
  connect(ui_->B_Print, &QPushButton::clicked, this, &TfmNotes::B_PrintClick);
  ApplyFormStyle(this, config_);
}

TfmNotes::~TfmNotes() = default;

bool TfmNotes::Read() {
  db::Table& patient = data_.tPat;
  const db::Value key = patient.isOpen() && !patient.isEmpty() ? patient.value("PK_PAT") : db::Value();
  ui_->edNom->setText(QString::fromStdString(patient.isOpen() ? patient.value("NOM").asString() : ""));
  ui_->edPrenom->setText(
      QString::fromStdString(patient.isOpen() ? patient.value("PRENOM").asString() : ""));
  ui_->edBirth->setText(patient.isOpen() ? DateText(patient.value("BIRTHDT"), config_) : QString());
  // With no current patient, the query runs with key 0 in place of a null.
  if (const db::Status s = exams_->setQuery(kExams, {key.isNull() ? db::Value(int64_t{0}) : key});
      !s) {
    platform::showMessage(LoggedFailure(kDatabaseNotRead, s), {}, platform::PromptIcon::Error);
    return false;
  }
  const int count = exams_->rowCount();
  // The value is the index of the first examination shown. With kShown + 2 examinations it runs
  // from 0 to 2, and at 2 the last one fills the last frame.
  ui_->sbExa->setRange(0, std::max(0, count - kShown));
  ui_->sbExa->setPageStep(kShown);
  ui_->sbExa->setVisible(count > kShown);
  // Called directly because the bar may already stand at 0, in which case it would send no signal.
  ShowFrom(0);
  return true;
}

// Returns 0 without showing the dialog when the examinations could not be read.
int TfmNotes::ShowModal() {
  if (!Read()) return 0;
  return exec();
}

void TfmNotes::ShowFrom(int first) {
  // With fewer than kShown examinations the upper bound becomes 0, so the bounds stay in order and
  // the first row is always the start.
  first_ = std::clamp(first, 0, std::max(0, exams_->rowCount() - kShown));
  for (int i = 0; i < kShown; ++i) {
    Frame& f = frames_[static_cast<size_t>(i)];
    const int row = first_ + i;
    const bool shown = row < exams_->rowCount();
    // The first frame stays visible, though empty, when the patient has no examination.
    f.panel->setVisible(shown || i == 0);
    f.date->setText(shown ? DateText(exams_->value(row, 1), config_) : QString());
    f.title->setText(shown ? QString::fromStdString(exams_->value(row, 2).asString()) : QString());
    f.note->setPlainText(shown ? QString::fromStdString(exams_->value(row, 3).asString()) : QString());
  }
  if (ui_->sbExa->value() != first_) ui_->sbExa->setValue(first_);
  // The shared examination cursor follows the first one shown.
  if (exams_->rowCount() > 0 && data_.tExa.isOpen())
    (void)data_.tExa.locate("PK_EXA", exams_->value(first_, 0));
}

bool TfmNotes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    // One examination per notch, as the scroll bar moves.
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    // A step past either end is brought back by the clamp in ShowFrom, so no test is needed here.
    // The size of the turn is ignored; only its direction counts.
    if (delta != 0) ShowFrom(first_ + (delta < 0 ? 1 : -1));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfmNotes::B_PrintClick() {
  VardApplication* app = VardApplication::Instance();
  TF_Print* print = app != nullptr ? app->Print() : nullptr;
  if (print == nullptr) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Disabled while the report runs, so that a second click cannot start another one. The button
  // and the cursor are both restored below.
  ui_->B_Print->setEnabled(false);
  TF_Print::PracticeFill fill;
  // The trim removes the joining space when one of the two names is empty.
  fill.labels[QStringLiteral("ppNotesPatient")] =
      (ui_->edNom->text() + QLatin1Char(' ') + ui_->edPrenom->text()).trimmed();
  // The report receives the whole query model, not just the examinations now in the frames.
  print->PrintPracticeReport(QStringLiteral("ppNotes"), exams_.get(), data_, fill, this);
  ui_->B_Print->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

}  // namespace vard99
