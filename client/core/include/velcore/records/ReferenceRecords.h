// Reference data records of the administrator client: markets, news
// agencies, security classes, data sources, client modules, connection
// limits, client-of links, authority validity and the refresh marker.
// The plug-ins reach the fields directly, so their order, types and
// defaults (ReferenceRecords.def) are part of the interface.
#pragma once

#include "velcore/records/PluginPerm.h"
#include "velcore/records/RecordShape.h"

#include "Domain/CInfoUser.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

#ifndef WINAPI
#define WINAPI
#endif

using VelPluginPerms = std::map<int, PLUGIN_PERM>;

#include "velcore/rows/ReferenceRecords.def"

// Table "MARKETS", catalog type 2.
class VELCORE_API CInfoMarket
{
public:
    VEL_RECORD_DECLARE(CInfoMarket, CONSTRUCTOR, COPY, DESTRUCTOR, EQUALITY)
    explicit CInfoMarket(int id);
    // Copies nothing when the source is equal already.
    CInfoMarket& operator=(const CInfoMarket& other);

    VEL_DECLARE_FIELDS(VEL_CINFOMARKET_FIELDS)
};

// Table "NEWS", catalog type 3.
class VELCORE_API CInfoNews
{
public:
    VEL_RECORD_DECLARE(CInfoNews, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)
    // The empty row of the catalog: the argument carries nothing.
    explicit CInfoNews(int ignored);

    VEL_DECLARE_FIELDS(VEL_CINFONEWS_FIELDS)
};

class CInfoSecClassInternal;

// Table "SECCLASSES".
class VELCORE_API CInfoSecClass
{
public:
    VEL_RECORD_DECLARE(CInfoSecClass, CONSTRUCTOR, COPY, MOVES, DESTRUCTOR, ASSIGN)
    explicit CInfoSecClass(int id);
    // The class fields of a catalog entry; the disabled flag is dropped.
    explicit CInfoSecClass(const CInfoSecClassInternal& other);

    // The texts are equal; the numbers are not compared.
    bool isStringsEqual(const CInfoSecClass& other) const;
    bool operator<(const CInfoSecClass& other) const;
    // The description in the calling thread's language, the other one when
    // that is empty.
    std::string GetClassInfoLang() const;

    VEL_DECLARE_FIELDS(VEL_CINFOSECCLASS_FIELDS)

private:
    // Whole-record equality is deliberately not offered: callers compare texts.
    bool operator==(const CInfoSecClass& other) const;
};

// A security class as the class catalog (catalog type 1) holds it.
class VELCORE_API CInfoSecClassInternal
{
public:
    VEL_RECORD_DECLARE(CInfoSecClassInternal, CONSTRUCTOR, COPY, MOVES, DESTRUCTOR, ASSIGN)
    explicit CInfoSecClassInternal(int id);

    // The class texts and the disabled flag are equal.
    bool isStringsEqual(const CInfoSecClassInternal& other) const;
    bool operator<(const CInfoSecClassInternal& other) const;

    VEL_DECLARE_FIELDS(VEL_CINFOSECCLASSINTERNAL_FIELDS)

private:
    bool operator==(const CInfoSecClassInternal& other) const;
};

// A class callback of the plug-ins: an opaque context and the class.
typedef int(WINAPI* VEL_CLASS_CALLBACK)(void* context, const CInfoSecClass* secClass);

// A text, a class callback with its context and a result slot, carried
// together; the bundle never calls the callback itself.
class VELCORE_API _DATA_CLASS_PARAMS
{
public:
    _DATA_CLASS_PARAMS(const std::string& text, VEL_CLASS_CALLBACK callback, void* context);
    VEL_RECORD_DECLARE(_DATA_CLASS_PARAMS, COPY, MOVES, DESTRUCTOR, ASSIGN)

    std::string m_text;
    VEL_CLASS_CALLBACK m_callback = nullptr;
    void* m_context = nullptr;
    int m_result = 0;
};

// Table "BASE_LINK", catalog type 56.
class VELCORE_API CInfoDataSource
{
public:
    explicit CInfoDataSource(int baseId = EMPTY_ROW_KEY);
    VEL_RECORD_DECLARE(CInfoDataSource, COPY, DESTRUCTOR, EQUALITY)
    // Copies nothing when the source is equal already, so a source that
    // differs only in the key or the four parameters changes nothing.
    CInfoDataSource& operator=(const CInfoDataSource& other);

    VEL_DECLARE_FIELDS(VEL_CINFODATASOURCE_FIELDS)
};

// A client module with the rights a user has in it; catalog type 30.
class VELCORE_API CInfoMivoModule
{
public:
    VEL_RECORD_DECLARE(CInfoMivoModule, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY)
    explicit CInfoMivoModule(int userId);
    bool operator<(const CInfoMivoModule& other) const;

    // The description, or the name when there is none.
    const std::string& GetDesc() const;
    void SetDesc(const std::string& desc);
    void SetUserIDAndValue(int userId, int value);
    // The right stored under permId, or null.
    PLUGIN_PERM* FindPerm(int permId);

    VEL_DECLARE_FIELDS(VEL_CINFOMIVOMODULE_FIELDS)
};

// Table "VENDLE_CONN_RESTRICTIONS", catalog type 8.
class VELCORE_API CInfoRestrictVENDLE
{
public:
    VEL_RECORD_DECLARE(CInfoRestrictVENDLE, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)
    explicit CInfoRestrictVENDLE(int userId);

    VEL_DECLARE_FIELDS(VEL_CINFORESTRICTVENDLE_FIELDS)
};

// Table "ORG_CONN_RESTRICTIONS", catalog type 7.
class VELCORE_API CInfoRestrictOrg
{
public:
    VEL_RECORD_DECLARE(CInfoRestrictOrg, CONSTRUCTOR, COPY, MOVES, DESTRUCTOR, ASSIGN)
    explicit CInfoRestrictOrg(int orgId);

    VEL_DECLARE_FIELDS(VEL_CINFORESTRICTORG_FIELDS)
};

// Table "CLIENTS_OF", catalog type 34.
class VELCORE_API CInfoSendMsg
{
public:
    VEL_RECORD_DECLARE(CInfoSendMsg, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY, CLEAR)
    explicit CInfoSendMsg(int client);

    VEL_DECLARE_FIELDS(VEL_CINFOSENDMSG_FIELDS)
};

// A validity rule: switch, unit (non-zero: years, 0: days) and length.
struct VELCORE_API DATE_INFO
{
    bool operator==(const DATE_INFO& other) const;
    bool operator!=(const DATE_INFO& other) const;

    VEL_DECLARE_FIELDS(VEL_DATE_INFO_FIELDS)
};

// The server's rules for a new user's power of attorney; catalog type 42.
class VELCORE_API CInfoAuthorityValidity
{
public:
    VEL_RECORD_DECLARE(CInfoAuthorityValidity, CONSTRUCTOR, COPY, DESTRUCTOR, EQUALITY)
    // Copies nothing when the source is equal already; answers a copy.
    CInfoAuthorityValidity operator=(const CInfoAuthorityValidity& other);

    VEL_DECLARE_FIELDS(VEL_CINFOAUTHORITYVALIDITY_FIELDS)
};

// Whether the data of the user m_uid must be reloaded.
class VELCORE_API CInfoRefresh
{
public:
    VEL_RECORD_DECLARE(CInfoRefresh, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)

    // Another user clears the flag; the same one keeps it.
    void SetUID(int uid);
    // Sets the flag when uid is the stored user.
    void SetRefreshByUid(int uid);
    bool GetRefresh() const;

    VEL_DECLARE_FIELDS(VEL_CINFOREFRESH_FIELDS)
};
