// The two requests that carry the administrator's user conditions to the
// server, which filters and searches the users itself: the alert form of a
// filter record, and the synchronous search for one page of the users that
// match a text (optionally narrowed by a base filter).
//
// Threads: the search keeps no state of its own and may run on any thread;
// what it stores goes through the users catalog's locked store. Building the
// filter's alert reads the shared trade-roles catalog when the filter names
// roles, so that form is built on the window thread (or with a role lookup
// of the caller's).
#pragma once

#include "common/UserFilterParams.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CAlert;
namespace Mivo
{
class CInfoRolePerm;
}

// The identifiers of the roles one name of the filter's role list means.
using RoleLookup = std::function<std::vector<int>(const std::string& name)>;

// The roles a name matches: its identifier equals the name read as a
// decimal number, or its name equals the name without regard to case.
std::vector<int> FindRolesByName(const std::map<int, Mivo::CInfoRolePerm>& roles, const std::string& name);

// Appends one condition alert per criterion that is set, in the order the
// server reads them; nothing for a record with no criterion set. The roles
// are looked up in the shared trade-roles catalog, or with roles when given.
void UserFilterToAlert(CAlert& alert, const korrin::UserFilterParams& filter);
void UserFilterToAlert(CAlert& alert, const korrin::UserFilterParams& filter, const RoleLookup& roles);

// The page selectors of the users table: the page that begins at a row of
// the list (narrowed by a text), and the page that holds a user. The page
// size is the plug-in's option.
void MakeFindByPositionAlert(CAlert& out, int firstIndex, const std::string& text, bool exactMatch, bool allColumns,
                             bool wholeList);
void MakeFindByUserAlert(CAlert& out, int userId);

// One page of the users that match text, sent and awaited (60 s). On a
// page reply the total (when not negative) goes to total and the page's
// identifiers into ids from firstIndex on, the list growing as needed with 0
// for positions not known; then the users the store lacks are fetched.
// Without a reply, on an error, or for another table or kind, total and ids
// stay as they are. base, when given, is copied: its own search fields are
// replaced by text and the two flags.
void FindUsersByFilter(const std::string& databaseName, const std::string& text, bool exactMatch, bool allColumns,
                       bool wholeList, uint32_t firstIndex, int32_t& total, std::vector<int32_t>& ids,
                       const korrin::UserFilterParams* base);

// The reply part of the search: true when the reply is a page of the users
// table, with total and ids updated as above (from the reply's first row
// index) and the page's identifiers in pageIds. A page that would land
// beyond the total the reply gives is refused whole.
bool ReadFindUsersReply(CAlert& reply, int32_t& total, std::vector<int32_t>& ids, std::vector<int>& pageIds);

// The count user identifiers of a page reply's list, read from list as the
// server writes them (unsigned); the caller has checked that list holds them.
std::vector<int> ReadPageIds(CAlert& list, unsigned count);
