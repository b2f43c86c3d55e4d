#include "tessary.h"

#include <windows.h>

#include <cstring>

namespace
{

// The module's own file: every resource lookup goes to it.
HINSTANCE g_instance = nullptr;

constexpr int kTextBuffer = 1024;
constexpr int kLongestText = 1022;

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_instance = instance;
    return TRUE;
}

std::string LoadResourseString(int id, unsigned language)
{
    const WORD lang = static_cast<WORD>(language != 0 ? language : LOWORD(GetThreadLocale()));
    // Sixteen texts a block, block numbers from 1.
    const unsigned block = (static_cast<unsigned>(id) >> 4) + 1;
    const unsigned entry = static_cast<unsigned>(id) & 15;

    HRSRC found = FindResourceExW(g_instance, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(block), lang);
    if (found == nullptr)
        found = FindResourceW(g_instance, MAKEINTRESOURCEW(block), MAKEINTRESOURCEW(6));
    if (found == nullptr)
        return std::string();
    const HGLOBAL loaded = LoadResource(g_instance, found);
    const auto* data = loaded != nullptr ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
    if (data == nullptr)
        return std::string();
    const DWORD size = SizeofResource(g_instance, found) / sizeof(WCHAR);

    // Each entry: its length in UTF-16 units, then that many units.
    DWORD at = 0;
    for (unsigned skip = 0; skip < entry; ++skip)
    {
        if (at >= size)
            return std::string();
        at += 1 + data[at];
    }
    if (at >= size || data[at] == 0)
        return std::string();
    const DWORD length = data[at];
    if (at + 1 + length > size)
        return std::string();

    char text[kTextBuffer] = {};
    const int written = WideCharToMultiByte(CP_ACP, 0, data + at + 1, static_cast<int>(length), text, kTextBuffer - 1,
                                            nullptr, nullptr);
    if (written <= 0)
        return std::string();
    const std::size_t cut = std::min<std::size_t>(static_cast<std::size_t>(written), kLongestText);
    return std::string(text, cut);
}
