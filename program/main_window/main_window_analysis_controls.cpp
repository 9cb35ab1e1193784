/*
 * Fills the page tool bars with the controls they still lack and connects the clicks to the main
 * window's handlers. The build step creates buttons, moves some existing ones between bars, and
 * sets Tags, radio groups and starting states, storing the new pointers in the widget structs that
 * TfmVardMain holds. The wiring step reads those same pointers, so it has to run after the build.
 * Many handlers serve buttons of several pages; they are passed the clicked button and so can read
 * its Tag. BuildMainWindowControls must have run first, because some of the buttons it makes are
 * moved here.
 */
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
#include <iterator>
#include <utility>

#include "main_window/tfm_vard_main.h"
#include "shell/control_tag.h"

namespace vard99 {

namespace {

// The column is 76 wide and begins 74 below the top of its page; RightEdge takes both off the
// page's size.
constexpr int kVerticalBarWidth = 76;
constexpr int kVerticalBarTop = 74;

// One button to create. The first three fields are needed in each entry; the Tag falls back to 0
// and the button to a plain, non-checkable one.
struct Added {
  // Address of the window's own pointer, filled by AddButton; null when nothing needs to reach the
  // button later.
  QToolButton** control;  // where the window keeps the button, if it keeps it
  const char* name;
  const char* caption;
  int tag = 0;
  bool checkable = false;
};

// The bar's layout, from its frame; a frame without one gets a row.
QBoxLayout* LayoutOf(QWidget* bar, QBoxLayout::Direction direction = QBoxLayout::LeftToRight) {
  // An existing box layout is returned as it is, and the direction asked for is then ignored. The
  // direction counts only on the call that creates the layout.
  if (auto* layout = qobject_cast<QBoxLayout*>(bar->layout())) return layout;
  auto* layout = new QBoxLayout(direction, bar);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  // The stretch stays the last item and takes up the spare room, which keeps the controls packed
  // at the start of the bar. Append relies on it being there.
  layout->addStretch();
  return layout;
}

// Puts a control at the end of a bar, before its closing stretch; a control hidden
// until its edition or kind shows it stays hidden.
void Append(QWidget* bar, QWidget* control) {
  // Read before the move, because setParent hides a widget as part of changing its parent and the
  // earlier state would be lost.
  const bool hidden = control->isHidden();
  QBoxLayout* layout = LayoutOf(bar);
  control->setParent(bar);
  // Index count - 1 is the place just before the last item. With two buttons and the stretch,
  // count is 3 and the new control goes in at index 2, pushing the stretch to 3.
  layout->insertWidget(layout->count() - 1, control);
  // Undoes the hiding done by setParent for a control that was not hidden, and keeps B_Vevov and
  // B_Ana_Video hidden when they are moved to the column.
  control->setVisible(!hidden);
}

// Creates a button, puts it at the end of the bar and stores it through item.control. The caption
// also serves as the hint. The bar owns the button.
QToolButton* AddButton(QWidget* bar, const Added& item) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(item.name));
  button->setText(QString::fromUtf8(item.caption));
  button->setToolTip(QString::fromUtf8(item.caption));
  button->setCheckable(item.checkable);
  SetTag(button, item.tag);
  Append(bar, button);
  // Code that reads the window's pointer, such as a RadioGroup call, must come after this, so each
  // group below is made once its buttons have been added.
  if (item.control != nullptr) *item.control = button;
  return button;
}

// Adds the buttons in list order, which is their order on the bar.
void AddButtons(QWidget* bar, std::initializer_list<Added> items) {
  for (const Added& item : items) AddButton(bar, item);
}

// Creates a check box at the end of a bar. The starting tick is set before any handler is
// connected.
QCheckBox* AddBox(QWidget* bar, const char* name, const char* caption, bool ticked) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), bar);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(ticked);
  Append(bar, box);
  return box;
}

// Buttons of which one only is down; their Tags in order when given.
void RadioGroup(TfmVardMain& w, std::initializer_list<QAbstractButton*> buttons,
                int firstTag = -1) {
  // A QButtonGroup is exclusive by default: pressing one button releases the others, and pressing
  // the one that is down leaves it down. The window owns the group.
  auto* group = new QButtonGroup(&w);
  int tag = firstTag;
  for (QAbstractButton* button : buttons) {
    button->setCheckable(true);
    group->addButton(button);
    // With firstTag 0 and three buttons the Tags become 0, 1 and 2. The default of -1 leaves
    // existing Tags untouched, as for sbtNormal and its neighbours, which AddButton has already
    // numbered.
    if (firstTag >= 0) SetTag(button, tag++);
  }
}

// Numbers controls that already exist; AddButton does this for the ones created here.
void Tags(std::initializer_list<std::pair<QObject*, int>> tags) {
  for (const auto& [control, tag] : tags) SetTag(control, tag);
}

// A bare named frame without a layout; the first Append to it would create a row.
QWidget* Panel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

// The vertical tool bar keeps to the right edge of its page, the horizontal one spans
// the rest of the width.
class RightEdge : public QObject {
 public:
  // The bar is the parent, so the filter lives as long as the bar it places and nobody has to keep
  // a pointer to it.
  RightEdge(QWidget* page, QWidget* bar, QWidget* across)
      : QObject(bar), bar_(bar), across_(across) {
    page->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The page already has its new size when this event arrives. For a page of 1000 by 700 the
    // column is placed at x 924, y 74, is 76 wide and 626 high, and the horizontal bar becomes 924
    // wide.
    if (event->type() == QEvent::Resize) {
      const auto* page = static_cast<QWidget*>(watched);
      bar_->setGeometry(page->width() - kVerticalBarWidth, kVerticalBarTop, kVerticalBarWidth,
                        page->height() - kVerticalBarTop);
      // Keeps the column above its sibling widgets on the page, which could otherwise cover it.
      bar_->raise();
      across_->resize(page->width() - kVerticalBarWidth, across_->height());
    }
    // The base class returns false, so the page still handles the resize itself.
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* bar_;
  QWidget* across_;
};

// Fills the analysis page's horizontal bar and creates its right-hand column. It sets TB_AnaVert,
// which BuildPageBars uses, so it must run before that.
void BuildAnalysisBars(TfmVardMain& w) {
  AnalysisPageWidgets& a = w.Widgets().analysis;
  QWidget* bar = a.TB_Analyse;
  AddButtons(bar, {{&a.sbtNormal, "sbtNormal", "Normal", 1, true},
                   {&a.sbtIso, "sbtIso", "Isopression", 2, true},
                   {&a.sbtTrace, "sbtTrace", "Centres de pression", 3, true},
                   {&a.sbtPercent, "sbtPercent", "Pourcentages", 4, true}});
  RadioGroup(w, {a.sbtNormal, a.sbtIso, a.sbtTrace, a.sbtPercent});
  a.sbtNormal->setChecked(true);
  const AcquisitionPageWidgets& acq = w.Widgets().acquisition;
  // Impulse and time continue the display modes 1 to 4 as 5 and 6, since all of them go to
  // sbtNormalClick. SpeedButton7 and SpeedButton6 carry the same 5 and 6 on the comparison page.
  Tags({{acq.B_Impulse_Det, 5}, {acq.B_Time_Det, 6}, {a.B_Ana_Filtre1, 1}, {a.B_Ana_Filtre2, 2}});
  a.cbLine = AddBox(bar, "cbLine", "Lignes", true);
  // The sensor box was a plain button: it is the ticked "Contours" box of the posture view.
  a.cbSensor->setText(QStringLiteral("Contours"));
  a.cbSensor->setCheckable(true);
  a.cbSensor->setChecked(true);
  // "2 pieds" and the feet: choosing a foot leaves the two-feet view.
  RadioGroup(w, {a.B_Twice, a.B_LeftFoot, a.B_RightFoot}, 0);
  a.B_Twice->setChecked(true);

  auto* vertical = new QFrame(w.Page(kPageAnalyse));
  vertical->setObjectName(QStringLiteral("TB_AnaVert"));
  a.TB_AnaVert = vertical;
  // Not stored: the new object belongs to the column and installs itself on the page.
  new RightEdge(w.Page(kPageAnalyse), vertical, bar);
  // The layout is made here for its direction. Left to the first Append, LayoutOf would create its
  // default row and the buttons would stand side by side.
  LayoutOf(vertical, QBoxLayout::TopToBottom);
  // B_SpacioTemp has Tag 1 and B_SpacioComp, made in BuildPageBars, Tag 2; one handler serves
  // both.
  AddButtons(vertical, {{&a.B_3D_Det, "B_3D_Det", "3D"},
                        {&a.btMos, "btMos", "Mosaïque"},
                        {&a.B_SpacioTemp, "B_SpacioTemp", "Spatio", 1}});
  for (QWidget* moved : {static_cast<QWidget*>(a.B_Vevov), static_cast<QWidget*>(a.B_Ana_Video)})
    Append(vertical, moved);
  // The posture comparison's panel in the column, where the docked views leave it reachable.
  Append(a.P_PostComp, a.B_PostComp);
  Append(vertical, a.P_PostComp);
}

// Fills the bars of the sequence, comparison, graph, interpretation, report and video pages, and
// completes the analysis page's column with the two remaining comparison panels.
void BuildPageBars(TfmVardMain& w) {
  MainWindowWidgets& widgets = w.Widgets();
  AnalysisPageWidgets& a = widgets.analysis;
  SequencePageWidgets& seq = widgets.sequence;
  AddButtons(seq.TB_Seq, {{&seq.SpeedButton1, "SpeedButton1", "Normal", 1, true},
                          {&seq.SpeedButton2, "SpeedButton2", "Isopression", 2, true},
                          {&seq.SpeedButton8, "SpeedButton8", "Centres de pression", 3, true},
                          {&seq.SpeedButton9, "SpeedButton9", "Pourcentages", 4, true},
                          {&seq.B_Seq_Print, "B_Seq_Print", "Imprimer"},
                          {&seq.btExcel_Seq, "btExcel_Seq", "Exporter les séries dans Excel"},
                          {&seq.B_AnaTrace, "B_AnaTrace", "Analyse de la trace"}});
  Tags({{seq.B_Impulse_Seq, 5}, {seq.B_Time_Seq, 6}});
  // Left is 1 and right is 2, the numbers B_LeftFoot and B_RightFoot get from their group that
  // starts at 0. The video page's pair is numbered the same way, as B_LeftFootClick serves all
  // three pages.
  RadioGroup(w, {seq.B_SeqLeft, seq.B_SeqRight}, 1);

  ComparisonPageWidgets& comp = widgets.comparison;
  AddButtons(comp.TB_CompVert,
             {{&comp.B_Comp_Load, "B_Comp_Load", "Recherche"},
              {&comp.SpeedButton3, "SpeedButton3", "Normal", 1, true},
              {&comp.SpeedButton4, "SpeedButton4", "Isopression", 2, true},
              {&comp.SpeedButton5, "SpeedButton5", "Centres de pression", 3, true},
              {&comp.SpeedButton10, "SpeedButton10", "Pourcentages", 4, true},
              {&comp.SpeedButton7, "SpeedButton7", "Durée x Pression", 5, true},
              {&comp.SpeedButton6, "SpeedButton6", "Durée de contact", 6, true},
              {&comp.B_Vertical, "B_Vertical", "Mosaique verticale"},
              {&comp.B_Horizontal, "B_Horizontal", "Mosaique horizontale"}});
  // First, previous, next and last image are 1 to 4, as on the analysis page, because both sets go
  // to B_NavigeClick.
  Tags({{comp.B_Comp_Prem_Img, 1},
        {comp.B_Comp_Img_Prec, 2},
        {comp.B_Comp_Img_Suiv, 3},
        {comp.B_Comp_Last_Img, 4}});
  // No first Tag is given, so both buttons keep the 0 that AddButton set.
  RadioGroup(w, {comp.B_Vertical, comp.B_Horizontal});
  comp.B_Vertical->setChecked(true);
  // The comparison column of the analysis page.
  Append(a.P_DoraComp, a.B_DoraComp);
  AddButton(a.P_SpacioComp, {&a.B_SpacioComp, "B_SpacioComp", "Calculs", 2});
  // Their panels join the posture comparison's in the page's column, where the docked views
  // leave them reachable.
  for (QWidget* panel : {a.P_DoraComp, a.P_SpacioComp}) Append(a.TB_AnaVert, panel);
  a.B_PostComp->setToolTip(QStringLiteral("Comparaison données posturographiques"));
  a.B_DoraComp->setToolTip(QStringLiteral("Comparaison données podographiques"));

  GraphPageWidgets& graph = widgets.graph;
  AddButtons(graph.TB_Graph, {{&graph.B_Graph_Zoom, "B_Graph_Zoom", "Echelle graphe 1:1"}});
  // These buttons were made on the analysis page by BuildAnalysisPage; Append takes them out of
  // it. B_Synthese is added afterwards and so stands behind them.
  for (QWidget* moved : {a.B_AnaZone, a.B_AnaLat, a.B_Ana12Zone}) Append(graph.P_Graph_Dyn, moved);
  AddButtons(graph.P_Graph_Dyn,
             {{&graph.B_Synthese, "B_Synthese", "Synthèse pied gauche / pied droit"}});
  QWidget* graphPosture = graph.P_Graph_Kelmo;
  AddButtons(graphPosture, {{&graph.B_FFT, "B_FFT", "Calculs FFT"},
                            {&graph.B_Pics, "B_Pics", "Pics FFT"},
                            {&graph.B_Graph_Filtre1, "B_Graph_Filtre1", "PB", 1, true},
                            {&graph.B_Graph_Filtre2, "B_Graph_Filtre2", "PH", 2, true}});
  graph.cbTab = AddBox(graphPosture, "cbTab", "Tableaux d'énergie", true);
  const char* markers[] = {"P_Graph_1", "P_Graph_2", "P_Graph_3", "P_Graph_4"};
  const char* slotButtons[] = {"B_Graph_1", "B_Graph_2", "B_Graph_3", "B_Graph_4"};
  // The two name tables have four entries each, so P_Graph must not have more. The group made
  // after the loop needs B_Graph filled from 0 to 3.
  for (size_t i = 0; i < graph.P_Graph.size(); ++i) {
    QWidget* marker = Panel(graphPosture, markers[i]);
    // The marker has no layout that would report a size, so without a minimum the row could
    // squeeze it to nothing. 30 is the 24 of the button with 3 on either side.
    marker->setMinimumWidth(30);
    Append(graphPosture, marker);
    // The button is placed by hand inside its marker, not in the row, which leaves a border of the
    // marker visible around it.
    auto* button = new QToolButton(marker);
    button->setObjectName(QString::fromLatin1(slotButtons[i]));
    button->setText(QString::number(i + 1));
    button->setGeometry(3, 3, 24, 24);
    graph.P_Graph[i] = marker;
    graph.B_Graph[i] = button;
  }
  RadioGroup(w, {graph.B_Graph[0], graph.B_Graph[1], graph.B_Graph[2], graph.B_Graph[3]});

  auto* interpretation = new QFrame(w.Page(kPageInterpretation));
  interpretation->setObjectName(QStringLiteral("TB_ResSeq"));
  interpretation->setGeometry(0, 0, 1020, 34);
  // No routine handles these buttons: the window keeps none of them.
  AddButtons(interpretation, {{nullptr, "B_Critere", "Critère de jugement"},
                              {nullptr, "B_LigneCopy", "Dupliquer la ligne"},
                              {nullptr, "B_LigneDel", "Supprimer la ligne"},
                              {nullptr, "B_ResSeq_Print", "Imprimer"}});

  ReportPageWidgets& report = widgets.report;
  AddButtons(report.TB_Rapport, {{&report.B_Rapport_Load, "B_Rapport_Load", "Ouvrir le modèle"},
                                 {&report.B_Rapport_Save, "B_Rapport_Save", "Sauver le modèle"},
                                 {&report.B_Rapport_RAZ, "B_Rapport_RAZ", "Remise à zéro"}});
  const char* modes[] = {"Mesure active", "Toutes les mesures séparées", "2 Mesures superposées",
                         "Toutes les mesures superposées"};
  // The captions follow the index, and the group below gives the same index as Tag: B_Mode[2]
  // reads "2 Mesures superposées" and has Tag 2.
  for (size_t i = 0; i < report.B_Mode.size(); ++i) {
    Append(report.TB_Rapport, report.B_Mode[i]);
    report.B_Mode[i]->setText(QString::fromUtf8(modes[i]));
  }
  RadioGroup(w, {report.B_Mode[0], report.B_Mode[1], report.B_Mode[2], report.B_Mode[3]}, 0);
  report.B_Mode[0]->setChecked(true);

  VideoPageWidgets& video = widgets.video;
  AddButtons(video.TB_Video,
             {{&video.B_LoadVideo, "B_LoadVideo", "Associer une vidéo", 0},
              {&video.B_LoadImg, "B_LoadImg", "Insérer une image", 1},
              {&video.B_Video_Rec, "B_Video_Rec", "Enregistrer une vidéo"},
              {&video.B_Video_StopRec, "B_Video_StopRec", "Arrêter l'enregistrement"},
              {&video.B_Video_Mesure, "B_Video_Mesure", "Mesure"}});
  RadioGroup(w, {video.B_VideoLeft, video.B_VideoRight}, 1);
}

// Numbers the navigation, play and print buttons and creates the print menu.
void BuildPlayAndPrint(TfmVardMain& w) {
  MainWindowWidgets& widgets = w.Widgets();
  AnalysisPageWidgets& a = widgets.analysis;
  Tags(
      {{a.B_Ana_Prem_Img, 1}, {a.B_Ana_Img_Prec, 2}, {a.B_Ana_Img_Suiv, 3}, {a.B_Ana_Last_Img, 4}});
  // Checkable so that the button stays down after a click and can show a running animation.
  a.B_Ana_Anime->setCheckable(true);
  widgets.comparison.B_Comp_Anime->setCheckable(true);
  // The hidden pictures of the play buttons; a click would step one image.
  AddButtons(a.P_AnimeGlyphs,
             {{&a.B_Anime32, "B_Anime32", "▶"}, {&a.B_Pause32, "B_Pause32", "❚❚"}});
  // All four carry 3, the Tag of B_Ana_Img_Suiv, and are wired to the same B_NavigeClick.
  Tags({{a.B_Anime, 3}, {a.B_Pause_2, 3}, {a.B_Anime32, 3}, {a.B_Pause32, 3}});
  // One handler opens from three pages; the Tag tells analysis (1), report (2) and video (3)
  // apart.
  Tags({{a.B_Ana_PrintDown, 1},
        {widgets.report.B_Rapport_PrintDown, 2},
        {widgets.video.B_Video_PrintDown, 3}});

  MainPopupWidgets& popups = widgets.popups;
  popups.PopPrint = new QMenu(&w);
  popups.PopPrint->setObjectName(QStringLiteral("PopPrint"));
  // Pairs the address of each window pointer with the action's object name. The captions below are
  // matched by position, so both tables must keep the same order and length.
  const std::pair<QAction**, const char*> items[] = {
      {&popups.popPrintAttach, "popPrintAttach"},
      {&popups.popPrintReal, "popPrintReal"},
      {&popups.popPrintSpecific, "popPrintSpecific"}};
  const char* captions[] = {"Attacher à l'examen", "Impression taille réelle",
                            "Rapports spécifiques"};
  for (size_t i = 0; i < std::size(items); ++i) {
    QAction* action = popups.PopPrint->addAction(QString::fromUtf8(captions[i]));
    action->setObjectName(QString::fromLatin1(items[i].second));
    *items[i].first = action;
  }
}

// The release of the mouse over B_Ana_Del tells whether Ctrl is held.
class DeleteButtonMouse : public QObject {
 public:
  // The window is both parent and target, so the filter cannot outlive the object it calls.
  explicit DeleteButtonMouse(TfmVardMain& w) : QObject(&w), window_(w) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter sees the release before the button does, and the button emits clicked only while
    // handling it. B_Ana_DelMouseUp therefore runs before B_Ana_DelClick. Returning the base
    // result lets the button go on to make its click.
    if (event->type() == QEvent::MouseButtonRelease)
      window_.B_Ana_DelMouseUp(static_cast<QMouseEvent*>(event)->modifiers());
    return QObject::eventFilter(watched, event);
  }

 private:
  TfmVardMain& window_;
};

// Connects each button's click to a handler given the button.
template <typename Handler>
void OnClick(TfmVardMain& w, std::initializer_list<QAbstractButton*> buttons, Handler handler) {
  // The window is the context object, so the connections end with it. The handler is copied into
  // each lambda, along with the button's pointer. Setting a check state from code does not emit
  // clicked, so starting states never reach a handler this way.
  for (QAbstractButton* button : buttons)
    QObject::connect(button, &QAbstractButton::clicked, &w,
                     [&w, button, handler] { handler(w, button); });
}

// The menu counterpart of OnClick; the handler gets the window only, since each action has its
// own.
template <typename Call>
void OnAction(TfmVardMain& w, QAction* action, Call call) {
  QObject::connect(action, &QAction::triggered, &w, [&w, call] { call(w); });
}

}  // namespace

// Lets code that includes only this header read a Tag.
int ControlTag(const QObject* control) {
  return TagOf(control);
}

// The first call must stay first, because the second appends panels to the column it creates.
void BuildAnalysisControls(TfmVardMain& w) {
  BuildAnalysisBars(w);
  BuildPageBars(w);
  BuildPlayAndPrint(w);
}

// Must run once, after BuildAnalysisControls. A second run would connect every lambda again, and
// each click would then call its handler twice.
void WireAnalysisControls(TfmVardMain& w) {
  using W = TfmVardMain;
  const MainWindowWidgets& c = w.Widgets();
  const AnalysisPageWidgets& a = c.analysis;
  const AcquisitionPageWidgets& acq = c.acquisition;
  const SequencePageWidgets& seq = c.sequence;
  const ComparisonPageWidgets& comp = c.comparison;
  const GraphPageWidgets& graph = c.graph;
  const VideoPageWidgets& video = c.video;
  // The eighteen display-mode buttons of four pages share one handler; the button passed along
  // carries a Tag from 1 to 6.
  OnClick(w,
          {a.sbtNormal, a.sbtIso, a.sbtTrace, a.sbtPercent, acq.B_Impulse_Det, acq.B_Time_Det,
           seq.SpeedButton1, seq.SpeedButton2, seq.SpeedButton8, seq.SpeedButton9,
           seq.B_Impulse_Seq, seq.B_Time_Seq, comp.SpeedButton3, comp.SpeedButton4,
           comp.SpeedButton5, comp.SpeedButton10, comp.SpeedButton7, comp.SpeedButton6},
          [](W& m, QObject* s) { m.sbtNormalClick(s); });
  OnClick(w,
          {a.B_LeftFoot, a.B_RightFoot, seq.B_SeqLeft, seq.B_SeqRight, video.B_VideoLeft,
           video.B_VideoRight},
          [](W& m, QObject* s) { m.B_LeftFootClick(s); });
  OnClick(w, {a.B_Twice}, [](W& m, QObject*) { m.B_TwiceClick(); });
  OnClick(w, {a.B_Ana_Anime, comp.B_Comp_Anime}, [](W& m, QObject* s) { m.B_AnimeClick(s); });
  OnClick(w,
          {a.B_Ana_Prem_Img, a.B_Ana_Img_Prec, a.B_Ana_Img_Suiv, a.B_Ana_Last_Img,
           comp.B_Comp_Prem_Img, comp.B_Comp_Img_Prec, comp.B_Comp_Img_Suiv, comp.B_Comp_Last_Img,
           a.B_Anime, a.B_Pause_2, a.B_Anime32, a.B_Pause32},
          [](W& m, QObject* s) { m.B_NavigeClick(s); });
  // Not a click: the animation timer calls its handler on each timeout.
  QObject::connect(w.timerAnime(), &QTimer::timeout, &w, [&w] { w.timerAnimeTimer(); });
  OnClick(w, {a.B_Ana_Zoom}, [](W& m, QObject*) { m.B_Ana_ZoomClick(); });
  OnClick(w, {a.sbtMesure}, [](W& m, QObject*) { m.sbtMesureClick(); });
  OnClick(w, {a.B_Calcul}, [](W& m, QObject*) { m.B_CalculClick(); });
  OnClick(w, {graph.B_Graph_PPro}, [](W& m, QObject*) { m.B_Graph_PProClick(); });
  // Both pages number their filters 1 and 2, so the Tag alone does not name the page; the button
  // itself does.
  OnClick(w, {a.B_Ana_Filtre1, a.B_Ana_Filtre2, graph.B_Graph_Filtre1, graph.B_Graph_Filtre2},
          [](W& m, QObject* s) { m.B_FiltreClick(s); });
  OnClick(w, {a.B_Ana_Del}, [](W& m, QObject*) { m.B_Ana_DelClick(); });
  // Installed on the button beside the click connection above, to report the modifier keys ahead
  // of the click.
  a.B_Ana_Del->installEventFilter(new DeleteButtonMouse(w));
  OnClick(w, {a.cbMaxLine, a.cbMaxLineS, a.cbMaxLineD},
          [](W& m, QObject* s) { m.cbMaxLineClick(s); });
  OnClick(w, {a.cbGaitLine, a.cbGaitLineS, a.cbGaitLineD},
          [](W& m, QObject* s) { m.cbGaitLineClick(s); });
  OnClick(w, {a.cbPhase, a.cbPhase2}, [](W& m, QObject* s) { m.cbPhaseClick(s); });
  OnClick(w, {a.cbLine}, [](W& m, QObject*) { m.cbLineClick(); });
  OnClick(w, {a.cbSensor}, [](W& m, QObject*) { m.cbSensorClick(); });
  OnClick(w, {a.B_Ana_Print}, [](W& m, QObject*) { m.B_Ana_PrintClick(); });
  OnClick(w, {a.B_Ana_PrintDown, c.report.B_Rapport_PrintDown, video.B_Video_PrintDown},
          [](W& m, QObject* s) { m.B_Ana_PrintDownClick(s); });
  OnAction(w, c.popups.popPrintReal, [](W& m) { m.popPrintRealClick(); });
  OnAction(w, c.popups.popPrintSpecific, [](W& m) { m.popPrintSpecificClick(); });
  OnClick(w, {a.B_3D_Det}, [](W& m, QObject*) { m.B_3D_DetClick(); });
  OnClick(w, {a.btMos}, [](W& m, QObject*) { m.btMosClick(); });
  OnClick(w, {a.B_SpacioTemp, a.B_SpacioComp}, [](W& m, QObject* s) { m.B_SpacioTempClick(s); });
  OnClick(w, {a.B_Vevov}, [](W& m, QObject*) { m.B_VevovClick(); });
  OnClick(w, {a.B_Ana_Video}, [](W& m, QObject*) { m.B_Ana_VideoClick(); });
  // The handler's name differs from the button's: the comparison page's search goes to
  // B_LoadClick.
  OnClick(w, {comp.B_Comp_Load}, [](W& m, QObject*) { m.B_LoadClick(); });
  OnClick(w, {comp.B_Comp_Print}, [](W& m, QObject*) { m.B_Comp_PrintClick(); });
  OnClick(w, {a.B_PostComp}, [](W& m, QObject*) { m.B_PostCompClick(); });
  OnClick(w, {a.B_DoraComp}, [](W& m, QObject*) { m.B_DoraCompClick(); });
  OnClick(w, {seq.btExcel_Seq}, [](W& m, QObject*) { m.btExcel_SeqClick(); });
  WireForwardingButtons(w);
}

}  // namespace vard99
