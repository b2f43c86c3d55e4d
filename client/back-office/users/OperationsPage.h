// The user card's "Operations" page (dialog 214): bulk changes of the
// user's rights by classes through the rights editor (client codes on the
// dealer's side, right letters, firm codes of chosen classes) and the
// rights templates of USER_TEMPLATES, which also set the user's flags,
// news agencies, access and login validity. The page's work is done by
// the card's members (DlgUser.h, "perms"); this is the page procedure and
// what the page needs without a window.
// Window thread only.
#pragma once

#include "users/OperationsPageIds.h"
#include "common/CatalogCacheTypes.h"

#include "velcore/records/RoleRecords.h"

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace korrin::perms
{
// The window's ids by their short names.
using enum OperationsPageIds::Dialog;
using enum OperationsPageIds::Control;

// Texts.
inline constexpr unsigned TEXT_CODES_GROUP = 25447; // "Client code on the dealer's side (separated by '%c')"
inline constexpr unsigned TEXT_ASK_OPERATION = 25496;
inline constexpr unsigned TEXT_BAD_FIELD = 50164;
inline constexpr unsigned TEXT_INVALID_CODES = 25476;
inline constexpr unsigned TEXT_CHANGES_APPLIED = 25437;
inline constexpr unsigned TEXT_ASK_TEMPLATE = 50157;
inline constexpr unsigned TEXT_BAD_VALIDITY = 2094;
inline constexpr unsigned TEXT_BAD_MODULES = 2092;

// Client codes are at most this long.
inline constexpr unsigned CLIENT_CODE_LIMIT = 12;
// The longest login validity a template may set, in days.
inline constexpr int MAX_VALIDITY_DAYS = 365;
// How many invalid codes the message lists.
inline constexpr std::size_t INVALID_CODES_LISTED = 5;

// The page procedure of dialog 214; the creation parameter is the card.
INT_PTR CALLBACK OperationsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

// The typed codes as the page reads them: line feeds dropped, carriage
// returns turned into the delimiter, then split; false with the invalid
// codes when any.
bool ParseTypedCodes(const std::string& text, char delimiter, std::set<std::string>& codes,
                     std::vector<std::string>& invalid);
// The message for invalid codes: text 50164 with the group's text (at most
// 63 characters), then text 25476 and up to five codes, "\n..." for more.
std::string InvalidCodesMessage(const std::string& groupText, const std::vector<std::string>& invalid);
// The news agency codes after a template: a partial one adds, a full one
// replaces. viewNews: "View news" is due.
std::set<std::string> TemplateNews(const CInfoTemplate& chosen, const std::set<std::string>& current, bool& viewNews);
// The user's module rights after a template (client modules of kind 0,
// technological ones of kind 1): a full template empties both first; each
// entry of the template's module and item lists whose module (1001 and
// 1002 only of type 3001) and item exist among `all` gives the user's own
// right with the template's value, -1 going back to the global setting
// (no user, value 1). Answers the codes of the entries that do not exist:
// the module's identifier, "module.item" for an item.
std::vector<std::string> TemplateModules(const CInfoTemplate& chosen, const korrin::ModulesSet& all, int userId,
                                         korrin::ModulesSet& client, korrin::ModulesSet& tech);
} // namespace korrin::perms
