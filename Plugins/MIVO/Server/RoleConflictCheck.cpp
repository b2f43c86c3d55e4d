// Conflicts between trade roles: two roles conflict on a security class
// they both hold when their firm codes, their letters "C", "S" or "V", or
// the values of a common plain tag differ. Conflicting roles may not share
// a group, and every class a group's roles hold needs a firm; a save that
// breaks either rule is refused with what breaks it. The pairs found at a
// role's accepted save are kept in dbo.USER_TRADEROLESCONFLICTS, and
// "CONFLICT_ROLES_INFO" lists them with their conflicts as they stand.
#include "MHDX.h"
#include "ReaderRows.h"
#include "TMIVODB.h"
#include "TradeRoleStatements.h"

#include "Conversions.h"

#include "Command.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using TradeRoleStatements::Failed;
using TradeRoleStatements::Reported;

using Param = Mivo::ConflictClass::ConflictParam;
using ParamID = Mivo::ConflictClass::ConflictParamID;

// The kinds of conflict on one class.
constexpr int kFirm = 2;
// The only kind that carries a tag number; the firm and letter kinds leave the tag at 0.
constexpr int kTag = 6;
struct LetterKind
{
    char letter;
    int kind;
};
// GetConflictClasses walks this table, so a letter missing from it never makes a conflict. With
// "CS" against "C" only the entry for 'S' differs, which gives kind 4.
constexpr LetterKind kLetterKinds[] = {{'C', 3}, {'S', 4}, {'V', 5}};

Param MakeParam(int kind, int tag = 0)
{
    return Param(static_cast<ParamID>(kind), tag);
}

// The pair of the role with other in the role's own pairs, or null.
std::shared_ptr<const Mivo::RoleConflicts> PairWith(const Mivo::RoleConflictsColl& own, int roleId, int other)
{
    // own must already be the pairs of roleId, because GetConflictRoleID is asked for the side of
    // the pair that stands opposite that role.
    for (const auto& pair : own)
        if (pair->GetConflictRoleID(roleId) == other)
            return pair;
    return nullptr;
}

// A statement on a pair of role ids.
template <const char* Statement>
#define PAIR_PARAMS(P)                                                                                                 \
    P(int, roleId, 0)                                                                                                  \
    P(int, conflictRoleId, 0)
struct PairAccessor
{
    static constexpr const char* SqlServerCommand = Statement;
    static constexpr const char* PostgresCommand = Statement;

    // The parameters bind in this order: roleId to the first question mark, conflictRoleId to the
    // second. Both statements below rely on it.
    CODBC_PARAM_ROWS(PAIR_PARAMS)
};

// Inserts one pair (lower id first).
constexpr char kInsertIntoConflictTable[] =
    "INSERT INTO dbo.USER_TRADEROLESCONFLICTS (ROLE_ID, CONFLICT_ROLE_ID) VALUES (?, ?)";
using CInsertIntoConflictTable = PairAccessor<kInsertIntoConflictTable>;
// Every pair that names the role, on either side.
constexpr char kDeleteFromConflictTable[] =
    "DELETE FROM dbo.USER_TRADEROLESCONFLICTS WHERE ROLE_ID = ? OR CONFLICT_ROLE_ID = ?";
using CDeleteFromConflictTable = PairAccessor<kDeleteFromConflictTable>;
} // namespace

// ----------------------------------------------------------- the snapshot

short TMIVODB::GetRolesID(CODBC::CConnection& connection, std::vector<int>& ids, std::string* detail)
{
    CCommandDynamic command(GetConnector());
    // Roles are the rows of dbo.USERS with BEHAVIOR = 1. A disabled role is left out here, so it
    // is missing from every snapshot and neither causes a conflict nor gives a group a firm.
    const short rc = command.Open(
        connection, "SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE DISABLED = 'n' AND BEHAVIOR = 1", true);
    if (Reported(command, rc, detail, __LINE__))
        return rc;
    // Emptied only after the statement has succeeded, so a failed read leaves the caller's list as
    // it was.
    ids.clear();
    while (command.MoveNext())
        ids.push_back(ReaderRows::IntOr(command, 1, -1));
    return rc;
}

// The caller sets role.roleId first, since both statements select by it. Rights and tags are read
// separately and joined in memory by class id. If the rights cannot be read, role.classes stays as
// it was; if the tags cannot be read, it is left empty.
short TMIVODB::GetRoleInfo(CODBC::CConnection& connection, RoleInfo& role, std::string* detail)
{
    // Class, letters and firm of each permission row, read to the end
    // before the tags are read.
    struct Right
    {
        int classId;
        std::string letters;
        std::string firm;
    };
    std::vector<Right> rights;
    {
        // The inner block ends this command before the tag statement opens on the same connection.
        CCommandDynamic command(GetConnector());
        // The outer join keeps a permission row whose class has no firm row, so that a class
        // without a firm still takes part in the letter and tag comparisons and in the firm check.
        const short rc = command.Open(connection,
                                      "SELECT USP.SECURITY_CLASS_ID, USP.MODE, USF.FIRM_ID FROM dbo.USER_SECC_PERM AS "
                                      "USP WITH(NOLOCK) LEFT OUTER JOIN dbo.USER_SECC_FIRM AS USF WITH(NOLOCK) ON "
                                      "USP.USER_ID = USF.USER_ID AND USP.SECURITY_CLASS_ID = USF.SECURITY_CLASS_ID "
                                      "WHERE USP.USER_ID = " +
                                          std::to_string(role.roleId),
                                      true);
        if (Reported(command, rc, detail, __LINE__))
            return rc;
        while (command.MoveNext())
        {
            // Firm codes are later compared as plain text, so padding has to go first; otherwise
            // "AB" and "AB  " would count as two different firms.
            std::string firm = command.GetString(3);
            rights.push_back({ReaderRows::IntOr(command, 1, 0), command.GetString(2), trim(firm, ' ', 0)});
        }
    }
    role.classes.clear();
    CCommandDynamicBound<Get_UserST> tags(GetConnector());
    tags.USER_ID = role.roleId;
    const short rc = tags.Open(connection, std::string(), false);
    if (Reported(tags, rc, detail, __LINE__))
        return rc;
    std::map<int, ClassInfo::Tags> byClass;
    while (tags.MoveNext())
    {
        int classId = 0;
        int tag = 0;
        int value = 0;
        tags.GetValue(classId, 1);
        tags.GetValue(tag, 2);
        tags.GetValue(value, 4);
        // The second member marks a bit mask: rfind with position 0 can match only at the start,
        // so it is true just when the type text begins with 'B'. Masks never conflict in the
        // checks below. A second row for the same class and tag would replace the first.
        byClass[classId][tag] = {value, tags.GetString(3).rfind('B', 0) == 0};
    }
    for (Right& right : rights)
    {
        // Several firm rows for one class repeat the permission row in the join; the first one
        // read wins and the rest are skipped.
        if (role.classes.count(right.classId) != 0)
            continue;
        ClassInfo info;
        info.letters = std::move(right.letters);
        info.firm = std::move(right.firm);
        // Tags are attached only to classes that have a permission row. Tag rows of any other
        // class stay in byClass and are dropped with it.
        const auto found = byClass.find(right.classId);
        if (found != byClass.end())
            info.tags = found->second;
        role.classes.emplace(right.classId, std::move(info));
    }
    return rc;
}

short TMIVODB::GetAllRolesInfo(CODBC::CConnection& connection, RoleSnapshot& snapshot, std::string* detail)
{
    // The ids are collected completely before the first role is loaded, because GetRoleInfo runs
    // two further statements on this same connection.
    std::vector<int> ids;
    const short rc = GetRolesID(connection, ids, detail);
    if (Failed(rc))
        return rc;
    return TradeRoleStatements::LoadEach(ids, snapshot,
                                         [&](int id, RoleInfo& role)
                                         {
                                             // The id has to be in place before the call, as
                                             // GetRoleInfo writes it into its SQL.
                                             role.roleId = id;
                                             return GetRoleInfo(connection, role, detail);
                                         });
}

// ------------------------------------------------------ the conflict rule

void TMIVODB::ConvertToRoleInfo(RoleInfo& role, const std::map<int, std::string>& letters,
                                const std::map<int, std::pair<std::string, std::string>>& firms)
{
    // Builds the role as it will be after the save, not as it is stored. Only letters decides
    // which classes exist: a firm given for a class without letters is ignored. Tags stay empty,
    // since the new ones are compared by FindConflictInfoForRoleByTags.
    role.classes.clear();
    for (const auto& [classId, text] : letters)
    {
        ClassInfo info;
        info.letters = text;
        const auto firm = firms.find(classId);
        if (firm != firms.end())
            info.firm = firm->second.first;
        role.classes.emplace(classId, std::move(info));
    }
}

// True when exactly one of the two texts has the letter. For 'C', "CV" against "V" is true, while
// "C" against "CS" is false, and so is a letter that neither has. Case counts: 'c' is not 'C'.
bool TMIVODB::DiffInParam(char letter, const std::string& a, const std::string& b)
{
    return (a.find(letter) != std::string::npos) != (b.find(letter) != std::string::npos);
}

// Only classes held by both roles are compared; a class that one of them lacks cannot conflict.
void TMIVODB::GetConflictClasses(const RoleInfo& a, const RoleInfo& b, Mivo::RoleConflicts& pair)
{
    for (const auto& [classId, ofA] : a.classes)
    {
        const auto found = b.classes.find(classId);
        if (found == b.classes.end())
            continue;
        const ClassInfo& ofB = found->second;
        std::set<Param> params;
        // A missing firm conflicts with nothing: "A" against "B" differs, "A" against an empty
        // code does not. Whether a class has a firm at all is the separate question of
        // CheckRoleForFirmSet.
        if (!ofA.firm.empty() && !ofB.firm.empty() && ofA.firm != ofB.firm)
            params.insert(MakeParam(kFirm));
        for (const LetterKind& kind : kLetterKinds)
            if (DiffInParam(kind.letter, ofA.letters, ofB.letters))
                params.insert(MakeParam(kind.kind));
        // A tag counts only when both roles have it, it is not a bit mask and the values differ.
        // Tag 9 with value 1 here and 2 there adds a parameter of kind 6 with tag 9; several
        // differing tags add one parameter each.
        for (const auto& [tag, value] : ofA.tags)
        {
            const auto other = ofB.tags.find(tag);
            if (other != ofB.tags.end() && !other->second.second && other->second.first != value.first)
                params.insert(MakeParam(kTag, tag));
        }
        // Called for every common class, so params is empty here when nothing differs.
        pair.AddConflictClass(classId, std::move(params));
    }
}

void TMIVODB::GetConflictInfoForRole(const RoleInfo& role, const RoleSnapshot& snapshot,
                                     Mivo::ConflictRolesInfo& conflicts)
{
    for (const RoleInfo& other : snapshot)
    {
        // The snapshot still holds the stored rights of the role being saved. Without this skip
        // the new rights would be compared with the role's own old ones.
        if (other.roleId == role.roleId)
            continue;
        // One pair is built for every other role, with or without common classes, and handed on
        // below.
        Mivo::RoleConflicts pair(role.roleId, other.roleId);
        GetConflictClasses(role, other, pair);
        conflicts.AddConflictRoles(std::move(pair));
    }
}

// Compares tag rows about to be saved with the stored tags of every other role. Whether the saved
// role holds the class is not asked; the class id in the row decides. The bit mask flag comes from
// the other role's stored tag.
void TMIVODB::FindConflictInfoForRoleByTags(int roleId, const std::vector<UserSTParams>& rows,
                                            const RoleSnapshot& snapshot, Mivo::ConflictRolesInfo& conflicts)
{
    for (const RoleInfo& other : snapshot)
    {
        if (other.roleId == roleId)
            continue;
        // Class id to the tags that differ on it. Rows (class 5, tag 9, value 1) and (class 5, tag
        // 10, value 4) against stored values 2 and 4 leave just 5 with tag 9.
        std::map<int, std::set<int>> collected;
        for (const UserSTParams& row : rows)
        {
            const auto ofClass = other.classes.find(row.SECURITY_CLASS_ID);
            if (ofClass == other.classes.end())
                continue;
            const auto tag = ofClass->second.tags.find(row.TAG_ID);
            if (tag != ofClass->second.tags.end() && !tag->second.second && tag->second.first != row.VALUE)
                collected[row.SECURITY_CLASS_ID].insert(row.TAG_ID);
        }
        if (collected.empty())
            continue;
        Mivo::RoleConflicts pair(roleId, other.roleId);
        for (const auto& [classId, tags] : collected)
        {
            std::set<Param> params;
            for (int tag : tags)
                params.insert(MakeParam(kTag, tag));
            pair.AddConflictClass(classId, std::move(params));
        }
        // CanSaveRole and CanSaveRoleByTags fill the same record through GetConflictInfoForRole
        // first, so the pair handed over here may name two roles that the record already holds.
        conflicts.AddConflictRoles(std::move(pair));
    }
}

void TMIVODB::CheckRoleForFirmSet(const RoleInfo& role, FirmCoverage& coverage)
{
    for (const auto& [classId, info] : role.classes)
    {
        // The index operator creates the entry as false at first sight, which is how a class
        // without any firm gets into the map. Once true it stays true, so one role with a firm
        // covers the class for the whole group, in whatever order the roles are visited.
        bool& covered = coverage[classId];
        covered = covered || !info.firm.empty();
    }
}

void TMIVODB::CheckRoleForFirmSet(const RoleSnapshot& snapshot, int roleId, FirmCoverage& coverage)
{
    // A record with nothing but the id serves as the search key. A role that is not in the
    // snapshot, such as a disabled one, adds no classes and no firms.
    RoleInfo key;
    key.roleId = roleId;
    const auto found = snapshot.find(key);
    if (found != snapshot.end())
        CheckRoleForFirmSet(*found, coverage);
}

// --------------------------------------------------------- the save checks

namespace
{
// What both checks do per group of the role: the pairs of the role with
// the group's other roles that refuse the save, the classes without a firm
// (when a coverage is given), and the group's users.
struct GroupCheck
{
    // GroupCheck is filled by brace lists in CanSaveRole and CanSaveRoleByTags, so the order of
    // these members must match those lists.
    TMIVODB& module;
    CODBC::CConnection& session;
    const TMIVODB::RoleSnapshot& snapshot;
    // Read only for classes found in a coverage, and a coverage is filled only when saved is set.
    // The two pointers are therefore given together or both left null.
    const std::map<int, std::string>* defaultFirms;
    const TMIVODB::RoleInfo* saved;
    std::string* detail;

    // The steps both checks begin with: both records emptied, the role's
    // groups locked (saves of roles of one group wait here for each other,
    // and each then reads the rights the other committed), the snapshot.
    static short Begin(TMIVODB& module, MHDX& request, int roleId, Mivo::ErrorSaveRoleInfo& errors,
                       Mivo::ConflictRolesInfo& conflicts, TMIVODB::RoleSnapshot& snapshot)
    {
        // Emptied before anything can fail, so that an early return never leaves results of a
        // previous check with the caller.
        errors.Clear();
        conflicts.Clear();
        // The lock must come before the snapshot. Read the other way round, the snapshot could
        // miss rights that another save of the same group commits while this one waits.
        const short rc = module.LockRoleGroups(*request.session, roleId, &request.errorDetail);
        if (Failed(rc))
            return rc;
        return module.GetAllRolesInfo(*request.session, snapshot, &request.errorDetail);
    }

    // The steps both checks end with: every group of the role checked; a
    // refused save keeps no conflicts.
    short Finish(int roleId, const Mivo::RoleConflictsColl& own, Mivo::ErrorSaveRoleInfo& errors,
                 Mivo::ConflictRolesInfo& conflicts)
    {
        std::set<TMIVODB::RoleGroupInfo> groups;
        short rc = module.GetRoleGroupSetWithRole(session, roleId, groups, detail);
        if (Failed(rc))
            return rc;
        rc = Run(roleId, own, groups, errors);
        // A refusal is not an SQL failure: the code returned is still a success, and the caller
        // sees the refusal by errors not being empty.
        if (!Failed(rc) && !errors.IsEmpty())
            conflicts.Clear();
        return rc;
    }

    short Run(int roleId, const Mivo::RoleConflictsColl& own, const std::set<TMIVODB::RoleGroupInfo>& groups,
              Mivo::ErrorSaveRoleInfo& errors)
    {
        // Stays the answer when the role is in no group. Its conflicts then remain in the record
        // but do not refuse the save.
        short rc = SQL_SUCCESS;
        for (const TMIVODB::RoleGroupInfo& group : groups)
        {
            Mivo::GroupError error(group.groupId);
            TMIVODB::FirmCoverage coverage;
            // Coverage starts from the rights about to be saved. The loop below skips the role
            // itself, so its stored rights never count, and a firm that this save removes no
            // longer covers the class.
            if (saved != nullptr)
                TMIVODB::CheckRoleForFirmSet(*saved, coverage);
            for (int other : group.roles)
            {
                if (other == roleId)
                    continue;
                if (saved != nullptr)
                    TMIVODB::CheckRoleForFirmSet(snapshot, other, coverage);
                if (auto pair = PairWith(own, roleId, other))
                {
                    // Two roles that share several groups come here once for each group with the
                    // same pair.
                    errors.AddConflictRole(std::move(pair));
                    error.ConflictRoleIDs.insert(other);
                }
            }
            // A class is reported when no role of the group gives it a firm and it has no default
            // firm either. Despite its name, UncoveredFirmIDs receives class ids. Without saved
            // the coverage is empty, so the loop does not run and the null defaultFirms is not
            // touched.
            for (const auto& [classId, covered] : coverage)
                if (!covered && defaultFirms->count(classId) == 0)
                    error.UncoveredFirmIDs.insert(classId);
            // The users are looked up only for groups that have something to report.
            if (error.IsEmpty())
                continue;
            rc = module.GetNumbUsersUsingRoleGroup(session, group.groupId, error.UsersCount, detail);
            if (Failed(rc))
                return rc;
            // With no users behind the group there are no ids to read, and the second statement is
            // spared.
            if (error.UsersCount != 0)
            {
                rc = module.GetNUserIDsForGroup(session, error, detail);
                if (Failed(rc))
                    return rc;
            }
            errors.AddConflictGroup(std::move(error));
        }
        return rc;
    }
};
} // namespace

short TMIVODB::CanSaveRole(MHDX& request, int roleId, const std::map<int, std::string>& letters,
                           const std::map<int, std::pair<std::string, std::string>>& firms,
                           const std::vector<UserSTParams>& rows, Mivo::ErrorSaveRoleInfo& errors,
                           Mivo::ConflictRolesInfo& conflicts)
{
    RoleSnapshot snapshot;
    short rc = GroupCheck::Begin(*this, request, roleId, errors, conflicts, snapshot);
    if (Failed(rc))
        return rc;
    RoleInfo saved;
    saved.roleId = roleId;
    ConvertToRoleInfo(saved, letters, firms);
    // Firms and letters come from this call and tags from the next one; saved has no tags, so the
    // two do not overlap.
    GetConflictInfoForRole(saved, snapshot, conflicts);
    FindConflictInfoForRoleByTags(roleId, rows, snapshot, conflicts);
    // Taken before Finish, which may empty conflicts on a refusal.
    const Mivo::RoleConflictsColl own = conflicts.GetConflictRolesColl(roleId);
    std::map<int, std::string> defaultFirms;
    rc = GetClassesDefFirm(request.connectionName, defaultFirms, &request.errorDetail);
    if (Failed(rc))
        return rc;
    // Passing both saved and the default firms switches the firm check on.
    GroupCheck check{*this, *request.session, snapshot, &defaultFirms, &saved, &request.errorDetail};
    return check.Finish(roleId, own, errors, conflicts);
}

short TMIVODB::CanSaveRoleByTags(MHDX& request, int roleId, const std::vector<UserSTParams>& rows,
                                 Mivo::ErrorSaveRoleInfo& errors, Mivo::ConflictRolesInfo& conflicts)
{
    RoleSnapshot snapshot;
    const short rc = GroupCheck::Begin(*this, request, roleId, errors, conflicts, snapshot);
    if (Failed(rc))
        return rc;
    // The new tags decide whether the save may go on; the record of the
    // role's conflicts keeps those of its stored class rights as well, so
    // that saving tags alone never drops a real conflict from the table.
    Mivo::ConflictRolesInfo byTags;
    // Kept apart from conflicts because only these pairs may refuse the save. A firm or letter
    // conflict that is already stored goes into the record without blocking a change of tags.
    FindConflictInfoForRoleByTags(roleId, rows, snapshot, byTags);
    const Mivo::RoleConflictsColl own = byTags.GetConflictRolesColl(roleId);
    RoleInfo key;
    key.roleId = roleId;
    const auto stored = snapshot.find(key);
    if (stored != snapshot.end())
    {
        // The stored tags are about to be replaced, so they are stripped from a copy. If the old
        // value 1 of a tag conflicts and the new value 2 does not, the record must not keep the
        // old conflict.
        RoleInfo classRights = *stored;
        for (auto& entry : classRights.classes)
            entry.second.tags.clear();
        GetConflictInfoForRole(classRights, snapshot, conflicts);
    }
    FindConflictInfoForRoleByTags(roleId, rows, snapshot, conflicts);
    // The two null pointers leave the firm check out: saving tags changes no firm.
    GroupCheck check{*this, *request.session, snapshot, nullptr, nullptr, &request.errorDetail};
    return check.Finish(roleId, own, errors, conflicts);
}

// ------------------------------------------------------ the conflict table

short TMIVODB::DeleteConflictInfo(CODBC::CConnection& session, int roleId, std::string* detail)
{
    CCommand<CDeleteFromConflictTable> command(GetConnector());
    // The same id goes to both sides of the OR, since the role may be stored as the lower or the
    // higher id of a pair.
    command.roleId = roleId;
    command.conflictRoleId = roleId;
    const short rc = command.Open(session);
    Reported(command, rc, detail, __LINE__);
    return rc;
}

short TMIVODB::InsertConflictInfo(CODBC::CConnection& session, const Mivo::ConflictRolesInfo& conflicts, int roleId,
                                  std::string* detail)
{
    // Stops at the first failed insert. Rows inserted before it are not taken back here; that is
    // left to the caller's session. Without pairs no statement runs and the answer is success.
    for (const auto& pair : conflicts.GetConflictRolesColl(roleId))
    {
        CCommand<CInsertIntoConflictTable> command(GetConnector());
        command.roleId = pair->GetConflictRolesID().first;
        command.conflictRoleId = pair->GetConflictRolesID().second;
        const short rc = command.Open(session);
        if (Reported(command, rc, detail, __LINE__))
            return rc;
    }
    return SQL_SUCCESS;
}

short TMIVODB::UpdateConflictInfo(CODBC::CConnection& session, const Mivo::ConflictRolesInfo& conflicts, int roleId,
                                  std::string* detail)
{
    // The order matters: the delete matches the role on either side, so after the inserts it would
    // remove the new rows too. For role 7 it clears (3, 7) and (7, 9) alike.
    const short rc = DeleteConflictInfo(session, roleId, detail);
    if (Failed(rc))
        return rc;
    return InsertConflictInfo(session, conflicts, roleId, detail);
}

short TMIVODB::GetConflictTable(CODBC::CConnection& connection, std::vector<std::pair<int, int>>& rows,
                                std::string* detail)
{
    CCommandDynamic command(GetConnector());
    const short rc = command.Open(
        connection, "SELECT ROLE_ID, CONFLICT_ROLE_ID FROM dbo.USER_TRADEROLESCONFLICTS WITH(NOLOCK)", true);
    if (Reported(command, rc, detail, __LINE__))
        return rc;
    rows.clear();
    while (command.MoveNext())
        rows.emplace_back(ReaderRows::IntOr(command, 1, -1), ReaderRows::IntOr(command, 2, -1));
    return rc;
}

// The table only says which pairs to look at; what they conflict on is worked out again from the
// rights as they are now. Both reads must succeed, otherwise a read error is answered instead of a
// partial list.
bool TMIVODB::GetConflictRolesInfo(MHDX& request)
{
    CODBC::CConnection& connection = GetConnector()->GetConnection(request.connectionName);
    Mivo::ConflictRolesInfo conflicts;
    const auto read = [&]()
    {
        RoleSnapshot snapshot;
        request.sqlResult = GetAllRolesInfo(connection, snapshot, &request.errorDetail);
        if (!request.SqlSucceeded())
            return false;
        std::vector<std::pair<int, int>> rows;
        request.sqlResult = GetConflictTable(connection, rows, &request.errorDetail);
        if (!request.SqlSucceeded())
            return false;
        for (const auto& [a, b] : rows)
        {
            RoleInfo keyA;
            keyA.roleId = a;
            RoleInfo keyB;
            keyB.roleId = b;
            const auto roleA = snapshot.find(keyA);
            const auto roleB = snapshot.find(keyB);
            // A stored pair is passed over when one of its roles is no longer among the enabled
            // roles.
            if (roleA == snapshot.end() || roleB == snapshot.end())
                continue;
            Mivo::RoleConflicts pair(a, b);
            GetConflictClasses(*roleA, *roleB, pair);
            conflicts.AddConflictRoles(std::move(pair));
        }
        return true;
    };
    if (!read())
    {
        ReaderRows::AnswerReadError(request);
        return false;
    }
    // The whole list travels as one nested value, so the row count is 1 whatever the number of
    // pairs.
    CAlert nested;
    conflicts.ToAlert(nested);
    request.rows << nested;
    request.rowCount = 1;
    return true;
}
