// The main window's first show: the long-lived page windows go into their pages, the
// first page is chosen, the buttons follow the edition.
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "footprint/tfm_ana_drov.h"
#include "footprint/tfm_ana_dyn.h"
#include "footprint/tfm_ana_seq.h"
#include "footprint/tfm_analyse.h"
#include "footprint/tfm_compare.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "posture/tfm_video.h"
#include "reports/tfm_pizza.h"
#include "records/tf_cnil.h"
#include "records/tfm_accueil.h"
#include "records/tfm_agenda.h"
#include "records/tfm_courrier.h"
#include "records/tfm_examen.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "main_window/main_window_controls.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "settings/tfm_options.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace {

constexpr int kSmallFontPoints = 8;
// The analysis views sit under the Analyse page's buttons and tool bar, left of its
// vertical tool bar.
constexpr int kAnalysisViewsTop = 74;
constexpr int kAnalysisViewsRight = 80;
// The graph window sits under the graph page's three tool bars (print, dynamic, coupled).
constexpr int kGraphViewsTop = 3 * 34;
// The video page sits under its tool bar and the dynamic bar.
constexpr int kVideoViewsTop = 2 * 34;
constexpr uint8_t kVideoEdition = 2;
// The twelve-zone page sits under the sequence page's tool bar.
constexpr int kSequenceViewTop = 34;
// The composer sits under the Rapport page's tool bar.
constexpr int kComposerViewTop = 34;

void SetFontPoints(QWidget* window, const char* control, int points) {
  auto* widget = NamedControlOf<QWidget>(window, control);
  if (widget == nullptr) return;
  QFont font = widget->font();
  font.setPointSize(points);
  widget->setFont(font);
}

}  // namespace

void TfmVardMain::DockWindow(QWidget* window, int page, bool shown) {
  if (window == nullptr) return;
  QWidget* sheet = pages_->widget(page);
  auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
  if (layout == nullptr && sheet->layout() == nullptr) {
    layout = new QVBoxLayout(sheet);
    const int top = page == kPageAnalyse   ? kAnalysisViewsTop
                    : page == kPageExamen  ? kExamToolBarHeight
                    : page == kPageGraphes ? kGraphViewsTop
                    : page == kPageVideo   ? kVideoViewsTop
                    : page == kPageSequence ? kSequenceViewTop
                    : page == kPageRapport  ? kComposerViewTop
                                           : 0;
    layout->setContentsMargins(0, top, page == kPageAnalyse ? kAnalysisViewsRight : 0, 0);
  }
  window->setParent(sheet, Qt::Widget);
  if (layout != nullptr) layout->addWidget(window);
  window->setVisible(shown);
  ApplyFormStyle(window, config_);
  docked_.emplace_back(window);
}

void TfmVardMain::UndockPages() {
  for (const QPointer<QWidget>& window : docked_) {
    if (window) window->setParent(nullptr);
  }
  docked_.clear();
}

void TfmVardMain::DockPages() {
  // The analysis views show when a measurement needs them.
  DockWindow(LongLived<TfmAnalyse>(), kPageAnalyse, false);
  DockWindow(LongLived<TfmAnaKelmo>(), kPageAnalyse, false);
  DockWindow(LongLived<TfmAnaDyn>(), kPageAnalyse, false);
  DockWindow(LongLived<TfmAnaDrov>(), kPageAnalyse, false);
  DockWindow(LongLived<TfmGraph>(), kPageGraphes, true);
  DockWindow(LongLived<TfmCompare>(), kPageComparaison, true);
  DockWindow(LongLived<TfmExamen>(), kPageExamen, true);
  DockWindow(LongLived<TfmAnaSeq>(), kPageSequence, true);
  // The video page is docked, but a window of its own in the video edition.
  if (config_.EditionCode != kVideoEdition) {
    DockWindow(LongLived<TfmVideo>(), kPageVideo, true);
  } else if (QWidget* video = LongLived<TfmVideo>()) {
    ApplyFormStyle(video, config_);
  }
  SetFontPoints(LongLived<TfmExamen>(), "DB_Autre", kSmallFontPoints);

  if (config_.PlateFamily == PlateFamilyCode::Single) {
    activatePage(kPagePatient);
    if (mesures_) mesures_->CurrentView = kPagePatient;
  } else {
    // Not for the single-plate family, which has neither home page, agenda, composer nor
    // letters.
    DockWindow(LongLived<TfmAccueil>(), kPageAccueil, true);
    DockWindow(LongLived<TfmAgenda>(), kPageAgenda, true);
    DockWindow(LongLived<TfmCourrier>(), kPageCourrier, true);
    auto* composer = LongLived<TfmPizza>();
    DockWindow(composer, kPageRapport, true);
    for (const char* label : {"lGlisse", "lCoche"}) SetFontPoints(composer, label, kSmallFontPoints);
    const auto* options = LongLived<TfmOptions>();
    const bool homeMasked = options != nullptr && options->Model().Values().Accueil;
    // Without a home page its buttons cannot switch pages: the program opens on the
    // agenda, as when the home page is masked.
    auto* home = LongLived<TfmAccueil>();
    if (homeMasked || home == nullptr) {
      pages_->setTabVisible(kPageAccueil, false);
      activatePage(kPageAgenda);
      if (mesures_) mesures_->CurrentView = kPageAgenda;
      // Chosen without the page-change handler: the agenda reads its appointments now.
      if (auto* agenda = LongLived<TfmAgenda>()) agenda->SetActive(true);
    } else {
      // Hiding the current tab moves the control to the next one: no page handler runs
      // for pages nobody chose.
      silentPageChange_ = true;
      for (int page = 0; page < kPageCount; ++page) pages_->setTabVisible(page, false);
      silentPageChange_ = false;
      activatePage(kPageAccueil);
      if (mesures_) mesures_->CurrentView = kPageAccueil;
    }
    if (home != nullptr) {
      if (auto* test = home->findChild<QWidget*>(QStringLiteral("B_Test")))
        test->setEnabled(config_.AcquisitionsEnabled);
    }
    if (data_ != nullptr && data_->tExa.isOpen() && !data_->tExa.isEmpty())
      widgets_.exam.B_Exa_Docs->setText(
          data_->tExa.value("FLAG1").asInt() >= 1 ? QStringLiteral("*") : QString());
  }
  widgets_.analysis.b_export->show();
  // The data-protection notice, once, until the user asks not to see it again.
  if (config_.InfoCnil && config_.Language == kFrenchLanguage) {
    TtfCnil notice(config_, this);
    notice.exec();
  }
  switch (config_.EditionCode) {
    case 2:
      pages_->setTabVisible(kPageVideo, false);
      widgets_.analysis.B_Ana_Video->show();
      break;
    case 20:
      widgets_.analysis.b_export->setToolTip(QStringLiteral("Export 1:1"));
      widgets_.analysis.b_export->setCheckable(true);
      break;
    case 17:
      widgets_.analysis.B_Vevov->show();
      break;
    case 12:
      widgets_.analysis.B_AnaZone->setToolTip({});
      break;
    default:
      break;
  }
}

}  // namespace vard99
