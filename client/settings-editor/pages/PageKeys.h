// The keys the pages' key-press handlers name, and the characters their
// code edits and grids let through.
#pragma once

#include "text/KeyChars.h"

namespace scrivel
{

// The control keys a code edit or grid always lets through: copy (3),
// Backspace, Enter, paste (22) and cut (24).
constexpr bool PassingControlKey(char key)
{
    return key == 3 || key == kBackspace || key == kEnter || key == 22 || key == 24;
}

// A Latin letter or a digit.
constexpr bool LatinLetterOrDigit(char key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

// A Latin or Cyrillic letter (Ё and ё among them) or a digit.
constexpr bool LetterOrDigit(char key)
{
    const unsigned char c = static_cast<unsigned char>(key);
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0 || c == 0xA8 ||
           c == 0xB8;
}

} // namespace scrivel
