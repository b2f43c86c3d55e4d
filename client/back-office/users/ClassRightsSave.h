// The user card's rights by classes on the wire: the three ReplaceTable
// requests that save them (USER_SC, USER_SP_SF_ST, USER_ST), the rights
// templates the card reads from USER_TEMPLATES, and the checks the card
// runs before a save (firm codes, dealer codes, allowed client codes).
//
// The builders and readers here know nothing of windows, so the shapes
// can be checked on their own; the card's members that use them are
// defined in ClassRightsSave.cpp.
#pragma once

#include "velcore/records/RoleRecords.h"
#include "velcore/records/UserRecords.h"

#include "Alert.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korrin::perms
{
inline constexpr int TYPE_USER_SC = 12;
inline constexpr int TYPE_USER_SP_SF_ST = 25;
inline constexpr int TYPE_USER_TEMPLATES = 41;
inline constexpr int TYPE_USER_ST = 74;
inline constexpr int SAVE_TIMEOUT_MS = 60000;

// Texts of the checks.
inline constexpr unsigned TEXT_FORBIDDEN_FOR_CLASSES = 2166; // "For class(es): %s.\nForbidden to add ..."
inline constexpr unsigned TEXT_FORBIDDEN_CODES = 2168;
inline constexpr unsigned TEXT_ERROR = 50130;
// The lengths after which a joined list of client codes, or of class
// codes, ends with "..".
inline constexpr std::size_t FORBIDDEN_CODES_LIMIT = 768;
inline constexpr std::size_t FORBIDDEN_CLASSES_LIMIT = 196;
// The longest news agency code a template carries.
inline constexpr std::size_t NEWS_CODE_LIMIT = 128;

// NEWROW of USER_SC: per class with codes [class, count, code, ...].
CAlert ClientCodeRows(const CInfoUserSecClient& client);
// NEWROW of USER_SP_SF_ST: per class with a mode the named pairs USER_ID,
// SECURITY_CLASS_ID, CLIENT_CODE and, unless the user is in trade roles,
// MODE (letters by byte) and FIRM_ID.
CAlert ClassRightRows(const CInfoUserSecPerm& perm, const CInfoUserSecFirm& firm, int userId, bool inTradeRoles);
// NEWROW of USER_ST: key, entry, key, entry ...; entries are alert images.
CAlert ClassTagRows(const std::map<int, std::string>& entries);
// The whole ReplaceTable request: database, function, number, and the
// TABLENAME, NEWROW and KEYROW {USER_ID} parameters.
CAlert ReplaceTableAlert(const std::string& database, int number, const char* table, const CAlert& rows, int userId);

// The USER_TEMPLATES reply's result: a count and an alert with that many
// templates. The map is replaced only when every template reads; false
// with the reason otherwise (the map untouched).
bool ReadTemplates(int count, CAlert& templates, std::map<std::string, CInfoTemplate>& out, std::string& error);
// The same from a whole reply of the connection library (target,
// function, number, error flag, then the six result fields and the result).
bool ReadTemplatesReply(const char* reply, int size, std::map<std::string, CInfoTemplate>& out, std::string& error);

// The codes of the map (class identifier order) joined by ", ".
std::string JoinClassCodes(const std::map<int, std::string>& classes);
} // namespace korrin::perms
