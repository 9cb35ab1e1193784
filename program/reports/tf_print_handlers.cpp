// The text handlers of the report module, and the shared header, patient block and
// footer that they serve.
#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

#include "platform/report/report.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "reports/print_options.h"
#include "reports/report_sources.h"
#include "reports/report_texts.h"
#include "reports/tf_print.h"
#include "shell/age_text.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/shoe_size_text.h"

namespace vard99 {

namespace report = platform::report;

namespace {

// Fields that PreparePageFrame points at the practice record. A name the layout lacks is passed
// over, so one list serves layouts holding different subsets.
constexpr const char* kPracticeFields[] = {"ppCabNom", "ppCabAdresse", "ppCabTel", "ppCabMail",
                                           "ppCabWeb"};
constexpr const char* kPatientBlockFields[] = {
    "ppPatNom",  "ppPatPrenom",   "ppProfNom",   "ppExaPrescDt",  "ppPresNom",
    "ppPatAge",  "ppExaPoids",    "ppExaTaille", "ppExaPointure", "ppExaDate",
    "ppPathNom", "ppExaIntitule", "ppExaNote",   "ppMesNote"};

// A report without a text component of that name drops the handler silently, so a misspelt name
// shows up only as unformatted text on the page.
void setHandler(const report::Report& r, const char* name, report::TextHandler handler) {
  if (auto* c = r.find<report::TextComponent>(QLatin1String(name)))
    c->onGetText = std::move(handler);
}

}  // namespace

QString TF_Print::SetFooter() const {
  return FooterText(config_.EditionCode);
}

QString TF_Print::ppDBAdresseCabGetText(const QString& text) const {
  return AddressOnOneLine(text);
}

// Parses the birth date with the configured short format, so the text handed in must be written in
// that same format. The age runs to today and not to the examination date: an old examination
// printed again shows the patient's present age.
QString TF_Print::ppStaticAgeGetText(const QString& birthText) const {
  return AgeText(ParseDate(birthText.toStdString(), config_.ShortDateFormat), QDate::currentDate());
}

QString TF_Print::ppListPatientAgeGetText(const QString& birthText) const {
  return ListAgeText(ParseDate(birthText.toStdString(), config_.ShortDateFormat),
                     QDate::currentDate());
}

QString TF_Print::ppSexGetText(const QString& text) const {
  return SexText(text);
}

QString TF_Print::ppTailleGetText(const QString& text) const {
  return WithUnit(text, config_.Units.Height);
}

QString TF_Print::ppPoidsGetText(const QString& text) const {
  return WithUnit(text, config_.Units.Weight);
}

// Joins window title, shoe size caption and size with single spaces. Without a main window the
// title part is empty and the line starts with the space; without its controls the caption falls
// back to "Pointure".
QString TF_Print::ppRealSizeTitleGetText(const QString& shoeSize) const {
  const QWidget* main = footprint::MainWindow();
  const MainWindowControls* controls = footprint::MainControls();
  return (main ? main->windowTitle() : QString()) + QLatin1Char(' ') +
         (controls ? controls->ShoeSizeCaption() : QStringLiteral("Pointure")) + QLatin1Char(' ') +
         shoeSize;
}

// Describes the spectrum settings as they stand on the graph form, in the shape "title :
// type-window". The result is empty unless a coupled measurement is on the graph page with the
// spectrum item chosen, since the settings would say nothing about another picture.
QString TF_Print::ppInfoFFTGetText(MeasureKind currentKind, int view) const {
  constexpr int kSpectrumItem = 3;
  const auto* graph = LongLived<TfmGraph>();
  if (currentKind != MeasureKind::Coupled || view != kPageGraphes || graph == nullptr) return {};
  const auto* choice = NamedControlOf<QGroupBox>(graph, "rgGraph");
  if (choice == nullptr || TfmGraph::ItemIndex(choice) != kSpectrumItem) return {};
  const auto* panel = NamedControlOf<QGroupBox>(graph, "P_FFT");
  const auto* type = NamedControlOf<QComboBox>(graph, "cbType");
  const auto* window = NamedControlOf<QComboBox>(graph, "cbFenetre");
  return (panel ? panel->title() : QString()) + QStringLiteral(" : ") +
         (type ? type->currentText() : QString()) + QLatin1Char('-') +
         (window ? window->currentText() : QString());
}

// Reads the live state of the screen at the moment of the call: the posture form's base caption
// and the texts of the two filter buttons. A filter button that is missing or not pressed
// contributes an empty string to ReferenceLine.
QString TF_Print::ppRefGetText(MeasureKind currentKind) const {
  const auto* posture = LongLived<TfmAnaKelmo>();
  auto downCaption = [](MainButton filter) {
    auto* button = footprint::MainButtonOf(filter);
    return button && button->isChecked() ? button->text() : QString();
  };
  return ReferenceLine(currentKind, posture ? posture->BaseCaption() : QString(),
                       downCaption(MainButton::AnalysisLowPass),
                       downCaption(MainButton::AnalysisHighPass));
}

// Binds the report to `practice` by address and stores handlers that capture this module, so both
// must still exist whenever the report is filled. The logo is assigned at once.
void TF_Print::PreparePageFrame(report::Report& r, report::RecordSource& practice,
                                const QImage& logo) const {
  for (const char* name : kPracticeFields)
    if (auto* field = r.find<report::DataLabel>(QLatin1String(name))) field->source = &practice;
  setHandler(r, "ppCabAdresse", [this](const QString& t) { return ppDBAdresseCabGetText(t); });
  if (auto* picture = r.find<report::Picture>(QStringLiteral("ppLogo"))) picture->image = logo;
  // Visibility is settled here, but the date text is made when the handler runs, so a printDate
  // set after this call still counts. The handler holds `r` by reference and therefore must not
  // outlive the report.
  if (auto* date = r.find<report::SystemVariable>(QStringLiteral("ppPrintDate"))) {
    date->visible = PrintDateWanted(config_);
    date->onGetText = [this, &r](const QString&) {
      return QString::fromStdString(FormatDate(r.printDate, config_.ShortDateFormat));
    };
  }
  setHandler(r, "ppFooter", [this](const QString&) { return SetFooter(); });
}

// The fields and the name handlers keep referring to `rows`, which must outlive the filling of the
// report. The handlers reshape what a field delivers; ppPatAge, for instance, takes a birth date
// and prints an age.
void TF_Print::PreparePatientBlock(report::Report& r, MeasureRows& rows) const {
  for (const char* name : kPatientBlockFields)
    if (auto* field = r.find<report::DataLabel>(QLatin1String(name))) field->source = &rows;
  setHandler(r, "ppPatAge", [this](const QString& t) { return ppStaticAgeGetText(t); });
  setHandler(r, "ppExaPoids", [this](const QString& t) { return ppPoidsGetText(t); });
  setHandler(r, "ppExaTaille", [this](const QString& t) { return ppTailleGetText(t); });
  setHandler(r, "ppExaPointure", [](const QString& t) { return ShoeSizeText(t); });
  // Builds a handler that looks up a name by the key in `keyField`, passing the field's own text
  // along. The key is read when the handler runs, so it belongs to the row current at that time.
  // Only the pointer is captured, which holds because the callers pass string literals.
  auto byKey = [&rows](const char* keyField) {
    return [&rows, keyField](const QString& t) {
      return ReferenceName(rows.value(keyField).asInt64(), t);
    };
  };
  setHandler(r, "ppPathNom", byKey("Examen.FK_PTH"));
  setHandler(r, "ppPresNom", byKey("Examen.FK_PRE"));
  setHandler(r, "ppProfNom", byKey("Patient.FK_PRO"));
}

}  // namespace vard99
