// The report text of the outside report-text control: ppReferSta for a static
// measurement, ppReferDyn for a dynamic pair. The control is given the results and the
// files of the link folder, writes a text, the user corrects it, the text becomes the
// measurement's note and prints under the results in the preview.
#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "footprint/tfm_analyse.h"
#include "measurements/measure_note.h"
#include "measurements/t_mesures.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/report/report.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/print_or_preview.h"
#include "reports/report_blocks.h"
#include "reports/report_pictures.h"
#include "reports/report_text_control.h"
#include "reports/result_blocks.h"
#include "reports/tfm_input_phrase.h"
#include "shell/configuration.h"
#include "shell/foot.h"
#include "shell/long_lived.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

namespace report = platform::report;

namespace {

// The control's properties, by dispatch identifier.
enum : int32_t {
  // Each number ties a name to one property of the outside control, so a changed value sends the
  // result to another property. The surfaces do not form a run: left front ends in 24, left rear
  // in 20 and right front in 1F. They are therefore listed one by one and cannot be computed from
  // foot and part.
  kLeftFrontSurface = 0x68030024,
  kLeftFrontThrust = 0x6803001D,
  kLeftRearSurface = 0x68030020,
  kLeftRearThrust = 0x6803001C,
  kRightFrontSurface = 0x6803001F,
  kRightFrontThrust = 0x6803001B,
  kRightRearSurface = 0x6803001E,
  kRightRearThrust = 0x6803001A,
  kPatientFile = 0x68030015,
  kStaticMatrix = 0x68030027,
  kLeftMatrix = 0x68030026,
  kRightMatrix = 0x68030025,
  kMaxPressure = 0x68030019,
  kFixedA = 0x68030018,
  kFixedB = 0x68030017,
  kReportText = 0x68030014,
};

// Used as both right and bottom with left and top at 0, so the footprint is drawn in a 400 by 400
// square whatever the bounds of the page's picture.
constexpr int kPictureSide = 400;  // the static footprint, drawn for the page's picture

// A file of the link folder as it exists in any case, else under the name given.
QString LinkFile(const Configuration& config, const char* name) {
  const std::string path = std::string("link/") + name;
  const auto found = platform::findFileNoCase(config.ProgramFolder, path);
  // An absolute path no longer depends on the current folder when the control opens the file
  // later.
  return QString::fromStdString(
      std::filesystem::absolute(found ? *found
                                      : platform::resolveNoCase(config.ProgramFolder, path))
          .string());
}

// A layout without a label of that name is passed over, so a renamed label prints its designed
// text and raises no error.
void Put(const report::Report& r, const char* name, const QString& text) {
  if (auto* label = r.find<report::Label>(QLatin1String(name))) label->text = text;
}

}  // namespace

// Fills the page and the control from the current slot in one pass, has the control write its text
// and leaves the rest to FinishRefer. False means that there was no measurement or data, the
// layout did not begin, or the control failed; true comes only after the preview call has
// returned.
bool MeasureReports::PrintReferSta(TfmInputPhrase& inputPhrase,
                                   const std::filesystem::path& controlFile, QWidget* owner) {
  TMesures* m = Measures();
  TF_Data* data = Data();
  if (!m || !data) return false;
  const int slot = m->CurrentSlot;
  const TMesureSlot& s = m->Slot(slot);
  report::Report* r = Begin(QStringLiteral("ppReferSta"), true);
  if (!r) return false;
  // The page's ordinary note component stays hidden because the text prints in the memo that
  // FinishRefer fills.
  SetVisible(*r, "ppMesNote", false);
  const UnitLabels& units = config_.Units;
  const auto image = static_cast<uint16_t>(s.CurrentImage);
  QString text;
  std::unique_ptr<ReportTextControl> control;
  // Creating the control is inside the try as well, so a control that cannot be created ends in
  // the same handler as one that fails later. The pointer is declared outside so that the handler
  // can still release it.
  try {
    control = std::make_unique<ReportTextControl>(controlFile);
    float maxPressure = 0;
    for (const uint8_t foot : {uint8_t{1}, uint8_t{2}}) {
      const bool left = foot == kLeftFoot;
      TDoraResult result;
      VDResult(s.AcqKey, image, foot, &result);
      // The control receives one maximum for both feet: with 2.1 on the left and 2.8 on the right
      // it gets 2.8.
      maxPressure = std::max(maxPressure, result.PMax);
      PutFootResults(*r,
                     left ? FootNames{"ppRefSurfPG", "ppRefPresMaxPG", "ppRefPresMoyPG"}
                          : FootNames{"ppRefSurfPD", "ppRefPresMaxPD", "ppRefPresMoyPD"},
                     FootResults(s.AcqKey, s.CurrentImage, foot, units));
      // The load is read from the analysis window's labels, not from the library's result. If the
      // window has no such label, only a space and the unit print.
      Put(*r, left ? "ppRefPOidsPG" : "ppRefPoidsPD",
          WindowText(LongLived<TfmAnalyse>(), left ? "Poids_G" : "Poids_D") + ' ' + units.Weight);
    }
    for (const uint8_t foot : {uint8_t{1}, uint8_t{2}}) {
      const bool left = foot == kLeftFoot;
      TRepartResult front, rear;
      // One read of the split feeds both the page and the control, so the two cannot disagree. The
      // page gets texts formatted with units, the control gets the bare numbers.
      VDResultRepart(s.AcqKey, image, foot, m->SplitRatio, &front, &rear);
      PutFrontRear(*r, CornerBlockNames(QStringLiteral("ppRef"), left),
                   FrontRearTextsOf(front, rear, units));
      control->setNumber(left ? kLeftFrontSurface : kRightFrontSurface, front.Surface);
      control->setNumber(left ? kLeftFrontThrust : kRightFrontThrust, front.LoadShare);
      control->setNumber(left ? kLeftRearSurface : kRightRearSurface, rear.Surface);
      control->setNumber(left ? kLeftRearThrust : kRightRearThrust, rear.LoadShare);
    }
    auto* picture = r->find<report::Picture>(QStringLiteral("ppRefImage"));
    picture->image = QImage();
    const auto folder = std::filesystem::current_path();
    // The previous hand-over file goes first, so the load below can only find what this call
    // wrote. Any return other than 1 leaves the picture empty.
    RemoveHandOverFile(folder);
    if (VDSaveToFile(s.AcqKey, image, s.Foot, ModeByte(s.DisplayMode), 0, 0, kPictureSide,
                     kPictureSide, kHandOverFile, 0) == 1)
      picture->image = LoadHandOverPicture(folder);
    control->setText(kPatientFile, LinkFile(config_, "Patient.ini"));
    control->setText(kStaticMatrix, LinkFile(config_, "st.dat"));
    control->setNumber(kMaxPressure, maxPressure);
    control->setNumber(kFixedA, 10);
    control->setNumber(kFixedB, 15);
    // Both calls come after the last property is set, and the text is read after both have
    // returned. A property set later would not be there when the control writes its text.
    control->call(1);
    control->call(2);
    text = control->text(kReportText);
  } catch (const ReportControlError& error) {
    return ReferControlFailed(control, error);
  }
  return FinishRefer(*r, "ppRefMemo", text, inputPhrase, std::move(control), owner);
}

// Takes the left foot from slot 1 and the right foot from slot 2, whichever slot is current.
// Unlike the static report it sends the control no numbers, only the patient file and the two
// matrix files; the surfaces and pressures go to the page alone.
bool MeasureReports::PrintReferDyn(TfmInputPhrase& inputPhrase,
                                   const std::filesystem::path& controlFile, QWidget* owner) {
  TMesures* m = Measures();
  TF_Data* data = Data();
  if (!m || !data) return false;
  report::Report* r = Begin(QStringLiteral("ppReferDyn"), true);
  if (!r) return false;
  SetVisible(*r, "ppMesNote", false);
  QString text;
  std::unique_ptr<ReportTextControl> control;
  try {
    control = std::make_unique<ReportTextControl>(controlFile);
    const std::pair<const char*, const char*> pictures[] = {{"ppRefDynL", "dynlf.bmp"},
                                                            {"ppRefDynR", "dynrf.bmp"}};
    for (const auto& [name, file] : pictures) {
      auto* picture = r->find<report::Picture>(QLatin1String(name));
      picture->image = QImage();
      const QString path = LinkFile(config_, file);
      // LinkFile returns a path even when no such file was found, so existence is tested here; a
      // missing bitmap leaves the emptied picture blank.
      if (std::filesystem::exists(path.toStdString())) picture->loadFromFile(path);
    }
    const TMesureSlot& left = m->Slot(1);
    const TMesureSlot& right = m->Slot(2);
    PutFootResults(*r, {"ppSurfL", "ppPMaxL", "ppPMoyL"},
                   FootResults(left.AcqKey, left.CurrentImage, 1, config_.Units));
    PutFootResults(*r, {"ppSurfR", "ppPMaxR", "ppPMoyR"},
                   FootResults(right.AcqKey, right.CurrentImage, 2, config_.Units));
    control->setText(kPatientFile, LinkFile(config_, "Patient.ini"));
    control->setText(kLeftMatrix, LinkFile(config_, "DynLF.dat"));
    control->setText(kRightMatrix, LinkFile(config_, "DynRF.dat"));
    control->call(1);
    control->call(2);
    text = control->text(kReportText);
  } catch (const ReportControlError& error) {
    return ReferControlFailed(control, error);
  }
  return FinishRefer(*r, "ppRefMemoDyn", text, inputPhrase, std::move(control), owner);
}

// Takes the caller's pointer by reference to release the control before the message is shown. The
// pointer may be null when creation itself failed, which reset accepts. The constant false lets
// both reports return this call directly.
bool MeasureReports::ReferControlFailed(std::unique_ptr<ReportTextControl>& control,
                                        const ReportControlError& error) {
  // Nothing is stored or printed of a text the control did not finish.
  control.reset();
  RemoveHandOverFile(std::filesystem::current_path());
  platform::showMessage(error.what(), config_.ApplicationTitle.toStdString(),
                        platform::PromptIcon::Error);
  return false;
}

// Shared end of both reports: the user corrects the text, the corrected text goes to the memo and
// the note, then the page is previewed. It owns the control from here on.
bool MeasureReports::FinishRefer(report::Report& r, const char* memo, const QString& text,
                                 TfmInputPhrase& inputPhrase,
                                 std::unique_ptr<ReportTextControl> control, QWidget* owner) {
  TMesures& m = *Measures();
  inputPhrase.ShowText(QStringLiteral("Referto"), text);
  // Read back from the window after ShowText, so the page and the note get the corrected text and
  // not the one the control wrote.
  const QString edited = inputPhrase.memo1Text();
  Put(r, memo, edited);
  // A note the engine refuses is said by its message; the text still prints.
  const TMesureSlot& s = m.Slot(m.CurrentSlot);
  // The note goes to the measurement in the current slot, for the dynamic pair too.
  ShowMeasureNote(m, m.CurrentSlot, StoreMeasureNote(*Data(), s.MeasureKey, edited, config_));
  // The control is released before the preview, which needs only the page; the hand-over file is
  // removed after the preview call returns.
  control.reset();
  ShowPreview(config_, r, owner);
  RemoveHandOverFile(std::filesystem::current_path());
  return true;
}

}  // namespace vard99
