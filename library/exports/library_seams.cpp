// The hooks start as "that object does not exist yet".
#include "exports/library_seams.h"

#include "settings/library_state.h"
#include "forms/message_box_window.h"
#include "forms/param_dyn_form.h"
#include "forms/param_pos_form.h"
#include "forms/progress_window.h"
#include "settings/unit_table.h"

namespace vardbox {

namespace {

// Fills the hooks with lambdas that forward to the form and unit table functions; callers reach
// them through one shared set whose members can be replaced.
LibrarySeams DefaultSeams() {
  LibrarySeams s;
  s.RebuildUnitTable = [] { RebuildUnitTable(); };
  s.CreateParamDialogs = [] {
    // Both flags are read when the hook runs, so they must be set before the call.
    if (HasParamDyn) CreateParamDynForm();
    if (HasParamPos) CreateParamPosForm();
  };
  s.CreateLibraryForms = [] {
    CreateMsgBoxForm();
    CreateProgressForm();
  };
  s.ReleaseLibraryForms = [] {
    ReleaseProgressForm();
    ReleaseMsgBoxForm();
    ReleaseParamPosForm();
    ReleaseParamDynForm();
  };
  s.RetranslateParamDyn = [] {
    if (TfmParamDyn* form = ParamDynForm()) form->Retranslate();
  };
  return s;
}
}  // namespace

LibrarySeams& Seams() {
  // Built on the first call and returned by reference, so a replaced hook stays in force for later
  // callers.
  static LibrarySeams seams = DefaultSeams();
  return seams;
}

}  // namespace vardbox
