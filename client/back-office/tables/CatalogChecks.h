// The look-ups of the row panels' fields (the inUse column of the
// KORRIN_PANEL_FIELD rows of Catalogs.def): each answers whether another
// record already holds the typed text, the panel's catalog given.
#pragma once

#include <string>

class CCatalog;

namespace korrin::tables
{
// A news agency of the plug-in's news catalog has the code.
bool NewsCodeInUse(CCatalog* owner, const std::string& code);
// An organisation has the code (read as a number): of the panel's own
// catalog when it is the organisations catalog, else of the plug-in's.
bool OrganisationCodeInUse(CCatalog* owner, const std::string& code);
} // namespace korrin::tables
