#include "footprint/tf_iso.h"

#include <QCloseEvent>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <iterator>

#include "footprint/tfm_ana_lateral.h"
#include "footprint/tfm_analyse.h"
#include "footprint/ui_tf_iso.h"
#include "measurements/t_mesures.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/palette_entry.h"
#include "shell/named_controls.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr const char* kSection = "IsoPression";
constexpr int kDefaults[] = {75, 50, 0};
// The library's palette entries of the three iso-pressure zones.
constexpr PaletteEntry kZoneEntries[] = {PaletteEntry::Zone1, PaletteEntry::Zone2,
                                         PaletteEntry::Zone3};
// Room between the window and the drawing it stands beside.
constexpr int kBesideGap = 8;
// Wide enough for the title bar to show its caption.
constexpr int kCaptionWidth = 240;

// The footprint drawing of the shown single view, else the shown page itself.
QWidget* ShownPage(bool& drawing) {
  drawing = true;
  if (auto* single = NamedControlOf<QWidget>(LongLived<TfmAnalyse>(), "pDessin2"))
    if (single->isVisible()) return single;
  drawing = false;
  if (MainWindowLink* main = MainLink())
    if (QTabWidget* pages = main->PC_PAGE())
      if (pages->isVisible()) return pages->currentWidget();
  return nullptr;
}

}  // namespace

TF_Iso::TF_Iso(Configuration& config, TMesures* measures, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      config_(config),
      measures_(measures),
      ui_(std::make_unique<Ui::TF_Iso>()) {
  ui_->setupUi(this);
  ui_->eIso1->setValue(config_.IsoPc1);
  ui_->eIso2->setValue(config_.IsoPc2);
  ui_->eIso3->setValue(config_.IsoPc3);
  QSpinBox* edits[] = {ui_->eIso1, ui_->eIso2, ui_->eIso3};
  for (int i = 0; i < 3; ++i)
    connect(edits[i], &QSpinBox::valueChanged, this, [this, i] { eIsoChange(i + 1); });
  connect(ui_->btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
  Loaded = true;
  if (TMesures* m = Mesures())
    m->SetSlotView(m->CurrentSlot, config_.IsoPc1, config_.IsoPc2, config_.IsoPc3);
  move(0, y());
  ApplyFormStyle(this, config_);
  setMinimumWidth(kCaptionWidth);
}

TF_Iso::~TF_Iso() = default;

TMesures* TF_Iso::Mesures() const {
  if (measures_ != nullptr) return measures_;
  const MainWindowLink* main = footprint::RealMainWindow();
  return main != nullptr ? main->Mesures() : nullptr;
}

void TF_Iso::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
  ShowZoneColours();
  PlaceBesidePage();
}

void TF_Iso::ShowZoneColours() {
  QFrame* panels[] = {ui_->P_Iso1, ui_->P_Iso2, ui_->P_Iso3};
  for (std::size_t i = 0; i < std::size(panels); ++i) {
    const uint32_t c = VDGetColor(EntryIndex(kZoneEntries[i]));  // 0x00BBGGRR
    panels[i]->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);")
                                 .arg(c & 0xFF)
                                 .arg(c >> 8 & 0xFF)
                                 .arg(c >> 16 & 0xFF));
  }
}

void TF_Iso::PlaceBesidePage() {
  bool besideDrawing = false;
  QWidget* page = ShownPage(besideDrawing);
  if (page == nullptr) return;
  // Right of the single view's drawing, at its top; on another page (both feet, the
  // comparison) in its bottom right corner, under its results' side. Over neither the
  // menus nor the page's buttons, and inside the screen.
  const QRect shown(page->mapToGlobal(QPoint(0, 0)), page->size());
  QPoint at = besideDrawing
                  ? QPoint(shown.right() + kBesideGap, shown.top())
                  : QPoint(shown.right() - frameGeometry().width() - kBesideGap,
                           shown.bottom() - frameGeometry().height() - kBesideGap);
  if (const QScreen* screen = page->screen()) {
    const QRect room = screen->availableGeometry();
    at.setX(std::clamp(at.x(), room.left(),
                       std::max(room.left(), room.right() - frameGeometry().width())));
    at.setY(std::clamp(at.y(), room.top(),
                       std::max(room.top(), room.bottom() - frameGeometry().height())));
  }
  move(at);
}

void TF_Iso::FormShow() {
  Loaded = false;
  if (const TMesures* m = Mesures()) {
    const TMesureSlot& s = m->Slot(m->CurrentSlot);
    ui_->eIso1->setValue(s.IsoPc1);
    ui_->eIso2->setValue(s.IsoPc2);
    ui_->eIso3->setValue(s.IsoPc3);
  }
  Modified = false;
  Loaded = true;
}

void TF_Iso::eIsoChange(int index) {
  if (!Loaded) return;
  config_.IsoPc1 = static_cast<uint8_t>(ui_->eIso1->value());
  config_.IsoPc2 = static_cast<uint8_t>(ui_->eIso2->value());
  config_.IsoPc3 = static_cast<uint8_t>(ui_->eIso3->value());
  // A correction runs the corrected box's own handler, which applies the values.
  if (index == 1 && config_.IsoPc1 < config_.IsoPc2) {
    ui_->eIso1->setValue(config_.IsoPc2);
    return;
  }
  if (index == 2 && config_.IsoPc2 > config_.IsoPc1) {
    ui_->eIso2->setValue(config_.IsoPc1);
    return;
  }
  if (index == 2 && config_.IsoPc2 < config_.IsoPc3) {
    ui_->eIso2->setValue(config_.IsoPc3);
    return;
  }
  if (index == 3 && config_.IsoPc3 > config_.IsoPc2) {
    ui_->eIso3->setValue(config_.IsoPc2);
    return;
  }
  Apply();
}

void TF_Iso::Apply() {
  if (TMesures* m = Mesures())
    for (int slot = 1; slot <= kSlotCount; ++slot)
      m->SetSlotView(slot, config_.IsoPc1, config_.IsoPc2, config_.IsoPc3);
  Refresh();
  Modified = true;
}

void TF_Iso::btnDefaultClick() {
  // All three at once: one by one, a default would be corrected against an old value.
  Loaded = false;
  ui_->eIso1->setValue(kDefaults[0]);
  ui_->eIso2->setValue(kDefaults[1]);
  ui_->eIso3->setValue(kDefaults[2]);
  Loaded = true;
  config_.IsoPc1 = kDefaults[0];
  config_.IsoPc2 = kDefaults[1];
  config_.IsoPc3 = kDefaults[2];
  Apply();
}

void TF_Iso::Refresh() {
  // The open medio-lateral window shows the slots' iso levels in its own drawings.
  if (TfmAnaLateral* lateral = TfmAnaLateral::Showing()) {
    lateral->RepaintDrawings();
    return;
  }
  if (TMesures* m = Mesures()) m->RefreshView(m->CurrentView);
}

void TF_Iso::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TF_Iso::FormClose() {
  footprint::FocusActivePage();
  if (!Modified) return;
  const auto file = platform::findFileNoCase(config_.ProgramFolder, "Vardbox.INI");
  if (!file) return;
  platform::IniFile ini(*file);
  ini.writeString(kSection, "PC1", ui_->eIso1->text().toStdString());
  ini.writeString(kSection, "PC2", ui_->eIso2->text().toStdString());
  ini.writeString(kSection, "PC3", ui_->eIso3->text().toStdString());
}

}  // namespace vard99
