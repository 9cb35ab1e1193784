// The hooks start as "that object does not exist yet".
#include "core/library_seams.h"

#include "core/progress_window.h"
#include "core/unit_table.h"

namespace vardbox {

namespace {

LibrarySeams DefaultSeams() {
  LibrarySeams s;
  s.RebuildUnitTable = [] { RebuildUnitTable(); };
  s.CreateParamDialogs = [] {};
  s.CreateLibraryForms = [] { CreateProgressForm(); };
  s.ReleaseLibraryForms = [] { ReleaseProgressForm(); };
  s.RetranslateParamDyn = [] {};
  return s;
}
}  // namespace

LibrarySeams& Seams() {
  static LibrarySeams seams = DefaultSeams();
  return seams;
}

}  // namespace vardbox
