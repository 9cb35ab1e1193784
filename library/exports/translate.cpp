// VDTranslate: the language of the library's texts.
#include "exports/run_export.h"
#include "settings/dictionary.h"
#include "exports/library_seams.h"
#include "vardbox.h"

VD_EXPORT bool VDTranslate(int32_t language) {
  return vardbox::RunExport(false, [&]() -> bool {
    vardbox::SelectDictionaryLanguage(language);
    vardbox::Seams().RebuildUnitTable();
    vardbox::Seams().RetranslateParamDyn();
    return true;
  });
}
