/*
 * Builds the splash and, on the way, settles settings that other windows read. The plate name
 * found in the program folder gives the plate family, the family and the folder give the branding,
 * and the branding gives the title, edition code, picture and label positions. The results go into
 * the shared Configuration as well as into this window, so it has to be created before the windows
 * that depend on them. Afterwards the start moves the gauge in steps and ends by closing the
 * window.
 */
#include "shell/tf_about.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>

#include "platform/files.h"
#include "platform/prompt.h"
#include "shell/branding.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/plate_family.h"
#include "ui_tf_about.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr int kSplashHeight = 550;
constexpr int kBottomPanelHeight = 95;
constexpr int kLabelSpacing = 14;  // between the moved version labels
constexpr const char* kProgramVersion = "V7.4";
constexpr const char* kMakerLogo = "ql_logo.jpg";

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

}  // namespace

TF_About::TF_About(Configuration& config, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TF_About>()) {
  ui_->setupUi(this);
  FormCreate(config);
}

// Defined here because the header only declares Ui::TF_About, and unique_ptr needs the whole type
// to delete it.
TF_About::~TF_About() = default;

void TF_About::FormCreate(Configuration& config) {
  const std::string plateName = ReadPlateName(config.ProgramFolder);
  config.PlateFamily = PlateFamilyFromName(plateName);
  SetStyleColours(config);

  setFixedSize(width(), kSplashHeight);
  // The panel takes the bottom 95 of 550 pixels, from y 455, and the picture gets the 455 above
  // it. Both must be placed before a picture is shown, which is scaled to that size.
  ui_->Panel1->setGeometry(0, kSplashHeight - kBottomPanelHeight, width(), kBottomPanelHeight);
  ui_->Image->setGeometry(0, 0, width(), kSplashHeight - kBottomPanelHeight);
  QPalette dark = ui_->Panel1->palette();
  dark.setColor(QPalette::Window, Qt::black);
  ui_->Panel1->setPalette(dark);
  for (QLabel* label : ui_->Panel1->findChildren<QLabel*>()) SetTextColour(label, Qt::white);

  std::string libraryVersion;
  VDGetVersion(&libraryVersion);
  ui_->dllVersion->setText(QStringLiteral("VardBox V") + QString::fromStdString(libraryVersion));
  ui_->lbPlate->setText(QString::fromStdString(plateName));
  ui_->lVardVersion->setText(QString::fromLatin1(kProgramVersion));

  auto showPicture = [this](const std::filesystem::path& file) {
    const QPixmap picture(QString::fromStdString(file.string()));
    // An unreadable file leaves the picture shown before it, so the maker's logo stays when the
    // edition's picture can't be loaded.
    if (picture.isNull()) return;
    ui_->Image->setPixmap(picture.scaled(ui_->Image->size(), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
  };
  if (const auto logo = platform::findFileNoCase(config.ProgramFolder, kMakerLogo)) {
    showPicture(*logo);
  }

  const Branding branding = ChooseBranding(config.PlateFamily, config.ProgramFolder);
  config.ApplicationTitle = branding.title;
  // Message boxes without a caption of their own show the same name.
  QCoreApplication::setApplicationName(branding.title);
  if (!branding.found) {
    platform::showMessage(
        QCoreApplication::translate("TF_About", "Fichier de configuration absent").toStdString(),
        branding.title.toStdString(), platform::PromptIcon::Error);
    TerminateApplication(config);
  }
  config.EditionCode = branding.editionCode;
  if (!branding.splashPicture.empty()) showPicture(branding.splashPicture);
  if (!branding.versionSuffix.empty()) {
    ui_->lVardVersion->setText(ui_->lVardVersion->text() + ' ' +
                               QString::fromStdString(branding.versionSuffix));
  }
  if (branding.labelsTop > 0) {
    // `labelsTop` counts from the top of the window, the labels from the top of the panel: 470
    // gives 470 - 455 = 15, then 29 and 43. At 0 or less they stay where the form has them.
    int top = branding.labelsTop - ui_->Panel1->y();
    for (QLabel* label : {ui_->lVardVersion, ui_->dllVersion, ui_->lbPlate}) {
      label->move(label->x(), top);
      top += kLabelSpacing;
    }
  }
  // The edition may have changed the style font.
  SetStyleColours(config);
  if (branding.lightSplash) ApplyLightSplash();

  // Adds to the title the form came with, so running this twice would repeat the name.
  setWindowTitle(windowTitle() + config.ApplicationTitle);
  ApplyFormStyle(this, config);
}

void TF_About::ApplyLightSplash() {
  QPalette light = ui_->Panel1->palette();
  light.setColor(QPalette::Window, Qt::white);
  ui_->Panel1->setPalette(light);
  // Takes the labels of the whole window, while the dark style coloured only those of the panel.
  for (QLabel* label : findChildren<QLabel*>()) SetTextColour(label, Qt::black);
}

void TF_About::AdvanceGauge(int step) {
  // QProgressBar ignores a value beyond its maximum, so without the limit a last step that is too
  // long would leave the gauge where it was: with a maximum of 100, 80 + 45 must become 100.
  ui_->pBar->setValue(std::min(ui_->pBar->maximum(), ui_->pBar->value() + step));
}

int TF_About::GaugePosition() const {
  return ui_->pBar->value();
}

void TF_About::EndStartUp() {
  close();
  ui_->pBar->hide();
}

}  // namespace vard99
