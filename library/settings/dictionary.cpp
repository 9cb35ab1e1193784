/*
 * Translates form texts through a map keyed by dictionary index and source text. A Windows
 * language is first turned into an index, which Translate then combines with the text for its
 * lookup. The selected index and the texts live in one shared object, which has no lock of its
 * own.
 */
#include "settings/dictionary.h"

#include <map>
#include <utility>

namespace vardbox {

namespace {

struct LanguageRow {
  int32_t language;  // Windows primary language identifier
  int32_t index;     // dictionary language index
};
constexpr LanguageRow kLanguages[] = {
    {6, 10}, {7, 6},  {8, 9},  {9, 1},  {10, 4},  {12, 3},  {14, 13},
    {16, 2}, {17, 7}, {19, 5}, {21, 8}, {22, 12}, {25, 11}, {31, 14},
};

struct Dictionary {
  int32_t index = 0;
  std::map<std::pair<int32_t, std::string>, std::string> texts;
};

Dictionary& TheDictionary() {
  static Dictionary dictionary;
  return dictionary;
}

}  // namespace

int32_t DictionaryIndexForLanguage(int32_t language) {
  for (const LanguageRow& row : kLanguages) {
    // Language 7 gives index 6; 11 is not listed and gets the default.
    if (row.language == language) return row.index;
  }
  return kDefaultDictionaryIndex;
}

void SelectDictionaryLanguage(int32_t language) {
  TheDictionary().index = DictionaryIndexForLanguage(language);
}

int32_t DictionaryIndex() {
  return TheDictionary().index;
}

std::string Translate(const std::string& text) {
  Dictionary& d = TheDictionary();
  const auto it = d.texts.find({d.index, text});
  return it == d.texts.end() ? text : it->second;
}

void AddTranslation(int32_t index, const std::string& text, const std::string& translated) {
  // A second translation for the same index and text replaces the first.
  TheDictionary().texts[{index, text}] = translated;
}

}  // namespace vardbox
