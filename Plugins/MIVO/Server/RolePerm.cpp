// The merged rights of a set of trade roles ("PERMS_INFO"): the rights of
// the roles per security class, merged class by class into one set, or
// the word that the roles conflict, with the conflict written to the log.
// Also the reads that the role readers and the conflict checks share: the
// roles of a user's role group and the default firms of the classes.
#include "MHDX.h"
#include "ReaderRows.h"
#include "TMIVODB.h"

#include "Conversions.h"

#include "Command.h"

#include <ravek/events.h>

#include <set>
#include <string>
#include <vector>

namespace
{
constexpr char kSource[] = "Plugins/MIVO/Server/RolePerm";

// The texts of the error bits 0 to 3 in the merge log (bit 4 has none).
constexpr const char* kMergeErrorLines[] = {
    "Difference in permission \"Firm's client\"",
    "Difference in permission \"Subadministrator\"",
    "Difference in permission \"List inversion: these codes are prohibited\"",
    "Difference in parameter \"Firm code\"",
};

// The roles of a user's role group; the user is bound.
struct CGetRolesUser
{
    // When the id is not that of an ordinary user, the inner select is empty, the comparison is
    // with null and no row comes back. GetPermsInfo uses this to tell a user id from a role id.
    static constexpr const char* SqlServerCommand =
        "SELECT ROLE_ID FROM dbo.USER_TRADEROLEGROUPS WITH(NOLOCK) WHERE GROUP_ID = (SELECT GROUP_ID FROM "
        "dbo.USERS WHERE USER_ID = ? AND (BEHAVIOR IS NULL OR BEHAVIOR = 0))";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int userId = 0;
    int roleId = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries() { return {CODBC::Param(1, userId)}; }
    std::vector<CODBC::ColumnEntry> GetColumnEntries() { return {CODBC::Column(1, roleId)}; }
};

// The role ids as decimal texts joined by separator.
std::string RoleList(const std::set<int>& roles, const char* separator)
{
    // The set makes the list ascending and free of duplicates: 7, 3, 7 gives "3, 7". An empty set
    // gives an empty text, which would break the IN lists built from it, so callers must pass at
    // least one role.
    std::string text;
    for (int role : roles)
    {
        if (!text.empty())
            text += separator;
        text += IntToStrA(role);
    }
    return text;
}

// Runs sql on the named connection and hands each row to row until it
// answers false; on failure the code is answered, the failure is reported
// and its diagnostics go to detail when one is given. A fetch error is
// logged and ends the rows.
template <class Row>
short ReadEach(IConnector* connector, const std::string& connection, const std::string& sql, std::string* detail,
               int line, Row row)
{
    CCommandDynamic command(connector);
    const short rc = command.Open(connection, sql, true);
    std::string text;
    if (command.QueryFailed(rc, text, kSource, line))
    {
        if (detail != nullptr)
            *detail = text;
        return rc;
    }
    // The fetch comes first, so row sees only fetched rows; its false ends the loop early without
    // counting as a failure. The code returned is that of Open.
    while (command.MoveNext() && row(command))
    {
    }
    return rc;
}

std::string Trimmed(std::string text)
{
    return trim(text, ' ', 0);
}

bool Failed(short rc)
{
    // Every other code counts as a failure, SQL_NO_DATA included.
    return rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO;
}

// The list of int32 ids of a list field (count, then the ids).
std::set<int> ReadIdList(CAlert& field)
{
    // An id that is listed twice is kept once.
    std::set<int> ids;
    unsigned count = 0;
    field.get_field(&count);
    for (unsigned i = 0; i < count; ++i)
    {
        int id = 0;
        field.get_field(&id);
        ids.insert(id);
    }
    field.set_fields_count(field.get_fields_count() - 1);
    return ids;
}
} // namespace

short TMIVODB::GetRolesUser(const std::string& connection, int user, std::set<int>& roles, std::string* detail)
{
    CCommand<CGetRolesUser> command(GetConnector());
    command.userId = user;
    const short rc = command.Open(connection);
    std::string text;
    if (command.QueryFailed(rc, text, kSource, __LINE__))
    {
        if (detail != nullptr)
            *detail = text;
        return rc;
    }
    // Emptied only after success. GetPermsInfo passes in the set that held the requested id, so
    // that caller keeps its own copy of the id.
    roles.clear();
    while (command.MoveNext())
        roles.insert(command.roleId);
    return rc;
}

short TMIVODB::GetClassesDefFirm(const std::string& connection, std::map<int, std::string>& firms, std::string* detail)
{
    // Rows go into a local map that is swapped in at the end, so firms is untouched when the read
    // fails. A class without a default firm is simply absent.
    std::map<int, std::string> read;
    // A class under two markets keeps the firm of the first row.
    const short rc = ReadEach(GetConnector(), connection,
                              "SELECT MSC.SECURITY_CLASS_ID, M.DEF_FIRM_ID FROM dbo.MARKET_SECURITY_CLASS AS MSC "
                              "WITH(NOLOCK) LEFT OUTER JOIN dbo.MARKET AS M WITH(NOLOCK) ON MSC.MARKET_ID = "
                              "M.MARKET_ID WHERE M.DEF_FIRM_ID IS NOT NULL",
                              detail, __LINE__,
                              [&](CCommandDynamic& row)
                              {
                                  read.emplace(ReaderRows::IntOr(row, 1, 0), Trimmed(row.GetString(2)));
                                  return true;
                              });
    if (!Failed(rc))
        firms.swap(read);
    return rc;
}

// Gives for each class one entry per role that holds it. A role without the class has no entry and
// so takes no part in merging it. Two statements are read one after the other and joined in
// memory. If the second one fails, classes is left empty.
short TMIVODB::GetClassesInfo(const std::string& connection, const std::set<int>& roles,
                              std::map<int, std::vector<ClassInfo>>& classes, std::string* detail)
{
    // class -> role -> tag -> (value, bit mask)
    std::map<int, std::map<int, ClassInfo::Tags>> tags;
    // A flat list in the order of the rows. It becomes the order inside each class, and
    // MergeSecCPerms takes the first entry there as its reference.
    std::vector<std::pair<int, ClassInfo>> rights;
    short rc = ReadEach(GetConnector(), connection,
                        "SELECT USP.USER_ID, USP.SECURITY_CLASS_ID, SC.TYPE, USP.MODE, USF.FIRM_ID FROM "
                        "dbo.USER_SECC_PERM AS USP WITH(NOLOCK) INNER JOIN dbo.SECURITY_CLASS AS SC WITH(NOLOCK) ON "
                        "USP.SECURITY_CLASS_ID = SC.SECURITY_CLASS_ID LEFT OUTER JOIN dbo.USER_SECC_FIRM AS USF "
                        "WITH(NOLOCK) ON USP.USER_ID = USF.USER_ID AND USP.SECURITY_CLASS_ID = "
                        "USF.SECURITY_CLASS_ID WHERE USP.USER_ID IN (" +
                            RoleList(roles, ", ") + ")",
                        detail, __LINE__,
                        [&](CCommandDynamic& row)
                        {
                            ClassInfo info;
                            info.ownerId = ReaderRows::IntOr(row, 1, 0);
                            info.classType = ReaderRows::IntOr(row, 3, -1);
                            info.letters = row.GetString(4);
                            info.firm = Trimmed(row.GetString(5));
                            rights.emplace_back(ReaderRows::IntOr(row, 2, 0), std::move(info));
                            return true;
                        });
    if (Failed(rc))
        return rc;
    classes.clear();
    rc = ReadEach(GetConnector(), connection,
                  "SELECT UST.USER_ID, UST.SECURITY_CLASS_ID, UST.TAG_ID, ST.VALUE_TYPE, UST.VALUE FROM "
                  "dbo.USER_SECC_TAGS AS UST WITH(NOLOCK) INNER JOIN dbo.SECURITY_TAGS AS ST WITH(NOLOCK) ON "
                  "UST.TAG_ID = ST.TAG_ID WHERE UST.USER_ID IN (" +
                      RoleList(roles, ",") + ") ORDER BY UST.SECURITY_CLASS_ID, UST.USER_ID, UST.TAG_ID",
                  detail, __LINE__,
                  [&](CCommandDynamic& row)
                  {
                      // The flag set by type 'B' marks a bit mask; the merge combines masks but
                      // demands equal values of all other tags.
                      tags[ReaderRows::IntOr(row, 2, 0)][ReaderRows::IntOr(row, 1, 0)][ReaderRows::IntOr(row, 3, 0)] = {
                          ReaderRows::IntOr(row, 5, 0), ReaderRows::FirstChar(row, 4) == 'B'};
                      return true;
                  });
    if (Failed(rc))
        return rc;
    // Tag rows of a class and role without a permission row are not used.
    for (auto& [classId, info] : rights)
    {
        // Looked up with find, since the index operator would add empty entries for classes and
        // roles without tags.
        const auto ofClass = tags.find(classId);
        if (ofClass != tags.end())
        {
            const auto ofRole = ofClass->second.find(info.ownerId);
            // Copied and not moved: several firm rows can repeat the same class and role, and each
            // of those entries needs the tags.
            if (ofRole != ofClass->second.end())
                info.tags = ofRole->second;
        }
        classes[classId].push_back(std::move(info));
    }
    return rc;
}

short TMIVODB::GetViewNews(const std::string& connection, const std::set<int>& roles, bool& news, std::string* detail)
{
    bool seen = false;
    const short rc = ReadEach(GetConnector(), connection,
                              "SELECT MODE FROM dbo.USERS WITH(NOLOCK) WHERE DISABLED = 'n' AND MODE IS NOT NULL AND "
                              "USER_ID IN (" +
                                  RoleList(roles, ", ") + ")",
                              detail, __LINE__,
                              [&](CCommandDynamic& row)
                              {
                                  // One enabled role with 'n' in its mode is enough for the whole
                                  // set, so the false in the next step stops reading at the first
                                  // hit.
                                  seen = Trimmed(row.GetString(1)).find('n') != std::string::npos;
                                  return !seen;
                              });
    if (!Failed(rc))
        news = seen;
    return rc;
}

short TMIVODB::GetNA(const std::string& connection, const std::set<int>& roles, std::set<std::string>& agencies,
                     std::string* detail)
{
    // The merged set has every agency that at least one of the roles has; differences between
    // roles are no conflict here.
    std::set<std::string> read;
    const short rc = ReadEach(GetConnector(), connection,
                              "SELECT DISTINCT NEWS_AGENCY_CODE FROM dbo.USER_NA_PERM WITH(NOLOCK) WHERE USER_ID IN (" +
                                  RoleList(roles, ", ") + ")",
                              detail, __LINE__,
                              [&](CCommandDynamic& row)
                              {
                                  read.insert(row.GetString(1));
                                  return true;
                              });
    if (!Failed(rc))
        agencies.swap(read);
    return rc;
}

// Adds one role to the running letters and tags and says how it differs from the reference.
// Letters are united, except a common 'c', which survives only if every role has it. Masks are
// united bit by bit, and other tags must agree. MergeSecCPerms calls this once per role, and
// error.errors is overwritten each time.
void TMIVODB::MergeAndCheckPermsAndTags(std::set<char>& letters, ClassInfo::Tags& tags, bool commonC,
                                        const std::string& roleLetters, const ClassInfo::Tags& roleTags,
                                        const std::bitset<5>& reference, MergeError& error)
{
    std::bitset<5> bits;
    bool cSeen = false;
    for (char letter : roleLetters)
    {
        // Bits 0 to 2 note which of the three capital letters the role has. The letters still go
        // into the merged set below.
        if (letter == 'C')
            bits.set(0);
        else if (letter == 'S')
            bits.set(1);
        else if (letter == 'V')
            bits.set(2);
        // Held back and not inserted, because once an earlier role lacked 'c' a later one must not
        // bring it back.
        if (letter == 'c' && commonC)
        {
            cSeen = true;
            continue;
        }
        letters.insert(letter);
    }
    for (const auto& [tag, value] : roleTags)
    {
        if (value.second)
        {
            // A new tag starts from zero here, so the first mask is taken as it is. Masks 1 and 4
            // merge to 5.
            tags[tag].first |= value.first;
            tags[tag].second = true;
            continue;
        }
        // The first role that has the tag sets its value. A role without the tag does not
        // conflict, but one with another value sets bit 4.
        const auto found = tags.find(tag);
        if (found == tags.end())
            tags[tag] = value;
        else if (found->second.first != value.first)
            bits.set(4);
    }
    // Merging "cR" with "R" ends here with 'c' removed and "R" left.
    if (commonC && !cSeen)
        letters.erase('c');
    // The exclusive or leaves just the differences. Against a reference with only "C" (00001), a
    // role with "C" and "S" (00011) gives 00010. Bit 4 is never set in the reference, so a tag
    // difference passes through unchanged.
    error.errors = bits ^ reference;
}

// Merges the entries of one class. On success merged gets the firm, letters and tags, and its
// ownerId and classType are left alone. On a conflict merged is untouched and error holds the bits
// and the role at which the merge stopped.
void TMIVODB::MergeSecCPerms(const std::vector<ClassInfo>& list, ClassInfo& merged, MergeError& error)
{
    if (list.empty())
        return;
    // For class types 11 and 12 'c' is treated like any other letter and united. The type of the
    // first entry stands for the whole list.
    const bool commonC = list.front().classType != 11 && list.front().classType != 12;
    std::set<char> letters;
    // Starts as present, so that each role lacking it can strike it out.
    if (commonC)
        letters.insert('c');
    ClassInfo::Tags tags;
    MergeAndCheckPermsAndTags(letters, tags, commonC, list.front().letters, list.front().tags, std::bitset<5>(), error);
    // What the first role has of "C", "S" and "V" is the reference.
    const std::bitset<5> reference = error.errors;
    // The first call ran against an all-zero reference, so its bits are the first role's own
    // letters and not errors. Left in place, they would be reported for a class held by a single
    // role with "C".
    error.errors.reset();
    std::string firm = list.front().firm;
    for (std::size_t i = 1; i < list.size(); ++i)
    {
        const ClassInfo& info = list[i];
        MergeAndCheckPermsAndTags(letters, tags, commonC, info.letters, info.tags, reference, error);
        // An empty firm agrees with any other. Roles with none, "A" and none merge to "A"; "A" and
        // "B" set bit 3. This has to follow the call above, which overwrites the bits.
        if (!info.firm.empty())
        {
            if (firm.empty())
                firm = info.firm;
            else if (firm != info.firm)
                error.errors.set(3);
        }
        // Stops at the first role that differs, so later roles are not examined. Several bits may
        // be set for this one role.
        if (error.errors.any())
        {
            error.roleId = info.ownerId;
            return;
        }
    }
    merged.firm = firm;
    // The set hands the letters out sorted and without repeats, whatever their order in the roles.
    merged.letters.assign(letters.begin(), letters.end());
    merged.tags.clear();
    // The mask flag has done its work by now and is cleared in the result.
    for (const auto& [tag, value] : tags)
        merged.tags[tag] = {value.first, false};
}

void TMIVODB::WriteLogMergeError(const std::map<int, std::vector<ClassInfo>>& classes, const MergeError& error)
{
    std::string text = "\r\n\r\nMerge details:\r\n";
    // Classes are visited in ascending id, the same order in which GetPermsInfo merges them. Those
    // listed before the failing class were therefore merged, and those after it were never tried,
    // which is why the loop ends there.
    for (const auto& [classId, list] : classes)
    {
        std::string owners;
        bool failed = false;
        for (const ClassInfo& info : list)
        {
            if (!owners.empty())
                owners += ", ";
            owners += IntToStrA(info.ownerId);
            // Both ids must match, since the failing role can also be an owner of classes that
            // merged well.
            failed = failed || (classId == error.classId && info.ownerId == error.roleId);
        }
        text += "Class [" + IntToStrA(classId) + "]: Roles[" + owners + "] ";
        if (failed)
        {
            text += "- fail\r\n";
            break;
        }
        text += "- success\r\n";
    }
    const auto failedClass = classes.find(error.classId);
    if (failedClass != classes.end())
    {
        text += "\r\n" + StringFormat("%-12s%-24s%-20s%-10s\n", "RoleID", "Mode", "Firm code", "Success");
        for (const ClassInfo& info : failedClass->second)
        {
            const bool failing = info.ownerId == error.roleId;
            text += StringFormat("%-12d%-24s%-20s%-10c\n", info.ownerId, info.letters.c_str(),
                                 info.firm.empty() ? "<Not set>" : info.firm.c_str(), failing ? 'X' : 'V');
            // Roles after the failing one were not compared, so the table ends with its row.
            if (failing)
                break;
        }
        text += "\r\n";
        // The bound matches the four texts of kMergeErrorLines. A conflict in tags alone sets bit
        // 4 and adds no line.
        for (std::size_t bit = 0; bit < 4; ++bit)
            if (error.errors.test(bit))
                text += std::string(kMergeErrorLines[bit]) + "\r\n";
    }
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    devent(10, "%s", text.c_str());
}

bool TMIVODB::GetPermsInfo(MHDX& request)
{
    // Kept outside the lambda because a conflict is a proper answer, not a read error: the lambda
    // answers true and the reply is chosen by this flag.
    bool conflict = false;
    CAlert classRights;
    CAlert news;
    const std::string& connection = request.connectionName;
    std::string* detail = &request.errorDetail;
    // The work up to the reply; false ends the request with the read
    // error of the statement that failed (an empty detail when none ran).
    const auto merge = [&]()
    {
        if (request.filter != PCORE::TRADE_ROLES_IDS)
            return false;
        std::set<int> roles;
        // Fields are taken until none is left. Empty fields and those with another name are
        // skipped, and if the list appears twice the later one counts.
        while (request.filterParams.get_fields_count() > 0)
        {
            CAlert field;
            request.filterParams >> field;
            if (field.get_fields_count() == 0)
                continue;
            std::string name;
            field >> name;
            if (name == PCORE::TRADE_ROLES_IDS)
                roles = ReadIdList(field);
        }
        // Without roles the IN lists of the reads below would be empty.
        if (roles.empty())
            return false;
        if (roles.size() == 1)
        {
            // One id: the roles of that user's group, or the id itself as
            // a role.
            const int id = *roles.begin();
            // The result goes into the same set the id came from, which is why id was copied
            // before. A user whose group has roles 3 and 5 turns the set into 3 and 5.
            request.sqlResult = GetRolesUser(connection, id, roles, detail);
            if (!request.SqlSucceeded())
                return false;
            if (roles.empty())
                roles.insert(id);
        }
        std::map<int, std::string> firms;
        request.sqlResult = GetClassesDefFirm(connection, firms, detail);
        if (!request.SqlSucceeded())
            return false;
        std::map<int, std::vector<ClassInfo>> classes;
        request.sqlResult = GetClassesInfo(connection, roles, classes, detail);
        if (!request.SqlSucceeded())
            return false;
        devent(10, "UserID[%i]. Attempt to merge roles: %s.", request.userId, RoleList(roles, ", ").c_str());

        // The number of classes goes in front of their rows. If a later class conflicts, what has
        // been collected so far is not sent.
        classRights << static_cast<int>(classes.size());
        for (const auto& [classId, list] : classes)
        {
            ClassInfo merged;
            merged.ownerId = -1;
            merged.classType = 0;
            MergeError error;
            error.classId = classId;
            MergeSecCPerms(list, merged, error);
            if (error.errors.any())
            {
                // The first class that conflicts ends the work; news rights and agencies are then
                // not read.
                WriteLogMergeError(classes, error);
                conflict = true;
                return true;
            }
            // The default firm is filled in after the merge and not before. Otherwise a role
            // without a firm would carry the default into the comparison and conflict with a role
            // that names another firm. Without a default the firm stays empty.
            if (merged.firm.empty())
            {
                const auto firm = firms.find(classId);
                if (firm != firms.end())
                    merged.firm = firm->second;
            }
            CAlert row;
            // A row is class id, letters and firm, followed by tag and value in turn without a
            // count. Two tags thus make a row of seven fields.
            row << classId << merged.letters << merged.firm;
            for (const auto& [tag, value] : merged.tags)
                row << tag << value.first;
            classRights << row;
        }
        bool viewNews = false;
        request.sqlResult = GetViewNews(connection, roles, viewNews, detail);
        if (!request.SqlSucceeded())
            return false;
        std::set<std::string> agencies;
        request.sqlResult = GetNA(connection, roles, agencies, detail);
        if (!request.SqlSucceeded())
            return false;
        news << viewNews;
        ReaderRows::AppendList(news, agencies.size(), std::vector<std::string>(agencies.begin(), agencies.end()));
        devent(10, "UserID[%i]. Merge completed successfully.", request.userId);
        return true;
    };
    const bool merged = merge();
    // The word of a conflict comes back as true from the lambda and so passes this test.
    if (!merged || !request.SqlSucceeded())
    {
        ReaderRows::AnswerReadError(request);
        return false;
    }
    CAlert reply;
    if (conflict)
        reply << std::string(Mivo::CONFLICT_EXISTS);
    else
        reply << std::string(Mivo::TBL_USER_SP_SF_ST) << classRights << std::string(Mivo::TBL_USER_NA) << news;
    request.rows << reply;
    request.rowCount = 1;
    return true;
}
