// Per-user records that the user card edits beside the user row: allowed IP
// addresses, client codes, firms and rights per security class, news
// agencies, extra contact data and the two-factor settings.
#pragma once

#include "velcore/records/RecordShape.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

class CInfoClientCode;
class CLASS_PERMS;

using VelAddressMap = std::map<std::uint32_t, std::string>;
using VelClientCodeMap = std::map<int, std::set<std::string>>;

#include "velcore/rows/UserRecords.def"

// Table "USER_IP": the addresses a user may connect from, numbered by a
// counter that all records of the process share.
class VELCORE_API CInfoAddressIP
{
public:
    VEL_RECORD_DECLARE(CInfoAddressIP, CONSTRUCTOR, COPY, FROM_POINTER, DESTRUCTOR, ASSIGN, EQUALITY)
    // Copies nothing when the source is equal already.
    CInfoAddressIP& operator=(const CInfoAddressIP* other);

    // False when the text is stored already; otherwise stores it under the
    // next number.
    bool AddString(const std::string& text);
    VelAddressMap::iterator GetItByString(const std::string& text);
    VelAddressMap::const_iterator GetConstItByString(const std::string& text) const;
    VelAddressMap& GetMapAddressIP();
    const VelAddressMap& GetMapAddressIP() const;
    void SetMapAddressIP(const VelAddressMap& addresses);
    void ClearMap();
    int MapEmpty() const;

    VEL_DECLARE_FIELDS(VEL_CINFOADDRESSIP_FIELDS)

private:
    // Numbers are never reused in the process, not even after ClearMap.
    static std::uint32_t m_forID;
    static std::uint32_t GetNextID();
    bool AddStringToMap(const std::string& text);
};

// Client codes per security class.
class VELCORE_API CInfoClientCode
{
public:
    VEL_RECORD_DECLARE(CInfoClientCode, CONSTRUCTOR, DESTRUCTOR, EQUALITY)
    CInfoClientCode(CInfoClientCode& other);
    // Copies nothing when the source is equal already.
    CInfoClientCode& operator=(const CInfoClientCode& other);

    void AddClientCode(int classId, const std::string& code);
    void AddClientCodes(int classId, std::set<std::string>&& codes);
    // The class keeps its entry even when its last code goes.
    void DelClientCode(int classId, const std::string& code);
    void ClearClientCodes(int classId);
    void ClearContainer();
    std::set<std::string>* GetVecOfClientCodesForClassID(int classId);
    const VelClientCodeMap& GetMapOfClientCodes() const;

    VEL_DECLARE_FIELDS(VEL_CINFOCLIENTCODE_FIELDS)
};

// Table "USER_SC": the client codes a user may trade for, by class.
class VELCORE_API CInfoUserSecClient
{
public:
    VEL_RECORD_DECLARE(CInfoUserSecClient, CONSTRUCTOR, DESTRUCTOR, ASSIGN)
    CInfoUserSecClient(CInfoUserSecClient& other);
    // The codes alone decide; the user is not compared.
    bool operator==(const CInfoUserSecClient& other) const;
    bool operator!=(const CInfoUserSecClient& other) const;

    VEL_DECLARE_FIELDS(VEL_CINFOUSERSECCLIENT_FIELDS)
};

// Table "USER_SF": the firm and client code a user acts for per class.
class VELCORE_API CInfoUserSecFirm
{
public:
    class CLASS_FIRMID_CLIENT_CODE
    {
    public:
        CLASS_FIRMID_CLIENT_CODE();
        CLASS_FIRMID_CLIENT_CODE(int classId, const std::string& firmId, const std::string& clientCode);
        CLASS_FIRMID_CLIENT_CODE(int classId, std::string&& firmId, std::string&& clientCode);
        CLASS_FIRMID_CLIENT_CODE(const CLASS_FIRMID_CLIENT_CODE& other);
        ~CLASS_FIRMID_CLIENT_CODE();
        CLASS_FIRMID_CLIENT_CODE& operator=(const CLASS_FIRMID_CLIENT_CODE& other);
        bool operator==(const CLASS_FIRMID_CLIENT_CODE& other) const;
        bool operator!=(const CLASS_FIRMID_CLIENT_CODE& other) const;

        VEL_DECLARE_FIELDS(VEL_CLASS_FIRMID_CLIENT_CODE_FIELDS)
    };
    using VelClassFirmMap = std::map<int, CLASS_FIRMID_CLIENT_CODE>;

    VEL_RECORD_DECLARE(CInfoUserSecFirm, CONSTRUCTOR, COPY, DESTRUCTOR, EQUALITY, CLEAR)
    // Copies nothing when the source is equal already.
    CInfoUserSecFirm& operator=(const CInfoUserSecFirm& other);

    // Sets the code of a class that has an entry; adds nothing.
    void AddClientCode(int classId, const std::string& code);
    void AddInfoFirmIdClientCode(int classId, const std::string& firmId, const std::string& code);
    void DelFirmIdClientCode(int classId);
    CLASS_FIRMID_CLIENT_CODE* GetFirmIdClientCode(int classId);

    VEL_DECLARE_FIELDS(VEL_CINFOUSERSECFIRM_FIELDS)
};

// One class's permission letters.
class VELCORE_API CLASS_PERMS
{
public:
    VEL_RECORD_DECLARE(CLASS_PERMS, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY)
    CLASS_PERMS(int classId, const std::string& perms);

    VEL_DECLARE_FIELDS(VEL_CLASS_PERMS_FIELDS)
};

using VelClassPermsMap = std::map<int, CLASS_PERMS>;

// The kind of a class's rights, from its permission letters.
enum _TEMPLATE_PERMS_TYPE
{
    TEMPLATE_PERMS_NONE = 0,  // no entry or no letters
    TEMPLATE_PERMS_OTHER = 1, // letters, but neither "C" nor "S"
    TEMPLATE_PERMS_CLIENT = 2,
    TEMPLATE_PERMS_SUPER = 3,
    // Never derived from letters: set where classes of one market differ.
    TEMPLATE_PERMS_NOT_DEFINED = 4,
};

// Table "USER_SP": a user's rights per security class.
class VELCORE_API CInfoUserSecPerm
{
public:
    VEL_RECORD_DECLARE(CInfoUserSecPerm, CONSTRUCTOR, COPY, MOVES, DESTRUCTOR, ASSIGN, EQUALITY, CLEAR)

    void AddInfoSecPerm(int classId, const std::string& perms);
    void DelClassPerm(int classId);
    CLASS_PERMS* GetClassPerm(int classId);
    _TEMPLATE_PERMS_TYPE GetType(int classId) const;

    VEL_DECLARE_FIELDS(VEL_CINFOUSERSECPERM_FIELDS)
};

// Table "USER_NA": the news agencies a user may read.
class VELCORE_API CInfoUserPermNews
{
public:
    VEL_RECORD_DECLARE(CInfoUserPermNews, CONSTRUCTOR, COPY, FROM_POINTER, DESTRUCTOR, ASSIGN, EQUALITY)

    bool NewsPermExist(const std::string& code) const;

    VEL_DECLARE_FIELDS(VEL_CINFOUSERPERMNEWS_FIELDS)
};

// Table "USER_EI".
class VELCORE_API CInfoUserExtra
{
public:
    VEL_RECORD_DECLARE(CInfoUserExtra, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY, CLEAR)

    VEL_DECLARE_FIELDS(VEL_CINFOUSEREXTRA_FIELDS)
};

// Table "USER_2AUTH", as the back-office plug-in compares it.
class VELCORE_API CInfoMivo2Auth
{
public:
    VEL_RECORD_DECLARE(CInfoMivo2Auth, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY, CLEAR)
    // No e-mail, telephone or code word.
    bool IsParamEmpty() const;

    VEL_DECLARE_FIELDS(VEL_USER_2AUTH_FIELDS)
};

// Table "USER_2AUTH", as it travels.
class VELCORE_API CInfoUser2Auth
{
public:
    VEL_RECORD_DECLARE(CInfoUser2Auth, CONSTRUCTOR, COPY, MOVES, DESTRUCTOR, ASSIGN)

    VEL_DECLARE_FIELDS(VEL_USER_2AUTH_FIELDS)
};
