// The rights of the administrator who is logged on: asked of the server once
// (the own-role table "MY_ROLE") and refreshed on demand; catalogs, dialogs
// and plug-ins ask it what may be read, edited, inserted and deleted.
//
// Threads: the one instance belongs to the user-interface thread;
// RequestServer blocks it for up to 60 seconds.
#pragma once

#include "velcore/records/KeyRecords.h"
#include "velcore/records/RecordShape.h"

#include <map>

class CAlert;

class VELCORE_API MyRolePerms
{
public:
    enum _OperationAccess : int
    {
        OPERATION_INSERT = 1,
        OPERATION_READ = 2,
        OPERATION_MODIFY = 3, // modify or delete
    };

    static MyRolePerms& Instance();

    // Asks the server for the rights and takes them. Without an answer the
    // rights stay as they were; a refused or unreadable answer throws
    // std::runtime_error and leaves them as they were too. Either way but
    // the throw, the rights count as initialised. True when an answer was
    // taken.
    bool RequestServer();

    bool IsInitialized() const;
    bool IsTarvel() const;
    bool CanRunMA() const;
    bool IsSubbroker() const;

    bool CheckPerm(int permId, int level) const;
    bool CanRead(int permId) const;
    bool CanEdit(int permId, bool insert) const;
    bool CanDelete(int permId) const;
    // The level of the limits libraries' settings right, or 0 without the
    // right to read the dealer-library module.
    int GetBrlRights() const;

    // The permission that guards the keys of a provider type; 0 for none.
    static int GetPermIdByCryptoType(_CRYPTO_TYPE type);

    MyRolePerms& operator=(const MyRolePerms& other);

private:
    MyRolePerms();
    MyRolePerms(const MyRolePerms&) = delete;

    // The administrator's own grants beyond the table.
    bool CanTarvel(int permId, _OperationAccess access) const;
    bool CanDo(int permId, _OperationAccess access, int level) const;
    // Takes the rights of a whole reply, or throws with none of it taken.
    void ReadReply(CAlert& reply);
    void ReadRows(CAlert& reply);

    std::map<int, int> m_perms;
    bool m_isTarvel = false;
    bool m_canRunMA = true;
    bool m_isSubbroker = false;
    bool m_initialized = false;

    static MyRolePerms m_singleInstance;
};
