// The sheets of the spreadsheet export that this program writes: the acquisition header
// block, the patient sheet and the calculations sheet, with the placement rules that let a
// later export sit beside an earlier one in the same workbook.
#pragma once

#include <QString>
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
  const Configuration& config;
  platform::db::Database& db;
  const TMesures& model;
  std::vector<int> exported;   // the exported exported, in slot order
  bool withHeader = true;   // "les informations concernant l'acquisition"
  bool existing = false;    // into a workbook opened from a file
  QString base;             // the posture view's base of analysis (coupled header)
  QString filter;           // the pressed posture filter's caption, else "Aucun"
  MeasureKind currentKind() const;
};

// A shoe size as stored, written as a sheet shows it: a whole number as the integer's
// text ("9,0" gives "9"), any other size as stored.
std::string ShoeSizeText(const std::string& stored);

// Header rows 1 to 16: titles in column 1, the k-th slot's facts in column
// step * (k - 1) + offset + 2.
void ExporteEntete(platform::workbook::Sheet& sheet, const XlExport& x, int step, int offset);
// Patient facts from row 1; the k-th slot in column o + k + 1 after the filled columns.
void ExportePatient(platform::workbook::Sheet& sheet, const XlExport& x);
// Footprint results, then posture or coupled parameters, per exported slot.
void ExporteCalculs(platform::workbook::Sheet& sheet, const XlExport& x);

}  // namespace vard99
