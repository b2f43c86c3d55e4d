/*
 * Finds the class groups that contain a class and takes the class out of them on the server.
 * GroupsOfClass scans the group catalog and flags a group when none of its other members is in
 * use. RemoveClassFromGroups takes that list and sends one modify request per group, a delete or
 * an update depending on the flag and on what is left, stopping at the first failure. The flag is
 * as old as the scan, while the group itself is looked up again.
 */
#include "common/catalogs/ClassGroupsLink.h"

#include "classes/CatalogGroupClasses.h"
#include "common/catalogs/CatalogMivoClass.h"

namespace korrin::refcat
{
std::vector<ClassGroupUse> GroupsOfClass(const CCatalogGroupClasses& groups, const CCatalogMivoClass& classes,
                                         int classId)
{
    std::vector<ClassGroupUse> found;
    for (const auto& [id, group] : groups.GetObjectsMap())
    {
        if (group.Members.count(classId) == 0)
            continue;
        bool otherUsed = false;
        for (int member : group.Members)
        {
            if (member == classId)
                continue;
            const CInfoSecClassInternal* other = classes.FindById(member);
            // A member missing from the class catalog counts as unused, like a disabled one. With
            // members {3, 5, 8} and classId 3, where 5 is disabled and 8 is not found, the group
            // is flagged as having no other class in use.
            if (other != nullptr && other->m_disabled != "y")
            {
                otherUsed = true;
                break;
            }
        }
        found.push_back({id, group.GroupClassesName, !otherUsed});
    }
    return found;
}

std::vector<std::string> RemoveClassFromGroups(CCatalogGroupClasses& groups, CGlobalInfo* globalInfo, int classId,
                                               const std::vector<ClassGroupUse>& uses)
{
    std::vector<std::string> unchanged;
    // Without globalInfo nothing is sent, and the listed groups still in the catalog are returned
    // as unchanged.
    bool failed = globalInfo == nullptr;
    for (const ClassGroupUse& use : uses)
    {
        const int groupId = use.groupId;
        // Looked up afresh each time: every reply rebuilds the group's entry.
        const auto& map = groups.GetObjectsMap();
        auto found = map.find(groupId);
        // A group that has left the catalog since the scan is skipped and not reported.
        if (found == map.end())
            continue;
        // Works on a copy, so the catalog's own entry keeps the class if the request fails.
        Mivo::CInfoGroupClasses group = found->second;
        if (failed)
        {
            unchanged.push_back(group.GroupClassesName);
            continue;
        }
        group.Members.erase(classId);
        // A group is deleted even with members left when they were all unused at the scan.
        const std::string function = group.Members.empty() || use.lastUsedClass ? korrin::catalog::FUNCTION_DELETE
                                                                                : korrin::catalog::FUNCTION_UPDATE;
        const std::string database = globalInfo->GetDataBaseName();
        CDomainRequestInfo request(70, database, function, CCatalogGroupClasses::TABLE_NAME,
                                   static_cast<const ICatalog*>(&groups));
        CAlert newRow;
        CToAlertDomainVisitor writer(&newRow);
        group.Accept(&writer);
        const CAlert alert = korrin::catalog::BuildModifyAlert(database, function, request.GetRequestID(),
                                                               CCatalogGroupClasses::TABLE_NAME, newRow, nullptr);
        request.SetData(&group);
        bool stored = false;
        korrin::catalog::SendModifyRequest(globalInfo, request, alert, true, &stored);
        if (!stored)
        {
            failed = true;
            unchanged.push_back(group.GroupClassesName);
        }
    }
    return unchanged;
}
} // namespace korrin::refcat
