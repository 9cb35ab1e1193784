// The series sheets of the spreadsheet export: spectra, graph points, centres of pressure
// and sensor logs. Each number is the one the window or the library gives, written in its
// shortest form with a point.
#include <QCheckBox>
#include <QGroupBox>
#include <QTableWidget>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "measurements/t_mesures.h"
#include "posture/tfm_graph.h"
#include "posture/tfm_infos_fft.h"
#include "posture/tfm_pics_fft.h"
#include "reports/xl_calculs_rows.h"
#include "reports/xl_sheets.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"
#include "shell/app_log.h"
#include "platform/prompt.h"
#include "vardbox.h"

namespace vard99 {

using platform::workbook::Sheet;

namespace {

// The first data row: 18 under the header block; in an opened workbook also when the
// sheet's first title cell holds something else (the sheet was made with the header).
int FirstRow(const Sheet& sheet, const XlExport& x, int titleColumn, const std::string& title) {
  if (x.withHeader) return 18;
  if (x.existing) {
    const std::string there = sheet.cell(1, titleColumn).valueText();
    if (!there.empty() && there != title) return 18;
  }
  return 1;
}

std::string CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid != nullptr ? grid->item(row, column) : nullptr;
  return item != nullptr ? item->text().toStdString() : std::string();
}

// The grid's columns whose second row holds something, assigned side by side from
// (row, column): the number of columns written.
int AssignFilledColumns(Sheet& sheet, const QTableWidget* grid, int row, int column) {
  if (grid == nullptr) return 0;
  int written = 0;
  for (int c = 0; c < grid->columnCount(); ++c) {
    if (CellText(grid, 1, c).empty()) continue;
    for (int r = 0; r < grid->rowCount(); ++r)
      sheet.assign(row + r, column + written, CellText(grid, r, c));
    ++written;
  }
  return written;
}

void AssignWholeGrid(Sheet& sheet, const QTableWidget* grid, int row, int column) {
  if (grid == nullptr) return;
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      sheet.assign(row + r, column + c, CellText(grid, r, c));
}

std::string WithoutLineEnd(QString title) {
  while (title.endsWith('\n') || title.endsWith('\r')) title.chop(1);
  return title.toStdString();
}

// The selector of the graph page for the kind, with its click handler.
struct GraphSelector {
  const char* name;
  void (TfmGraph::*click)(QObject*);
};

GraphSelector SelectorOf(MeasureKind kind) {
  switch (kind) {
    case MeasureKind::Dynamic:
      return {"rgGraphDyn", &TfmGraph::rgGraphDynClick};
    case MeasureKind::Posture:
      return {"rgGraphPost", &TfmGraph::rgGraphPostClick};
    case MeasureKind::Walkway:
      return {"rgTrack", &TfmGraph::rgTrackClick};
    default:
      return {"rgGraph", &TfmGraph::rgGraphClick};
  }
}

constexpr int kSpectrumGraph = 3;

// "Raies" cleared for the time of the spectrum's sheet, ticked again however it ends.
class LinesOff {
 public:
  explicit LinesOff(QCheckBox* lines)
      : lines_(lines), was_(lines != nullptr && lines->isChecked()) {
    if (was_) lines_->setChecked(false);
  }
  ~LinesOff() {
    if (was_) lines_->setChecked(true);
  }
  LinesOff(const LinesOff&) = delete;
  LinesOff& operator=(const LinesOff&) = delete;

 private:
  QCheckBox* lines_;
  bool was_;
};

// A chart value that the library gave as a single is written as that single, so that
// it reads back to the same single rather than as its seventeen-digit double.
std::string ChartValue(double value) {
  const auto single = static_cast<float>(value);
  return static_cast<double>(single) == value ? ShortestDecimal(single) : ShortestDecimal(value);
}

std::string Pair(const GraphCurve* curve, int point) {
  if (curve == nullptr || point >= curve->Count()) return "\t";
  const QPointF& p = curve->Point(point);
  return ChartValue(p.x()) + "\t" + ChartValue(p.y());
}

// A library call of an export loop that failed: the sheet stops there.
struct LibraryFailure {
  std::string function;
  int image = 0;
  int32_t result = 0;
};
// VDGetCgCoord gives -2 for an image without a centre, VDGetCgCoordDR -3 for a step
// without a position in the image and -2 for a step the walkway lacks: empty cells. The
// other results below 1 (load failed, image number refused) are failures.
bool CentreFailed(int32_t result) {
  return result < 1 && result != -2;
}
bool StepCentreFailed(int32_t result) {
  return result < 1 && result != -2 && result != -3;
}

std::vector<float> Singles(const std::vector<uint8_t>& stream) {
  std::vector<float> values(stream.size() / sizeof(float));
  if (!values.empty()) std::memcpy(values.data(), stream.data(), values.size() * sizeof(float));
  return values;
}

}  // namespace

void ExporteFFT(Sheet& sheet, const XlExport& x) {
  const std::string bandsTitle = "Calculs FFT";
  const std::string peaksTitle = "Pics FFT";
  const int f = FirstRow(sheet, x, 1, bandsTitle + " X") - 1;
  const int o = x.existing ? sheet.firstEmptyRun(f + 1, 3) - 1 : 0;
  auto* bands = LongLived<TfmInfosFFT>();
  auto* peaks = LongLived<TfmPicsFFT>();
  const QTableWidget* firstBands = bands != nullptr ? bands->Grid('X', 1) : nullptr;
  const QTableWidget* firstPeaks = peaks != nullptr ? peaks->Grid('Y', 1) : nullptr;
  const int r = firstBands != nullptr ? firstBands->rowCount() : 5;
  const int p = firstPeaks != nullptr ? firstPeaks->rowCount() : 6;
  sheet.assign(f + 1, 1, bandsTitle + " X");
  sheet.assign(f + r + 2, 1, bandsTitle + " Y");
  sheet.assign(f + 2 * r + 3, 1, peaksTitle + " X");
  sheet.assign(f + 2 * r + p + 4, 1, peaksTitle + " Y");

  int w = 1;
  for (size_t k = 0; k < x.exported.size(); ++k) {
    const int slot = x.exported[k];
    const int column = w * static_cast<int>(k) + o + 2;
    int m = 0;
    if (bands != nullptr) {
      bands->AfficheInfos(slot, slot);
      AssignFilledColumns(sheet, bands->Grid('X', slot), f + 1, column);
      m = AssignFilledColumns(sheet, bands->Grid('Y', slot), f + r + 2, column);
    }
    if (peaks != nullptr) {
      peaks->AfficheInfos(slot, slot);
      AssignWholeGrid(sheet, peaks->Grid('X', slot), f + 2 * r + 3, column);
      AssignWholeGrid(sheet, peaks->Grid('Y', slot), f + 2 * r + p + 4, column);
    }
    w = std::max(m, 3) + 1;
  }
  if (x.withHeader) ExporteEntete(sheet, x, w, o);
}

void ExporteGraphe(Sheet& sheet, const XlExport& x, int graph) {
  const MeasureKind kind = x.currentKind();
  TfmGraph* page = LongLived<TfmGraph>();
  const bool coupled =
      kind != MeasureKind::Dynamic && kind != MeasureKind::Posture && kind != MeasureKind::Walkway;
  std::unique_ptr<LinesOff> lines;
  if (page != nullptr) {
    if (coupled && graph == kSpectrumGraph)
      lines = std::make_unique<LinesOff>(NamedControlOf<QCheckBox>(page, "cbRaies"));
    const GraphSelector selector = SelectorOf(kind);
    TfmGraph::SetItemIndex(NamedControlOf<QGroupBox>(page, selector.name), graph);
    (page->*selector.click)(nullptr);
  }
  const bool single =
      (graph == 5 && kind == MeasureKind::Coupled) || (graph == 1 && kind == MeasureKind::Posture);
  const int e = single ? 3 : 5;
  const GraphChart* upper = page != nullptr ? page->grX() : nullptr;
  const GraphChart* lower = page != nullptr ? page->grY() : nullptr;
  const std::string firstTitle = upper != nullptr ? WithoutLineEnd(upper->Title()) : "";
  const int first = FirstRow(sheet, x, 2, firstTitle);
  const int o = x.existing ? sheet.firstEmptyRun(first, 3) : 0;
  if (x.withHeader) ExporteEntete(sheet, x, e, o);
  if (upper == nullptr || lower == nullptr) return;

  for (size_t k = 0; k < x.exported.size(); ++k) {
    // A coupled slot's curve is its own; the graph page draws any other measurement alone.
    const int series = kind == MeasureKind::Coupled ? x.exported[k] : 1;
    const GraphCurve* curveX = series <= upper->CurveCount() ? upper->Curve(series - 1) : nullptr;
    const GraphCurve* curveY = series <= lower->CurveCount() ? lower->Curve(series - 1) : nullptr;
    std::vector<std::string> rows;
    std::string titles = firstTitle;
    std::string axes = upper->BottomTitle().toStdString() + "\t" + upper->LeftTitle().toStdString();
    if (!single) {
      titles += "\t\t" + WithoutLineEnd(lower->Title());
      axes += "\t" + lower->BottomTitle().toStdString() + "\t" + lower->LeftTitle().toStdString();
    }
    rows.push_back(titles);
    rows.push_back(axes);
    const int points = curveX != nullptr ? curveX->Count() : 0;
    for (int i = 0; i < points; ++i)
      rows.push_back(single ? Pair(curveX, i) : Pair(curveX, i) + "\t" + Pair(curveY, i));
    sheet.paste(first, e * static_cast<int>(k) + o + 2, JoinRows(rows));
  }
}

void ExporteCentres(Sheet& sheet, const XlExport& x) {
  const bool walkway = x.currentKind() == MeasureKind::Walkway;
  const std::string firstTitle = walkway ? "X - Pied1" : "X - Pied gauche";
  const int first = FirstRow(sheet, x, 2, firstTitle);
  const int o = x.existing ? sheet.firstEmptyRun(first, 2) - 1 : 0;
  if (x.withHeader) ExporteEntete(sheet, x, 7, o);

  for (size_t k = 0; k < x.exported.size(); ++k) {
    const TMesureSlot& s = x.model.Slot(x.exported[k]);
    std::vector<std::string> rows;
    int32_t steps = 0;
    std::string titles;
    if (walkway) {
      uint8_t firstFoot = 0;
      if (VDGetSummaryDRCalculation(s.AcqKey, &firstFoot, &steps) != 1) steps = 0;
      for (int32_t step = 1; step <= steps; ++step) {
        const std::string foot = "Pied" + std::to_string(step);
        titles += "X - " + foot + "\tY - " + foot + "\t";
      }
    } else {
      titles = "X - Pied gauche\tY - Pied gauche\tX - Pied droit\tY - Pied droit";
      if (s.Kind != MeasureKind::Dynamic && s.Kind != MeasureKind::Walkway)
        titles += "\tX - Global\tY - Global";
    }
    rows.push_back(titles);

    std::vector<float> sampleX, sampleY;
    if (s.Kind == MeasureKind::Coupled) {
      std::vector<uint8_t> a, b;
      VDGraphPost(s.PostureKey, 0, static_cast<uint8_t>(x.baseIndex), &a, &b);
      sampleX = Singles(a);
      sampleY = Singles(b);
    }
    // A coupled slot counts posture frames, each with the centres of its own pressure
    // image; the other kinds count pressure images.
    const int images = static_cast<uint16_t>(s.ImageCount);
    std::optional<LibraryFailure> failure;
    for (int j = 1; j <= images && !failure; ++j) {
      std::string row;
      float cx = 0, cy = 0;
      auto pair = [&] { return ShortestDecimal(cx) + "\t" + ShortestDecimal(cy) + "\t"; };
      // A position, no position (empty cells), or a failure that stops the sheet.
      auto centre = [&](const char* function, int32_t result, bool (*failed)(int32_t)) {
        if (result >= 1) return pair();
        if (failed(result)) failure = LibraryFailure{function, j, result};
        return std::string("\t\t");
      };
      if (walkway) {
        for (int32_t step = 0; step < steps && !failure; ++step)
          row += centre("VDGetCgCoordDR",
                        VDGetCgCoordDR(s.AcqKey, static_cast<uint16_t>(j - 1), step, &cx, &cy),
                        StepCentreFailed);
      } else {
        for (uint8_t foot : {1, 2}) {
          if (failure) break;
          row += centre("VDGetCgCoord",
                        VDGetCgCoord(s.AcqKey, static_cast<uint16_t>(j), foot, &cx, &cy),
                        CentreFailed);
        }
        if (s.Kind == MeasureKind::Posture && !failure) {
          const std::string global =
              centre("VDGetCgCoord", VDGetCgCoord(s.AcqKey, static_cast<uint16_t>(j), 0, &cx, &cy),
                     CentreFailed);
          row += global.size() > 2 ? global.substr(0, global.size() - 1) : std::string();
        }
        if (s.Kind == MeasureKind::Coupled && static_cast<size_t>(j) <= sampleX.size() &&
            static_cast<size_t>(j) <= sampleY.size())
          row += ShortestDecimal(sampleX[static_cast<size_t>(j - 1)]) + "\t" +
                 ShortestDecimal(sampleY[static_cast<size_t>(j - 1)]);
      }
      if (!failure) rows.push_back(row);
    }
    sheet.paste(first, 7 * static_cast<int>(k) + o + 2, JoinRows(rows));
    if (failure) {
      // One message for the sheet, never one per image: what was read stays.
      const std::string what =
          "Export Excel, feuille \"Centres de pression\" : " + failure->function +
          " a échoué (code " + std::to_string(failure->result) + ") à l'image " +
          std::to_string(failure->image) + " de la mesure " + std::to_string(s.AcqKey) + ".";
      WriteAppLog(what);
      platform::showMessage(
          what + "\nLa feuille s'arrête à l'image " + std::to_string(failure->image - 1) + ".",
          "Export Excel", platform::PromptIcon::Warning);
      return;
    }
  }
}

void ExporteCapteurs(Sheet& sheet, const XlExport& x) {
  // The library keeps a recording's log under its posture record's key.
  auto logOf = [&](int slot) -> std::optional<std::vector<std::string>> {
    const int32_t key = x.model.Slot(slot).PostureKey;
    if (key < 1) return std::nullopt;
    std::ifstream log(x.dataFolder / "Sensor" / (std::to_string(key) + ".log"), std::ios::binary);
    if (!log) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  };
  constexpr const char* kNotFound = "Données non trouvées";
  std::string firstTitle = kNotFound;
  if (!x.shown.empty())
    if (const auto lines = logOf(x.shown.front()); lines && !lines->empty())
      firstTitle = lines->front();
  const int first = FirstRow(sheet, x, 2, firstTitle);
  const int o = x.existing ? sheet.firstEmptyRun(first, 2) - 1 : 0;
  XlExport shown = x;
  shown.exported = x.shown;
  if (x.withHeader) ExporteEntete(sheet, shown, 4, o);

  for (size_t k = 0; k < shown.exported.size(); ++k) {
    const int a = 4 * static_cast<int>(k + 1) + o - 2;
    const auto lines = logOf(shown.exported[k]);
    if (!lines) {
      sheet.assign(first, a, kNotFound);
      continue;
    }
    for (size_t i = 0; i < lines->size(); ++i) {
      const std::string& line = (*lines)[i];
      const int row = first + static_cast<int>(i);
      // The headings of the offsets, calibration and samples parts stay whole.
      if (i == 0 || i == 2 || i == 4) {
        sheet.assign(row, a, line);
        continue;
      }
      const size_t one = line.find(';');
      if (one == std::string::npos) {
        sheet.assign(row, a + 2, line);
        continue;
      }
      const size_t two = line.find(';', one + 1);
      sheet.assign(row, a, line.substr(0, one));
      sheet.assign(
          row, a + 1,
          line.substr(one + 1, two == std::string::npos ? std::string::npos : two - one - 1));
      if (two != std::string::npos) sheet.assign(row, a + 2, line.substr(two + 1));
    }
  }
}

}  // namespace vard99
