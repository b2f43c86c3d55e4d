// The ids of the dialog listing a group's classes: its template and its text,
// named here once for the dialog's code and its rows in
// resources/classgroups.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgShowSecClassesIds
{
#include "resources/DlgShowSecClassesIds.def"
};
