// The state the dealer-library module keeps per server port, its one module
// lock, and the calls between this module and the main database module.
//
// g_Locker guards every port's holder, opener, language and rights tables,
// the command layer's change log and class lists, and every call into the
// dealer-library function layer's registry, which takes no lock of its own
// (a store normalises its text in a library of its own, without it). It is
// recursive: a release reports to the main database module, which asks
// GetDLInUse back on the same thread. g_mapDL_work gains entries only in
// InitDB, before any request; requests only read the map itself.
#pragma once

#include "Thread.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CAlert;

// Kinds of users as the main database module tells them.
namespace DealLibUserKind
{
constexpr int None = 0;
constexpr int Admin = 1;
constexpr int Usual = 2;
constexpr int SubBroker = 3;
} // namespace DealLibUserKind

// What a user may do with the port's libraries: the two bits of the
// dealer-library right.
namespace DealLibRight
{
constexpr int Read = 1;
constexpr int Edit = 2;
} // namespace DealLibRight

// The state of one port.
struct tagDL_work
{
    int port = 0;
    // Library name to the full path of its file.
    std::map<std::string, std::string> mapFirmFile;
    // Library path to (holder's user id, busy flag); (0, 0) is free.
    std::map<std::string, std::pair<int, int>> mapFileHolder;
    // Library path to the users that opened it through the command layer.
    std::map<std::string, std::set<int>> mapFileOpened;
    // User id to the language of his texts (1033, 1049).
    std::map<int, int> mapUserLanguage;
    // User id to his dealer-library right bits, asked once per connection.
    std::map<int, int> mapUserRights;
};

extern Library::Thread::Mutex g_Locker;

// The per-port states.
std::map<int, tagDL_work>& DLWorkMap();
// The port's state, or null for a port InitDB never saw.
tagDL_work* FindDLWork(int port);
// The largest library text an audit record carries whole on the port.
uint32_t GetMaxDeallibSize(int port);
void SetMaxDeallibSize(int port, uint32_t size);
// The module version (three numbers) that administrator clients must match.
const std::string& ModuleVersion();
void SetModuleVersion(const std::string& version);

// ---- library sessions (callers hold g_Locker)

// The path of a library name of the port; empty for a name it does not offer.
std::string LibraryPath(const tagDL_work& state, const std::string& name);
// The holder entry of the path; (0, 0) for a path the port does not list.
std::pair<int, int> HolderOf(const tagDL_work& state, const std::string& path);
// The whole library file into text; false when it cannot be read.
bool ReadLibraryFile(const std::string& path, std::string& text);
// True when some user of any port other than (port, user) holds the file.
bool IsHeldByOther(const std::string& path, int port, int user);
// True when any user of any port holds the file.
bool IsHeldAnywhere(const std::string& path);
// True when the user opened the firm's library of this port through the
// command layer.
bool IsOpenedBy(const tagDL_work& state, int user, const std::string& firm);
// True when the user opened some library of this port.
bool HasOpenedAny(const tagDL_work& state, int user);
// Frees the user's write hold on the path and reports his activity.
void ReleaseLibrary(tagDL_work* state, const std::string& path, int user, int port);
// Gives the user the write hold on the path.
void TakeHold(tagDL_work& state, const std::string& path, int user);
// The number of write holds granted on the path so far, on any port: a
// store that does its slow part without the lock checks on its return that
// the hold it began under is still the one in place.
uint64_t HoldGeneration(const std::string& path);

// The path a firm's library was last loaded from into the function layer
// (empty when none is loaded through this module).
std::string LoadedFrom(const std::string& firm);
void SetLoadedFrom(const std::string& firm, const std::string& path);

// The user's right bits on the port (DealLibRight); kinds 0 and 3 have none.
// Asked of the main database module once and kept until Reset.
int LibraryRights(tagDL_work& state, int user, int kind, int port, const std::string& host);

// ---- calls into the main database module, bound by name at every call

// The user's kind (DealLibUserKind); None when the main module is missing.
namespace MainModule
{
int WhoIsIt(int user, int port);
}
void NotifyDLUserConnected(int user, int port, int state);
// Sends a dealer-library audit record (21 items); 0 when the main module is
// missing, 1 when auditing is off, else the main module's answer. An item
// 20 longer than the port's MaxDeallibSize is replaced by its size.
int SendDealLibAudit(int port, int user, const std::string& action, std::vector<std::string> items);
// The 21 items of an audit record, each marked as no value.
std::vector<std::string> NewAuditItems();
// The rows alert of a main-module table reply (the table name, three
// integers, the rows), its row count in count. Raises CAlertException for a
// reply of another layout.
CAlert TableReplyRows(CAlert& reply, int& count);
// The main database module's Execute; false when it is not loaded.
bool MainModuleExecute(const std::string& function, CAlert& alert, int user, int port, const std::string& host);

// The module's message text of the id in the language (0 counts as 1033);
// empty for an unknown id or language.
std::string LoadResourseString(int id, int language);
// The message text in the user's language on the port (1049 when unset).
std::string UserText(tagDL_work& state, int user, int id);

// The current thread id as the audit records carry it.
std::string ThreadIdText();

// ---- the module functions of whole-library transfer

int UserInit(CAlert& alert, int user, int kind, tagDL_work& state, int port, const std::string& host);
int GetDLList(CAlert& alert, int user, tagDL_work& state);
int GetDLFile(CAlert& alert, int user, int kind, tagDL_work& state, int port, const std::string& host);
int SaveDLFile(CAlert& alert, int user, int kind, tagDL_work& state, int port, const std::string& host);
