// The page tool-bar buttons that only pass their click on: the work belongs to the window
// docked in the page, reached by its type (a window not there does nothing).
// The buttons of the interpretation page, B_AnaTrace and B_PostSeq have no handler.
#include <QAbstractButton>
#include <QMouseEvent>
#include <utility>

#include "footprint/tfm_ana_seq.h"
#include "footprint/tfm_compare.h"
#include "main_window/main_window_analysis_controls.h"
#include "main_window/tfm_vard_main.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "posture/tfm_video.h"
#include "reports/tfm_pizza.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"

namespace vard99 {

namespace {

// A press on a slot marker of the graph page (its button or its panel) reaches the
// posture view's marker handler with the button, the modifiers and the position.
class SlotMarkerPress : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A press the button ignores goes on to its panel: it is passed on once.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->timestamp() != lastPress_) {
      const auto* press = static_cast<QMouseEvent*>(event);
      lastPress_ = press->timestamp();
      const QPoint at = press->position().toPoint();
      if (auto* posture = LongLived<TfmAnaKelmo>())
        posture->B_MesMouseDown(watched, static_cast<int>(press->button()),
                                static_cast<int>(press->modifiers()), at.x(), at.y());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  quint64 lastPress_ = 0;
};

}  // namespace

void WireForwardingButtons(TfmVardMain& w) {
  // The video page's commands, with the button that was pressed.
  const std::pair<const char*, void (TfmVideo::*)(QObject*)> videoCommands[] = {
      {"B_LoadVideo", &TfmVideo::B_LoadVideoClick},         {"B_LoadImg", &TfmVideo::B_LoadVideoClick},
      {"B_Video_Rec", &TfmVideo::B_Video_RecClick},         {"B_Video_StopRec", &TfmVideo::B_Video_StopRecClick},
      {"B_Video_Print", &TfmVideo::B_Video_PrintClick},     {"B_Video_Mesure", &TfmVideo::B_Video_MesureClick},
  };
  for (const auto& [name, command] : videoCommands) {
    auto* button = w.control<QAbstractButton>(name);
    QObject::connect(button, &QAbstractButton::clicked, &w, [button, command = command] {
      if (auto* video = LongLived<TfmVideo>()) (video->*command)(button);
    });
  }
  // The composer page's commands and print modes.
  const std::pair<const char*, void (TfmPizza::*)()> composerCommands[] = {
      {"B_Rapport_Load", &TfmPizza::LoadTemplate},
      {"B_Rapport_Save", &TfmPizza::SaveTemplate},
      {"B_Rapport_Print", &TfmPizza::PrintReport},
      {"B_Rapport_RAZ", &TfmPizza::ClearLayout}};
  for (const auto& [name, command] : composerCommands)
    QObject::connect(w.control<QAbstractButton>(name), &QAbstractButton::clicked, &w, [command] {
      if (auto* composer = LongLived<TfmPizza>()) (composer->*command)();
    });
  for (int mode = 0; mode < 4; ++mode) {
    const QByteArray name = QStringLiteral("B_Mode%1").arg(mode).toLatin1();
    QObject::connect(w.control<QAbstractButton>(name.constData()), &QAbstractButton::clicked, &w,
                     [mode] {
                       if (auto* composer = LongLived<TfmPizza>()) composer->SetPrintMode(mode);
                     });
  }
  // The comparison frame's tiling.
  for (const auto& [name, vertical] :
       {std::pair{"B_Vertical", true}, std::pair{"B_Horizontal", false}}) {
    QObject::connect(w.control<QAbstractButton>(name), &QAbstractButton::clicked, &w,
                     [vertical = vertical] {
                       auto* frame = LongLived<TfmCompare>();
                       if (frame == nullptr) return;
                       if (vertical) {
                         frame->DisposeVertical();
                       } else {
                         frame->DisposeHorizontal();
                       }
                     });
  }
  // The twelve-zone page prints its report.
  QObject::connect(w.control<QAbstractButton>("B_Seq_Print"), &QAbstractButton::clicked, &w, [] {
    if (auto* page = LongLived<TfmAnaSeq>()) page->Imprime();
  });
  // The graph page's commands.
  const std::pair<const char*, void (TfmGraph::*)()> graphCommands[] = {
      {"B_Graph_Zoom", &TfmGraph::UndoZoom},
      {"B_Graph_Print", &TfmGraph::PrintGraphs},
      {"B_AnaZone", &TfmGraph::OpenZoneAnalysis},
      {"B_AnaLat", &TfmGraph::OpenLateralAnalysis},
      {"B_Ana12Zone", &TfmGraph::OpenAnalysis12Zones},
      {"B_Synthese", &TfmGraph::OpenSynthesis},
      {"B_FFT", &TfmGraph::ShowInfosFFT},
      {"B_Pics", &TfmGraph::ShowPicsFFT},
      {"cbTab", &TfmGraph::SyncFFTTables}};
  for (const auto& [name, command] : graphCommands) {
    QObject::connect(w.control<QAbstractButton>(name), &QAbstractButton::clicked, &w, [command] {
      if (auto* graph = LongLived<TfmGraph>()) (graph->*command)();
    });
  }
  // The graph page's slot markers belong to the posture view.
  for (int n = 1; n <= 4; ++n) {
    auto* button =
        w.control<QAbstractButton>(QStringLiteral("B_Graph_%1").arg(n).toLatin1().constData());
    QObject::connect(button, &QAbstractButton::clicked, &w, [button] {
      if (auto* posture = LongLived<TfmAnaKelmo>()) posture->B_MesClick(button);
    });
  }
  auto* press = new SlotMarkerPress(&w);
  for (int n = 1; n <= 4; ++n)
    for (const char* prefix : {"B_Graph_", "P_Graph_"})
      w.control<QWidget>(
           QString::fromLatin1(prefix).append(QString::number(n)).toLatin1().constData())
          ->installEventFilter(press);
}

}  // namespace vard99
