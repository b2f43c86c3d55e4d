// The Windows shell of the dealer-library module: what tessary.dll adds on
// Windows to the module's code, its entry point and the reader of its
// message texts, which it keeps as string-table resources of its own file.
#pragma once

#include <string>

#ifdef TESSARY_WIN_BUILD
#define TESSARY_WIN_API __declspec(dllexport)
#else
#define TESSARY_WIN_API __declspec(dllimport)
#endif

// The text of the message id in the language (0: the calling thread's
// locale), converted to the system's ANSI code page (windows-1251 on the
// servers); when the file has no texts in that language, those of the
// language the system chooses. Empty when there is no such text. Any thread.
TESSARY_WIN_API std::string LoadResourseString(int id, unsigned language);
