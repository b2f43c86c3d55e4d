// The program's record of a loaded plug-in, filled by the program and copied
// by value at Init; message 9 of PluginCallback hands a copy back.
#pragma once

#include "velcore/plugin/PluginDescriptors.h"
#include "velcore/plugin/PluginTypes.h"

#include <cstdint>

inline constexpr int MODULE_PATH_SIZE = 260;

struct _MODULE
{
    // The program's handle of this plug-in: CLIENT_Notify's first argument.
    std::uintptr_t programHandle = 0;
    // Receives WM_MDIGETACTIVE.
    HWND firstWindow = nullptr;
    // Owns the base's message boxes; receives WM_MDIRESTORE.
    HWND secondWindow = nullptr;
    // The program's file name without folder (and without ".exe").
    char exeName[MODULE_PATH_SIZE] = {};
    // Further paths or names of the program, copied and not read.
    char paths[4][MODULE_PATH_SIZE] = {};
    ZNT_FONT_SETTINGS fonts;
};
