/*
 * A popup that picks one of three zones along the plate and starts the main window's zoom. The
 * constructor restores the zone from the program settings; a click stores the new zone, presses
 * the main window's command, saves the choice and closes. Zone also indexes the buttons, so it
 * must stay between 0 and 2.
 */
#include "footprint/tfm_select_zoom.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <filesystem>

#include "shell/main_window_link.h"
#include "footprint/ui_tfm_select_zoom.h"
#include "platform/ini.h"
#include "shell/configuration.h"
#include "shell/form_style.h"

namespace vard99 {

namespace {

constexpr const char* kSection = "Options";
constexpr const char* kKey = "ZoomZone";
constexpr int kZones = 3;

// The plate with the zone's third of its length shaded.
QPixmap ZonePicture(int zone, const QSize& size) {
  QPixmap picture(size);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  // Leaves 4 pixels free on each side, the ninth being the extra one drawRect covers. A picture
  // 159 wide gives a plate of 150 and thirds of 50, so zone 1 is shaded from x 54.
  const QRect plate(4, 4, size.width() - 9, size.height() - 9);
  const int third = plate.width() / kZones;
  painter.fillRect(plate.x() + zone * third, plate.y(), third, plate.height() + 1,
                   QColor(70, 130, 200));
  painter.setPen(Qt::black);
  painter.drawRect(plate);
  for (int i = 1; i < kZones; ++i)
    painter.drawLine(plate.x() + i * third, plate.top(), plate.x() + i * third, plate.bottom());
  return picture;
}

}  // namespace

TfmSelectZoom::TfmSelectZoom(Configuration& config, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint),
      config_(config),
      ui_(std::make_unique<Ui::TfmSelectZoom>()) {
  ui_->setupUi(this);
  QLabel* pictures[] = {ui_->imgZone0, ui_->imgZone1, ui_->imgZone2};
  QRadioButton* buttons[] = {ui_->rb0, ui_->rb1, ui_->rb2};
  for (int zone = 0; zone < kZones; ++zone) {
    pictures[zone]->setPixmap(ZonePicture(zone, pictures[zone]->size()));
    footprint::SetTag(buttons[zone], zone);
    connect(buttons[zone], &QRadioButton::clicked, this,
            [this, button = buttons[zone]] { rb0Click(footprint::TagOf(button)); });
  }
  if (std::filesystem::exists(config_.ProgramSettings())) {
    const int zone = platform::IniFile(config_.ProgramSettings()).readInteger(kSection, kKey, 0);
    // A stored value outside 0 to 2 falls back to zone 0, as it would index past the buttons
    // below.
    Zone = static_cast<uint16_t>(zone >= 0 && zone < kZones ? zone : 0);
  }
  buttons[Zone]->setChecked(true);
  ApplyFormStyle(this, config_);
}

TfmSelectZoom::~TfmSelectZoom() = default;

void TfmSelectZoom::ShowUnder(const QWidget& control) {
  move(control.mapToGlobal(QPoint(0, control.height())));
  show();
}

// Changes the choice silently: setChecked emits no clicked, so no zoom starts and nothing is
// saved. Numbers out of range are ignored.
void TfmSelectZoom::SelectZone(int zone) {
  if (zone < 0 || zone >= kZones) return;
  Zone = static_cast<uint16_t>(zone);
  QRadioButton* buttons[] = {ui_->rb0, ui_->rb1, ui_->rb2};
  buttons[zone]->setChecked(true);
}

void TfmSelectZoom::rb0Click(int tag) {
  // A click that reaches a button while the popup is hidden must not start a zoom.
  if (!isVisible()) return;
  // Set before the command is pressed, so that code reading Zone during it sees the new choice.
  Zone = static_cast<uint16_t>(tag);
  // The main window's acquisition-page zoom command, as its button gives it.
  footprint::PressMain(MainButton::AcquisitionZoom);
  // The choice is saved only into a settings file that already exists; none is created for it.
  if (std::filesystem::exists(config_.ProgramSettings()))
    platform::IniFile(config_.ProgramSettings()).writeInteger(kSection, kKey, Zone);
  close();
}

}  // namespace vard99
