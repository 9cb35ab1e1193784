// The graph page's creation, settings, chart layouts and display options.
#include "posture/tfm_graph.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "footprint/tfm_ana_seq.h"
#include "measurements/force_percentage.h"
#include "measurements/t_mesures.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "settings/settings_model.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "ui_tfm_graph.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// Builds the graph page, restores and saves its display options, and arranges its two charts.
// Creation adds the curves and band tables, groups the radio buttons, reads the settings, then
// connects the controls; this order matters because later steps find objects made by earlier ones.
// The user's choices then reach the drawing handlers, with the selector itself as sender when a
// graph is picked. ViewMode is shared by the layout methods, resizing and page entry, and the
// popup's layout entries are switched along with it. The options go back to the settings file when
// the page is destroyed.
constexpr const char* kGraphs = "Graphes";
constexpr uint8_t kThinnestPen = 1;
constexpr uint8_t kWidestPen = 10;
constexpr int kBandColumns = 7;
constexpr int kBandRows = 5;
constexpr int kBandRowHeight = 17;
constexpr int kBandTitleWidth = 80;

// The curves of each chart in their order: four lines, four bars, the two reference lines.
constexpr const char* kUpperCurves[] = {"Series1",  "Series3",  "Series4",  "Series5", "Series17",
                                        "Series19", "Series20", "Series21", "Series6", "Series7"};
constexpr const char* kLowerCurves[] = {"LineSeries1", "LineSeries2", "LineSeries3", "LineSeries4",
                                        "BarSeries1",  "BarSeries2",  "BarSeries3",  "BarSeries4",
                                        "LineSeries5", "LineSeries6"};

// The position in the name list decides the curve: 0 to 3 solid lines, 4 to 7 bars, 8 and 9 black
// dotted lines. Drawing code reaches curves by this index, so reordering the names changes which
// curve it fills.
void AddCurves(GraphChart& chart, const char* const (&names)[10]) {
  for (int i = 0; i < 10; ++i) {
    const auto kind = i >= 4 && i < 8 ? GraphCurve::Kind::Bars : GraphCurve::Kind::Line;
    GraphCurve* curve = chart.AddCurve(names[i], kind, i >= 8 ? Qt::DotLine : Qt::SolidLine);
    if (i >= 8) curve->SetColour(Qt::black);
  }
}

// The spectral band table inside a chart: titles, five bands and the total.
QTableWidget* BandTable(GraphChart* chart, const char* name) {
  // The chart is the parent and so deletes the table. No pointer is kept: FormResize finds the
  // table again by its object name.
  auto* table = new QTableWidget(kBandRows, kBandColumns, chart);
  table->setObjectName(name);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->verticalHeader()->setDefaultSectionSize(kBandRowHeight);
  table->setColumnWidth(0, kBandTitleWidth);
  // Spectra of positions in millimetres: their energy is in mm²/Hz.
  const QString titles[] = {QString(), TfmGraph::tr("Energie (mm²/Hz)"),
                            TfmGraph::tr("Energie (%)"),
                            QStringLiteral("RMS"), QStringLiteral("FPM")};
  // Row 0 holds the column headings, so the row titles start at 1 and the empty first title is
  // never used.
  for (int row = 1; row < kBandRows; ++row)
    table->setItem(row, 0, new QTableWidgetItem(titles[row]));
  table->setItem(0, kBandColumns - 1, new QTableWidgetItem(TfmGraph::tr("Total")));
  // The title column plus six columns of 60, with 4 pixels for the frame: 80 + 360 + 4 = 444 wide,
  // and 5 * 17 + 4 = 89 high.
  table->resize(kBandTitleWidth + 6 * 60 + 4, kBandRows * kBandRowHeight + 4);
  table->hide();
  return table;
}

}  // namespace

TfmGraph::TfmGraph(Configuration& config, QWidget* parent)
    : QWidget(parent), config_(config), ui_(std::make_unique<Ui::TfmGraph>()) {
  ui_->setupUi(this);
  FormCreate();
}

// The settings are written in the destructor's body, while ui_ still exists, since WriteSettings
// reads the check boxes.
TfmGraph::~TfmGraph() {
  FormDestroy();
}

// A model given with setMeasures wins over the main window's. The result is null when neither is
// there, so callers have to test it.
TMesures* TfmGraph::Mesures() const {
  if (measures_ != nullptr) return measures_;
  MainWindowLink* main = MainLink();
  return main != nullptr ? main->Mesures() : nullptr;
}

GraphChart* TfmGraph::grX() const {
  return ui_->grX;
}
GraphChart* TfmGraph::grY() const {
  return ui_->grY;
}

float TfmGraph::ReferenceForce() const {
  return CurrentReferenceForce();
}

// Runs once from the constructor, after setupUi. The button groups must exist before WireControls
// looks them up, and the popup and band tables before FormResize can run.
void TfmGraph::FormCreate() {
  AddCurves(*ui_->grX, kUpperCurves);
  AddCurves(*ui_->grY, kLowerCurves);
  SetTag(ui_->grX, 0);
  SetTag(ui_->grY, 1);
  footprint::SetTag(ui_->B_RAZ_G, 1);
  footprint::SetTag(ui_->B_RAZ_D, 2);
  BandTable(ui_->grX, "sgFFT_X");
  BandTable(ui_->grY, "sgFFT_Y");
  for (QGroupBox* selector : {ui_->rgGraph, ui_->rgGraphPost, ui_->rgGraphDyn, ui_->rgTrack}) {
    // The group is a child of its selector, which is how WireControls and SetItemIndex find it.
    // Taking direct children only keeps radio buttons nested deeper out of the group.
    auto* group = new QButtonGroup(selector);
    for (QRadioButton* item : selector->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      group->addButton(item);
  }
  // The charts' 3D look is not offered: its box stays hidden.
  ui_->cb3D->hide();
  WireOverlays();
  // An empty list or one without a choice gives -1, which would turn into 255 in the unsigned
  // byte; it becomes 0 instead.
  GraphBase = static_cast<uint8_t>(std::max(ui_->cbBaseGraph->currentIndex(), 0));
  // Read before WireControls connects the signals, so filling the controls here triggers no
  // redraw.
  ReadSettings();
  ui_->cb3D->setChecked(false);
  // The legend samples take the screen colours of slots 1 to 3, as the settings window
  // gives them when it comes after this page.
  if (const Settings* settings = CurrentSettings()) {
    // Samples are numbered from 1 and colours from 0: P_Leg_1 takes shLigne[0].
    for (int n = 1; n <= 3; ++n) {
      auto* sample = control<QFrame>(QStringLiteral("P_Leg_%1").arg(n).toLatin1().constData());
      QPalette palette = sample->palette();
      palette.setColor(QPalette::Window, settings->shLigne[static_cast<size_t>(n - 1)]);
      sample->setPalette(palette);
    }
  }
  BuildPopup();
  WireControls();
  cbRefClick();
  MeasureKeys = {0, 0};
  ViewMode = 2;
  Printing = false;
  // The spin box was filled before its signal was connected, so the width read from the settings
  // is handed to the charts here.
  ApplyPenWidth();
  VDSetParamFFT(ui_->cbType->currentIndex(), ui_->cbFenetre->currentIndex());
  UpdatePanels();
  ApplyFormStyle(this, config_);
  // Set last: from here on resizeEvent may lay out the page, which needs the popup and the band
  // tables.
  created_ = true;
}

void TfmGraph::FormDestroy() {
  WriteSettings();
}

// Without a settings file the method returns at once, and PenWidth and the controls keep the
// values they already have.
void TfmGraph::ReadSettings() {
  if (!platform::findFileNoCase(config_.ProgramFolder, config_.SettingsFileName)) return;
  const platform::IniFile ini(config_.ProgramSettings());
  // Clamped before the narrowing to a byte: a stored 0 gives 1 and 25 gives 10, whereas an
  // unclamped 257 would wrap to 1.
  PenWidth = static_cast<uint8_t>(std::clamp(ini.readInteger(kGraphs, "PenWidth", 2), 1, 10));
  ui_->sbWidth->setValue(PenWidth);
  (ini.readInteger(kGraphs, "Abscisses", 1) == 1 ? ui_->rbTps : ui_->rbImg)->setChecked(true);
  // The 3D look is not offered; its key is read and kept as it is.
  (void)ini.readBool(kGraphs, "3D", false);
  ui_->cbLib->setChecked(ini.readBool(kGraphs, "Lib", false));
  ui_->cbOrigine->setChecked(ini.readBool(kGraphs, "Origine", false));
  ui_->cbNormes->setChecked(ini.readBool(kGraphs, "Normes", false));
  ui_->cbLog->setChecked(ini.readBool(kGraphs, "Log", false));
  ui_->cbRaies->setChecked(ini.readBool(kGraphs, "Raies", false));
}

// Writes only into a settings file that already exists. The 3D key is not written here.
void TfmGraph::WriteSettings() const {
  if (!platform::findFileNoCase(config_.ProgramFolder, config_.SettingsFileName)) return;
  platform::IniFile ini(config_.ProgramSettings());
  ini.writeInteger(kGraphs, "PenWidth", PenWidth);
  // 0 stands for images and 1 for time. ReadSettings takes 1 as time and anything else as images.
  ini.writeInteger(kGraphs, "Abscisses", ui_->rbImg->isChecked() ? 0 : 1);
  ini.writeBool(kGraphs, "Lib", ui_->cbLib->isChecked());
  ini.writeBool(kGraphs, "Origine", ui_->cbOrigine->isChecked());
  ini.writeBool(kGraphs, "Normes", ui_->cbNormes->isChecked());
  ini.writeBool(kGraphs, "Log", ui_->cbLog->isChecked());
  ini.writeBool(kGraphs, "Raies", ui_->cbRaies->isChecked());
}

// Creates the context menu shared by both charts. The actions are found again by object name, here
// and in the layout methods, so the names must stay in step with those lookups.
void TfmGraph::BuildPopup() {
  popup_ = new QMenu(this);
  popup_->setObjectName("PopGraph");
  const struct {
    const char* name;
    const char* text;
  } items[] = {{"PopCopieGraph", "Copier dans le presse papier"},
               {"PopSaveGraph", "Enregistrer dans un fichier"},
               {"PopExportClip", "Exporter les séries dans Excel"},
               {"PopPleinePage", "Pleine page"},
               {"PopAutreGraphe", "Autre graphe"},
               {"Pop2Graphes", "Les 2 graphes"}};
  for (const auto& item : items) {
    QAction* action = popup_->addAction(tr(item.text));
    action->setObjectName(item.name);
  }
  connect(popup_->findChild<QAction*>("PopCopieGraph"), &QAction::triggered, this,
          [this] { PopCopieGraphClick(popupChart_ != nullptr ? popupChart_ : ui_->grX); });
  connect(popup_->findChild<QAction*>("PopSaveGraph"), &QAction::triggered, this,
          [this] { PopSaveGraphClick(popupChart_ != nullptr ? popupChart_ : ui_->grX); });
  connect(popup_->findChild<QAction*>("PopExportClip"), &QAction::triggered, this,
          [this] { PopExportClipClick(); });
  // The page starts with both charts shown, where only the full page entry makes sense; the layout
  // methods swap the three entries afterwards.
  popup_->findChild<QAction*>("PopAutreGraphe")->setVisible(false);
  popup_->findChild<QAction*>("Pop2Graphes")->setVisible(false);
  connect(popup_->findChild<QAction*>("PopPleinePage"), &QAction::triggered, this,
          [this] { PopPleinePageClick(popupChart_ != nullptr ? popupChart_ : ui_->grX); });
  connect(popup_->findChild<QAction*>("PopAutreGraphe"), &QAction::triggered, this,
          [this] { PopAutreGrapheClick(); });
  connect(popup_->findChild<QAction*>("Pop2Graphes"), &QAction::triggered, this,
          [this] { Pop2GraphesClick(); });
  for (GraphChart* chart : {ui_->grX, ui_->grY}) {
    chart->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chart, &QWidget::customContextMenuRequested, this, [this, chart](const QPoint& at) {
      // Remembers the chart under the mouse before the menu opens, because the actions are shared
      // and carry no chart of their own. Until a menu has been opened they fall back on the upper
      // chart.
      popupChart_ = chart;
      popup_->popup(chart->mapToGlobal(at));
    });
    connect(chart, &GraphChart::Pressed, this, [this, chart](QPointF value, Qt::MouseButton button) {
      if (chart == ui_->grX) {
        grXMouseDown(value, button);
      } else {
        grYMouseDown(value, button);
      }
    });
  }
}

void TfmGraph::WireControls() {
  // buttonClicked comes from the user's clicks and not from setChecked, so SetItemIndex can change
  // a choice without drawing. The selector is passed as the sender, which tells the handler to
  // undo the zoom.
  const auto clicked = [this](QGroupBox* selector, void (TfmGraph::*handler)(QObject*)) {
    auto* group = selector->findChild<QButtonGroup*>();
    connect(group, &QButtonGroup::buttonClicked, this,
            [this, selector, handler] { (this->*handler)(selector); });
  };
  clicked(ui_->rgGraphDyn, &TfmGraph::rgGraphDynClick);
  clicked(ui_->rgTrack, &TfmGraph::rgTrackClick);
  clicked(ui_->rgGraph, &TfmGraph::rgGraphClick);
  clicked(ui_->rgGraphPost, &TfmGraph::rgGraphPostClick);
  connect(ui_->sbWidth, &QSpinBox::valueChanged, this, [this](int width) {
    PenWidth = static_cast<uint8_t>(width);
    ApplyPenWidth();
  });
  for (QAbstractButton* box :
       {static_cast<QAbstractButton*>(ui_->rbImg), static_cast<QAbstractButton*>(ui_->rbTps)})
    connect(box, &QAbstractButton::clicked, this, [this] { rbImgClick(); });
  for (QCheckBox* box : {ui_->cbNormes, ui_->cbOrigine})
    connect(box, &QAbstractButton::clicked, this, [this] { rbImgClick(); });
  // toggled also fires when code changes the box, unlike clicked, so the charts follow the box
  // whichever way it is set.
  connect(ui_->cbLib, &QAbstractButton::toggled, this, [this](bool on) {
    ui_->grX->SetPointsVisible(on);
    ui_->grY->SetPointsVisible(on);
  });
  connect(ui_->cbLog, &QAbstractButton::toggled, this, [this](bool on) {
    ui_->grX->SetLogarithmic(on);
    ui_->grY->SetLogarithmic(on);
  });
  // cbAbs and cbMoy are kept opposite to each other. setChecked emits no clicked signal, so the
  // two handlers don't call each other. The redraw passes no sender, which leaves the zoom alone.
  connect(ui_->cbAbs, &QAbstractButton::clicked, this, [this] {
    ui_->cbMoy->setChecked(!ui_->cbAbs->isChecked());
    rgGraphClick();
  });
  connect(ui_->cbMoy, &QAbstractButton::clicked, this, [this] {
    ui_->cbAbs->setChecked(!ui_->cbMoy->isChecked());
    rgGraphClick();
  });
  connect(ui_->cbRef, &QAbstractButton::clicked, this, [this] { cbRefClick(); });
  for (QAbstractButton* reset : {ui_->B_RAZ_G, ui_->B_RAZ_D})
    connect(reset, &QAbstractButton::clicked, this, [this, reset] { B_RAZ_GClick(reset); });
  connect(ui_->cbPC, &QAbstractButton::clicked, this, [this] { cbPCClick(); });
  // The arrows of the left foot's band (Tag 0 to 3) and of the right foot's (4 to 7):
  // left, up, right, down.
  QAbstractButton* arrows[] = {ui_->btMoveLeft, ui_->btMoveUp, ui_->btMoveRight, ui_->btMoveDown,
                               ui_->BitBtn2,    ui_->BitBtn4,  ui_->BitBtn3,     ui_->BitBtn1};
  // The array position becomes the tag, so the order above matters: BitBtn4 gets tag 5, the up
  // arrow of the right foot.
  for (int tag = 0; tag < 8; ++tag) {
    QAbstractButton* arrow = arrows[tag];
    footprint::SetTag(arrow, tag);
    arrow->setToolTip(tag < 4 ? tr("Gauche") : tr("Droit"));
    connect(arrow, &QAbstractButton::clicked, this, [this, arrow] { btMoveLeftClick(arrow); });
  }
  // Only the user's choices: the posture view copies its base in without a redraw.
  connect(ui_->cbBaseGraph, &QComboBox::activated, this, [this] { cbBaseGraphChange(); });
  for (QComboBox* list : {ui_->cbType, ui_->cbFenetre})
    connect(list, &QComboBox::activated, this, [this] { cbTypeChange(); });
  connect(ui_->cbRaies, &QAbstractButton::clicked, this, [this] { rgGraphClick(); });
}

// --- selectors ---

int TfmGraph::ItemIndex(const QGroupBox* selector) {
  // The index is the button's position among the selector's direct children, so it depends on the
  // order in which the form creates them. With nothing checked the result is -1.
  const auto items = selector->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->isChecked()) return i;
  return -1;
}

// An exclusive group refuses to uncheck its checked button, so exclusivity is lifted during the
// change. This lets an index of -1 clear the selector; an index past the end clears it too.
void TfmGraph::SetItemIndex(QGroupBox* selector, int index) {
  const auto items = selector->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  auto* group = selector->findChild<QButtonGroup*>();
  if (group != nullptr) group->setExclusive(false);
  for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == index);
  if (group != nullptr) group->setExclusive(true);
}

// --- layouts of the two charts ---

void TfmGraph::PopPleinePageClick(GraphChart* chart) {
  // True for a walkway recording when the track choice is 0 to 3 or none. The upper chart then
  // takes in the first two curves of the lower one, so both can be read on a single page;
  // Pop2GraphesClick gives them back.
  const bool walkwayBothFeet = CurrentKind() == MeasureKind::Walkway && ItemIndex(ui_->rgTrack) < 4;
  const QRect whole(0, 0, ui_->pGraph->width(), ui_->pGraph->height());
  if (chart == ui_->grX) {
    if (walkwayBothFeet)
      for (int n = 0; n < 2; ++n) ui_->grX->Hold(ui_->grY->Curve(n));
    ui_->grX->setGeometry(whole);
    ui_->grX->show();
    ui_->grY->hide();
    ViewMode = 0;
  } else {
    ui_->grY->setGeometry(whole);
    ui_->grY->show();
    ui_->grX->hide();
    ViewMode = 1;
  }
  // With one chart on the full page, the menu offers the other chart or a return to both.
  popup_->findChild<QAction*>("PopPleinePage")->setVisible(false);
  popup_->findChild<QAction*>("PopAutreGraphe")->setVisible(true);
  popup_->findChild<QAction*>("Pop2Graphes")->setVisible(true);
}

// Swaps the chart shown alone and flips ViewMode between 0 and 1; any mode other than 0 leads to
// the upper chart. The geometry is set again because the hidden chart may still have an older
// size.
void TfmGraph::PopAutreGrapheClick() {
  const QRect whole(0, 0, ui_->pGraph->width(), ui_->pGraph->height());
  GraphChart* shown = ViewMode == 0 ? ui_->grY : ui_->grX;
  GraphChart* hidden = ViewMode == 0 ? ui_->grX : ui_->grY;
  shown->setGeometry(whole);
  shown->show();
  hidden->hide();
  ViewMode = ViewMode == 0 ? 1 : 0;
}

// Returns the borrowed curves before the lower chart is shown, then splits the panel. For a height
// of 401, each chart gets 200 and the lower one starts at 201, leaving the odd pixel between them.
// EnterPage and FormResize also call this to restore the layout of mode 2.
void TfmGraph::Pop2GraphesClick() {
  for (int n = 0; n < 2; ++n) ui_->grX->GiveBack(ui_->grY->Curve(n));
  const int half = ui_->pGraph->height() / 2;
  ui_->grX->setGeometry(0, 0, ui_->pGraph->width(), half);
  ui_->grY->setGeometry(0, ui_->pGraph->height() - half, ui_->pGraph->width(), half);
  ui_->grX->show();
  ui_->grY->show();
  ViewMode = 2;
  popup_->findChild<QAction*>("PopPleinePage")->setVisible(true);
  popup_->findChild<QAction*>("PopAutreGraphe")->setVisible(false);
  popup_->findChild<QAction*>("Pop2Graphes")->setVisible(false);
}

// Resize events can arrive while the page is still being built, when the popup and band tables
// don't exist yet; created_ holds the layout back until they do.
void TfmGraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (created_) FormResize();
}

void TfmGraph::FormResize() {
  const int h = std::max(height() - 25, 100);
  ui_->P_Choix->resize(ui_->P_Choix->width(), h);
  // Room is kept for the posture column first, otherwise for the dynamic one, otherwise just a
  // margin. isVisibleTo gives the answer even while the page itself is hidden.
  const int side = ui_->P_DataPosturo->isVisibleTo(this) ? ui_->P_DataPosturo->width() + 32
                   : ui_->P_DataDyn->isVisibleTo(this)   ? ui_->P_DataDyn->width() + 32
                                                         : 16;
  // For example, a page 1000 wide with the panel at 150 and a column of 200 gives side 232 and a
  // panel 618 wide. Its right() is 767, so the column starts at 783.
  ui_->pGraph->setGeometry(ui_->pGraph->x(), 0, std::max(width() - ui_->pGraph->x() - side, 100),
                           h);
  for (QWidget* column :
       {static_cast<QWidget*>(ui_->P_DataPosturo), static_cast<QWidget*>(ui_->P_DataDyn)}) {
    column->setGeometry(ui_->pGraph->geometry().right() + 16, 0, column->width(), h);
  }
  // In the other modes both charts get the full size, the hidden one included, so that it fits
  // when it is shown.
  if (ViewMode == 2) {
    Pop2GraphesClick();
  } else {
    const QRect whole(0, 0, ui_->pGraph->width(), h);
    ui_->grX->setGeometry(whole);
    ui_->grY->setGeometry(whole);
  }
  ui_->P_DynD->move(ui_->P_DynD->x(), h / 2);
  for (const char* name : {"sgFFT_X", "sgFFT_Y"}) {
    auto* table = findChild<QTableWidget*>(name);
    table->move(ui_->pGraph->width() - table->width() - 10, 4);
  }
}

// --- display options ---

void TfmGraph::ApplyPenWidth() {
  for (GraphChart* chart : {ui_->grX, ui_->grY}) chart->SetPenWidth(PenWidth);
  // The zone analysis window draws with the same width, when it exists.
  if (auto* zones = LongLived<TfmAnaSeq>()) zones->PenWidth = PenWidth;
}

// Goes through the spin box: its valueChanged handler updates PenWidth and both charts. At the
// thinnest width the value doesn't change and nothing is emitted.
void TfmGraph::sbWidthDownClick() {
  ui_->sbWidth->setValue(std::max<int>(PenWidth - 1, kThinnestPen));
}

void TfmGraph::sbWidthUpClick() {
  ui_->sbWidth->setValue(std::min<int>(PenWidth + 1, kWidestPen));
}

void TfmGraph::rbImgClick() {
  RedrawCurrentKind();
}

void TfmGraph::MajUnites() {
  const UnitLabels& units = config_.Units;
  // Names that match no label are skipped, so a label can leave the form without harm here.
  const auto set = [this](std::initializer_list<const char*> names, const QString& text) {
    for (const char* name : names)
      if (auto* label = control<QLabel>(name)) label->setText(text);
  };
  set({"lEtdX", "lEtdY", "lEcartX", "lEcartY", "lblPathLenUnit", "lblPathLatVarUnit",
       "lblPathAntVarUnit", "lblPathCurrentXUnit", "lblPathCurrentYUnit"},
      units.Length);
  set({"lVitMoyX", "lVitmoyY", "lblPathAvgSpeedUnit", "lblPathLatSpeedUnit", "lblPathAntSpeedUnit"},
      units.Speed);
  set({"lblPathSurfUnit"}, units.Area);
  set({"lblPathLSUnit"}, QStringLiteral("1/") + units.Length);
}

void TfmGraph::UndoZoom() {
  ui_->grX->UndoZoom();
  ui_->grY->UndoZoom();
}

// Restores the layout recorded in ViewMode; mode 3 is left as it is. It then makes sure a loaded
// slot has a graph chosen, but draws nothing itself.
void TfmGraph::EnterPage() {
  Printing = false;
  SetSeriesColours();
  if (ViewMode == 2) {
    Pop2GraphesClick();
  } else if (ViewMode == 0 || ViewMode == 1) {
    PopPleinePageClick(ViewMode == 0 ? ui_->grX : ui_->grY);
  }
  // A loaded slot whose kind's selector has no choice gets the first one.
  const TMesures* model = Mesures();
  // An acquisition key of 0 marks an empty slot, whose selector needs no default choice.
  if (model == nullptr || model->Slot(model->CurrentSlot).AcqKey == 0) return;
  QGroupBox* selector = nullptr;
  switch (CurrentKind()) {
    case MeasureKind::Coupled:
      selector = ui_->rgGraph;
      break;
    case MeasureKind::Dynamic:
      selector = ui_->rgGraphDyn;
      break;
    case MeasureKind::Posture:
      selector = ui_->rgGraphPost;
      break;
    default:
      break;
  }
  if (selector != nullptr && ItemIndex(selector) < 0) SetItemIndex(selector, 0);
}

}  // namespace vard99
