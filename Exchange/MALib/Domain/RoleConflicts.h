// The records in which the role logic reports conflicts between trade
// roles: which pairs of roles conflict and on which security classes and
// parameters, the conflicts known for every role, and why saving a role was
// refused. The checks that fill them belong to the role logic.
//
// Alert forms (every field counted, except the "counted lists" of
// GroupError: an unsigned count and the ids, one field in all):
//   ConflictParam      conflict id, TagID
//   ConflictClass      ClassID, number of parameters, each parameter
//   RoleConflicts      first role id, second role id, number of classes,
//                      each class
//   ConflictRolesInfo  number of distinct conflicts, each RoleConflicts
//   GroupError         GroupId, UsersCount, UserIDs, UncoveredFirmIDs,
//                      ConflictRoleIDs (counted lists)
//   ErrorSaveRoleInfo  number of conflicts, each RoleConflicts, failed role
//                      id, number of group errors, each GroupError
// Readers add to what a record already holds; they are applied to freshly
// made records.
#pragma once

#include "Alert.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Mivo
{

class ConflictClass
{
public:
    // The kind of parameter on which two roles differ; the role logic
    // assigns the codes 2 to 6.
    enum ConflictParamID : int
    {
    };

    class ConflictParam
    {
    public:
        explicit ConflictParam(ConflictParamID id, int tagId = 0) : m_id(id), m_tagId(tagId) {}
        // Reads itself from the alert.
        explicit ConflictParam(CAlert& alert) { FromAlert(alert); }

        ConflictParamID ConflictID() const { return m_id; }
        // The security tag concerned, else 0.
        int TagID() const { return m_tagId; }

        // By conflict id, then by tag.
        bool operator<(const ConflictParam& other) const;
        bool operator==(const ConflictParam& other) const { return m_id == other.m_id && m_tagId == other.m_tagId; }

        void ToAlert(CAlert& alert) const;
        void FromAlert(CAlert& alert);

    private:
        ConflictParamID m_id = ConflictParamID();
        int m_tagId = 0;
    };

    ConflictClass() = default;
    // Takes the parameters over.
    ConflictClass(int classId, std::set<ConflictParam>&& params) : m_classId(classId), m_params(std::move(params)) {}
    ConflictClass(const ConflictClass&) = default;
    ConflictClass& operator=(const ConflictClass&) = default;
    // A moved-from class has ClassID -1 and no parameters.
    ConflictClass(ConflictClass&& other) noexcept;
    ConflictClass& operator=(ConflictClass&& other) noexcept;

    bool operator<(const ConflictClass& other) const { return m_classId < other.m_classId; }

    int GetClassID() const { return m_classId; }
    const std::set<ConflictParam>& GetConflictParams() const { return m_params; }

    void ToAlert(CAlert& alert) const;
    // Reads the class id; the parameters read join those held.
    void FromAlert(CAlert& alert);

private:
    int m_classId = -1;
    std::set<ConflictParam> m_params;
};

// A pair of conflicting roles (the smaller id first) and the classes on
// which they conflict, one entry per class id.
class RoleConflicts
{
public:
    RoleConflicts() = default;
    RoleConflicts(int a, int b) : m_roles(a < b ? std::make_pair(a, b) : std::make_pair(b, a)) {}

    const std::pair<int, int>& GetConflictRolesID() const { return m_roles; }
    // The other role of the pair, or -1 when roleId is not in it.
    int GetConflictRoleID(int roleId) const;

    // No conflicting class.
    bool IsEmpty() const { return m_classes.empty(); }
    const std::set<ConflictClass>& GetConflictClasses() const { return m_classes; }
    // Nothing for empty params; a class already present keeps its entry.
    void AddConflictClass(int classId, std::set<ConflictClass::ConflictParam>&& params);
    // Both ids -1, no classes.
    void Clear();

    void ToAlert(CAlert& alert) const;
    // Reads the pair as written (not re-sorted); the classes read join
    // those held.
    void FromAlert(CAlert& alert);

private:
    std::pair<int, int> m_roles{-1, -1};
    std::set<ConflictClass> m_classes;
};

// Order of shared conflicts: by pair, descending; a null pointer after
// everything. Two conflicts of the same pair are one entry.
struct SpRoleConflictsCmp
{
    bool operator()(const std::shared_ptr<const RoleConflicts>& a, const std::shared_ptr<const RoleConflicts>& b) const;
};

using RoleConflictsColl = std::set<std::shared_ptr<const RoleConflicts>, SpRoleConflictsCmp>;

// The conflicts known for every role; each conflict is one shared object
// filed under both of its roles. Not locked: its users must not change it
// from two threads at once.
class ConflictRolesInfo
{
public:
    ConflictRolesInfo() = default;

    void SetQueried() { m_queried = true; }
    bool IsQueried() const { return m_queried; }
    bool IsLoaded() const { return m_loaded; }
    // No role has an entry.
    bool IsEmpty() const { return m_roles.empty(); }
    // Both flags cleared, no roles.
    void Clear();

    // Nothing for a conflict without classes; otherwise one shared object
    // filed under both of its roles (a pair already filed keeps its object).
    void AddConflictRoles(RoleConflicts&& conflicts);
    // Removes the role's conflicts from the other roles' entries, then the
    // role's own entry.
    void DeleteConflictInfoForRole(int roleId);
    // A copy of the role's set (sharing the conflicts); empty without entry.
    RoleConflictsColl GetConflictRolesColl(int roleId) const;
    // Replaces the role's conflicts here by those the source holds for it.
    void ReplaceConflictRoles(int roleId, const ConflictRolesInfo& source);
    // The other roles of all conflicts of the given roles.
    std::set<int> GetConflictRoleIds(const std::set<int>& roleIds) const;

    // Each distinct conflict once, in descending pairs.
    void ToAlert(CAlert& alert) const;
    // Replaces everything by the conflicts read (filed under both ids as
    // read, those without classes too); then loaded, not queried.
    void FromAlert(CAlert& alert);

private:
    void File(const std::shared_ptr<const RoleConflicts>& conflict);

    bool m_loaded = false;
    bool m_queried = false;
    std::map<int, RoleConflictsColl> m_roles;
};

// Why a role group blocks saving a role.
class GroupError
{
public:
    static constexpr std::size_t MaxUserIDs = 5;

    GroupError() = default;
    explicit GroupError(int groupId) : GroupId(groupId) {}
    GroupError(const GroupError&) = default;
    GroupError& operator=(const GroupError&) = default;
    // A moved-from group error has GroupId 0, UsersCount 0 and nothing else.
    GroupError(GroupError&& other) noexcept;
    GroupError& operator=(GroupError&& other) noexcept;

    bool operator<(const GroupError& other) const { return GroupId < other.GroupId; }

    const std::vector<int>& GetUserIDs() const { return UserIDs; }
    void ClearUserIDs() { UserIDs.clear(); }
    // Appends while fewer than 5 ids are held and answers whether fewer
    // than 5 are held afterwards; with 5 held changes nothing, false.
    bool AddUserID(int id);
    // No user ids and both sets empty.
    bool IsEmpty() const;

    void ToAlert(CAlert& alert) const;
    // Replaces the user ids (without the limit of 5) and both sets.
    void FromAlert(CAlert& alert);

    int GroupId = 0;
    int UsersCount = 0;
    std::vector<int> UserIDs;
    std::set<int> UncoveredFirmIDs;
    std::set<int> ConflictRoleIDs;
};

// Why saving a role was refused.
class ErrorSaveRoleInfo
{
public:
    ErrorSaveRoleInfo() = default;
    explicit ErrorSaveRoleInfo(int roleId) : m_failedRoleId(roleId) {}

    int GetFaildSaveRoleID() const { return m_failedRoleId; }
    const std::set<GroupError>& GetConflictGroupColl() const { return m_groups; }
    const RoleConflictsColl& GetConflictRolesColl() const { return m_conflicts; }
    // No group error (the role conflicts are not looked at).
    bool IsEmpty() const { return m_groups.empty(); }
    // Both sets emptied; the role id stays.
    void Clear();
    // Kept unless the group id is present.
    void AddConflictGroup(GroupError&& group);
    // Kept unless the same pair is present.
    void AddConflictRole(std::shared_ptr<const RoleConflicts> conflict);
    // The conflict of the failed role with roleId, or null.
    std::shared_ptr<const RoleConflicts> GetConflictRole(int roleId) const;

    void ToAlert(CAlert& alert) const;
    void FromAlert(CAlert& alert);

private:
    RoleConflictsColl m_conflicts;
    int m_failedRoleId = -1;
    std::set<GroupError> m_groups;
};

} // namespace Mivo
