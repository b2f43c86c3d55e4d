// The audit log's events as they travel between the audit database module
// and the audit client: the short form for pages of the log and the full
// form with the event's binary attachment.
#pragma once

#include "DomainObject.h"
#include "DomainTables.h"
#include "Times.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Maudit
{

// The language of texts, as a Windows language identifier.
enum Languages : int
{
    English = 1033,
    Russian = 1049,
};

// Every byte that is a line feed, a carriage return, 32-127 or 192-255 (the
// Cyrillic letters of windows-1251) is kept; every other byte becomes a
// blank.
std::string ByteToCharEncode(const unsigned char* bytes, std::size_t length);
// The same into out, which has room for length bytes.
void ByteToCharEncode(const unsigned char* bytes, std::size_t length, char* out);

// Read access to an event, whichever form it has.
class IAuditLogInfo
{
public:
    virtual ~IAuditLogInfo() = default;
    virtual const int& GetID() const = 0;
    virtual const int& GetRowNum() const = 0;
    virtual const FileTime& GetActionTime() const = 0;
    virtual const int& GetActionID() const = 0;
    virtual const std::string& GetAction() const = 0;
    virtual const int& GetAdminUid() const = 0;
    virtual const int& GetUserUid() const = 0;
    virtual const std::string& GetDbUser() const = 0;
    virtual const std::string& GetActionDetails() const = 0;
    virtual const std::map<unsigned, std::string>& GetParameters() const = 0;
    virtual const std::vector<unsigned char>& GetBlob() const = 0;
};

// The fields of an event.
class CInfoAuditLogBase
{
public:
    // The parameter that names an earlier event this one refers to.
    static constexpr unsigned PREV_EVENT_PARAMETER = 19;

    virtual ~CInfoAuditLogBase() = default;

    // Parameter 19 as a decimal number when it exists and is neither 0 nor
    // outside or at the ends of the 32-bit range; otherwise -1.
    int GetPrevEventID() const;

    // Equal fields apart from ID and RowNum.
    bool BaseEqual(const CInfoAuditLogBase& other) const;

    int ID = -1;
    int RowNum = -1;
    std::string Action;
    FileTime ActionTime;
    int ActionID = -1;
    int AdminUid = -1;
    int UserUid = -1;
    std::string DbUser;
    std::string ActionDetails;
    std::map<unsigned, std::string> Parameters;
};

// An event in the short form of a page of the log: no attachment.
class CInfoAuditLogShort : public DomainObject<CInfoAuditLogShort>, public IAuditLogInfo, public CInfoAuditLogBase
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Maudit_CInfoAuditLogShort;
    inline static const std::vector<unsigned char> m_NullBlob{};
    inline static const std::string m_NullStr{};

    CInfoAuditLogShort() = default;
    CInfoAuditLogShort(const CInfoAuditLogShort&) = default;
    CInfoAuditLogShort& operator=(const CInfoAuditLogShort&) = default;

    int GetUniqueKey() const override { return ID; }
    void SetUniqueKey(const int& key) override { ID = key; }

    bool operator==(const CInfoAuditLogShort& other) const { return BaseEqual(other); }
    bool operator!=(const CInfoAuditLogShort& other) const { return !(*this == other); }

    const int& GetID() const override { return ID; }
    const int& GetRowNum() const override { return RowNum; }
    const FileTime& GetActionTime() const override { return ActionTime; }
    const int& GetActionID() const override { return ActionID; }
    const std::string& GetAction() const override { return Action; }
    const int& GetAdminUid() const override { return AdminUid; }
    const int& GetUserUid() const override { return UserUid; }
    const std::string& GetDbUser() const override { return DbUser; }
    const std::string& GetActionDetails() const override { return ActionDetails; }
    const std::map<unsigned, std::string>& GetParameters() const override { return Parameters; }
    // Always the shared empty attachment.
    const std::vector<unsigned char>& GetBlob() const override { return m_NullBlob; }
};

// An event in full, with its binary attachment.
class CInfoAuditLog : public DomainObject<CInfoAuditLog>, public IAuditLogInfo, public CInfoAuditLogBase
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Maudit_CInfoAuditLog;

    CInfoAuditLog() = default;
    CInfoAuditLog(const CInfoAuditLog&) = default;
    CInfoAuditLog& operator=(const CInfoAuditLog&) = default;

    int GetUniqueKey() const override { return ID; }
    void SetUniqueKey(const int& key) override { ID = key; }

    bool operator==(const CInfoAuditLog& other) const { return BaseEqual(other) && Blob == other.Blob; }
    bool operator!=(const CInfoAuditLog& other) const { return !(*this == other); }

    // The attachment's bytes as a text, all of them.
    std::string GetBlobText() const;
    // The attachment through ByteToCharEncode.
    std::string GetBlobTextForXml() const;

    const int& GetID() const override { return ID; }
    const int& GetRowNum() const override { return RowNum; }
    const FileTime& GetActionTime() const override { return ActionTime; }
    const int& GetActionID() const override { return ActionID; }
    const std::string& GetAction() const override { return Action; }
    const int& GetAdminUid() const override { return AdminUid; }
    const int& GetUserUid() const override { return UserUid; }
    const std::string& GetDbUser() const override { return DbUser; }
    const std::string& GetActionDetails() const override { return ActionDetails; }
    const std::map<unsigned, std::string>& GetParameters() const override { return Parameters; }
    const std::vector<unsigned char>& GetBlob() const override { return Blob; }

    std::vector<unsigned char> Blob;
};

} // namespace Maudit
