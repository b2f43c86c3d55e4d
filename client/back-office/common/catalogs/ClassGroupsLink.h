// What the security classes catalog asks of the class groups when a class
// is disabled: the groups that hold the class (and whether the class is the
// last used one of a group), and the removal of the class from those groups
// on the server once the class itself is saved.
#pragma once

#include <string>
#include <vector>

class CCatalogGroupClasses;
class CCatalogMivoClass;
class CGlobalInfo;

namespace korrin::refcat
{
struct ClassGroupUse
{
    int groupId = -1;
    std::string name;
    // No other member of the group is a class that is in use (held by the
    // classes catalog and not disabled): the group goes with this class.
    bool lastUsedClass = false;
};

// The groups that hold the class, in group identifier order.
std::vector<ClassGroupUse> GroupsOfClass(const CCatalogGroupClasses& groups, const CCatalogMivoClass& classes,
                                         int classId);

// Takes the class out of each group in order, waiting for each reply: a
// group the class was the last used class of (as the question before told
// the administrator), or one left without members, is deleted, the others
// are updated. Stops at the first failure and answers the names of the
// groups left unchanged (from the failing one on); empty when every group
// was changed.
std::vector<std::string> RemoveClassFromGroups(CCatalogGroupClasses& groups, CGlobalInfo* globalInfo, int classId,
                                               const std::vector<ClassGroupUse>& uses);
} // namespace korrin::refcat
