// The editor's texts in the library's build language. Each library sets its
// language once, on entry to its exports; until then it is Russian (1049).
// Texts are code page 1251 bytes, as everywhere in the window model.
#pragma once

#include "vcl/SysUtils.h"
#include "win32ui/windef.h"

namespace scrivel
{

enum class TextId
{
#define SCRIVEL_TEXT(name, russian, english) name,
#include "resources/Texts.def"
    Count
};

constexpr LANGID kRussian = 1049;
constexpr LANGID kEnglish = 1033;

// The build language: 1049 for the Russian-text library, 1033 for the
// English-text one. Any other value is taken as English.
void SetBuildLanguage(LANGID language);
LANGID BuildLanguage();
bool RussianBuild();

// The text in the build language, or in the one given.
const vcl::AnsiString& Text(TextId id);
const vcl::AnsiString& Text(TextId id, LANGID language);

} // namespace scrivel
