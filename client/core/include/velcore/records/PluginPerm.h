// A module's separate right as a user holds it: the mapped value of a
// client module's permission map.
#pragma once

#include "velcore/records/RecordShape.h"

#include <string>

#include "velcore/rows/PluginPerm.def"

class VELCORE_API PLUGIN_PERM
{
public:
    VEL_RECORD_DECLARE(PLUGIN_PERM, CONSTRUCTOR, COPY, MOVES, DESTRUCTOR, ASSIGN)

    VEL_DECLARE_FIELDS(VEL_PLUGIN_PERM_FIELDS)
};
