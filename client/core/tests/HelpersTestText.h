// Test texts written in UTF-8 and compared as the 1251 bytes the window
// model carries.
#pragma once

#include "windows.h"

#include <string>

inline std::string To1251(const std::string& utf8)
{
    // Length -1 makes the count include the terminating null, so "Да" gives 3 units.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, reinterpret_cast<LPWSTR>(wide.data()), units);
    const int bytes =
        WideCharToMultiByte(1251, 0, reinterpret_cast<LPCWSTR>(wide.data()), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(1251, 0, reinterpret_cast<LPCWSTR>(wide.data()), -1, out.data(), bytes, nullptr, nullptr);
    // Drops the counted terminator: 3 bytes for "Да" become 2. If the conversion gave 0 bytes, the
    // check keeps size() - 1 from wrapping.
    out.resize(out.empty() ? 0 : out.size() - 1);
    return out;
}
