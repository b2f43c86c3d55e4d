// What the fuzz targets of a plug-in's reply readers share: the plug-in
// started as the program starts it, without the server exchange, and a host
// window its catalogs are shown in.
#pragma once

#include "velcore/catalog/WndTable.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/PluginZNT.h"

#include <windows.h>

namespace clientfuzz
{
// Init over the host window with a program that hands out menu ids, then
// connected; the plug-in's handle. The table is the plug-in's entry table,
// kept by the caller.
inline void* StartOffline(CPluginZNT& plugin, _CLIENT2PL_FUNC& table, HWND window)
{
    _PL2CLIENT_FUNC program{};
    program.CLIENT_GetNewMenuID = []
    {
        static int next = 41000;
        return next++;
    };
    _MODULE module;
    module.programHandle = 12;
    module.firstWindow = window;
    module.secondWindow = window;
    void* handle = plugin.Init(&table, &program, &module, nullptr, true);
    plugin.OnConnect();
    return handle;
}

// A shown host window of a class of its own, with the table windows' class
// registered for the catalogs shown in it.
inline HWND MakeHost(HINSTANCE module, const char* className, const char* title, int width, int height)
{
    WNDCLASSA host{};
    host.lpfnWndProc = &DefWindowProcA;
    host.hInstance = module;
    host.lpszClassName = className;
    RegisterClassA(&host);
    WNDCLASSA table{};
    if (!GetClassInfoA(module, g_szWndClassNameTable, &table))
    {
        table.lpfnWndProc = &WndProc;
        table.hInstance = module;
        table.lpszClassName = g_szWndClassNameTable;
        RegisterClassA(&table);
    }
    return CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, height, nullptr,
                           nullptr, module, nullptr);
}
} // namespace clientfuzz
