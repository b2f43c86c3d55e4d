// Messages built from the plug-in's texts. A server's or a person's text
// only ever fills an argument, never the format, and is cut to MESSAGE_LIMIT
// characters first.
#pragma once

#include "kit/Vocabulary.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace korrin
{
inline constexpr std::size_t MESSAGE_LIMIT = 1024;

inline std::string Bounded(const std::string& text)
{
    return text.size() > MESSAGE_LIMIT ? text.substr(0, MESSAGE_LIMIT) : text;
}

template <class... Args>
std::string FormatText(const char* format, Args... args)
{
    std::vector<char> buffer(MESSAGE_LIMIT * 3 + 1, '\0');
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    std::snprintf(buffer.data(), buffer.size(), format, args...);
#pragma GCC diagnostic pop
    return buffer.data();
}

// An edit field's cue: the control takes it in wide characters, so the
// text goes through the ANSI code page.
inline void SetCueBanner(HWND edit, const std::string& text)
{
    std::vector<WCHAR> wide(text.size() + 1, 0);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    SendMessageA(edit, EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(wide.data()));
}

// The text of that id as the format.
template <class... Args>
std::string FormatTextId(unsigned id, Args... args)
{
    return FormatText(Text(id).c_str(), args...);
}
} // namespace korrin
