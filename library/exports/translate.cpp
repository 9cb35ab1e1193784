// VDTranslate: the language of the library's texts.
#include "exports/run_export.h"
#include "settings/dictionary.h"
#include "forms/param_dyn_form.h"
#include "settings/unit_table.h"
#include "vardbox.h"

VD_EXPORT bool VDTranslate(int32_t language) {
  return vardbox::RunExport(false, [&]() -> bool {
    // The language is switched first, so that the unit table and the dialog are rebuilt with the
    // new dictionary already selected.
    vardbox::SelectDictionaryLanguage(language);
    vardbox::RebuildUnitTable();
    vardbox::RetranslateParamDynForm();
    return true;
  });
}
