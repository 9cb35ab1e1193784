/*
 * Lets the user choose an acquisition protocol and leaves the choice as the current row of the
 * shared table Type. FillProtocols loads the codes, ProposeProtocol selects one from the patient's
 * measurements, and ShowModal runs that proposal before opening the window. All of them end in
 * cbTypeAcqChange, which moves the table's cursor and shows the image count, frequency and
 * duration.
 */
#include "posture/tfm_param_cou.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/database.h"
#include "posture/ui_tfm_param_cou.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/number_text.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// The patient's examinations in the order of the examination cursor (index "IDDate").
constexpr const char* kPatientExams =
    "SELECT \"PK_EXA\" FROM \"Examen\" WHERE \"FK_PAT\" = ? "
    "ORDER BY \"DATE_EXA\" NULLS FIRST, \"PK_EXA\"";
// The protocol of an examination's newest coupled measurement (empty without a posture
// record).
constexpr const char* kNewestCoupled =
    "SELECT p.\"CodeType\" FROM \"Mesure\" m "
    "LEFT JOIN \"Data\" d ON d.\"ID_Acq\" = m.\"FK_DAT\" "
    "LEFT JOIN \"Posturo\" p ON p.\"ID_Acq\" = d.\"VP\" "
    "WHERE m.\"FK_EXA\" = ? AND m.\"TYPE\" = 'C' ORDER BY m.\"PK_MES\" DESC";

}  // namespace

// The list's signal is connected before FillProtocols, which blocks it while filling and calls the
// handler itself.
TfmParamCou::TfmParamCou(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), data_(data), ui_(std::make_unique<Ui::TfmParamCou>()) {
  ui_->setupUi(this);
  connect(ui_->B_OK, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(ui_->B_Cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
  connect(ui_->cbTypeAcq, &QComboBox::currentTextChanged, this, &TfmParamCou::cbTypeAcqChange);
  FillProtocols();
  ApplyFormStyle(this, config);
}

TfmParamCou::~TfmParamCou() = default;

// Reading the codes runs the shared cursor to the end of Type; the closing call to cbTypeAcqChange
// puts it on the first code again.
void TfmParamCou::FillProtocols() {
  db::Table& types = data_.tType;
  QStringList codes;
  if (types.isOpen() && types.first())
    for (; !types.eof(); (void)types.next())
      codes << QString::fromStdString(types.value("CODE").asString());
  // Without this, clearing and filling the list would run the handler on passing selections and
  // move the cursor each time.
  const QSignalBlocker quiet(ui_->cbTypeAcq);
  ui_->cbTypeAcq->clear();
  ui_->cbTypeAcq->addItems(codes);
  ui_->cbTypeAcq->setCurrentIndex(codes.isEmpty() ? -1 : 0);
  cbTypeAcqChange();
}

// The cursor position is the real result of this method, the three fields only display it. If the
// code is not found, the fields are cleared.
void TfmParamCou::cbTypeAcqChange() {
  db::Table& types = data_.tType;
  const std::string code = ui_->cbTypeAcq->currentText().toStdString();
  if (!types.isOpen() || !types.first() ||
      !types.locate("CODE", db::Value(code), /*caseInsensitive=*/true)) {
    for (QLineEdit* field : {ui_->eNbImage, ui_->T_Freq, ui_->T_Duree}) field->clear();
    return;
  }
  // A frequency of 40 and a duration of 25.6 give 1024 images; the format rounds away the small
  // float error.
  const double images =
      types.value("FREQ").asInt() * double(SafeStrToFloat(types.value("DUREE").asString()));
  ui_->eNbImage->setText(QString::asprintf("%.0f", images));
  ui_->T_Freq->setText(QString::fromStdString(types.value("FREQ").asString()));
  ui_->T_Duree->setText(QString::fromStdString(types.value("DUREE").asString()));
}

// Only the first row counts. Failure, no coupled measurement and a newest one without a code all
// give an empty string, and the caller goes on to the next examination.
std::string TfmParamCou::NewestCoupledProtocol(int64_t exam) {
  db::ResultSet rows;
  if (!data_.DB.query(kNewestCoupled, {db::Value(exam)}, &rows) || rows.rows.empty()) return {};
  return rows.rows.front()[0].asString();
}

bool TfmParamCou::ProposeProtocol() {
  const db::Table& exams = data_.tExa;
  if (!exams.isOpen() || exams.isEmpty()) return false;
  // A query of its own: the shared cursors and their change handlers stay where they are.
  const int64_t current = exams.value("PK_EXA").asInt64();
  db::ResultSet rows;
  if (!data_.DB.query(kPatientExams, {exams.value("FK_PAT")}, &rows)) return false;
  bool reached = false;
  for (const auto& row : rows.rows) {
    const int64_t exam = row[0].asInt64();
    // Stays true once the current examination is met: with 11, 12, 13, 14 and 12 current, the
    // search tries 12, 13, 14 and not 11.
    reached = reached || exam == current;
    if (!reached) continue;
    const std::string code = NewestCoupledProtocol(exam);
    if (code.empty()) continue;
    // MatchFixedString ignores case, like the locate in cbTypeAcqChange. A code missing from the
    // list moves the search on.
    const int at = ui_->cbTypeAcq->findText(QString::fromStdString(code), Qt::MatchFixedString);
    if (at < 0) continue;
    ui_->cbTypeAcq->setCurrentIndex(at);
    // Called directly because the list sends no signal when the index is already selected, while
    // the cursor of Type may have moved since.
    cbTypeAcqChange();
    return true;
  }
  return false;
}

int TfmParamCou::ShowModal() {
  if (!ProposeProtocol() && ui_->cbTypeAcq->count() > 0) {
    ui_->cbTypeAcq->setCurrentIndex(0);
    cbTypeAcqChange();
  }
  return exec();
}

}  // namespace vard99
