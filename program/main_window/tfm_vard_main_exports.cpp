// The main window's picture exports: the measurement, paint-box and chart popups, the
// attach item of the print menu and the Analyse page's export buttons.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "footprint/tfm_analyse.h"
#include "shell/long_lived.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "reports/measure_reports.h"
#include "reports/report_text_control.h"
#include "reports/tf_print.h"
#include "reports/tfm_input_phrase.h"
#include "reports/tfm_xl_exp.h"
#include "shell/configuration.h"
#include "exchange/export_files.h"
#include "main_window/main_window_views.h"
#include "main_window/main_window_analysis_controls.h"
#include "measurements/measure_views.h"
#include "exchange/outside_programs.h"
#include "exchange/partner_programs.h"
#include "shell/chart_pictures.h"
#include "shell/screen_capture.h"
#include "measurements/t_mesures.h"
#include "shell/tf_data.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"
#include "shell/library_picture.h"
#include "shell/print_busy.h"
#include "vardbox.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

// The extension of the chosen name, not the filter entry picked in the dialog, decides the format
// later: IsBitmapName looks for ".bmp" and every other name takes the JPEG path.
constexpr const char* kPictureFilter =
    "Tout (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
    "Bitmaps (*.bmp)";
constexpr const char* kFailed = "Echec... ";
constexpr const char* kExcelNeeded = "L'exportation nécessite qu'Excel soit installé.";
// The shared scratch bitmaps of the current folder.
constexpr const char* kSystemBitmap = "_system.bmp";
// This name differs from kSystemBitmap only in case, so both are one file where the file system
// ignores case and two files elsewhere.
constexpr const char* kRealSizeBitmap = "_SYSTEM.BMP";
// The edition of the partner that takes pictures without a dialog, the edition that
// names its exports in patient.ini, and the edition whose b_export is a toggle.
constexpr int kSilentSaveEdition = 8;
constexpr int kPatientIniEdition = 2;
constexpr int kToggleExportEdition = 20;
constexpr uint8_t kAsciiMatrices = 2;
// The print menu's openers: the Analyse, report and video pages.
// The popup an area opens.
constexpr const char* kPopupProperty = "MainPopup";
constexpr int kAnalysisOpener = 1, kReportOpener = 2, kVideoOpener = 3;

// The extension is lowered first, so "foot.BMP" counts as a bitmap, while "foot.jpeg" and a name
// without an extension do not.
bool IsBitmapName(const fs::path& file) {
  return QString::fromStdString(file.extension().string()).toLower() == QStringLiteral(".bmp");
}

// The folder is read at each call, so the working folder must not change between writing a scratch
// file and reading it back.
fs::path CurrentFolderFile(const char* name) {
  return platform::resolveNoCase(fs::current_path(), name);
}

// The bitmap file under the chosen name: copied for a ".bmp" name, else turned into a
// JPEG file; the bitmap is deleted. False when nothing could be written.
bool BitmapFileAs(const fs::path& bitmap, const fs::path& chosen, bool copyBitmap) {
  // The error_code overloads report a failed copy or deletion without throwing. The deletion below
  // reuses ec, which is why the outcome is kept in `written`.
  std::error_code ec;
  bool written = false;
  // With copyBitmap false even a ".bmp" name goes to BmpToJpg, so such callers must sort out
  // bitmap names themselves or pass a ".jpg" name.
  if (copyBitmap && IsBitmapName(chosen)) {
    written = fs::copy_file(bitmap, chosen, fs::copy_options::overwrite_existing, ec);
  } else {
    // An exception from the conversion becomes a plain false, so the scratch bitmap is still
    // deleted below.
    try {
      written = BmpToJpg(bitmap, chosen);
    } catch (const std::exception&) {
      written = false;
    }
  }
  fs::remove(bitmap, ec);
  return written;
}

// A picture under the chosen name: a bitmap for ".bmp", else a JPEG file made through
// the scratch bitmap.
bool SavePictureAs(const QImage& picture, const fs::path& chosen) {
  // A clipboard that holds no picture gives a null image and ends here, before any file is
  // touched.
  if (picture.isNull()) return false;
  if (IsBitmapName(chosen)) return picture.save(QString::fromStdString(chosen.string()), "BMP");
  const fs::path bitmap = CurrentFolderFile(kSystemBitmap);
  // The conversion runs only when the scratch bitmap was saved, so an older scratch file is not
  // turned into the chosen picture.
  return picture.save(QString::fromStdString(bitmap.string()), "BMP") &&
         BitmapFileAs(bitmap, chosen, false);
}

// The prefix of the files made for the current slot's kind.
const char* ExportPrefix(MeasureKind kind) {
  // A kind without a prefix of its own gives "no", not null, so callers can join the result to a
  // string without a check.
  switch (kind) {
    case MeasureKind::Static:
      return "STA_";
    case MeasureKind::Dynamic:
      return "DYN_";
    case MeasureKind::Posture:
      return "POS_";
    case MeasureKind::Coupled:
      return "COU_";
    case MeasureKind::Walkway:
      return "TRK_";
    default:
      return "no";
  }
}

struct AttachedReport {
  std::string prefix;
  // Null means that nothing can be attached; callers must test it before using the prefix.
  const char* report;
};

// The report attached from the print menu opened by `opener` for the slot's kind.
AttachedReport ReportToAttach(int opener, MeasureKind kind, bool twoFeet) {
  // The video and report pages win over the slot's kind: their report and prefix are the same
  // whatever was measured.
  if (opener == kVideoOpener) return {"VID_", "ppVideo"};
  if (opener == kReportOpener) return {"REPORT_", "ppPizza"};
  if (opener != kAnalysisOpener) return {{}, nullptr};
  // twoFeet matters for the dynamic kind only. A kind outside this list leaves the report null,
  // although ExportPrefix still returns "no" for it.
  const char* report = kind == MeasureKind::Dynamic   ? (twoFeet ? "ppDyn2" : "ppDyn1")
                       : kind == MeasureKind::Static  ? "ppStatic"
                       : kind == MeasureKind::Posture ? "ppPosturo"
                       : kind == MeasureKind::Coupled ? "ppCouplage"
                       : kind == MeasureKind::Walkway ? "ppDRDetail"
                                                      : nullptr;
  return {ExportPrefix(kind), report};
}

}  // namespace

// The popup is stored on the area itself and looked up at click time, so a later call with another
// popup changes the menu without a second connection.
void TfmVardMain::AttachPopup(QWidget* area, MainPopup popup) {
  if (area == nullptr) return;
  // A view may attach at each show: the area keeps one connection and its last popup.
  const bool attached = area->property(kPopupProperty).isValid();
  // The property must be tested before this write, because writing makes it valid and the area
  // would then look already connected.
  area->setProperty(kPopupProperty, int(popup));
  if (attached) return;
  area->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(area, &QWidget::customContextMenuRequested, this, [this, area](const QPoint& at) {
    OpenPopup(MainPopup(area->property(kPopupProperty).toInt()), area, area->mapToGlobal(at));
  });
}

// Showing the menu does not wait for a choice, so the component is kept in popupComponent_ for the
// item handlers that run afterwards.
void TfmVardMain::OpenPopup(MainPopup popup, QWidget* component, const QPoint& globalPos) {
  popupComponent_ = component;
  const MainPopupWidgets& popups = widgets_.popups;
  QMenu* menu = popup == MainPopup::Mesure     ? popups.PopMesure
                : popup == MainPopup::PaintBox ? popups.PopPaintBox
                                               : popups.PopGraph;
  // The paint box is captured before the menu appears, otherwise the menu would cover part of the
  // picture.
  if (popup == MainPopup::PaintBox) PopPaintBoxPopup();
  menu->popup(globalPos);
}

bool TfmVardMain::AskPictureFile(std::string& path) {
  if (data_ == nullptr) return false;
  platform::FileQuestion question;
  question.filter = kPictureFilter;
  question.folder = config_.DocumentsFolder.string();
  return data_->SaveDial(question, path);
}

// The document must already be written in the attached folder under this name. Callers may ignore
// the result of their own writing step, since a file that is absent is told here.
void TfmVardMain::AttachDocument(const std::string& name) {
  const fs::path file = config_.AttachedFolder / name;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    platform::showMessage(kFailed, {}, platform::PromptIcon::Error);
    return;
  }
  if (main_views::AddAttachedDocument(name) == 1) {
    platform::showMessage(kDone);
  } else {
    platform::showMessage(kFailed, {}, platform::PromptIcon::Error);
  }
}

// The drawing call gives no result that is used here, so success is judged by the scratch bitmap
// being there. Callers hand that file to BitmapFileAs, which deletes it.
bool TfmVardMain::PostureDrawingToFile(int slot) {
  main_views::DrawPostureToFile(slot);
  std::error_code ec;
  return fs::exists(CurrentFolderFile(kSystemBitmap), ec);
}

void TfmVardMain::PopCopieMesClick() {
  SetAnimation(false);
  const TMesureSlot& s = mesures_->Slot(mesures_->CurrentSlot);
  // A coupled measurement is drawn by the window's own posture drawing and not by the library call
  // below, so it needs a path of its own here and in the save and attach items.
  if (s.Kind == MeasureKind::Coupled) {
    main_views::CopyPostureDrawing(mesures_->CurrentSlot);
    return;
  }
  const QSize size = MeasurePictureSize(s.Kind, VDGetPlateMeasure());
  VDCopyToClipBoard(s.AcqKey, s.CurrentImage, s.Foot, ModeByte(s.DisplayMode), 0, 0, size.width(),
                    size.height());
}

void TfmVardMain::popSaveMesClick() {
  SetAnimation(false);
  const int current = mesures_->CurrentSlot;
  const TMesureSlot& s = mesures_->Slot(current);
  // This edition leaves the method without asking for a name, whatever the kind; kinds other than
  // static and walkway write nothing.
  if (config_.EditionCode == kSilentSaveEdition) {
    if (s.Kind == MeasureKind::Static) {
      const std::string file = "_STATIC" + config_.ExportImageExtension;
      VDSaveToFile(s.AcqKey, s.CurrentImage, s.Foot, ModeByte(s.DisplayMode), 0, 0, 400, 400,
                   file.c_str(), 0);
    } else if (s.Kind == MeasureKind::Walkway) {
      // The partner reads which measurement the pictures are of.
      platform::IniFile ini(platform::resolveNoCase(config_.ProgramFolder, "Vardbox.ini"));
      ini.writeInteger("Main", "PatId", s.PatientKey);
      ini.writeInteger("Main", "MesId", s.MeasureKey);
      // Both feet's whole footprints into their files, without the overlays.
      PictureRequest foot;
      foot.kind = PictureKind::WalkFoot;
      foot.switches = {{LibrarySwitch::Overlays, 0}};
      foot.key = s.AcqKey;
      // Images are numbered from 1 to ImageCount, so this asks for the one past the last, which
      // stands for the whole footprint: with 40 images it is 41.
      foot.image = s.ImageCount + 1;
      foot.mode = ModeByte(DisplayMode::Normal);
      foot.output = 3;
      for (const int step : {0, 1}) {
        foot.step = step;
        DrawPicture(foot);
      }
      // The requests above switch the overlays off in the library, which other drawings share, so
      // they are put back on once both feet are done.
      LibrarySwitches::Set(LibrarySwitch::Overlays, 1);
    }
    return;
  }
  std::string chosen;
  if (!AskPictureFile(chosen)) return;
  if (s.Kind == MeasureKind::Coupled) {
    // The copy flag is true because the user may have chosen a ".bmp" name, which then receives
    // the bitmap unchanged.
    if (PostureDrawingToFile(current)) BitmapFileAs(CurrentFolderFile(kSystemBitmap), chosen, true);
    return;
  }
  const QSize size = MeasurePictureSize(s.Kind, VDGetPlateMeasure());
  VDSaveToFile(s.AcqKey, s.CurrentImage, s.Foot, ModeByte(s.DisplayMode), 0, 0, size.width(),
               size.height(), chosen.c_str(), 0);
}

// The sender selects the extent: the popRealSize item saves the whole picture, and any other
// sender saves only the part under `drag`, given in the drawing panel's coordinates.
void TfmVardMain::popRealSizeClick(QObject* sender, const QRect& drag) {
  SetAnimation(false);
  std::string chosen;
  if (data_ == nullptr || !AskPictureFile(chosen)) return;
  const TMesureSlot& s = mesures_->Slot(mesures_->CurrentSlot);
  const int plate = VDGetPlateMeasure();
  double pitch = 0;
  int sensors = 0;
  // When the plate has no row, pitch and sensors stay 0 and the size functions receive those zeros
  // along with the plate number.
  if (data_->tPlate.locate("ID_Pla", platform::db::Value(plate))) {
    pitch = data_->tPlate.value("DimCapX").asDouble();
    sensors = data_->tPlate.value("NbCapX").asInt();
  }
  const QSize size = RealSizePicture(pitch, sensors, plate);
  const fs::path bitmap = fs::current_path() / kRealSizeBitmap;
  // The picture goes to the scratch bitmap first, whatever the chosen format, so that the cut
  // below can work on it before it is converted or moved.
  VDSaveToFile(s.AcqKey, s.CurrentImage, s.Foot, ModeByte(s.DisplayMode), 0, 0, size.width(),
               size.height(), bitmap.string().c_str(), 0);
  if (sender != widgets_.popups.popRealSize) {
    // Only the rectangle dragged on the posture drawing, scaled from the single view's
    // drawing panel to the picture.
    const QWidget* view = LongLived<TfmAnalyse>();
    const QWidget* panel = view != nullptr ? view->findChild<QWidget*>(QStringLiteral("pDessin2")) : nullptr;
    const QImage whole(QString::fromStdString(bitmap.string()));
    // Without a panel, with an empty panel or with an unreadable bitmap the cut is skipped and the
    // whole picture is saved; the size tests also keep the divisions below from dividing by zero.
    if (panel != nullptr && panel->width() > 0 && panel->height() > 0 && !whole.isNull()) {
      const double x = RealSizeWidth(pitch, sensors, plate);
      const double kx = x / panel->width(), ky = x / panel->height();
      // With x = 800 and a panel 400 wide, kx is 2, so a drag from 50 to 150 becomes a part that
      // starts at 100 and is 200 wide.
      const QRect part(int(std::nearbyint(kx * drag.left())), int(std::nearbyint(ky * drag.top())),
                       int(std::nearbyint(kx * (drag.right() - drag.left()))),
                       int(std::nearbyint(ky * (drag.bottom() - drag.top()))));
      QImage cut(part.size(), whole.format());
      cut.fill(Qt::white);
      // The painter is a temporary that ends with this statement, so the painting is finished
      // before the image is saved.
      QPainter(&cut).drawImage(QPoint(0, 0), whole, part);
      // The cut replaces the scratch bitmap, so the steps below are the same for a whole and a
      // partial picture.
      cut.save(QString::fromStdString(bitmap.string()), "BMP");
    }
  }
  if (!IsBitmapName(chosen)) {
    BitmapFileAs(bitmap, chosen, false);
    return;
  }
  std::error_code ec;
  // The bitmap already has the wanted format and is moved, which also removes the scratch file. A
  // failed move comes back in ec and is shown instead of thrown.
  fs::rename(bitmap, chosen, ec);
  if (ec) platform::showMessage(ec.message(), {}, platform::PromptIcon::Error);
}

void TfmVardMain::popAttachedClick() {
  const int current = mesures_->CurrentSlot;
  const TMesureSlot& s = mesures_->Slot(current);
  const std::string name = FreeAttachmentName(
      config_.AttachedFolder, "MES_" + ExportTimeStamp(QDateTime::currentDateTime(), config_), ".jpg");
  const fs::path file = config_.AttachedFolder / name;
  if (s.Kind == MeasureKind::Coupled) {
    if (!PostureDrawingToFile(current)) return;
    // The name made above always ends in ".jpg", so the bitmap is converted and never copied.
    BitmapFileAs(CurrentFolderFile(kSystemBitmap), file, false);
  } else {
    const QSize size = MeasurePictureSize(s.Kind, VDGetPlateMeasure());
    VDSaveToFile(s.AcqKey, s.CurrentImage, s.Foot, ModeByte(s.DisplayMode), 0, 0, size.width(),
                 size.height(), file.string().c_str(), 0);
  }
  AttachDocument(name);
}

void TfmVardMain::popPrintAttachClick() {
  // The print menu is shared by several pages and carries its opener as a property; the opener's
  // tag tells ReportToAttach which page asked.
  const QObject* opener = widgets_.popups.PopPrint->property("PopupComponent").value<QObject*>();
  const TMesureSlot& s = mesures_->Slot(mesures_->CurrentSlot);
  const AttachedReport chosen =
      ReportToAttach(ControlTag(opener), s.Kind, widgets_.analysis.B_Twice->isChecked());
  VardApplication* app = VardApplication::Instance();
  // This test comes before the prefix is used, so a kind without a report neither takes a file
  // name nor shows a failure message.
  if (chosen.report == nullptr || app == nullptr || app->Print() == nullptr) return;
  const std::string name = FreeAttachmentName(
      config_.AttachedFolder, chosen.prefix + ExportTimeStamp(QDateTime::currentDateTime(), config_), ".pdf");
  const fs::path file = config_.AttachedFolder / name;
  // A report whose layout is not built here writes no file: the attach then fails, told.
  (void)app->Print()->Reports().PrintToPdf(QString::fromLatin1(chosen.report),
                                           QString::fromStdString(file.string()));
  AttachDocument(name);
}

void TfmVardMain::PopExportClipClick() {
  auto* exporter = LongLived<TfmXLExp>();
  // The pending check runs before ExcelAvailable is read, so the branch below sees what it found.
  if (config_.ExcelCheckPending && exporter != nullptr) exporter->VerifieExcel();
  if (config_.ExcelAvailable) {
    if (exporter != nullptr) exporter->ShowModal();
  } else {
    platform::showMessage(kExcelNeeded);
  }
}

void TfmVardMain::B_Graph_PProClick() {
  auto* exporter = LongLived<TfmXLExp>();
  if (exporter == nullptr) return;
  // The callback returns the base name of the files it wrote into the given folder, or an empty
  // string when the export did not return 1.
  StartPosturoPro(config_, [exporter](const fs::path& folder) {
    std::string base;
    return exporter->ExporteFichiersPatient(folder, &base) == 1 ? base : std::string();
  });
}

void TfmVardMain::PopExportMatrixClipClick(QObject* sender) {
  // An item with a non-zero tag switches to ASCII matrices, and the choice stays in config_ for
  // later exports; a zero tag keeps the format already set.
  if (sender != nullptr && ControlTag(sender) != 0) config_.ExportFormat = kAsciiMatrices;
  // A result of 0 or less ends the export without patient.ini and without a message.
  if (VDExportMatrixDyn(config_.ExportFormat) <= 0) return;
  if (data_ != nullptr) WriteExportIni(*data_, config_, config_.ProgramFolder / "link" / "patient.ini");
  platform::showMessage(std::string(kDone) +
                        (config_.ExportFormat == kAsciiMatrices ? " (ASCII)" : " (décimal)"));
}

void TfmVardMain::PopPaintBoxPopup() {
  QWidget* box = popupComponent_;
  if (box == nullptr) return;
  // The widget's origin and size are turned into a screen rectangle. The save and attach items of
  // this popup later read their picture from the clipboard, so a copy made in between would
  // replace it.
  CaptureScreenRect(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()), {});
}

void TfmVardMain::PopSavePBClick() {
  std::string chosen;
  if (!AskPictureFile(chosen)) return;
  SavePictureAs(QApplication::clipboard()->image(), chosen);
}

void TfmVardMain::PopAttachPBClick() {
  const std::string name = FreeAttachmentName(
      config_.AttachedFolder, "IMG_" + ExportTimeStamp(QDateTime::currentDateTime(), config_), ".jpg");
  // An empty clipboard or a failed save ends here silently, so AttachDocument is asked only for a
  // file that was written.
  if (!SavePictureAs(QApplication::clipboard()->image(), config_.AttachedFolder / name)) return;
  AttachDocument(name);
}

void TfmVardMain::PopCopieGraphClick() {
  CopyChartPicture(popupComponent_);
}

void TfmVardMain::PopSaveGraphClick() {
  if (data_ != nullptr) SaveChartPicture(popupComponent_, *data_, config_.DocumentsFolder);
}

void TfmVardMain::btSave2FileClick() {
  SetAnimation(false);
  if (data_ == nullptr) return;
  const TMesureSlot& s = mesures_->Slot(mesures_->CurrentSlot);
  // The keys in the name come from the tables' current rows and the picture from the current slot,
  // so both must stand on the same measurement.
  const std::string patient = data_->tPat.value("PK_PAT").asString();
  // A static measurement 45 of examination 30 of patient 12 gives "STA_12_30_45" plus the
  // configured extension.
  const std::string name = ExportPrefix(s.Kind) + patient + "_" + data_->tExa.value("PK_EXA").asString() +
                           "_" + data_->tMes.value("PK_MES").asString() + config_.ExportImageExtension;
  const fs::path file = config_.ExportFolder / name;
  const QSize size = ExportPictureSize(s.Kind);
  VDSaveToFile(s.AcqKey, s.CurrentImage, s.Foot, ModeByte(s.DisplayMode), 0, 0, size.width(),
               size.height(), file.string().c_str(), 0);
  WriteExportIni(*data_, config_, config_.ExportFolder / ("INF_" + patient + ".ini"));
  if (config_.EditionCode == kPatientIniEdition) WriteMeasurementIni(file.string(), false);
}

void TfmVardMain::b_exportClick() {
  if (config_.EditionCode == kToggleExportEdition) return;
  // This object lives until the method returns, so it also covers the focus change at the end and
  // is released on each way out.
  const PrintBusy busy(widgets_.analysis.b_export);
  try {
    // The ASCII format is passed directly, so the format kept in config_ is left as it was.
    if (VDExportMatrixDyn(kAsciiMatrices) > 0 && data_ != nullptr) {
      WriteExportIni(*data_, config_, config_.ProgramFolder / "link" / "patient.ini");
      PrintReportText();
    }
  } catch (const std::exception&) {
    // The button comes back whatever happened.
  }
  FocusActivePage();
}

// Only static and dynamic measurements have a report text; for other kinds the method ends without
// a message, once the control file has been found.
void TfmVardMain::PrintReportText() {
  // The report-text control is an outside component that installations add themselves.
  const std::filesystem::path controlFile = ReportControlFile(config_.ProgramFolder);
  if (!std::filesystem::exists(controlFile)) {
    platform::showMessage(
        "Le composant de compte rendu n'est pas installé (" + controlFile.string() + ").",
        config_.ApplicationTitle.toStdString(), platform::PromptIcon::Warning);
    return;
  }
  VardApplication* app = VardApplication::Instance();
  TF_Print* print = app != nullptr ? app->Print() : nullptr;
  auto* inputPhrase = LongLived<TfmInputPhrase>();
  if (print == nullptr || inputPhrase == nullptr || !mesures_) return;
  switch (mesures_->Slot(mesures_->CurrentSlot).Kind) {
    case MeasureKind::Static:
      print->Reports().PrintReferSta(*inputPhrase, controlFile, this);
      break;
    case MeasureKind::Dynamic:
      print->Reports().PrintReferDyn(*inputPhrase, controlFile, this);
      break;
    default:
      break;
  }
}

void TfmVardMain::ZipMessage(int /*errorCode*/, const std::string& message) {
  // ExportToLinkFolder leaves at once while this flag is set, so a message naming the library
  // holds back the link export. The search is case-sensitive.
  if (message.find("ZIPDLL.DLL") != std::string::npos) LinkExportBusy = true;
}

void TfmVardMain::WriteMeasurementIni(const std::string& fileName, bool isVideo) {
  if (data_ == nullptr || !mesures_) return;
  // The namespace must be written out: inside the class the plain name would find this method and
  // not the free function that does the writing.
  vard99::WriteMeasurementIni(*data_, config_, fileName, isVideo,
                              mesures_->Slot(mesures_->CurrentSlot).Kind == MeasureKind::Dynamic);
}

}  // namespace vard99
