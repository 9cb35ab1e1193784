// The hooks start as "that object does not exist yet".
#include "core/library_seams.h"

#include "core/library_state.h"
#include "core/message_box_window.h"
#include "core/param_dyn_form.h"
#include "core/param_pos_form.h"
#include "core/progress_window.h"
#include "core/unit_table.h"

namespace vardbox {

namespace {

// Hooks not set here stay empty, and calling an empty std::function throws, so their owners must
// install them first.
LibrarySeams DefaultSeams() {
  LibrarySeams s;
  s.RebuildUnitTable = [] { RebuildUnitTable(); };
  s.CreateParamDialogs = [] {
    if (HasParamDyn) CreateParamDynForm();
    if (HasParamPos) CreateParamPosForm();
  };
  s.CreateLibraryForms = [] {
    CreateMsgBoxForm();
    CreateProgressForm();
  };
  // Does not ask HasParamDyn or HasParamPos, which may have changed since the forms were created.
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
  // Built on the first call, so hooks can be installed even during static initialisation.
  static LibrarySeams seams = DefaultSeams();
  return seams;
}

}  // namespace vardbox
