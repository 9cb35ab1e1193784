// VDTranslate: the language of the library's texts.
#include "settings/dictionary.h"
#include "exports/library_seams.h"
#include "vardbox.h"

VD_EXPORT bool VDTranslate(int32_t language) {
  try {
    vardbox::SelectDictionaryLanguage(language);
    vardbox::Seams().RebuildUnitTable();
    vardbox::Seams().RetranslateParamDyn();
    return true;
  } catch (...) {
    return false;
  }
}
