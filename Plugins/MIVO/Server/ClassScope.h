// What the readers and writers of rights per security class share.
#pragma once

#include "MHDX.h"
#include "RoleUsersRights.h"
#include "TMIVODB.h"

// The classes whose rows the acting administrator may see: a main
// administrator every class; any other one those of his first role (every
// class when he is in no role), and none while the roles were never
// loaded.
class ClassScope
{
public:
    explicit ClassScope(MHDX& request) : m_rights(request.GetMIVODBObject()->GetRoleUsersRights())
    {
        if (request.userKind == 1)
            return;
        if (!m_rights.IsLoaded())
        {
            m_none = true;
            return;
        }
        m_role = m_rights.FindRole(request.userId);
    }
    bool Allows(int classId) const
    {
        if (m_none)
            return false;
        return m_role == 0 || m_rights.ClassIdPresent(m_role, classId);
    }

private:
    CRoleUsersRights& m_rights;
    int m_role = 0;
    bool m_none = false;
};
