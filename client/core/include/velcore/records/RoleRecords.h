// Rights granted in groups or by market: roles with their members, classes
// and rights, the rights templates the user card applies, the markets a
// user may work on and the client codes a user may use on each market.
#pragma once

#include "velcore/records/PermDesc.h"
#include "velcore/records/RecordShape.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class CClassRights;
class CMarketPerm;
class CMarketClientPerm;

using VelRolePerms = std::map<int, UserPermData>;
using VelTemplateRights = std::map<int, std::string>;
using VelTemplatePairs = std::vector<std::pair<int, int>>;
using VelTemplateTriples = std::vector<std::tuple<int, int, int>>;

#include "velcore/rows/RoleRecords.def"

// Table "ROLES", catalog type 33, with its members ("USER_ROLES"), classes
// ("ROLE_CLASSES") and rights ("ROLE_PERMS").
class VELCORE_API CInfoUsersRole
{
public:
    VEL_RECORD_DECLARE(CInfoUsersRole, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)
    explicit CInfoUsersRole(int roleId);
    // The classes count only when m_classScope is neither -2 nor -1; a
    // right of value 0 counts as absent.
    bool operator==(const CInfoUsersRole& other) const;
    bool operator!=(const CInfoUsersRole& other) const;

    // Bit 0 of the flags.
    bool IsSubbroker() const;
    // The role and every one of its rights get the id.
    void SetRoleIdAndUpdateItInPerms(int roleId);

    VEL_DECLARE_FIELDS(VEL_CINFOUSERSROLE_FIELDS)
};

// Table "USER_TEMPLATES": a rights template that the user card applies.
class VELCORE_API CInfoTemplate
{
public:
    // A class entry: code, letters, firm; ordered by the code in any
    // letter case.
    class CLASS_PERMS_FIRMID
    {
    public:
        CLASS_PERMS_FIRMID();
        CLASS_PERMS_FIRMID(const CLASS_PERMS_FIRMID& other);
        CLASS_PERMS_FIRMID(CLASS_PERMS_FIRMID&& other) noexcept;
        ~CLASS_PERMS_FIRMID();
        CLASS_PERMS_FIRMID& operator=(const CLASS_PERMS_FIRMID& other);
        CLASS_PERMS_FIRMID& operator=(CLASS_PERMS_FIRMID&& other) noexcept;
        bool operator<(const CLASS_PERMS_FIRMID& other) const;

        VEL_DECLARE_FIELDS(VEL_CLASS_RIGHTS_FIELDS)
    };

    // A market entry: market, letters, firm; ordered by the market.
    class MARKET_PERMS_FIRMID
    {
    public:
        MARKET_PERMS_FIRMID();
        MARKET_PERMS_FIRMID(const MARKET_PERMS_FIRMID& other);
        MARKET_PERMS_FIRMID(MARKET_PERMS_FIRMID&& other) noexcept;
        ~MARKET_PERMS_FIRMID();
        MARKET_PERMS_FIRMID& operator=(const MARKET_PERMS_FIRMID& other);
        MARKET_PERMS_FIRMID& operator=(MARKET_PERMS_FIRMID&& other) noexcept;
        bool operator<(const MARKET_PERMS_FIRMID& other) const;

        VEL_DECLARE_FIELDS(VEL_MARKET_PERMS_FIRMID_FIELDS)
    };

    using VelTemplateClassPerms = std::set<CLASS_PERMS_FIRMID>;
    using VelTemplateMarketPerms = std::set<MARKET_PERMS_FIRMID>;

    VEL_RECORD_DECLARE(CInfoTemplate, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)
    explicit CInfoTemplate(const std::string& name);

    // The entry of the class code in any letter case, or null.
    const CLASS_PERMS_FIRMID* FindClass(const std::string& code) const;
    const MARKET_PERMS_FIRMID* FindMarket(int market) const;
    // Check states (BST_UNCHECKED 0, BST_CHECKED 1, BST_INDETERMINATE 2) of
    // the web and the desktop access.
    int GetCheckStateForWebMivo() const;
    int GetCkeckStateForMivo() const;

    VEL_DECLARE_FIELDS(VEL_CINFOTEMPLATE_FIELDS)

private:
    static int GetStateOfWebMivoAndMivoPerms(int state);
};

// Class rights: class code, letters and firm.
class VELCORE_API CClassRights
{
public:
    VEL_RECORD_DECLARE(CClassRights, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY)
    // Each text is copied; a null pointer gives an empty text.
    CClassRights(const std::string* classCode, const std::string* perms, const std::string* firmId);

    VEL_DECLARE_FIELDS(VEL_CLASS_RIGHTS_FIELDS)
};

// The rights a template gives a user, as the user card carries them.
VEL_RECORD_CLASS(CTemplatesUsersRights, VEL_CTEMPLATESUSERSRIGHTS_FIELDS, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN,
                 EQUALITY)

// One market of table "USER_MP" with its period.
class VELCORE_API CMarketPerm
{
public:
    VEL_RECORD_DECLARE(CMarketPerm, CONSTRUCTOR, COPY, DESTRUCTOR, EQUALITY)
    // Null gives a default record.
    CMarketPerm(const CMarketPerm* other);
    // Copies nothing when the source is equal already.
    CMarketPerm& operator=(const CMarketPerm& other);

    VEL_DECLARE_FIELDS(VEL_CMARKETPERM_FIELDS)
};

// Table "USER_MP": the markets a user may work on.
class VELCORE_API CInfoMarketsPerm
{
public:
    VEL_RECORD_DECLARE(CInfoMarketsPerm, CONSTRUCTOR, COPY, DESTRUCTOR)
    // Copies nothing when the source is equal already.
    CInfoMarketsPerm& operator=(const CInfoMarketsPerm& other);
    // The user, the count, and each market found among the other's.
    bool operator==(const CInfoMarketsPerm& other) const;
    bool operator!=(const CInfoMarketsPerm& other) const;

    // The first entry of the market, or null; valid until the list changes.
    CMarketPerm* GetMarketPerm(int market);
    // Removes the first entry of the market; true when there was one.
    bool DeleteMarketPerm(int market);

    VEL_DECLARE_FIELDS(VEL_CINFOMARKETSPERM_FIELDS)
};

// One client code of table "USER_MCP" on one market, with its period.
class VELCORE_API CMarketClientPerm
{
public:
    VEL_RECORD_DECLARE(CMarketClientPerm, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)
    explicit CMarketClientPerm(int marketId);
    // Everything but the number.
    bool operator==(const CMarketClientPerm& other) const;
    bool operator!=(const CMarketClientPerm& other) const;

    VEL_DECLARE_FIELDS(VEL_CMARKETCLIENTPERM_FIELDS)
};

// Table "USER_MCP": the client codes a user may use on each market.
class VELCORE_API CInfoMarketsClientsPerm
{
public:
    VEL_RECORD_DECLARE(CInfoMarketsClientsPerm, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)
    // The user, the count, and each entry found among the other's.
    bool operator==(const CInfoMarketsClientsPerm& other) const;
    bool operator!=(const CInfoMarketsClientsPerm& other) const;

    // Numbers the caller's entry from the counter of the process, stores a
    // copy and returns it; valid until the list changes.
    CMarketClientPerm* AddMarketClientPerm(CMarketClientPerm& element);
    // Removes the first entry of the same market and client code.
    bool DeleteMarketClientPerm(const CMarketClientPerm& element);
    void DeleteMarketClientPermForMarket(int market);
    CMarketClientPerm* GetMarketClientPerm(int id);
    CMarketClientPerm* GetMarketClientPerm(int market, const std::string& code);

    VEL_DECLARE_FIELDS(VEL_CINFOMARKETSCLIENTSPERM_FIELDS)

private:
    // Numbers are never reused in the process.
    static int m_counter;
};
