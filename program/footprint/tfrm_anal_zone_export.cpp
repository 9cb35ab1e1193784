// The seven-zone window's Excel export: a sheet of the zones of both feet at their
// maximum image, added to a workbook the user chooses (its own parts kept as they are) or
// written as a new one, then opened by the desktop.
#include <filesystem>
#include <system_error>

#include "exchange/workbook_save.h"
#include "footprint/tfrm_anal_zone.h"
#include "footprint/zone_xl_sheet.h"
#include "measurements/t_mesures.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "platform/workbook/workbook_files.h"
#include "shell/configuration.h"
#include "shell/graph_chart.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCaption = "Exporter les calculs dans Excel";

}  // namespace

void TfrmAnalZone::popExportExcelClick() {
  TF_Data* data = Data();
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  if (data == nullptr || s.AcqKey == 0) return;
  platform::FileQuestion question;
  question.folder = config_.DocumentsFolder.string();
  question.fileName = "Classeur.xlsx";
  question.filter = "Classeurs Excel (*.xlsx)";
  question.defaultSuffix = "xlsx";
  std::string chosen;
  if (!data->SaveDial(question, chosen) || chosen.empty()) return;
  const fs::path target = fs::absolute(chosen);

  // A workbook that exists stands for the one the spreadsheet program has open.
  platform::workbook::Workbook workbook;
  std::error_code ec;
  const bool opened = fs::exists(target, ec);
  std::string error;
  if (opened && !platform::workbook::readWorkbook(target, &workbook, &error)) {
    platform::showMessage(error, kCaption);
    return;
  }
  platform::workbook::Sheet& sheet = footprint::ZoneSheetIn(workbook, opened, s.PatientName);

  std::array<footprint::ZoneSheetFoot, 2> feet;
  const float cellSize = s.PlateRows == 0 ? 0 : static_cast<float>(Box(1)->width()) / s.PlateRows;
  for (int foot : {1, 2}) {
    footprint::ZoneSheetFoot& f = feet[static_cast<size_t>(foot - 1)];
    TDoraResult whole;
    VDResult(s.AcqKey, static_cast<uint16_t>(s.ImageCount + 1), static_cast<uint8_t>(foot), &whole);
    f.totalSurface = whole.Surface;
    const GraphChart* surfaces = Chart(foot, kSurface);
    for (int k = 1; k <= footprint::kZoneCount; ++k) {
      const footprint::ZoneCells c = Layout(foot).Cells(k, cellSize);
      work_.clear();
      if (cellSize > 0) {
        LoadAcquisition();
        VDResultZone(s.AcqKey, static_cast<uint8_t>(foot), c.firstLine, c.firstColumn, c.lineCount,
                     c.columnCount, &work_);
      }
      footprint::ZoneAtMaximum z = footprint::ZoneMaximum(work_, pressureUnit_);
      // Contact counts the points of the zone's surface curve as drawn.
      z.contactImages = 0;
      for (const QPointF& p : surfaces->Curve(k - 1)->Points())
        if (p.y() > 0) ++z.contactImages;
      f.zones[static_cast<size_t>(k - 1)] = z;
    }
  }
  footprint::WriteZoneSheet(sheet, feet, pressureUnit_, s.ImageCount, s.DurationMs);
  SaveExportWorkbook(workbook, opened ? target : fs::path(), target, kCaption);
}

}  // namespace vard99
