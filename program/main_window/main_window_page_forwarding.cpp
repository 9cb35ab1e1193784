// The page tool-bar buttons that only pass their click on: the work belongs to the window
// docked in the page, reached by its type (a window not there does nothing).
// The buttons of the interpretation page, B_AnaTrace and B_PostSeq have no handler.
#include <QAbstractButton>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <initializer_list>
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

// Each button's click runs its command on the window of type `Window` docked in its page.
template <class Window>
void ForwardClicks(TfmVardMain& w,
                   std::initializer_list<std::pair<QAbstractButton*, void (Window::*)()>> commands) {
  for (const auto& [button, command] : commands)
    QObject::connect(button, &QAbstractButton::clicked, &w, [command = command] {
      if (auto* window = LongLived<Window>()) (window->*command)();
    });
}

}  // namespace

void WireForwardingButtons(TfmVardMain& w) {
  const MainWindowWidgets& c = w.Widgets();
  // The video page's commands, with the button that was pressed.
  const VideoPageWidgets& v = c.video;
  const std::pair<QAbstractButton*, void (TfmVideo::*)(QObject*)> videoCommands[] = {
      {v.B_LoadVideo, &TfmVideo::B_LoadVideoClick},
      {v.B_LoadImg, &TfmVideo::B_LoadVideoClick},
      {v.B_Video_Rec, &TfmVideo::B_Video_RecClick},
      {v.B_Video_StopRec, &TfmVideo::B_Video_StopRecClick},
      {v.B_Video_Print, &TfmVideo::B_Video_PrintClick},
      {v.B_Video_Mesure, &TfmVideo::B_Video_MesureClick},
  };
  for (const auto& [button, command] : videoCommands) {
    QObject::connect(button, &QAbstractButton::clicked, &w, [button = button, command = command] {
      if (auto* video = LongLived<TfmVideo>()) (video->*command)(button);
    });
  }
  // The composer page's commands and print modes.
  const ReportPageWidgets& r = c.report;
  ForwardClicks<TfmPizza>(w, {{r.B_Rapport_Load, &TfmPizza::LoadTemplate},
                              {r.B_Rapport_Save, &TfmPizza::SaveTemplate},
                              {r.B_Rapport_Print, &TfmPizza::PrintReport},
                              {r.B_Rapport_RAZ, &TfmPizza::ClearLayout}});
  for (int mode = 0; mode < 4; ++mode) {
    QObject::connect(r.B_Mode[static_cast<size_t>(mode)], &QAbstractButton::clicked, &w, [mode] {
      if (auto* composer = LongLived<TfmPizza>()) composer->SetPrintMode(mode);
    });
  }
  // The comparison frame's tiling.
  for (const auto& [button, vertical] :
       {std::pair{c.comparison.B_Vertical, true}, std::pair{c.comparison.B_Horizontal, false}}) {
    QObject::connect(button, &QAbstractButton::clicked, &w, [vertical = vertical] {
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
  ForwardClicks<TfmAnaSeq>(w, {{c.sequence.B_Seq_Print, &TfmAnaSeq::Imprime}});
  // The graph page's commands.
  const GraphPageWidgets& g = c.graph;
  const AnalysisPageWidgets& a = c.analysis;
  ForwardClicks<TfmGraph>(w, {
      {g.B_Graph_Zoom, &TfmGraph::UndoZoom},
      {g.B_Graph_Print, &TfmGraph::PrintGraphs},
      {a.B_AnaZone, &TfmGraph::OpenZoneAnalysis},
      {a.B_AnaLat, &TfmGraph::OpenLateralAnalysis},
      {a.B_Ana12Zone, &TfmGraph::OpenAnalysis12Zones},
      {g.B_Synthese, &TfmGraph::OpenSynthesis},
      {g.B_FFT, &TfmGraph::ShowInfosFFT},
      {g.B_Pics, &TfmGraph::ShowPicsFFT},
      {g.cbTab, &TfmGraph::SyncFFTTables}});
  // The graph page's slot markers belong to the posture view.
  for (QAbstractButton* button : g.B_Graph) {
    QObject::connect(button, &QAbstractButton::clicked, &w, [button] {
      if (auto* posture = LongLived<TfmAnaKelmo>()) posture->B_MesClick(button);
    });
  }
  auto* press = new SlotMarkerPress(&w);
  for (size_t n = 0; n < g.B_Graph.size(); ++n) {
    g.B_Graph[n]->installEventFilter(press);
    g.P_Graph[n]->installEventFilter(press);
  }
}

}  // namespace vard99
