// A module's separate right as a user holds it: the mapped value of a
// client module's permission map.
#pragma once

#include "velcore/RecordShape.h"

#include <string>

#include "velcore/rows/PluginPerm.def"

class VELCORE_API PLUGIN_PERM
{
public:
    PLUGIN_PERM();
    PLUGIN_PERM(const PLUGIN_PERM& other);
    PLUGIN_PERM(PLUGIN_PERM&& other) noexcept;
    ~PLUGIN_PERM();
    PLUGIN_PERM& operator=(const PLUGIN_PERM& other);
    PLUGIN_PERM& operator=(PLUGIN_PERM&& other) noexcept;

    VEL_DECLARE_FIELDS(VEL_PLUGIN_PERM_FIELDS)
};
