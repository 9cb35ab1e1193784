/*
 * Shows two timed sequences side by side with their maximum images, statistics and quotients. The
 * constructor builds the table from kPostCompRows, and the names it gives the edits are the keys
 * by which values are written later. LoadAcquisitions fills the two acquisitions and binds a
 * result object to each; FillValues then computes and writes the texts. Call them in that order,
 * because the result objects do not exist before binding. The panels draw straight from the
 * acquisitions whenever they are painted.
 */
#include "forms/post_comp_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "acquisition/acquisition.h"
#include "acquisition/posture_input_from_acquisition.h"
#include "drawing/palette.h"
#include "forms/display_panel.h"
#include "forms/post_comp_values.h"
#include "forms/posture_window_links.h"
#include "results/result_posturo.h"
#include "settings/unit_table.h"
#include "platform/canvas.h"

namespace vardbox {

namespace {

constexpr int kPanelSide = 240;
constexpr int kEditWidth = 80;
constexpr uint8_t kAxesNone = 0;

QString UnitText(TPostCompUnit unit) {
  switch (unit) {
    case TPostCompUnit::Length:
      return QString::fromStdString(Units.LengthUnitLabel);
    case TPostCompUnit::Area:
      return QString::fromStdString(Units.SmallAreaUnitLabel);
    case TPostCompUnit::Speed:
      return QString::fromStdString(Units.SpeedUnitLabel);
    case TPostCompUnit::InverseLength:
      return "1/" + QString::fromStdString(Units.LengthUnitLabel);
  }
  // Reached only by a value outside the enumeration.
  return {};
}

QLabel* Bold(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// Acqui1 and Acqui2 exist from the start, still without a recording, so the paint handlers can
// dereference them. Results1 and Results2 stay null until BindResults.
TfmPostComp::TfmPostComp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      Label1(new QLabel(this)),
      Label2(new QLabel(this)),
      dp1(new TDisplayPanel(this)),
      dp2(new TDisplayPanel(this)),
      btnPrint(new QToolButton(this)),
      Acqui1(std::make_unique<TAcqui>()),
      Acqui2(std::make_unique<TAcqui>()) {
  setObjectName("fmPostComp");
  setWindowTitle(QString::fromUtf8(kPostCompCaption));
  Label1->setObjectName("Label1");
  Label2->setObjectName("Label2");
  dp1->setObjectName("dp1");
  dp2->setObjectName("dp2");
  btnPrint->setObjectName("btnPrint");
  btnPrint->setToolTip(QString::fromUtf8("Imprimer"));
  btnPrint->setIcon(QIcon::fromTheme("document-print"));
  btnPrint->setText(QString::fromUtf8("Imprimer"));
  btnPrint->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (TDisplayPanel* panel : {dp1, dp2}) {
    panel->setFixedSize(kPanelSide, kPanelSide);
    panel->ActiveOnPaint = true;
  }
  dp1->OnPaint = [this] { dp1Paint(); };
  dp2->OnPaint = [this] { dp2Paint(); };
  connect(btnPrint, &QToolButton::clicked, this, [this] { btnPrintClick(); });

  auto* grid = new QWidget(this);
  BuildRows(grid);
  auto* top = new QHBoxLayout;
  top->addWidget(btnPrint);
  top->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grid);
  // The window takes the size its layout asks for and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Defined here because the header only declares TAcqui and TResultPosturo, and unique_ptr needs
// the complete types to delete them.
TfmPostComp::~TfmPostComp() = default;

void TfmPostComp::BuildRows(QWidget* grid) {
  // Columns: caption, first acquisition, second, quotient, unit.
  auto* g = new QGridLayout(grid);
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(2);
  // Adding the labels and panels to this layout makes grid their parent, although they were
  // created on the dialog.
  g->addWidget(Label1, 0, 1, Qt::AlignHCenter);
  g->addWidget(Label2, 0, 2, Qt::AlignHCenter);
  g->addWidget(dp1, 1, 1);
  g->addWidget(dp2, 1, 2);
  g->addWidget(Bold("Fermés", grid), 2, 1);
  g->addWidget(Bold("Ouverts", grid), 2, 2);
  g->addWidget(Bold("Romberg", grid), 2, 3);
  QPalette editPalette = palette();
  editPalette.setColor(QPalette::Base, platform::colorFromRef(Palette.Color(kEntryEditFields)));
  // Creates one read-only edit and records it under its name in edits_, where Edit finds it. Names
  // must be unique, or the later edit would replace the earlier one in the map.
  auto edit = [&](const std::string& name, int row, int column) {
    auto* e = new QLineEdit(grid);
    e->setObjectName(QString::fromStdString(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(kEditWidth);
    e->setPalette(editPalette);
    g->addWidget(e, row, column, Qt::AlignHCenter);
    edits_[name] = e;
  };
  // Rows 0 to 2 hold titles, images and headings, so the 17 values fill rows 3 to 19.
  int row = 3;
  for (const TPostCompRow& r : kPostCompRows) {
    g->addWidget(new QLabel(QString::fromUtf8(r.Caption), grid), row, 0);
    // The suffix tells the acquisition: "edLong" gives "edLong1" and "edLong2". FillValues builds
    // the same names.
    edit(std::string(r.Edit) + "1", row, 1);
    edit(std::string(r.Edit) + "2", row, 2);
    if (r.Quotient != nullptr) edit(r.Quotient, row, 3);
    auto* unit = new QLabel(UnitText(r.Unit), grid);
    unit->setObjectName(QString("lbUnit") + r.Edit);
    g->addWidget(unit, row, 4);
    ++row;
  }
}

QLineEdit* TfmPostComp::Edit(const std::string& name) const {
  const auto it = edits_.find(name);
  // Null for an unknown name. FillValues does not test for it, as it takes its names from the
  // table that BuildRows used.
  return it == edits_.end() ? nullptr : it->second;
}

bool TfmPostComp::LoadAcquisitions(int32_t key1, int32_t key2) {
  // The second key is not tried when the first fails, and results are bound only once both have
  // loaded.
  if (LoadOwnAcquisition(*Acqui1, key1) < 0 || LoadOwnAcquisition(*Acqui2, key2) < 0) {
    return false;
  }
  BindResults();
  return true;
}

void TfmPostComp::BindResults() {
  // The inputs are taken from the acquisitions first, since each result object is built on its
  // input. Call this again after changing an acquisition, before FillValues.
  input1_ = PostureInputFrom(*Acqui1);
  input2_ = PostureInputFrom(*Acqui2);
  Results1 = std::make_unique<TResultPosturo>(input1_);
  Results2 = std::make_unique<TResultPosturo>(input2_);
}

void TfmPostComp::FillValues(const std::string& title1, const std::string& title2) {
  Label1->setText(QString::fromStdString(title1));
  Label2->setText(QString::fromStdString(title2));
  // Compute must come before ResultBlock is read below. Results1 and Results2 must not be null
  // here.
  Results1->Compute();
  Results2->Compute();
  // The image count and frequency go along because the length per duration is derived from them.
  const TPostCompSide first{Results1->ResultBlock(), Acqui1->NbImages, Acqui1->Frequence};
  const TPostCompSide second{Results2->ResultBlock(), Acqui2->NbImages, Acqui2->Frequence};
  const auto lines = PostCompLines(first, second);
  for (int i = 0; i < kPostCompRowCount; ++i) {
    const TPostCompRow& r = kPostCompRows[i];
    Edit(std::string(r.Edit) + "1")->setText(QString::fromStdString(lines[i].First));
    Edit(std::string(r.Edit) + "2")->setText(QString::fromStdString(lines[i].Second));
    if (r.Quotient != nullptr) Edit(r.Quotient)->setText(QString::fromStdString(lines[i].Quotient));
  }
}

void TfmPostComp::DrawMaximum(TAcqui& acqui, TDisplayPanel& panel) {
  // A panel can be painted before anything is loaded; it then stays without an image.
  if (!acqui.Loaded) return;
  // Leaves a one-pixel margin: a 240-pixel panel is drawn from 1 to 239.
  const TRect rect{1, 1, panel.width() - 1, panel.height() - 1};
  // The maximum image follows the recorded ones.
  acqui.Draw(static_cast<QObject*>(&panel), acqui.NbImages, acqui.DrawMode, kAxesNone, rect, nullptr);
}

void TfmPostComp::dp1Paint() {
  DrawMaximum(*Acqui1, *dp1);
}

void TfmPostComp::dp2Paint() {
  DrawMaximum(*Acqui2, *dp2);
}

void TfmPostComp::btnPrintClick() {
  // Disabled during the request, so a click handled meanwhile cannot start a second one.
  btnPrint->setEnabled(false);
  AskHostToPrint();
  btnPrint->setEnabled(true);
}

}  // namespace vardbox
