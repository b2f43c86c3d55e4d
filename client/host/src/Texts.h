// The program's own texts (TarvelTexts.def), in the language of the thread:
// English, or Russian under 1049.
#pragma once

#include <string>

#include "windows.h"

namespace tarvel
{

enum TextId : UINT
{
#define TARVEL_TEXT(id_, name_, english_, russian_) name_ = id_,
#include "TarvelTexts.def"
#undef TARVEL_TEXT
};

// The text of id from the program's string table (code page 1251).
std::string Text(TextId id);
// The text of id with its %s places filled in order.
std::string Text(TextId id, const std::string& first, const std::string& second = {});

// The language the desktop's locale names (LC_ALL, else LC_MESSAGES, else
// LANG): 1049 for Russian, else 1033.
int DesktopLanguage();
// The window model's language for every resource, text and box from now
// on: the process's and this thread's.
void UseLanguage(int language);

} // namespace tarvel
