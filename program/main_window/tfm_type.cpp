/*
 * Lets the user pick the kind of measure to start and whether the positioner is used. Construction
 * wires the buttons, then reads the positioner mode from the library's settings file for the plate
 * families that have the box. A kind button stores its tag as the chosen kind and calls done,
 * which asks whether closing is allowed, hands the positioner mode to the library, saves it, and
 * only then ends the dialog. Cancel takes the same path.
 */
#include "main_window/tfm_type.h"

#include <QCheckBox>
#include <QPushButton>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "main_window/tfm_vard_main_acquisition.h"
#include "ui_tfm_type.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr const char* kLibrarySettings = "Vardbox.ini";
// VDTestPFVide: a load lies on the posture plate.
constexpr int32_t kPlateLoaded = 2;
// The positioner modes: none, the pressure plate's, the posture plate's.
constexpr int kPositionerPosture = 2;

std::optional<std::filesystem::path> LibrarySettings(const Configuration& config) {
  return platform::findFileNoCase(config.ProgramFolder, kLibrarySettings);
}

}  // namespace

TfmType::TfmType(Configuration& config, QWidget* parent)
    : QDialog(parent), config_(config), ui_(std::make_unique<Ui::TfmType>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  const std::pair<QPushButton*, int> kinds[] = {{ui_->B_Stat, kKindStatic},
                                                {ui_->B_Dyn, kKindDynamic},
                                                {ui_->B_DynMulti, kKindMulti},
                                                {ui_->B_Posturo, kKindPosture}};
  for (const auto& [button, tag] : kinds) {
    SetTag(button, tag);
    // The tag is read at the click and not captured, because FormCreate may give the posture
    // button another one after this loop. The kind is stored before done, whose closing check
    // reads it.
    connect(button, &QPushButton::clicked, this, [this, button] {
      B_StatClick(button);
      done(Accepted);
    });
  }
  connect(ui_->btnCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
  connect(ui_->cbPos, &QCheckBox::clicked, this, [this] { cbPosClick(); });
  FormCreate();
}

TfmType::~TfmType() = default;

void TfmType::FormCreate() {
  const PlateFamilyCode family = config_.PlateFamily;
  if (family == PlateFamilyCode::Standard || family == PlateFamilyCode::Posture) {
    const auto file = LibrarySettings(config_);
    PositionerMode = file ? platform::IniFile(*file).readInteger("Config", "Positioneur", 0) : 0;
    const QSignalBlocker quiet(ui_->cbPos);
    ui_->cbPos->setChecked(PositionerMode != 0);
    if (family == PlateFamilyCode::Posture) {
      ui_->B_Posturo->setText(QStringLiteral("Couplage"));
      SetTag(ui_->B_Posturo, int(kKindCoupled));
    }
  } else {
    ui_->cbPos->hide();
  }
  ApplyFormStyle(this, config_);
}

int TfmType::ShowModal() {
  return exec();
}

void TfmType::cbPosClick() {
  if (!ui_->cbPos->isChecked())
    PositionerMode = 0;
  else
    PositionerMode = config_.PlateFamily == PlateFamilyCode::Posture ? kPositionerPosture : 1;
  // The library gets the mode at the click; the settings file gets it at closing.
  VDSetPositioneur(PositionerMode);
}

void TfmType::B_StatClick(QObject* sender) {
  ChosenKind = static_cast<int16_t>(TagOf(sender));
  if (config_.PlateFamily == PlateFamilyCode::Walkway && ChosenKind == kKindStatic &&
      OnWalkwayStatic)
    OnWalkwayStatic();
}

bool TfmType::FormCloseQuery() {
  if (config_.PlateFamily != PlateFamilyCode::Posture || ChosenKind != kKindCoupled) return true;
  // Cleared on each attempt, so a second click after the patient has stepped down leaves it false.
  PlateLoadedAtStart = false;
  if (VDTestPFVide() != kPlateLoaded) return true;
  PlateLoadedAtStart = true;
  if (SettingTicked(&Settings::AcqPossible)) return true;
  platform::showMessage("Faire descendre le patient de la plate-forme AVANT de cliquer sur Ok !");
  return false;
}

void TfmType::FormClose() {
  const PlateFamilyCode family = config_.PlateFamily;
  if (family != PlateFamilyCode::Standard && family != PlateFamilyCode::Posture) return;
  // A coupled measure imposes mode 2 on the library only: with the box unticked the library gets 2
  // while the file keeps 0.
  VDSetPositioneur(family == PlateFamilyCode::Posture && ChosenKind == kKindCoupled
                       ? kPositionerPosture
                       : PositionerMode);
  if (const auto file = LibrarySettings(config_))
    platform::IniFile(*file).writeInteger("Config", "Positioneur", PositionerMode);
}

void TfmType::done(int result) {
  // Returning here leaves exec running, so the dialog stays open for another try.
  if (!FormCloseQuery()) return;
  FormClose();
  QDialog::done(result);
}

}  // namespace vard99
