// The sheets of the spreadsheet export that this program writes: the acquisition header
// block, the patient sheet and the calculations sheet, with the placement rules that let a
// later export sit beside an earlier one in the same workbook.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/workbook/workbook.h"
#include "shell/measure_kind.h"

namespace platform::db {
class Database;
}

namespace vard99 {

struct Configuration;
class TMesures;

struct XlExport {
  Configuration& config;
  platform::db::Database& db;
  const TMesures& model;
  std::vector<int> exported;         // the exported drawnSlots, in slot order
  bool withHeader = true;            // "les informations concernant l'acquisition"
  bool existing = false;             // into a workbook opened from a file
  QString base;                      // the posture view's base of analysis (coupled header)
  QString filter;                    // the pressed posture filter's caption, else "Aucun"
  int baseIndex = 0;                 // the same base's index, as the library takes it
  std::vector<int> shown;            // every slot the posture view shows, whatever the kind
  std::filesystem::path dataFolder;  // the database folder, where sensor logs are kept
  MeasureKind currentKind() const;
};

// A shoe size as stored, written as a sheet shows it: a whole number as the integer's
// text ("9,0" gives "9"), any other size as stored.
std::string ShoeSizeText(const std::string& stored);

// Header rows 1 to 16: titles in column 1, the k-th slot's facts in column
// step * (k - 1) + offset + 2.
void ExporteEntete(platform::workbook::Sheet& sheet, const XlExport& x, int step, int offset);
// The 12-zone export's header, rows 1 to 13: titles in column 1, the slot's facts in
// column offset + 2.
void ExporteEnteteZones(platform::workbook::Sheet& sheet, const XlExport& x, int slot, int offset);
// The medio-lateral export's header, rows 1 to 12: the k-th slot's facts in column
// step * (k - 1) + offset + 2.
void ExporteEnteteLateral(platform::workbook::Sheet& sheet, const XlExport& x,
                          const std::vector<int>& drawnSlots, int step, int offset);
// Patient facts from row 1; the k-th slot in column o + k + 1 after the filled columns.
void ExportePatient(platform::workbook::Sheet& sheet, const XlExport& x);
// Footprint results, then posture or coupled parameters, per exported slot; a walkway's
// step results and spatio-temporal table instead (ExportePiste).
void ExporteCalculs(platform::workbook::Sheet& sheet, const XlExport& x);
void ExportePiste(platform::workbook::Sheet& sheet, const XlExport& x);

// "Calculs FFT": per exported slot the band and peak grids of the spectral windows.
void ExporteFFT(platform::workbook::Sheet& sheet, const XlExport& x);
// A graph of the graph page, drawn for the current kind: per exported slot its titles and
// the x/y points of its curve on each chart.
void ExporteGraphe(platform::workbook::Sheet& sheet, const XlExport& x, int graph);
// "Centres de pression": per exported slot the centre of pressure image by image.
void ExporteCentres(platform::workbook::Sheet& sheet, const XlExport& x);
// "Données capteurs": per shown slot the sensor log the library kept for its recording.
void ExporteCapteurs(platform::workbook::Sheet& sheet, const XlExport& x);

// The shortest text that reads back to the same number.
std::string ShortestDecimal(double value);
std::string ShortestDecimal(float value);

}  // namespace vard99
