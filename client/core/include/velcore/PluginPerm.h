// A module's separate right as a user holds it: the mapped value of a
// client module's permission map.
#pragma once

#include "velcore/RecordShape.h"

#include <string>

class VELCORE_API PLUGIN_PERM
{
public:
    PLUGIN_PERM();
    PLUGIN_PERM(const PLUGIN_PERM& other);
    PLUGIN_PERM(PLUGIN_PERM&& other) noexcept;
    ~PLUGIN_PERM();
    PLUGIN_PERM& operator=(const PLUGIN_PERM& other);
    PLUGIN_PERM& operator=(PLUGIN_PERM&& other) noexcept;

    int m_userId = -1;
    std::string m_desc;
    int m_value = 0;
};
