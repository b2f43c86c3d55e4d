// The process's default language: what GetUserDefaultUILanguage and its
// kin answer and the locale a new thread starts with (Russian, 1049, until
// someone says otherwise). Tests set it to see the other language's texts.
#pragma once

#include "win32ui/windef.h"

namespace win32ui
{

void SetProcessLanguage(LANGID language);
LANGID ProcessLanguage();

} // namespace win32ui
