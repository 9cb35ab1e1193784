// The page "Communication" of the settings window: the USB plate's filtering threshold
// and versions, the crosstalk table, the posture plate (port scan, calibration
// coefficients, empty-plate test, the load-cell option behind the service key) and the
// remote control's port.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

#include "platform/prompt.h"
#include "platform/serial_port.h"
#include "platform/text.h"
#include "shell/configuration.h"
#include "settings/posture_port_scan.h"
#include "measurements/t_mesures.h"
#include "settings/tfm_options.h"
#include "settings/tfm_options_texts.h"
#include "shell/window_links.h"
#include "shell/library_switches.h"
#include "ui_tfm_options.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr const char* kPlatePosturo = "PlatePosturo";
// Shown when no measurement is loaded and the library file, or its UsbFilter key, is missing.
constexpr int kDefaultUsbFilter = 5;
// Plate models whose crosstalk table can be built.
constexpr int kGhostPlates[] = {7, 9};
// The library's start result when the posture plate answered, and when it is loaded.
constexpr int kPlateFound = 1;
// The read and empty-plate calls also return 2; their handlers then ask the user to step off the
// plate.
constexpr int kPlateLoaded = 2;
// The stored coefficients are thousandths.
constexpr int kCoefficientScale = 1000;
// Gives the scan its baud rate when the file has no TypePlate.
constexpr int kDefaultPlateKind = 2;

// The message of a posture plate call's result (read or empty-plate test).
QString PlateCallMessage(int32_t result) {
  // Callers deal with 1 and 2 before coming here, so a value outside -2 to -6 is an unexpected
  // error.
  switch (result) {
    case -2:
    case -3:
      return PortErrorText();
    case -4:
    case -5:
    case -6:
      return ReplyErrorText();
    default:
      return UnexpectedErrorText();
  }
}

// Qt stacks override cursors, so each one set needs its own restore; the destructor does it on
// every way out. Callers close the scope before showing a message, so the box opens with the
// normal cursor.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Two independent parts: the status and buttons follow the library's start result, while the
// coefficients and DeltaPoids come from the library's file.
void TfmOptions::LoadPosturePlate() {
  if (config_.LibraryInitResult < kPlateFound) {
    ui_->LStatus->clear();
  } else {
    const platform::IniFile ini = LibraryIni();
    std::string port = ini.readString(kPlatePosturo, "PortDevice");
    // With PortDevice empty, PortComm 3 shows as "COM3", and a file lacking both keys shows
    // "COM0".
    if (port.empty()) port = "COM" + ini.readString(kPlatePosturo, "PortComm", "0");
    QString status = PlateFoundText() + QString::fromStdString(port);
    if (config_.LibraryInitResult == kPlateLoaded) status += "\n" + StepOffPlateText();
    ui_->LStatus->setText(status);
    ui_->btScan->setEnabled(false);
    ui_->B_Test->setEnabled(true);
    ui_->B_LectCoeff->setEnabled(true);
  }
  // Without the file, the coefficient fields and DeltaPoids keep their values and nothing is
  // written.
  if (!LibraryFileExists()) return;
  platform::IniFile ini = LibraryIni();
  // The key numbers follow the order of the array read in B_LectCoeffClick: G is 0, D is 1, C is
  // 2.
  const std::pair<QLineEdit*, const char*> coefficients[] = {{ui_->eCoefG, "CCalibration0"},
                                                             {ui_->eCoefC, "CCalibration2"},
                                                             {ui_->eCoefD, "CCalibration1"}};
  // The integer division keeps whole units: 2750 shows 2, and a missing key gives 1000 / 1000 = 1.
  for (const auto& [edit, key] : coefficients)
    edit->setText(QString::number(ini.readInteger(kPlatePosturo, key, kCoefficientScale) /
                                  kCoefficientScale));
  // This method's only write, made although the window is still loading; the button is enabled
  // above when the plate was found.
  if (ui_->B_LectCoeff->isEnabled()) ini.writeBool(kPlatePosturo, "Lecture Coeff", false);
  config_.DeltaPoids = ini.readInteger(kPlatePosturo, "DeltaPoids", 2);
  if (ini.readBool("Old", "flag2", false)) platform::showMessage(PlateCheckText().toStdString());
}

void TfmOptions::ShowPlateValues() {
  int threshold = kDefaultUsbFilter;
  // With a measurement in the current slot, the library's present threshold takes precedence over
  // the stored one.
  if (measures_ != nullptr && measures_->Slot(measures_->CurrentSlot).AcqKey > 0) {
    threshold = LibrarySwitches::Get(LibrarySwitch::Threshold);
  } else if (LibraryFileExists()) {
    threshold = LibraryIni().readInteger("PLATE", "UsbFilter", kDefaultUsbFilter);
  }
  {
    // The signal is blocked so that the explicit call below runs the handler once, even if the
    // value is unchanged. That call reads the value back because the spin box limits it to its
    // range.
    const QSignalBlocker quiet(ui_->USBFilter);
    ui_->USBFilter->setValue(threshold);
  }
  USBFilterChange(ui_->USBFilter->value());
  // Versions come as hundredths: 215 gives "Firmware V2.15". A value of zero or less leaves the
  // label as it was.
  const auto version = [](const char* format, int32_t value) {
    return QString::fromStdString(platform::formatNumber(format, value / 100.0));
  };
  if (const int32_t firmware = LibrarySwitches::Get(LibrarySwitch::FirmwareVersion); firmware > 0)
    ui_->Label6->setText(version("Firmware V%3.2f", firmware));
  if (const int32_t fpga = LibrarySwitches::Get(LibrarySwitch::FpgaVersion); fpga > 0)
    ui_->Label7->setText(version("FPGA V%3.2f", fpga));
}

// Changes the library's threshold only; the UsbFilter key is not written here.
void TfmOptions::USBFilterChange(int value) {
  LibrarySwitches::Set(LibrarySwitch::Threshold, value);
}

void TfmOptions::cbFiltreGhostClick() {
  // Only into an existing file: a file made here would hide the library's warning
  // that its settings are missing.
  if (LibraryFileExists())
    LibraryIni().writeInteger("VESKA", "fGhost", ui_->cbFiltreGhost->isChecked() ? 1 : 0);
}

void TfmOptions::btGhostListClick() {
  const int plate = VDGetPlateMeasure();
  const bool ghosts =
      std::find(std::begin(kGhostPlates), std::end(kGhostPlates), plate) != std::end(kGhostPlates);
  // The table is built only for the listed plates, as the other branch makes no library call.
  ui_->mResult->setPlainText(ghosts ? "Result : " + QString::number(VDBuildGhostList())
                                    : QString("Result : n/a"));
}

// Tries the ports in list order and stops at the first that answers as a posture plate. Nothing is
// stored until the user confirms.
void TfmOptions::btScanClick() {
  const int baud =
      PostureBaud(LibraryIni().readInteger(kPlatePosturo, "TypePlate", kDefaultPlateKind));
  const std::vector<std::filesystem::path> ports = platform::listSerialPorts(deviceFolder_);
  std::filesystem::path found;
  int number = 0;
  for (std::size_t i = 0; i < ports.size() && found.empty(); ++i) {
    const QString name = QString::fromStdString(ports[i].string());
    ui_->LStatus->setText(OpeningPortText() + name);
    // The loop holds the interface thread, so the label would not repaint without this.
    QApplication::processEvents();
    if (AnswersAsPosturePlate(ports[i], baud)) {
      ui_->LStatus->setText(PlateFoundText() + name);
      found = ports[i];
      // The second argument is the port's rank in the list, counted from 1.
      number = PosturePortNumber(ports[i], static_cast<int>(i) + 1);
    } else {
      ui_->LStatus->clear();
    }
    QApplication::processEvents();
  }
  if (found.empty()) {
    ui_->LStatus->setText(PlateAbsentText());
    return;
  }
  // A refusal leaves the window open with the found port still in the status.
  if (!Confirm(SaveConfigurationQuestion())) return;
  if (LibraryFileExists()) {
    platform::IniFile ini = LibraryIni();
    // Both keys go together: LoadPosturePlate shows PortDevice and falls back on PortComm only
    // when it is empty.
    ini.writeString(kPlatePosturo, "PortDevice", found.string());
    ini.writeInteger(kPlatePosturo, "PortComm", number);
    platform::showMessage(RestartMessageText().toStdString());
  }
  close();
}

void TfmOptions::B_LectCoeffClick() {
  // Cleared first, so a failed read leaves empty fields rather than the earlier coefficients.
  for (QLineEdit* edit : {ui_->eCoefG, ui_->eCoefD, ui_->eCoefC}) edit->clear();
  float coefficients[3] = {0, 0, 0};
  int32_t result = 0;
  {
    const WaitCursor wait;
    result = VDReadCoefCalibration(coefficients);
  }
  if (result == 1) {
    // Rounds halves to the even neighbour: 2.5 shows 2 and 3.5 shows 4.
    ui_->eCoefG->setText(QString::number(platform::roundHalfEven(coefficients[0])));
    ui_->eCoefD->setText(QString::number(platform::roundHalfEven(coefficients[1])));
    ui_->eCoefC->setText(QString::number(platform::roundHalfEven(coefficients[2])));
    platform::showMessage(RestartMessageText().toStdString());
  } else if (result == kPlateLoaded) {
    platform::showMessage(StepOffPlateText().toStdString());
  } else {
    platform::showMessage(PlateCallMessage(result).toStdString());
  }
}

void TfmOptions::B_TestClick() {
  int32_t result = 0;
  {
    const WaitCursor wait;
    result = VDTestPFVide();
  }
  // With the load-cell option ticked, a result of 2 counts as success too; unticked, it asks the
  // user to step off.
  if (result == 1 || (result == kPlateLoaded && ui_->AcqPossible->isChecked())) {
    platform::showMessage(PlateRecalibratedText().toStdString());
  } else if (result == kPlateLoaded) {
    platform::showMessage(StepOffPlateText().toStdString());
  } else {
    platform::showMessage(PlateCallMessage(result).toStdString());
  }
}

void TfmOptions::ServiceKeyPressed() {
  // isHidden tells the box's own state; isVisible would also be false whenever its page is not
  // displayed.
  const bool show = ui_->AcqPossible->isHidden();
  ui_->AcqPossible->setVisible(show);
  // Showing the box changes no setting; only hiding it goes on to untick the option.
  if (show) return;
  {
    // Unticked silently so that the model takes the new state first, through Publish, and the
    // option's handler then runs once.
    const QSignalBlocker quiet(ui_->AcqPossible);
    ui_->AcqPossible->setChecked(false);
  }
  Publish();
  cbOptionClick(ui_->AcqPossible);
}

}  // namespace vard99
