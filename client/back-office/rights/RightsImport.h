// The rights-import files and what the import sends of them: the reader of
// the text file (bracketed sections ADD, UPDATE, REMOVE and GENERAL; records
// "user_class=code, code"), the entries it keeps per action, and the batches
// the import dialogs (RightsImportDialogs.h) send to the server in one
// "CommandOnTable" on the table "IMPORT" after another. Nothing here touches
// a window or the connection, so the reading can be checked and measured on
// its own.
#pragma once

#include "Alert.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korrin::rightsimport
{
inline constexpr const char* TABLE_IMPORT = "IMPORT";
inline constexpr const char* COMMAND_CLIENT_CODES = "CLIENT_CODES";
inline constexpr const char* COMMAND_NEWS_AGENCIES = "NEWS_AGENCIES";
inline constexpr const char* STATUS_BUSY = "Database is busy";
inline constexpr int MAX_CODE_LENGTH = 12;
inline constexpr int SMALL_BATCH = 1000;
inline constexpr int LARGE_BATCH = 10000;

// Texts the reading fills in.
enum ImportText : unsigned
{
    TEXT_CLIENT_CODE = 24520,
    TEXT_USER_NOT_FOUND = 24539,
    TEXT_CLASS_NOT_FOUND = 24540,
    TEXT_CANT_OPEN = 25429,
    TEXT_NO_SECTIONS = 25436,
    TEXT_USER_ID = 40074,
    TEXT_AGENCY_CODE = 40075,
    TEXT_NO_CATALOG = 40506,
    TEXT_BAD_VALUE = 50149,
    TEXT_CLASS_CODE = 50170,
    TEXT_SEC_CLASSES = 2321,
};

// One record of an action section: a user, the security class (-1 when
// the record names none) and its codes (duplicates merged, byte order).
struct ImportEntry
{
    int userId = 0;
    int classId = -1;
    std::set<std::string> codes;
};

struct EntryOrder
{
    bool operator()(const ImportEntry& a, const ImportEntry& b) const
    {
        return a.userId != b.userId ? a.userId < b.userId : a.classId < b.classId;
    }
};

// By user, then class; a second record of the same pair is not kept.
using ImportList = std::set<ImportEntry, EntryOrder>;

// What the reading asks of the plug-in's catalogs.
class ImportLookups
{
public:
    virtual ~ImportLookups() = default;
    // The security-classes catalog can be had.
    virtual bool HasClasses() = 0;
    // Loads the users of these identifiers that the local store lacks;
    // false when that query failed.
    virtual bool LoadUsers(const std::vector<int>& ids) = 0;
    // The user is in the local store (nothing is fetched).
    virtual bool UserKnown(int userId) = 0;
    // The class's identifier, -1 for an unknown code.
    virtual int ClassIdByCode(const std::string& code) = 0;
    // For the news import: an agency with this code exists.
    virtual bool NewsAgencyKnown(const std::string& code) = 0;
};

// The two kinds of import.
enum class ImportKind
{
    ClientCodes,
    NewsAgencies,
};

// The reading's result: the three lists, the options of GENERAL (keys upper
// case, the first value of a repeated key), the number of codes kept and the
// codes per request.
struct ImportData
{
    ImportList addList;
    ImportList updateList;
    ImportList removeList;
    std::map<std::string, std::string> generalOptions;
    int totalCount = 0;
    int batchLimit = SMALL_BATCH;

    bool Empty() const { return addList.empty() && updateList.empty() && removeList.empty(); }
    void Clear();
};

// The first failure of a reading: the message shown under "Error".
struct ImportError
{
    std::string text;
};

// The line's text without leading blanks and tabs and without trailing
// blanks, tabs, CR and LF.
std::string TrimLine(const std::string& text);
// The value's codes, split at "," and trimmed of characters 1-32 and 127 at
// both ends; empty codes are dropped.
std::vector<std::string> SplitCodes(const std::string& value);
// The decimal number at the start (blanks skipped, an optional sign, then
// digits); 0 without digits, the int limits for a number beyond them.
int ReadUserId(const std::string& text);
// Checks one code of the kind: at most 12 characters, and no space (client
// codes) or a known agency (news); the error names the code and parameter.
bool CheckCode(ImportKind kind, const std::string& code, ImportLookups& lookups, ImportError& error);

// Reads the file: false with the first failure's message (the data then
// holds what was read before it, which the caller drops).
bool ReadImportFile(ImportKind kind, const std::string& path, ImportLookups& lookups, ImportData& data,
                    ImportError& error);

// One request's data alert. Writes, per list, one nested alert of entries
// from the start of the list while fewer than the limit's codes were put in
// (so the last entry may go beyond it): client codes REMOVE, UPDATE, ADD
// (entries: user, class, count, codes), news REMOVE, ADD (entries: user,
// count, codes) and then the automatic news viewing as a nested alert of
// one integer; then the Boolean first. The written entries leave their
// lists; answers the codes written.
int WriteBatch(ImportKind kind, ImportData& data, int autoAddViewNews, bool first, CAlert& out);

// The parameters of one request: TABLENAME, COMMAND, DATA, SESSIONOPTIONS
// (KEEPALIVE = !last, ABORT, ISUNIQUE true).
CAlert MakeImportParams(const std::string& command, const CAlert& data, bool last, bool abort);

// What a reply of the server says.
struct ImportReply
{
    bool busy = false;
    int succeeded = 0;
    std::vector<std::string> failedCodes;
    bool done = false;
};
// False for data that is no import reply.
bool ReadImportReply(CAlert& data, ImportReply& reply);

// A pattern of %d and %s placeholders filled in order with the texts,
// without a length limit (the failed codes of a run can be many).
std::string FillPattern(const std::string& pattern, const std::vector<std::string>& values);
} // namespace korrin::rightsimport
