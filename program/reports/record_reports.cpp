// The reports of the patient and examination records: the patient card (ppFichePatient),
// copied from the patient page as it shows now, and the assessment sheet (ppExamen), read
// from the examination's rows with the examination page's captions and choices.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>

#include "platform/prompt.h"
#include "platform/report/report.h"
#include "reports/report_layouts.h"
#include "reports/report_pictures.h"
#include "reports/report_sources.h"
#include "reports/report_texts.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/logo_picture.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/shoe_size_text.h"
#include "shell/tf_data.h"
#include "shell/tfm_cab.h"

namespace vard99 {

namespace report = platform::report;

namespace {

constexpr const char* kExamPage = "TfmExamen";
constexpr int kExamItems = 11;

// What an edit, a combo or a label of a window shows; empty for a missing control.
QString ShownText(const QObject* control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
    // An empty masked edit shows only its separators ("/ /", ","): nothing typed.
    const QString text = edit->text();
    // One letter or digit is enough to count as typed: "12/ /" is kept, "/ /" becomes empty. An
    // edit without a mask is returned unchanged.
    const bool typed =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return edit->inputMask().isEmpty() || typed ? text : QString();
  }
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  if (auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return memo->toPlainText();
  if (auto* rich = qobject_cast<const QTextEdit*>(control)) return rich->toPlainText();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return spin->text();
  return QString();
}

QString PatientPageText(PatientField field) {
  const MainWindowControls* main = footprint::MainControls();
  // Without a main window the null control falls through each cast in ShownText and comes back as
  // empty text.
  return ShownText(main != nullptr ? main->PatientControl(field) : nullptr);
}

// The caption of item `index` of a choice of the examination page (its radio buttons in
// their order); empty when it has no such item.
QString ChoiceItem(const QGroupBox* choice, int64_t index) {
  if (choice == nullptr) return QString();
  // The stored number counts the buttons in the order findChildren yields them, so adding or
  // moving a radio button on the page changes which caption an existing record prints.
  const QList<QRadioButton*> items = choice->findChildren<QRadioButton*>();
  // With two buttons, 0 and 1 give a caption; -1 and 2 give empty text.
  return index >= 0 && index < items.size() ? items[int(index)]->text() : QString();
}

bool HasSelection(const QGroupBox* choice) {
  if (choice == nullptr) return false;
  for (const QRadioButton* item : choice->findChildren<QRadioButton*>())
    if (item->isChecked()) return true;
  return false;
}

// Taken from the practice window rather than from the database; without that window or its logo
// control the image is null.
QImage PracticeLogo() {
  const TfmCab* cab = LongLived<TfmCab>();
  auto* logo = cab != nullptr ? cab->imLogo() : nullptr;
  return logo ? logo->picture() : QImage();
}

}  // namespace

// Loads a layout on first use and keeps it by name, so the caller gets a pointer it must not
// delete. A failed load leaves a null entry, and the next call tries again. As the same page is
// filled time after time, the callers have to write each label anew, even with empty text.
report::Report* TF_Print::recordLayout(const QString& name, TF_Data& data) {
  std::unique_ptr<report::Report>& layout = recordLayouts_[name];
  if (!layout) {
    QString error;
    layout = LoadReportLayout(name, &error);
    if (!layout) {
      platform::showMessage(error.toStdString(), config_.ApplicationTitle.toStdString(),
                            platform::PromptIcon::Error);
      return nullptr;
    }
  }
  // The data module may be another one from one call to the next (a test's own).
  recordPractice_ = std::make_unique<CursorSource>(data.tClefs, config_.ShortDateFormat);
  // The practice source is a member because the page is handed back and printed after this call
  // has ended.
  PreparePageFrame(*layout, *recordPractice_, PracticeLogo());
  return layout.get();
}

// Copies the texts of the patient page, so edits not yet saved are printed too; the note alone is
// bound to the patient table. An empty field still overwrites its label, since the kept layout may
// hold the previous patient's text.
report::Report* TF_Print::PreparePatientCardReport(TF_Data& data) {
  report::Report* r = recordLayout(QStringLiteral("ppFichePatient"), data);
  if (!r) return nullptr;
  const std::pair<const char*, PatientField> copies[] = {
      {"ppFPNom", PatientField::Name},
      {"ppFPPrenom", PatientField::FirstName},
      {"ppFPAdresse", PatientField::Address},
      {"ppFPCPostal", PatientField::PostCode},
      {"ppFPVille", PatientField::Town},
      {"ppFPDateNais", PatientField::BirthDate},
      {"ppFPLieuNais", PatientField::BirthPlace},
      {"ppFPPointure", PatientField::ShoeSize},
      {"ppFPProfession", PatientField::Profession},
      {"ppFPTelPerso", PatientField::HomePhone},
      {"ppFPTelProf", PatientField::WorkPhone},
      {"ppFPMobile", PatientField::Mobile},
      {"ppFPMail", PatientField::Mail}};
  // Only the shoe size is converted on the way; the other fields are copied as shown.
  for (const auto& [label, control] : copies)
    SetText(*r, label,
            control == PatientField::ShoeSize ? ShoeSizeText(PatientPageText(control))
                                              : PatientPageText(control));
  // An empty page prints empty labels, without a sex or a unit of nothing.
  const QString sex = PatientPageText(PatientField::Sex),
                height = PatientPageText(PatientField::Height),
                weight = PatientPageText(PatientField::Weight);
  SetText(*r, "ppFPSexe", sex.isEmpty() ? sex : ppSexGetText(sex));
  SetText(*r, "ppFPTaille", height.isEmpty() ? height : ppTailleGetText(height));
  SetText(*r, "ppFPPoids", weight.isEmpty() ? weight : ppPoidsGetText(weight));
  // The new source replaces the one the memo was bound to, so the memo has to be pointed at it
  // before the page is used again.
  recordPatient_ = std::make_unique<CursorSource>(data.tPat, config_.ShortDateFormat);
  if (auto* note = r->find<report::DataMemo>(QStringLiteral("ppPatNote")))
    note->source = recordPatient_.get();
  return r;
}

// Combines two origins: numbers and ticks come from the examination's rows, while captions,
// prescriber and pathology come from the examination page. The page therefore has to show the same
// examination as the current row of tExa for the sheet to be consistent.
report::Report* TF_Print::PrepareExamenReport(TF_Data& data) {
  report::Report* r = recordLayout(QStringLiteral("ppExamen"), data);
  if (!r) return nullptr;
  if (!examRows_) examRows_ = std::make_unique<MeasureRows>(data.DB, config_.ShortDateFormat);
  // With the table closed or empty the key is 0, so PK_EXA is never read without a row.
  const int64_t examKey =
      data.tExa.isOpen() && !data.tExa.isEmpty() ? data.tExa.value("PK_EXA").asInt64() : 0;
  examRows_->loadExamination(examKey);
  // The report keeps a plain pointer to the rows; being a member, they outlive this call and are
  // there when the page is printed.
  r->source = examRows_.get();
  const MeasureRows& rows = *examRows_;

  // These labels take their text from the rows, so the unit is added in a callback when the text
  // is asked for. Empty text passes through unchanged and no unit is printed alone.
  if (auto* height = r->find<report::DataLabel>(QStringLiteral("ppExaTailleV")))
    height->onGetText = [this](const QString& t) { return t.isEmpty() ? t : ppTailleGetText(t); };
  if (auto* weight = r->find<report::DataLabel>(QStringLiteral("ppExaPoidsV")))
    weight->onGetText = [this](const QString& t) { return t.isEmpty() ? t : ppPoidsGetText(t); };
  if (auto* size = r->find<report::DataLabel>(QStringLiteral("ppExaPointureV")))
    size->onGetText = [](const QString& t) { return ShoeSizeText(t); };

  QWidget* page = WindowNamed(kExamPage);
  auto caption = [page](const char* name) {
    return ShownText(NamedControlOf<QWidget>(page, name));
  };

  // The row holds only the button's number: a CLASSE of 1 prints the caption of the second button
  // of TRG_Adulte.
  const QString adult = ChoiceItem(NamedControlOf<QGroupBox>(page, "TRG_Adulte"),
                                   rows.value("Examen.CLASSE").asInt64());
  SetText(*r, "ppExaClasse", adult);

  // Puts the caption and the prescriber's name side by side, then " - " and PRESCDT; when PRESCDT
  // is empty the dash is left out with it.
  QString prescriber = caption("lPres") + QLatin1Char(' ') + caption("T_Pres");
  const QString prescribed = rows.text(QStringLiteral("Examen.PRESCDT"));
  if (!prescribed.isEmpty()) prescriber += QStringLiteral(" - ") + prescribed;
  SetText(*r, "ppExaPresc", prescriber);
  SetText(*r, "ppExaPath", caption("T_Path"));

  // Numbers run from 1 and match on both sides: the caption of labParam_3 goes to ppExaLab_3. A
  // label not found on the page leaves just the colon.
  for (int item = 1; item <= kExamItems; ++item) {
    const QByteArray label = "labParam_" + QByteArray::number(item);
    // Item 10 has no label on the page: its row is the orthoses'.
    QString text = item == 10
                       ? QStringLiteral("Orthèses")
                       : ShownText(page ? page->findChild<QLabel*>(QLatin1String(label)) : nullptr);
    const QByteArray name = "ppExaLab_" + QByteArray::number(item);
    SetText(*r, name.constData(), text + QStringLiteral(" :"));
  }

  // Needs both origins: a button must be checked on the page, yet the caption printed is the one
  // numbered by FORMULES_META. With no button checked the formula is cleared, whatever the row
  // holds.
  auto* footType = NamedControlOf<QGroupBox>(page, "RG_TypePied");
  SetText(*r, "ppExaFormule",
          HasSelection(footType) ? ChoiceItem(footType, rows.value("Bilan.FORMULES_META").asInt64())
                                 : QString());

  // Each box on the sheet is paired with its column in Bilan; the query behind examRows_ has to
  // deliver these columns under the "Bilan." prefix.
  const std::pair<const char*, const char*> boxes[] = {
      {"cbAI_G", "USURE_AI_G"},    {"cbAI_D", "USURE_AI_D"},    {"cbAE_G", "USURE_AE_G"},
      {"cbAE_D", "USURE_AE_D"},    {"cbPI_G", "USURE_PI_G"},    {"cbPI_D", "USURE_PI_D"},
      {"cbPE_G", "USURE_PE_G"},    {"cbPE_D", "USURE_PE_D"},    {"cbVille", "CHAUSS_VILLE"},
      {"cbSport", "CHAUSS_SPORT"}, {"cbTalon", "CHAUSS_TALON"}, {"cbPlates", "CHAUSS_PLAT"},
      {"cbMedi", "CHAUSS_MEDI"},   {"cbMesure", "CHAUSS_MES"},  {"cbAutre", "CHAUSS_AUTRE"}};
  for (const auto& [box, field] : boxes) {
    const platform::db::Value ticked = rows.value(std::string("Bilan.") + field);
    // A null counts as not ticked. The empty text is written on purpose, as it removes an "X" left
    // on the kept layout by an earlier examination.
    SetText(*r, box, !ticked.isNull() && ticked.asBool() ? QStringLiteral("X") : QString());
  }
  return r;
}

}  // namespace vard99
