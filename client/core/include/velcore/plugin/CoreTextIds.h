// The ids of the texts the client core asks for, named here once from
// rows/CoreTextIds.def: the core's code takes them by these names, the
// string rows of resources/*.rc.def hold their wording. For the core's own
// sources and rows; a plug-in names the texts of its own table itself.
#pragma once

#define VEL_CORE_TEXT(name, id) inline constexpr unsigned name = id;
#include "velcore/rows/CoreTextIds.def"
#undef VEL_CORE_TEXT
