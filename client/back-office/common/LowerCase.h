// A text in the window layer's lower case (the letters of the current code
// page included), as the panels compare the names and codes typed into them
// with the stored ones and with a filter. Any thread.
#pragma once

#include <windows.h>

#include <string>

namespace korrin
{
inline std::string LowerCase(std::string text)
{
    if (!text.empty())
        CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}
} // namespace korrin
