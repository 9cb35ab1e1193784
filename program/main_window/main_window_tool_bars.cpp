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

#include "main_window/tfm_vard_main.h"
#include "shell/graph_report_link.h"

namespace vard99 {

namespace {

constexpr int kBarHeight = 34;
constexpr int kAnimationIntervalMs = 100;
// The row of line boxes above the analysis tool bar, left of the export button.
constexpr int kLineRowLeft = 8, kLineRowWidth = 450, kMarkRowWidth = 100, kLineRowHeight = 38;

struct Item {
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
  bar->setGeometry(0, y, 1020, kBarHeight);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  for (const Item& item : items) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(item.name));
    button->setText(QString::fromUtf8(item.caption));
    button->setCheckable(item.checkable);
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
  row->layout()->addWidget(box);
  return box;
}

QLabel* Mark(QWidget* row, const char* name) {
  auto* label = new QLabel(row);
  label->setObjectName(QString::fromLatin1(name));
  label->setMinimumWidth(16);
  row->layout()->addWidget(label);
  return label;
}

QFrame* Row(QWidget* page, const char* name, int x, int width) {
  auto* row = new QFrame(page);
  row->setObjectName(QString::fromLatin1(name));
  row->setGeometry(x, 0, width, kLineRowHeight);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(8);
  return row;
}

void BuildLineBoxes(QWidget* page) {
  // The boxes the drawing reads; the visible pair of the kind copies into them.
  auto* hidden = new QWidget(page);
  hidden->setObjectName(QStringLiteral("P_LineState"));
  hidden->hide();
  Box(hidden, "cbGaitLine", "Ligne de marche", 0, 0)->setToolTip(QStringLiteral("Ligne talon"));
  Box(hidden, "cbMaxLine", "Ligne max", 0, 24)->setToolTip(QStringLiteral("Positionneur virtuel"));

  // The boxes of the kind shown stand in a row above the tool bar, clear of its buttons
  // and of the views below it.
  QFrame* boxes = Row(page, "P_CB", kLineRowLeft, kLineRowWidth);
  RowBox(boxes, "cbGaitLineS", "Ligne talon");
  RowBox(boxes, "cbMaxLineS", "Positionneur virtuel");
  RowBox(boxes, "cbGaitLineD", "Ligne de marche");
  RowBox(boxes, "cbMaxLineD", "Ligne max");
  RowBox(boxes, "cbPhase", "Phases");
  RowBox(boxes, "cbPhase2", "Phases 2");
  static_cast<QHBoxLayout*>(boxes->layout())->addStretch();

  QFrame* marks = Row(page, "P_CB2", kLineRowLeft + kLineRowWidth, kMarkRowWidth);
  for (const char* name : {"lM", "lM2", "lC", "lC2"}) Mark(marks, name);
}

// Panels of the analysis page whose contents come with their views.
void BuildAnalysisPanels(QWidget* page) {
  const char* panels[] = {"P_Ana_Dyn",   "P_Mos",       "P_VisuPosturo", "P_PostComp",
                          "P_Bt_Graph",  "P_Ana_Kelmo", "P_Ana_Track",   "P_SpacioComp",
                          "P_DoraComp",  "P_Comp_Dyn",  "P_Comp_Anime"};
  int y = 440;
  for (const char* name : panels) {
    auto* panel = new QFrame(page);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(8, y, 10, 10);
    y += 2;
  }
  // Beside the podography comparison on a posture slot: each tells what it compares.
  auto* postComp = new QPushButton(QStringLiteral("Comparer"), page->findChild<QWidget*>("P_PostComp"));
  postComp->setObjectName(QStringLiteral("B_PostComp"));
  postComp->setToolTip(QStringLiteral("Comparaison données posturographiques"));
}

// The delete commands of the measurement and examination rows, enabled with the buttons.
void BuildPopups(TfmVardMain& window) {
  auto* menu = new QMenu(&window);
  menu->setObjectName(QStringLiteral("PopDelete"));
  for (const char* name : {"cap_mes_delete", "cap_exam_delete"}) {
    auto* action = menu->addAction(QString::fromLatin1(name));
    action->setObjectName(QString::fromLatin1(name));
  }
}

}  // namespace

QTimer* BuildMainWindowToolBars(TfmVardMain& window) {
  // Below the acquisition buttons, above the note.
  Bar(window.Page(kPageAcquisition), "TB_Acqui", 0,
      {{"B_PostSeq", "Séquence posturale"}, {"B_Time_Det", "Temps"}, {"B_Impulse_Det", "Impulsion"}})
      ->setGeometry(16, 396, 250, kBarHeight);

  QWidget* analysis = window.Page(kPageAnalyse);
  Bar(analysis, "TB_Analyse", 40,
      {{"B_Ana_Print", "Imprimer"}, {"B_Ana_PrintDown", "▼"},
       {"B_Calcul", "Calcul"}, {"B_Ana_Prem_Img", "|◀"},
       {"B_Ana_Img_Prec", "◀"}, {"B_Ana_Anime", "▶"},
       {"B_Ana_Img_Suiv", "▶|"}, {"B_Ana_Last_Img", "▶▶|"},
       {"B_Ana_Filtre1", "PB", true}, {"B_Ana_Filtre2", "PH", true},
       {"B_Ana_Del", "Décharger"}, {"B_Twice", "2 pieds", true},
       {"B_LeftFoot", "G", true}, {"B_RightFoot", "D", true},
       {"sbtMesure", "Mesurer", true}, {"B_Ana_Zoom", "Zoom"},
       {"B_Mode0", "Mode 0", true}, {"B_Mode1", "Mode 1", true},
       {"B_Mode2", "Mode 2", true}, {"B_Mode3", "Mode 3", true},
       {"cbSensor", "Capteur"}});
  BuildLineBoxes(analysis);
  BuildAnalysisPanels(analysis);

  Bar(window.Page(kPageSequence), "TB_Seq", 0,
      {{"B_Time_Seq", "Temps"}, {"B_Impulse_Seq", "Impulsion"},
       {"B_SeqLeft", "G", true}, {"B_SeqRight", "D", true}});
  QFrame* graphBar = Bar(window.Page(kPageGraphes), "TB_Graph", 0,
                         {{"B_Graph_Print", "Imprimer"}, {"B_Graph_PPro", "PosturoPro"}});
  // Nothing to print the graphs with until the report module gives its graph report.
  graphBar->findChild<QToolButton*>("B_Graph_Print")->setVisible(GraphReportReady());
  Bar(window.Page(kPageGraphes), "P_Graph_Dyn", kBarHeight, {});
  Bar(window.Page(kPageGraphes), "P_Graph_Kelmo", 2 * kBarHeight, {});
  Bar(window.Page(kPageComparaison), "TB_CompVert", 0,
      {{"B_Comp_Print", "Imprimer"}, {"B_Comp_Prem_Img", "|◀"},
       {"B_Comp_Img_Prec", "◀"}, {"B_Comp_Anime", "▶"},
       {"B_Comp_Img_Suiv", "▶|"}, {"B_Comp_Last_Img", "▶▶|"}});
  Bar(window.Page(kPageRapport), "TB_Rapport", 0,
      {{"B_Rapport_Print", "Imprimer"}, {"B_Rapport_PrintDown", "▼"}});
  Bar(window.Page(kPageVideo), "TB_Video", 0,
      {{"B_Video_Print", "Imprimer"}, {"B_Video_PrintDown", "▼"},
       {"B_VideoLeft", "G", true}, {"B_VideoRight", "D", true}});
  Bar(window.Page(kPageVideo), "P_Video_Dyn", kBarHeight, {});
  // Pictures of the play button: pause while the animation runs, play otherwise.
  Bar(window.Page(kPageAnalyse), "P_AnimeGlyphs", 0,
      {{"B_Pause_2", "❚❚"}, {"B_Anime", "▶"}})->hide();
  window.control<QWidget>("B_Pause_2")->setToolTip(QStringLiteral("Pause"));
  window.control<QWidget>("B_Anime")->setToolTip(QStringLiteral("Animation"));
  BuildPopups(window);

  auto* timer = new QTimer(&window);
  timer->setObjectName(QStringLiteral("timerAnime"));
  timer->setInterval(kAnimationIntervalMs);
  return timer;
}

}  // namespace vard99
