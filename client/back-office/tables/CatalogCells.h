// What the plain tables' cells show that is more than a field (the
// expressions of the KORRIN_CELL rows of Catalogs.def), and the plug-in's
// other windows that show the same.
#pragma once

#include "Domain/CInfoSecurityTag.h"

#include <string>

namespace korrin::tables
{
// The locale whose tags are named by their first name.
inline constexpr unsigned RUSSIAN_LOCALE = 1049;
inline constexpr unsigned TEXT_LOGICAL = 4208; // "Logical"
inline constexpr unsigned TEXT_LIST = 4209;    // "List"

// The tag's name in the thread's locale: the first name for Russian, the
// second otherwise.
const std::string& TagDisplayName(const Mivo::CInfoSecurityTag& tag);
// "Logical" for a tag of type 'B', "List" for 'E', nothing for any other.
std::string TagTypeText(const Mivo::CInfoSecurityTag& tag);
} // namespace korrin::tables
