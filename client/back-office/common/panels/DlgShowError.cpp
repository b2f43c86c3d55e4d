#include "common/panels/DlgShowError.h"

#include "common/panels/PermsByClasses.h"
#include "common/Vocabulary.h"

#include <vector>

namespace
{
using korrin::Text;
using namespace korrin::rights;

constexpr const char* SEPARATOR = "\r\n    ";

constexpr unsigned TEXT_ERROR = 40430;
constexpr unsigned TEXT_REASONS = 40540;
constexpr unsigned TEXT_CONFLICTS = 40542;
constexpr unsigned TEXT_NO_FIRMS = 40543;
constexpr unsigned TEXT_CLASS = 40544;
constexpr unsigned TEXT_PERM = 40545;
constexpr unsigned TEXT_ROLES = 40546;
constexpr unsigned TEXT_USERS = 40547;
constexpr unsigned TEXT_ADDITIONAL_RIGHT = 30118;
constexpr unsigned TEXT_UNKNOWN = 40431; // "<Error>"

std::string KindText(int kind)
{
    switch (kind)
    {
    case 2:
        return Text(25133);
    case 3:
        return Text(25474);
    case 4:
        return Text(25470);
    case 5:
        return Text(40541);
    default:
        return Text(TEXT_UNKNOWN);
    }
}

// The first five joined with ", ", then "... (n)" when there are more.
std::string Listed(const std::set<int>& ids, int total)
{
    std::string text;
    std::size_t written = 0;
    for (int id : ids)
    {
        if (written == MAX_LISTED)
            break;
        if (written++ > 0)
            text += ", ";
        text += std::to_string(id);
    }
    if (total > static_cast<int>(MAX_LISTED))
        text += "... (" + std::to_string(total) + ")";
    return text;
}

std::string ClassName(const CPermsByClasses* names, int classId)
{
    return names ? names->GetClassCode(classId) : std::to_string(classId);
}
} // namespace

CDlgShowError::CDlgShowError(CGlobalInfo* globalInfo, const CPermsByClasses* names,
                             const Mivo::ErrorSaveRoleInfo& errors)
    : CDlg(IDD, globalInfo), m_names(names), m_errors(errors)
{
}

int CDlgShowError::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SetWindowTextA(m_hWnd, Text(TEXT_ERROR).c_str());
    SetDlgItemTextA(IDC_CAPTION_LABEL, Text(TEXT_REASONS));
    SetDlgItemTextA(IDC_TEXT, ErrorText(m_errors, m_names));
    return CDlg::OnInitDialog(wparam, lparam);
}

void CDlgShowError::CollectErrors(const Mivo::ErrorSaveRoleInfo& errors, ErrorEntries& entries)
{
    for (const Mivo::GroupError& group : errors.GetConflictGroupColl())
        for (int classId : group.UncoveredFirmIDs)
            entries[ErrorKey{classId, KIND_NO_FIRM, 0}];
    for (const auto& pair : errors.GetConflictRolesColl())
    {
        if (!pair)
            continue;
        const int other = pair->GetConflictRoleID(errors.GetFaildSaveRoleID());
        for (const Mivo::ConflictClass& conflictClass : pair->GetConflictClasses())
            for (const auto& param : conflictClass.GetConflictParams())
            {
                ErrorEntry& entry =
                    entries[ErrorKey{conflictClass.GetClassID(), static_cast<int>(param.ConflictID()), param.TagID()}];
                entry.roles.insert(other);
                AddGroupUsers(errors, other, entry);
            }
    }
}

void CDlgShowError::AddGroupUsers(const Mivo::ErrorSaveRoleInfo& errors, int role, ErrorEntry& entry)
{
    for (const Mivo::GroupError& group : errors.GetConflictGroupColl())
    {
        if (group.ConflictRoleIDs.count(role) == 0)
            continue;
        entry.userCount += group.UsersCount;
        for (int user : group.UserIDs)
        {
            if (entry.users.size() >= MAX_LISTED)
                break;
            entry.users.insert(user);
        }
    }
}

std::string CDlgShowError::FormatErrors(const ErrorEntries& entries, bool withUsers, const CPermsByClasses* names)
{
    std::string noFirms;
    std::vector<std::string> lines;
    for (const auto& [key, entry] : entries)
    {
        if (key.kind == KIND_NO_FIRM)
        {
            if (!noFirms.empty())
                noFirms += ", ";
            noFirms += ClassName(names, key.classId);
            continue;
        }
        std::string line = Text(TEXT_CLASS) + ClassName(names, key.classId) + "; ";
        if (key.kind == KIND_ADDITIONAL_RIGHT)
            line += Text(TEXT_ADDITIONAL_RIGHT) + ": " + (names ? names->GetAdditionalRightName(key.value) : "");
        else
            line += Text(TEXT_PERM) + KindText(key.kind);
        line += "; " + Text(TEXT_ROLES) + Listed(entry.roles, static_cast<int>(entry.roles.size()));
        if (withUsers)
            line += "; " + Text(TEXT_USERS) + Listed(entry.users, entry.userCount);
        lines.push_back(std::move(line));
    }
    std::string text;
    if (!lines.empty())
    {
        text = Text(TEXT_CONFLICTS) + SEPARATOR;
        for (std::size_t i = 0; i < lines.size() && i < MAX_LISTED; ++i)
        {
            if (i > 0)
                text += SEPARATOR;
            text += lines[i];
        }
        if (lines.size() > MAX_LISTED)
            text += std::string(SEPARATOR) + "... (" + std::to_string(lines.size()) + ")";
    }
    if (!noFirms.empty())
    {
        if (!lines.empty())
            text += "\r\n\r\n";
        text += Text(TEXT_NO_FIRMS) + SEPARATOR + noFirms;
    }
    return text;
}

std::string CDlgShowError::ErrorText(const Mivo::ErrorSaveRoleInfo& errors, const CPermsByClasses* names)
{
    ErrorEntries entries;
    CollectErrors(errors, entries);
    return FormatErrors(entries, true, names);
}
