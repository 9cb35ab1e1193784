/*
 * Builds the main window as a frame filled by a tab widget, with one empty page for each row of a
 * fixed table, then registers the window with the platform layer and completes the shared
 * configuration. The position of a row is also its tab index, which is how Page finds a sheet from
 * a MainPage value.
 */
#include "shell/tfm_vard_main.h"

#include <QCoreApplication>
#include <QFrame>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/messages.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/form_style.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace {

struct PageSheet {
  const char* name;
  const char* caption;
};

// Rows must stay in the order of MainPage: TS_Mesure in row 4 is what kPageAcquisition = 4
// returns. A row too many does not compile, but a missing one leaves null texts at the end.
constexpr PageSheet kSheets[kPageCount] = {
    {"TS_Accueil", QT_TRANSLATE_NOOP("TfmVardMain", "Accueil")},
    {"TS_Agenda", QT_TRANSLATE_NOOP("TfmVardMain", "Agenda")},
    {"TS_Patient", QT_TRANSLATE_NOOP("TfmVardMain", "Patient")},
    {"TS_Examen", QT_TRANSLATE_NOOP("TfmVardMain", "Examen")},
    {"TS_Mesure", QT_TRANSLATE_NOOP("TfmVardMain", "Acquisition")},
    {"TS_Detail", QT_TRANSLATE_NOOP("TfmVardMain", "Analyse")},
    {"TS_Seq", QT_TRANSLATE_NOOP("TfmVardMain", "Séquentielle")},
    {"TS_Graph", QT_TRANSLATE_NOOP("TfmVardMain", "Graphes")},
    {"TS_Compare", QT_TRANSLATE_NOOP("TfmVardMain", "Comparaison")},
    {"TS_ResSeq", QT_TRANSLATE_NOOP("TfmVardMain", "Interprétation")},
    {"TS_Rapport", QT_TRANSLATE_NOOP("TfmVardMain", "Rapport")},
    {"TS_Video", QT_TRANSLATE_NOOP("TfmVardMain", "Vidéo")},
    {"TS_Courrier", QT_TRANSLATE_NOOP("TfmVardMain", "Courrier")},
};

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 740;
constexpr int kCreationGaugeStep = 10;

}  // namespace

TfmVardMain::TfmVardMain(Configuration& config, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("fmVardMain"));
  setWindowTitle(QStringLiteral("Kelmo"));
  resize(kDesignWidth, kDesignHeight);

  fond_ = new QFrame(this);
  fond_->setObjectName(QStringLiteral("P_Fond"));
  auto* layout = new QVBoxLayout(fond_);
  layout->setContentsMargins(0, 0, 0, 0);
  pages_ = new QTabWidget(fond_);
  pages_->setObjectName(QStringLiteral("PC_PAGE"));
  for (const PageSheet& sheet : kSheets) {
    auto* page = new QWidget(pages_);
    page->setObjectName(QString::fromLatin1(sheet.name));
    // Captions are translated once, at this point, so the translator has to be installed before
    // the window is built.
    pages_->addTab(page, QCoreApplication::translate("TfmVardMain", sheet.caption));
  }
  layout->addWidget(pages_);
  setCentralWidget(fond_);

  // Comes last so that the form style is applied to a window that already has its frame and pages.
  FormCreate(config);
}

// Undoes the registration made in FormCreate, so the platform layer is not left with a destroyed
// window.
TfmVardMain::~TfmVardMain() {
  platform::removeTopLevelWindow(this);
}

// An index outside the tabs, such as kPageCount, gives nullptr.
QWidget* TfmVardMain::Page(MainPage page) const {
  return pages_->widget(page);
}

void TfmVardMain::FormCreate(Configuration& config) {
  platform::addTopLevelWindow(this);
  // Does nothing when no application object or splash exists.
  VardApplication::AdvanceGauge(kCreationGaugeStep);
  // VardApplication::StartUp reports success only when this flag is set.
  config.MainWindowReady = true;
  // Copied before ReadShortDateFormat receives the configuration, so the earlier format is kept.
  config.SavedShortDateFormat = config.ShortDateFormat;
  ReadShortDateFormat(config);
  ApplyFormStyle(this, config);
}

}  // namespace vard99
