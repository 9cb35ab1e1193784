#include "main_window/main_window_analysis_controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "main_window/tfm_vard_main.h"
#include "shell/control_tag.h"

namespace vard99 {

namespace {

constexpr int kVerticalBarWidth = 76;
constexpr int kVerticalBarTop = 74;

struct Added {
  const char* name;
  const char* caption;
  int tag = 0;
  bool checkable = false;
};

// The bar's layout, from its frame; a frame without one gets a row.
QBoxLayout* LayoutOf(QWidget* bar, QBoxLayout::Direction direction = QBoxLayout::LeftToRight) {
  if (auto* layout = qobject_cast<QBoxLayout*>(bar->layout())) return layout;
  auto* layout = new QBoxLayout(direction, bar);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addStretch();
  return layout;
}

// Puts a control at the end of a bar, before its closing stretch; a control hidden
// until its edition or kind shows it stays hidden.
void Append(QWidget* bar, QWidget* control) {
  const bool hidden = control->isHidden();
  QBoxLayout* layout = LayoutOf(bar);
  control->setParent(bar);
  layout->insertWidget(layout->count() - 1, control);
  control->setVisible(!hidden);
}

QToolButton* AddButton(QWidget* bar, const Added& item) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(item.name));
  button->setText(QString::fromUtf8(item.caption));
  button->setToolTip(QString::fromUtf8(item.caption));
  button->setCheckable(item.checkable);
  SetTag(button, item.tag);
  Append(bar, button);
  return button;
}

void AddButtons(QWidget* bar, std::initializer_list<Added> items) {
  for (const Added& item : items) AddButton(bar, item);
}

QCheckBox* AddBox(QWidget* bar, const char* name, const char* caption, bool ticked) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), bar);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(ticked);
  Append(bar, box);
  return box;
}

// Buttons of which one only is down; their Tags in order when given.
void RadioGroup(TfmVardMain& w, std::initializer_list<const char*> names, int firstTag = -1) {
  auto* group = new QButtonGroup(&w);
  int tag = firstTag;
  for (const char* name : names) {
    auto* button = w.control<QAbstractButton>(name);
    button->setCheckable(true);
    group->addButton(button);
    if (firstTag >= 0) SetTag(button, tag++);
  }
}

void Tags(TfmVardMain& w, std::initializer_list<std::pair<const char*, int>> tags) {
  for (const auto& [name, tag] : tags) SetTag(w.control<QObject>(name), tag);
}

// A control another builder placed elsewhere moves to the bar of its page.
void Move(TfmVardMain& w, const char* name, QWidget* bar) {
  Append(bar, w.control<QWidget>(name));
}

QWidget* Panel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

// The vertical tool bar keeps to the right edge of its page, the horizontal one spans
// the rest of the width.
class RightEdge : public QObject {
 public:
  RightEdge(QWidget* page, QWidget* bar, QWidget* across)
      : QObject(bar), bar_(bar), across_(across) {
    page->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      const auto* page = static_cast<QWidget*>(watched);
      bar_->setGeometry(page->width() - kVerticalBarWidth, kVerticalBarTop, kVerticalBarWidth,
                        page->height() - kVerticalBarTop);
      bar_->raise();
      across_->resize(page->width() - kVerticalBarWidth, across_->height());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* bar_;
  QWidget* across_;
};

void BuildAnalysisBars(TfmVardMain& w) {
  QWidget* bar = w.control<QWidget>("TB_Analyse");
  AddButtons(bar, {{"sbtNormal", "Normal", 1, true},
                   {"sbtIso", "Isopression", 2, true},
                   {"sbtTrace", "Centres de pression", 3, true},
                   {"sbtPercent", "Pourcentages", 4, true}});
  RadioGroup(w, {"sbtNormal", "sbtIso", "sbtTrace", "sbtPercent"});
  w.control<QAbstractButton>("sbtNormal")->setChecked(true);
  Tags(w, {{"B_Impulse_Det", 5}, {"B_Time_Det", 6}, {"B_Ana_Filtre1", 1}, {"B_Ana_Filtre2", 2}});
  AddBox(bar, "cbLine", "Lignes", true);
  // The sensor box was a plain button: it is the ticked "Contours" box of the posture view.
  auto* sensor = w.control<QAbstractButton>("cbSensor");
  sensor->setText(QStringLiteral("Contours"));
  sensor->setCheckable(true);
  sensor->setChecked(true);
  // "2 pieds" and the feet: choosing a foot leaves the two-feet view.
  RadioGroup(w, {"B_Twice", "B_LeftFoot", "B_RightFoot"}, 0);
  w.control<QAbstractButton>("B_Twice")->setChecked(true);

  auto* vertical = new QFrame(w.Page(kPageAnalyse));
  vertical->setObjectName(QStringLiteral("TB_AnaVert"));
  new RightEdge(w.Page(kPageAnalyse), vertical, bar);
  LayoutOf(vertical, QBoxLayout::TopToBottom);
  AddButtons(vertical, {{"B_3D_Det", "3D"}, {"btMos", "Mosaïque"}, {"B_SpacioTemp", "Spatio", 1}});
  for (const char* name : {"B_Vevov", "B_Ana_Video"}) Move(w, name, vertical);
  // The posture comparison's panel in the column, where the docked views leave it reachable.
  QWidget* postComp = w.control<QWidget>("P_PostComp");
  Move(w, "B_PostComp", postComp);
  Append(vertical, postComp);
}

void BuildPageBars(TfmVardMain& w) {
  QWidget* sequence = w.control<QWidget>("TB_Seq");
  AddButtons(sequence, {{"SpeedButton1", "Normal", 1, true},
                        {"SpeedButton2", "Isopression", 2, true},
                        {"SpeedButton8", "Centres de pression", 3, true},
                        {"SpeedButton9", "Pourcentages", 4, true},
                        {"B_Seq_Print", "Imprimer"},
                        {"btExcel_Seq", "Exporter les séries dans Excel"},
                        {"B_AnaTrace", "Analyse de la trace"}});
  Tags(w, {{"B_Impulse_Seq", 5}, {"B_Time_Seq", 6}});
  RadioGroup(w, {"B_SeqLeft", "B_SeqRight"}, 1);

  QWidget* comparison = w.control<QWidget>("TB_CompVert");
  AddButtons(comparison, {{"B_Comp_Load", "Recherche"},
                          {"SpeedButton3", "Normal", 1, true},
                          {"SpeedButton4", "Isopression", 2, true},
                          {"SpeedButton5", "Centres de pression", 3, true},
                          {"SpeedButton10", "Pourcentages", 4, true},
                          {"SpeedButton7", "Durée x Pression", 5, true},
                          {"SpeedButton6", "Durée de contact", 6, true},
                          {"B_Vertical", "Mosaique verticale"},
                          {"B_Horizontal", "Mosaique horizontale"}});
  Tags(w, {{"B_Comp_Prem_Img", 1}, {"B_Comp_Img_Prec", 2}, {"B_Comp_Img_Suiv", 3}, {"B_Comp_Last_Img", 4}});
  RadioGroup(w, {"B_Vertical", "B_Horizontal"});
  w.control<QAbstractButton>("B_Vertical")->setChecked(true);
  // The comparison column of the analysis page.
  Move(w, "B_DoraComp", w.control<QWidget>("P_DoraComp"));
  AddButton(w.control<QWidget>("P_SpacioComp"), {"B_SpacioComp", "Calculs", 2});
  // Their panels join the posture comparison's in the page's column, where the docked views
  // leave them reachable.
  QWidget* column = w.control<QWidget>("TB_AnaVert");
  for (const char* name : {"P_DoraComp", "P_SpacioComp"}) Append(column, w.control<QWidget>(name));
  w.control<QWidget>("B_PostComp")->setToolTip(QStringLiteral("Comparaison données posturographiques"));
  w.control<QWidget>("B_DoraComp")->setToolTip(QStringLiteral("Comparaison données podographiques"));

  QWidget* graph = w.control<QWidget>("TB_Graph");
  AddButtons(graph, {{"B_Graph_Zoom", "Echelle graphe 1:1"}});
  QWidget* graphDyn = w.control<QWidget>("P_Graph_Dyn");
  for (const char* name : {"B_AnaZone", "B_AnaLat", "B_Ana12Zone"}) Move(w, name, graphDyn);
  AddButtons(graphDyn, {{"B_Synthese", "Synthèse pied gauche / pied droit"}});
  QWidget* graphPosture = w.control<QWidget>("P_Graph_Kelmo");
  AddButtons(graphPosture, {{"B_FFT", "Calculs FFT"},
                            {"B_Pics", "Pics FFT"},
                            {"B_Graph_Filtre1", "PB", 1, true},
                            {"B_Graph_Filtre2", "PH", 2, true}});
  AddBox(graphPosture, "cbTab", "Tableaux d'énergie", true);
  const char* markers[] = {"P_Graph_1", "P_Graph_2", "P_Graph_3", "P_Graph_4"};
  const char* slotButtons[] = {"B_Graph_1", "B_Graph_2", "B_Graph_3", "B_Graph_4"};
  for (int i = 0; i < 4; ++i) {
    QWidget* marker = Panel(graphPosture, markers[i]);
    marker->setMinimumWidth(30);
    Append(graphPosture, marker);
    auto* button = new QToolButton(marker);
    button->setObjectName(QString::fromLatin1(slotButtons[i]));
    button->setText(QString::number(i + 1));
    button->setGeometry(3, 3, 24, 24);
  }
  RadioGroup(w, {"B_Graph_1", "B_Graph_2", "B_Graph_3", "B_Graph_4"});

  auto* interpretation = new QFrame(w.Page(kPageInterpretation));
  interpretation->setObjectName(QStringLiteral("TB_ResSeq"));
  interpretation->setGeometry(0, 0, 1020, 34);
  AddButtons(interpretation, {{"B_Critere", "Critère de jugement"},
                              {"B_LigneCopy", "Dupliquer la ligne"},
                              {"B_LigneDel", "Supprimer la ligne"},
                              {"B_ResSeq_Print", "Imprimer"}});

  QWidget* report = w.control<QWidget>("TB_Rapport");
  AddButtons(report, {{"B_Rapport_Load", "Ouvrir le modèle"},
                      {"B_Rapport_Save", "Sauver le modèle"},
                      {"B_Rapport_RAZ", "Remise à zéro"}});
  const std::pair<const char*, const char*> modes[] = {
      {"B_Mode0", "Mesure active"},
      {"B_Mode1", "Toutes les mesures séparées"},
      {"B_Mode2", "2 Mesures superposées"},
      {"B_Mode3", "Toutes les mesures superposées"}};
  for (const auto& [name, caption] : modes) {
    Move(w, name, report);
    w.control<QAbstractButton>(name)->setText(QString::fromUtf8(caption));
  }
  RadioGroup(w, {"B_Mode0", "B_Mode1", "B_Mode2", "B_Mode3"}, 0);
  w.control<QAbstractButton>("B_Mode0")->setChecked(true);

  QWidget* video = w.control<QWidget>("TB_Video");
  AddButtons(video, {{"B_LoadVideo", "Associer une vidéo", 0},
                     {"B_LoadImg", "Insérer une image", 1},
                     {"B_Video_Rec", "Enregistrer une vidéo"},
                     {"B_Video_StopRec", "Arrêter l'enregistrement"},
                     {"B_Video_Mesure", "Mesure"}});
  RadioGroup(w, {"B_VideoLeft", "B_VideoRight"}, 1);
}

void BuildPlayAndPrint(TfmVardMain& w) {
  Tags(w, {{"B_Ana_Prem_Img", 1}, {"B_Ana_Img_Prec", 2}, {"B_Ana_Img_Suiv", 3}, {"B_Ana_Last_Img", 4}});
  for (const char* name : {"B_Ana_Anime", "B_Comp_Anime"}) w.control<QAbstractButton>(name)->setCheckable(true);
  // The hidden pictures of the play buttons; a click would step one image.
  QWidget* glyphs = w.control<QWidget>("P_AnimeGlyphs");
  AddButtons(glyphs, {{"B_Anime32", "▶"}, {"B_Pause32", "❚❚"}});
  Tags(w, {{"B_Anime", 3}, {"B_Pause_2", 3}, {"B_Anime32", 3}, {"B_Pause32", 3}});
  Tags(w, {{"B_Ana_PrintDown", 1}, {"B_Rapport_PrintDown", 2}, {"B_Video_PrintDown", 3}});

  auto* menu = new QMenu(&w);
  menu->setObjectName(QStringLiteral("PopPrint"));
  const std::pair<const char*, const char*> items[] = {
      {"popPrintAttach", "Attacher à l'examen"},
      {"popPrintReal", "Impression taille réelle"},
      {"popPrintSpecific", "Rapports spécifiques"}};
  for (const auto& [name, caption] : items) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
  }
}

// The release of the mouse over B_Ana_Del tells whether Ctrl is held.
class DeleteButtonMouse : public QObject {
 public:
  explicit DeleteButtonMouse(TfmVardMain& w) : QObject(&w), window_(w) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease)
      window_.B_Ana_DelMouseUp(static_cast<QMouseEvent*>(event)->modifiers());
    return QObject::eventFilter(watched, event);
  }

 private:
  TfmVardMain& window_;
};

// Connects each named button's click to a handler given the button.
template <typename Handler>
void OnClick(TfmVardMain& w, std::initializer_list<const char*> names, Handler handler) {
  for (const char* name : names) {
    auto* button = w.control<QAbstractButton>(name);
    QObject::connect(button, &QAbstractButton::clicked, &w, [&w, button, handler] { handler(w, button); });
  }
}

template <typename Call>
void OnAction(TfmVardMain& w, const char* name, Call call) {
  QObject::connect(w.control<QAction>(name), &QAction::triggered, &w, [&w, call] { call(w); });
}

}  // namespace

int ControlTag(const QObject* control) {
  return TagOf(control);
}

void BuildAnalysisControls(TfmVardMain& w) {
  BuildAnalysisBars(w);
  BuildPageBars(w);
  BuildPlayAndPrint(w);
}

void WireAnalysisControls(TfmVardMain& w) {
  using W = TfmVardMain;
  OnClick(w,
          {"sbtNormal", "sbtIso", "sbtTrace", "sbtPercent", "B_Impulse_Det", "B_Time_Det",
           "SpeedButton1", "SpeedButton2", "SpeedButton8", "SpeedButton9", "B_Impulse_Seq",
           "B_Time_Seq", "SpeedButton3", "SpeedButton4", "SpeedButton5", "SpeedButton10",
           "SpeedButton7", "SpeedButton6"},
          [](W& m, QObject* s) { m.sbtNormalClick(s); });
  OnClick(w, {"B_LeftFoot", "B_RightFoot", "B_SeqLeft", "B_SeqRight", "B_VideoLeft", "B_VideoRight"},
          [](W& m, QObject* s) { m.B_LeftFootClick(s); });
  OnClick(w, {"B_Twice"}, [](W& m, QObject*) { m.B_TwiceClick(); });
  OnClick(w, {"B_Ana_Anime", "B_Comp_Anime"}, [](W& m, QObject* s) { m.B_AnimeClick(s); });
  OnClick(w,
          {"B_Ana_Prem_Img", "B_Ana_Img_Prec", "B_Ana_Img_Suiv", "B_Ana_Last_Img", "B_Comp_Prem_Img",
           "B_Comp_Img_Prec", "B_Comp_Img_Suiv", "B_Comp_Last_Img", "B_Anime", "B_Pause_2",
           "B_Anime32", "B_Pause32"},
          [](W& m, QObject* s) { m.B_NavigeClick(s); });
  QObject::connect(w.timerAnime(), &QTimer::timeout, &w, [&w] { w.timerAnimeTimer(); });
  OnClick(w, {"B_Ana_Zoom"}, [](W& m, QObject*) { m.B_Ana_ZoomClick(); });
  OnClick(w, {"sbtMesure"}, [](W& m, QObject*) { m.sbtMesureClick(); });
  OnClick(w, {"B_Calcul"}, [](W& m, QObject*) { m.B_CalculClick(); });
  OnClick(w, {"B_Graph_PPro"}, [](W& m, QObject*) { m.B_Graph_PProClick(); });
  OnClick(w, {"B_Ana_Filtre1", "B_Ana_Filtre2", "B_Graph_Filtre1", "B_Graph_Filtre2"},
          [](W& m, QObject* s) { m.B_FiltreClick(s); });
  OnClick(w, {"B_Ana_Del"}, [](W& m, QObject*) { m.B_Ana_DelClick(); });
  w.control<QWidget>("B_Ana_Del")->installEventFilter(new DeleteButtonMouse(w));
  OnClick(w, {"cbMaxLine", "cbMaxLineS", "cbMaxLineD"}, [](W& m, QObject* s) { m.cbMaxLineClick(s); });
  OnClick(w, {"cbGaitLine", "cbGaitLineS", "cbGaitLineD"}, [](W& m, QObject* s) { m.cbGaitLineClick(s); });
  OnClick(w, {"cbPhase", "cbPhase2"}, [](W& m, QObject* s) { m.cbPhaseClick(s); });
  OnClick(w, {"cbLine"}, [](W& m, QObject*) { m.cbLineClick(); });
  OnClick(w, {"cbSensor"}, [](W& m, QObject*) { m.cbSensorClick(); });
  OnClick(w, {"B_Ana_Print"}, [](W& m, QObject*) { m.B_Ana_PrintClick(); });
  OnClick(w, {"B_Ana_PrintDown", "B_Rapport_PrintDown", "B_Video_PrintDown"},
          [](W& m, QObject* s) { m.B_Ana_PrintDownClick(s); });
  OnAction(w, "popPrintReal", [](W& m) { m.popPrintRealClick(); });
  OnAction(w, "popPrintSpecific", [](W& m) { m.popPrintSpecificClick(); });
  OnClick(w, {"B_3D_Det"}, [](W& m, QObject*) { m.B_3D_DetClick(); });
  OnClick(w, {"btMos"}, [](W& m, QObject*) { m.btMosClick(); });
  OnClick(w, {"B_SpacioTemp", "B_SpacioComp"}, [](W& m, QObject* s) { m.B_SpacioTempClick(s); });
  OnClick(w, {"B_Vevov"}, [](W& m, QObject*) { m.B_VevovClick(); });
  OnClick(w, {"B_Ana_Video"}, [](W& m, QObject*) { m.B_Ana_VideoClick(); });
  OnClick(w, {"B_Comp_Load"}, [](W& m, QObject*) { m.B_LoadClick(); });
  OnClick(w, {"B_Comp_Print"}, [](W& m, QObject*) { m.B_Comp_PrintClick(); });
  OnClick(w, {"B_PostComp"}, [](W& m, QObject*) { m.B_PostCompClick(); });
  OnClick(w, {"B_DoraComp"}, [](W& m, QObject*) { m.B_DoraCompClick(); });
  OnClick(w, {"btExcel_Seq"}, [](W& m, QObject*) { m.btExcel_SeqClick(); });
  WireForwardingButtons(w);
}

}  // namespace vard99
