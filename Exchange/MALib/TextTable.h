// The bilingual text tables of the deliverables: rows {id, English (1033),
// Russian (1049)} written in UTF-8 in a definition file, looked up by id.
// A deliverable keeps its rows in one array and hands out the texts in the
// form it needs (UTF-8, or the one-byte Cyrillic code page).
//
//   const Library::TextRow kRows[] = {
//   #define MY_TEXT(id, english, russian) {id, english, russian},
//   #include "MyTexts.def"
//   #undef MY_TEXT
//   };
//   const Library::TextRow* row = Library::FindText(kRows, id);
#pragma once

#include <cstddef>

namespace Library
{

// Language ids of the tables.
inline constexpr unsigned TextLanguageEnglish = 1033;
inline constexpr unsigned TextLanguageRussian = 1049;

struct TextRow
{
    unsigned id;
    const char* english;
    const char* russian;

    // The UTF-8 text in the language: Russian for 1049, English for any other.
    const char* In(unsigned language) const { return language == TextLanguageRussian ? russian : english; }
};

// The row of id, or null.
template <std::size_t N>
const TextRow* FindText(const TextRow (&rows)[N], unsigned id)
{
    for (const TextRow& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace Library
