// The library's dictionary: the translated texts of its forms, by language index.
#pragma once

#include <cstdint>
#include <string>

namespace vardbox {

// The language index the host would get for a language it does not list.
constexpr int32_t kDefaultDictionaryIndex = 1;

// The dictionary language index of a Windows primary language identifier.
int32_t DictionaryIndexForLanguage(int32_t language);

// Selects the dictionary language from a Windows primary language identifier.
void SelectDictionaryLanguage(int32_t language);
// The selected language index; 0 until a language is selected (texts as written).
int32_t DictionaryIndex();

// The text in the selected language; the text itself when the dictionary has none.
std::string Translate(const std::string& text);
// Adds a translation of `text` for a language index.
void AddTranslation(int32_t index, const std::string& text, const std::string& translated);

}  // namespace vardbox
