/*
 * Reads the norm bounds from a database table. SelectNorm moves the table's cursor and
 * CurrentNormBox reads the row it stands on, so the selection must come first, and it holds for
 * every user of that table.
 */
#include "drawing/norm_box.h"

#include "settings/data_module.h"
#include "settings/library_state.h"

namespace vardbox {

namespace {

constexpr const char* kNormKeyField = "PK_NORME";
constexpr const char* kMeanXMinField = "XMoy_Min";
constexpr const char* kMeanXMaxField = "XMoy_Max";
constexpr const char* kMeanYMinField = "YMoy_Min";
constexpr const char* kMeanYMaxField = "YMoy_Max";

platform::db::Table* NormTable() {
  if (!DataModule || !DataModule->tNorm.isOpen()) return nullptr;
  return &DataModule->tNorm;
}

}  // namespace

bool CurrentNormBox(TNormBox& box) {
  platform::db::Table* norms = NormTable();
  // The box keeps its earlier values on this path, so callers must test the result.
  if (!norms || norms->isEmpty() || norms->recNo() < 0) return false;
  box.XMin = norms->field(kMeanXMinField).asDouble();
  box.XMax = norms->field(kMeanXMaxField).asDouble();
  box.YMin = norms->field(kMeanYMinField).asDouble();
  box.YMax = norms->field(kMeanYMaxField).asDouble();
  return true;
}

bool SelectNorm(int32_t key) {
  platform::db::Table* norms = NormTable();
  return norms && norms->locate(kNormKeyField, platform::db::Value(key));
}

}  // namespace vardbox
