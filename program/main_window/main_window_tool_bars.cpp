/*
 * Creates the tool bars of the pages, the line boxes and panels of the analysis page, the delete
 * popup and the animation timer, and stores the widgets in the window's structures. Bar, Row and
 * the small helpers create named widgets owned by their parent, while BuildMainWindowToolBars
 * decides what stands on which page. The pages must exist first, since they are the parents. Apart
 * from the layouts inside bars and rows, positions are fixed numbers that have to agree with each
 * other. No click or timeout is connected here, so the code that wires commands has to run
 * afterwards.
 */
#include "main_window/main_window_tool_bars.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <utility>

#include "main_window/tfm_vard_main.h"
#include "shell/graph_report_link.h"

namespace vard99 {

namespace {

// Also the step between stacked bars: on the graph page they stand at y 0, 34 and 68.
constexpr int kBarHeight = 34;
// Ten ticks a second once the timer is started.
constexpr int kAnimationIntervalMs = 100;
// The row of line boxes above the analysis tool bar, left of the export button.
constexpr int kLineRowLeft = 8, kLineRowWidth = 450, kMarkRowWidth = 100, kLineRowHeight = 38;

// checkable defaults to false, so an entry gives a fourth value only for a button that stays
// pressed.
struct Item {
  QToolButton** control;  // where the window keeps the button
  const char* name;
  const char* caption;
  bool checkable = false;
};

// A bar of buttons at the top of a page (or below another bar), focusable so that the
// keyboard can come back to the page.
QFrame* Bar(QWidget* page, const char* name, int y, std::initializer_list<Item> items) {
  auto* bar = new QFrame(page);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setFocusPolicy(Qt::StrongFocus);
  // Bars lie in the page without a page layout, so this geometry holds until other code changes
  // it; TB_Acqui is moved straight after its creation.
  bar->setGeometry(0, y, 1020, kBarHeight);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  for (const Item& item : items) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(item.name));
    button->setText(QString::fromUtf8(item.caption));
    button->setCheckable(item.checkable);
    *item.control = button;
    layout->addWidget(button);
  }
  layout->addStretch();
  return bar;
}

QCheckBox* Box(QWidget* parent, const char* name, const char* caption, int x, int y) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(x, y, 150, 22);
  return box;
}

// A box in a row: the row's layout gives it its place, so hidden boxes leave no gap.
QCheckBox* RowBox(QWidget* row, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), row);
  box->setObjectName(QString::fromLatin1(name));
  // The row must come from Row, which gives it the layout that is dereferenced here.
  row->layout()->addWidget(box);
  return box;
}

QLabel* Mark(QWidget* row, const char* name) {
  auto* label = new QLabel(row);
  label->setObjectName(QString::fromLatin1(name));
  // The minimum width keeps room for the mark while its text is empty.
  label->setMinimumWidth(16);
  row->layout()->addWidget(label);
  return label;
}

QFrame* Row(QWidget* page, const char* name, int x, int width) {
  auto* row = new QFrame(page);
  row->setObjectName(QString::fromLatin1(name));
  // The row covers y 0 to 38, which leaves 2 pixels before TB_Analyse at y 40; raising
  // kLineRowHeight above 40 would make them overlap.
  row->setGeometry(x, 0, width, kLineRowHeight);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(8);
  return row;
}

void BuildLineBoxes(QWidget* page, AnalysisPageWidgets& a) {
  // The boxes the drawing reads; the visible pair of the kind copies into them.
  auto* hidden = new QWidget(page);
  hidden->setObjectName(QStringLiteral("P_LineState"));
  // Hiding the parent hides both boxes, yet their checked state can still be set and read.
  hidden->hide();
  // The hidden boxes carry the captions of the D pair as text and those of the S pair as tool
  // tips.
  a.cbGaitLine = Box(hidden, "cbGaitLine", "Ligne de marche", 0, 0);
  a.cbGaitLine->setToolTip(QStringLiteral("Ligne talon"));
  a.cbMaxLine = Box(hidden, "cbMaxLine", "Ligne max", 0, 24);
  a.cbMaxLine->setToolTip(QStringLiteral("Positionneur virtuel"));

  // The boxes of the kind shown stand in a row above the tool bar, clear of its buttons
  // and of the views below it.
  a.P_CB = Row(page, "P_CB", kLineRowLeft, kLineRowWidth);
  a.cbGaitLineS = RowBox(a.P_CB, "cbGaitLineS", "Ligne talon");
  a.cbMaxLineS = RowBox(a.P_CB, "cbMaxLineS", "Positionneur virtuel");
  a.cbGaitLineD = RowBox(a.P_CB, "cbGaitLineD", "Ligne de marche");
  a.cbMaxLineD = RowBox(a.P_CB, "cbMaxLineD", "Ligne max");
  a.cbPhase = RowBox(a.P_CB, "cbPhase", "Phases");
  a.cbPhase2 = RowBox(a.P_CB, "cbPhase2", "Phases 2");
  // addStretch belongs to QHBoxLayout, not to QLayout; the cast is valid because Row installs a
  // layout of that type.
  static_cast<QHBoxLayout*>(a.P_CB->layout())->addStretch();

  // Starts where the line row ends, at 8 + 450 = 458, and reaches 558.
  a.P_CB2 = Row(page, "P_CB2", kLineRowLeft + kLineRowWidth, kMarkRowWidth);
  a.lM = Mark(a.P_CB2, "lM");
  a.lM2 = Mark(a.P_CB2, "lM2");
  a.lC = Mark(a.P_CB2, "lC");
  a.lC2 = Mark(a.P_CB2, "lC2");
}

// Panels of the analysis page whose contents come with their views.
void BuildAnalysisPanels(QWidget* page, AnalysisPageWidgets& a) {
  const std::pair<QFrame**, const char*> panels[] = {
      {&a.P_Ana_Dyn, "P_Ana_Dyn"},         {&a.P_Mos, "P_Mos"},
      {&a.P_VisuPosturo, "P_VisuPosturo"}, {&a.P_PostComp, "P_PostComp"},
      {&a.P_Bt_Graph, "P_Bt_Graph"},       {&a.P_Ana_Kelmo, "P_Ana_Kelmo"},
      {&a.P_Ana_Track, "P_Ana_Track"},     {&a.P_SpacioComp, "P_SpacioComp"},
      {&a.P_DoraComp, "P_DoraComp"},       {&a.P_Comp_Dyn, "P_Comp_Dyn"},
      {&a.P_Comp_Anime, "P_Comp_Anime"}};
  // These are starting places of only 10 by 10 pixels, stepped by 2: the eleven panels run from y
  // 440 to y 460 and overlap, so they need a real geometry before contents can fit in them.
  int y = 440;
  // Has to run before B_PostComp is created, because P_PostComp, the button's parent, gets its
  // value in this loop.
  for (const auto& [panel, name] : panels) {
    *panel = new QFrame(page);
    (*panel)->setObjectName(QString::fromLatin1(name));
    (*panel)->setGeometry(8, y, 10, 10);
    y += 2;
  }
  // Beside the podography comparison on a posture slot: each tells what it compares.
  a.B_PostComp = new QPushButton(QStringLiteral("Comparer"), a.P_PostComp);
  a.B_PostComp->setObjectName(QStringLiteral("B_PostComp"));
  a.B_PostComp->setToolTip(QStringLiteral("Comparaison données posturographiques"));
}

// The delete commands of the measurement and examination rows, enabled with the buttons.
void BuildPopups(TfmVardMain& window, MainPopupWidgets& popups) {
  popups.PopDelete = new QMenu(&window);
  popups.PopDelete->setObjectName(QStringLiteral("PopDelete"));
  for (const auto& [action, name] : {std::pair{&popups.cap_mes_delete, "cap_mes_delete"},
                                     std::pair{&popups.cap_exam_delete, "cap_exam_delete"}}) {
    *action = popups.PopDelete->addAction(QString::fromLatin1(name));
    (*action)->setObjectName(QString::fromLatin1(name));
  }
}

}  // namespace

// Meant to run once per window: a second call would create a second set of widgets and overwrite
// the stored pointers to the first.
QTimer* BuildMainWindowToolBars(TfmVardMain& window) {
  MainWindowWidgets& w = window.Widgets();
  AcquisitionPageWidgets& acq = w.acquisition;
  // Below the acquisition buttons, above the note.
  acq.TB_Acqui = Bar(window.Page(kPageAcquisition), "TB_Acqui", 0,
                     {{&acq.B_PostSeq, "B_PostSeq", "Séquence posturale"},
                      {&acq.B_Time_Det, "B_Time_Det", "Temps"},
                      {&acq.B_Impulse_Det, "B_Impulse_Det", "Impulsion"}});
  // Replaces the full-width place that Bar gave: this bar stands in the column of buttons, 250
  // wide, instead of across the top of the page.
  acq.TB_Acqui->setGeometry(16, 396, 250, kBarHeight);

  QWidget* analysis = window.Page(kPageAnalyse);
  AnalysisPageWidgets& a = w.analysis;
  // The four mode buttons are kept in the report page's widgets although they stand on the
  // analysis bar. WireForwardingButtons reads them from there and connects them to the composer,
  // so this must have run before it.
  std::array<QToolButton*, 4>& modes = w.report.B_Mode;
  a.TB_Analyse = Bar(analysis, "TB_Analyse", 40,
                     {{&a.B_Ana_Print, "B_Ana_Print", "Imprimer"},
                      {&a.B_Ana_PrintDown, "B_Ana_PrintDown", "▼"},
                      {&a.B_Calcul, "B_Calcul", "Calcul"},
                      {&a.B_Ana_Prem_Img, "B_Ana_Prem_Img", "|◀"},
                      {&a.B_Ana_Img_Prec, "B_Ana_Img_Prec", "◀"},
                      {&a.B_Ana_Anime, "B_Ana_Anime", "▶"},
                      {&a.B_Ana_Img_Suiv, "B_Ana_Img_Suiv", "▶|"},
                      {&a.B_Ana_Last_Img, "B_Ana_Last_Img", "▶▶|"},
                      {&a.B_Ana_Filtre1, "B_Ana_Filtre1", "PB", true},
                      {&a.B_Ana_Filtre2, "B_Ana_Filtre2", "PH", true},
                      {&a.B_Ana_Del, "B_Ana_Del", "Décharger"},
                      {&a.B_Twice, "B_Twice", "2 pieds", true},
                      {&a.B_LeftFoot, "B_LeftFoot", "G", true},
                      {&a.B_RightFoot, "B_RightFoot", "D", true},
                      {&a.sbtMesure, "sbtMesure", "Mesurer", true},
                      {&a.B_Ana_Zoom, "B_Ana_Zoom", "Zoom"},
                      {&modes[0], "B_Mode0", "Mode 0", true},
                      {&modes[1], "B_Mode1", "Mode 1", true},
                      {&modes[2], "B_Mode2", "Mode 2", true},
                      {&modes[3], "B_Mode3", "Mode 3", true},
                      {&a.cbSensor, "cbSensor", "Capteur"}});
  BuildLineBoxes(analysis, a);
  BuildAnalysisPanels(analysis, a);

  SequencePageWidgets& seq = w.sequence;
  seq.TB_Seq = Bar(window.Page(kPageSequence), "TB_Seq", 0,
                   {{&seq.B_Time_Seq, "B_Time_Seq", "Temps"},
                    {&seq.B_Impulse_Seq, "B_Impulse_Seq", "Impulsion"},
                    {&seq.B_SeqLeft, "B_SeqLeft", "G", true},
                    {&seq.B_SeqRight, "B_SeqRight", "D", true}});
  GraphPageWidgets& graph = w.graph;
  // GraphReportReady is asked once, while building, so B_Graph_Print does not follow a later
  // change unless other code shows it.
  graph.TB_Graph = Bar(window.Page(kPageGraphes), "TB_Graph", 0,
                       {{&graph.B_Graph_Print, "B_Graph_Print", "Imprimer"},
                        {&graph.B_Graph_PPro, "B_Graph_PPro", "PosturoPro"}});
  // Nothing to print the graphs with until the report module gives its graph report.
  graph.B_Graph_Print->setVisible(GraphReportReady());
  // An empty list gives a bar with only the stretch in its layout; each extra bar on this page
  // stands one bar height lower.
  graph.P_Graph_Dyn = Bar(window.Page(kPageGraphes), "P_Graph_Dyn", kBarHeight, {});
  graph.P_Graph_Kelmo = Bar(window.Page(kPageGraphes), "P_Graph_Kelmo", 2 * kBarHeight, {});
  ComparisonPageWidgets& comp = w.comparison;
  comp.TB_CompVert = Bar(window.Page(kPageComparaison), "TB_CompVert", 0,
                         {{&comp.B_Comp_Print, "B_Comp_Print", "Imprimer"},
                          {&comp.B_Comp_Prem_Img, "B_Comp_Prem_Img", "|◀"},
                          {&comp.B_Comp_Img_Prec, "B_Comp_Img_Prec", "◀"},
                          {&comp.B_Comp_Anime, "B_Comp_Anime", "▶"},
                          {&comp.B_Comp_Img_Suiv, "B_Comp_Img_Suiv", "▶|"},
                          {&comp.B_Comp_Last_Img, "B_Comp_Last_Img", "▶▶|"}});
  ReportPageWidgets& report = w.report;
  report.TB_Rapport = Bar(window.Page(kPageRapport), "TB_Rapport", 0,
                          {{&report.B_Rapport_Print, "B_Rapport_Print", "Imprimer"},
                           {&report.B_Rapport_PrintDown, "B_Rapport_PrintDown", "▼"}});
  VideoPageWidgets& video = w.video;
  video.TB_Video = Bar(window.Page(kPageVideo), "TB_Video", 0,
                       {{&video.B_Video_Print, "B_Video_Print", "Imprimer"},
                        {&video.B_Video_PrintDown, "B_Video_PrintDown", "▼"},
                        {&video.B_VideoLeft, "B_VideoLeft", "G", true},
                        {&video.B_VideoRight, "B_VideoRight", "D", true}});
  video.P_Video_Dyn = Bar(window.Page(kPageVideo), "P_Video_Dyn", kBarHeight, {});
  // Pictures of the play button: pause while the animation runs, play otherwise.
  a.P_AnimeGlyphs = Bar(window.Page(kPageAnalyse), "P_AnimeGlyphs", 0,
                        {{&a.B_Pause_2, "B_Pause_2", "❚❚"}, {&a.B_Anime, "B_Anime", "▶"}});
  // This bar is placed at y 0, over the line row, and would cover its boxes if shown.
  a.P_AnimeGlyphs->hide();
  a.B_Pause_2->setToolTip(QStringLiteral("Pause"));
  a.B_Anime->setToolTip(QStringLiteral("Animation"));
  BuildPopups(window, w.popups);

  // Returned stopped and unconnected, so nothing moves until its timeout is connected and it is
  // started; the window owns it.
  auto* timer = new QTimer(&window);
  timer->setObjectName(QStringLiteral("timerAnime"));
  timer->setInterval(kAnimationIntervalMs);
  return timer;
}

}  // namespace vard99
