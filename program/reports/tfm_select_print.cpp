/*
 * Builds a dialog of numbered tick boxes and sets them from the program settings file. The number
 * n ties everything together: it picks the caption at n - 1, forms the object name "cb" plus n,
 * becomes the tag and is the key read in [Print]. The constructor creates the boxes first and only
 * then calls FormCreate, which finds them again by object name.
 */
#include "reports/tfm_select_print.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/files.h"
#include "platform/ini.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"

namespace vard99 {

namespace {

// The position is the saved key minus one: "Fiche Patient" is key 1 and "Pics FFT" key 13.
// Reordering the list would put a caption on another section's saved tick.
constexpr const char* kCaptions[kPrintSectionCount] = {"Fiche Patient",
                                                       "Examen",
                                                       "Examens antérieurs",
                                                       "Analyse détaillée",
                                                       "3D",
                                                       "Vidéo",
                                                       "Graphes",
                                                       "Graphe Synthèse",
                                                       "Analyse 7 zones",
                                                       "Analyse 12 zones",
                                                       "Analyse médio-latérale",
                                                       "Calculs FFT",
                                                       "Pics FFT"};

}  // namespace

TfmSelectPrint::TfmSelectPrint(Configuration& config, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmSelectPrint"));
  setWindowTitle(tr("Impressions"));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(tr("Choix des impressions"), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);
  // Boxes 8 to 11 are the dynamic graphs, 12 and 13 the coupled graphs.
  auto* dynamicGraphs = new QGroupBox(this);
  auto* coupledGraphs = new QGroupBox(this);
  auto* dynamicLayout = new QVBoxLayout(dynamicGraphs);
  auto* coupledLayout = new QVBoxLayout(coupledGraphs);
  for (int n = 1; n <= kPrintSectionCount; ++n) {
    auto* box = new QCheckBox(tr(kCaptions[n - 1]), this);
    box->setObjectName(QStringLiteral("cb%1").arg(n));
    SetTag(box, n);
    // The higher bound is tested first, since 12 and 13 also satisfy n >= 8.
    if (n >= 12)
      coupledLayout->addWidget(box);
    else if (n >= 8)
      dynamicLayout->addWidget(box);
    else
      layout->addWidget(box);
  }
  layout->addWidget(dynamicGraphs);
  layout->addWidget(coupledGraphs);
  auto* print = new QToolButton(this);
  print->setObjectName(QStringLiteral("btPrint"));
  print->setToolTip(tr("Imprimer"));
  print->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  print->setIconSize(QSize(32, 32));
  layout->addWidget(print, 0, Qt::AlignRight);
  FormCreate(config);
}

// A settings file that is not found leaves the boxes unticked, as they were created; the style is
// applied in both cases. The lookup searches nested children, so it also reaches the boxes that
// the layouts moved into the two groups. Its result is used without a test, so every number up to
// kPrintSectionCount needs its box.
void TfmSelectPrint::FormCreate(Configuration& config) {
  const auto file = platform::findFileNoCase(config.ProgramFolder, config.SettingsFileName);
  if (file) {
    const platform::IniFile ini(*file);
    for (int n = 1; n <= kPrintSectionCount; ++n)
      findChild<QCheckBox*>(QStringLiteral("cb%1").arg(n))
          ->setChecked(ini.readBool("Print", std::to_string(n), false));
  }
  ApplyFormStyle(this, config);
}

}  // namespace vard99
