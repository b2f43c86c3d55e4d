// Why the server refused a trade role's rights (dialog 3639): the classes on
// which the role's rights conflict with other roles of the same users, with
// the kind of right, the other roles and the users concerned, and the
// classes on which users would be left without a firm; one read-only text.
// Modal, window thread only.
#pragma once

#include "common/panels/DlgShowErrorIds.h"

#include "Domain/RoleConflicts.h"

#include "velcore/dialogs/Dlg.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

class CPermsByClasses;

namespace korrin::rights
{
// One line of the list: a class with one differing right (kind 1: the class
// has no firm, value 0).
struct ErrorKey
{
    int classId = 0;
    int kind = 0;
    int value = 0;
    bool operator<(const ErrorKey& other) const
    {
        return std::tie(classId, kind, value) < std::tie(other.classId, other.kind, other.value);
    }
};

struct ErrorEntry
{
    std::set<int> roles;
    // At most MAX_LISTED.
    std::set<int> users;
    int userCount = 0;
};

using ErrorEntries = std::map<ErrorKey, ErrorEntry>;

// How many roles, users and lines are listed before "... (n)".
inline constexpr std::size_t MAX_LISTED = 5;

inline constexpr int KIND_NO_FIRM = 1;
inline constexpr int KIND_ADDITIONAL_RIGHT = 6;
} // namespace korrin::rights

class CDlgShowError : public CDlg, public DlgShowErrorIds
{
public:
    // Neither the names nor the errors are owned.
    CDlgShowError(CGlobalInfo* globalInfo, const CPermsByClasses* names, const Mivo::ErrorSaveRoleInfo& errors);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;

    static void CollectErrors(const Mivo::ErrorSaveRoleInfo& errors, korrin::rights::ErrorEntries& entries);
    static void AddGroupUsers(const Mivo::ErrorSaveRoleInfo& errors, int role, korrin::rights::ErrorEntry& entry);
    // The text of the entries; names may be null (classes then by identifier).
    static std::string FormatErrors(const korrin::rights::ErrorEntries& entries, bool withUsers,
                                    const CPermsByClasses* names);
    // The whole text for the errors.
    static std::string ErrorText(const Mivo::ErrorSaveRoleInfo& errors, const CPermsByClasses* names);

private:
    const CPermsByClasses* m_names;
    const Mivo::ErrorSaveRoleInfo& m_errors;
};
