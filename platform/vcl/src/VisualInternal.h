// What the visual units share inside the library: reading property texts
// of form definitions.
#pragma once

#include <initializer_list>
#include <vector>

#include "windows.h"

#include "vcl/Graphics.h"

namespace vcl::internal
{

// "1", "0", "True", "False" (any case); anything else raises EConvertError.
bool BoolValue(const AnsiString& text);
// A colour name of the library ("clBtnFace", "clRed"), or a number
// ("$00FF00", "16711680").
TColor ColorValue(const AnsiString& text);
// The index of the name in names; EConvertError for another text.
int EnumValue(const AnsiString& text, std::initializer_list<const char*> names);
// Items separated by "|" ("a|b|c").
std::vector<AnsiString> SplitItems(const AnsiString& text);
// Adds each of the items of such a text to the list.
void AddItems(TStrings& list, const AnsiString& text);

// A style bit of a window, set or cleared; whether the window has it.
void SetStyleBit(HWND window, DWORD bit, bool on);
bool HasStyle(HWND window, DWORD bit);

// The library's own texts, in the thread's text language.
enum class TextId
{
#define VCL_TEXT(id, russian, english) id,
#include "VisualTexts.def"
#undef VCL_TEXT
};
AnsiString Text(TextId id);

// MessageBoxA with its buttons labelled in the thread's text language
// (set when the box activates, through the HCBT_ACTIVATE hook).
int MessageBoxInLanguage(HWND owner, const char* text, const char* caption, UINT flags);
// A definition's UTF-8 text in code page 1251.
AnsiString FromUtf8(const char* text);

} // namespace vcl::internal
