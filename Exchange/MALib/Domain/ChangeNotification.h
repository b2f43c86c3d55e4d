// Change notifications: one row of one logical table changed. A module
// that modifies data returns the notifications of a request as a
// ChangeNotificationSet; the server sends each as a "TableChanged" alert to
// the clients of the port, and the client turns it back into a
// notification.
//
// Kind 0 (the data alert is empty): a key and, optionally, a copy of the
// changed domain object. Kind 1: raw data instead of an object.
//
// Wire form (ConvertTo), every field counted:
//   1 base name (text)       2 "TableChanged" (text)
//   3 request number 0 (int) 4 error flag 0 (int)
//   5 table name (text)      6 action (int)       7 kind (int)
// kind 0:  8 key (int)  9 has object (bool)  10 the object's form (nested,
//          only when 9 is true)
// kind 1:  8 wrapper (nested): an alert whose only field is the data alert
//          (nested); a wrapper larger than COMPRESS_ABOVE bytes is
//          compressed by ZAlert::Deflate
//          9 the compression flags (1-byte unsigned), 0 when not compressed
// Fields 1-4 sit where a reply carries target, function, request number and
// error flag, so a client routes the alert like an unsolicited reply.
//
// A notification and a set belong to the thread that builds them.
#pragma once

#include "Alert.h"
#include "DomainObject.h"
#include "Protocol/RequestVocabulary.h"

#include <list>
#include <memory>
#include <ostream>
#include <string>

class ChangeNotification
{
public:
    enum _ActionType : int
    {
        _INSERT = 1, // a row was added (a user connected)
        _UPDATE = 2, // a row was changed (or a report's progress / XML part)
        _DELETE = 3, // a row was removed (a user disconnected); key only
    };

    static constexpr const char* FunctionName = Requests::TableChanged;
    static constexpr int _UNDEFINED_REQUEST = 0;
    static constexpr int _NO_ERROR = 0;
    // A kind-1 wrapper is compressed only when it is larger than this.
    static constexpr unsigned COMPRESS_ABOVE = 1048576;

    // Failure texts of ConvertFrom (std::runtime_error).
    static constexpr const char* NOT_EXPECTED_TYPE = "Not Expected Type";
    static constexpr const char* NOT_EXPECTED_FUNCTION = "Not expected FunctionName.";
    static constexpr const char* NOT_EXPECTED_REQUEST = "Not expected RequestId.";
    static constexpr const char* NOT_EXPECTED_ERROR = "Not expected ErrorCode.";

    // Kind 1: key -1, no object; the data alert is taken over.
    ChangeNotification(const std::string& baseName, _ActionType action, const std::string& tableName, CAlert&& data);
    // Kind 0: keeps a copy of object (when not null) made by the domain
    // factory under the object's own table name; no object when the
    // factory makes none.
    ChangeNotification(const std::string& baseName, _ActionType action, const std::string& tableName, int key,
                       const IDomain* object);
    // Kind 0 with the object's table name and key; object must not be null.
    ChangeNotification(const std::string& baseName, _ActionType action, const IDomain* object);

    // Copies carry their own copy of the object and of the data.
    ChangeNotification(const ChangeNotification& other);
    ChangeNotification& operator=(const ChangeNotification& other);
    ChangeNotification(ChangeNotification&& other) noexcept = default;
    ChangeNotification& operator=(ChangeNotification&& other) noexcept = default;
    ~ChangeNotification();

    const std::string& GetBaseName() const { return m_baseName; }
    const std::string& GetTableName() const { return m_tableName; }
    int GetKey() const { return m_key; }
    _ActionType GetActionType() const { return m_action; }
    // 0 or 1, as above.
    int GetKind() const { return m_data.empty() ? 0 : 1; }

    // The owned object or null; still owned by the notification.
    const IDomain* GetDomainObject() const { return m_object.get(); }
    // A new copy made by the factory (owned by the caller), or null.
    IDomain* GetDomainObjectCopy() const;
    CAlert& GetAlertData() { return m_data; }

    // A new alert in the wire form.
    CAlert ConvertTo() const;
    // The notification read from the alert's start. A kind other than 0
    // and 1 fails with NOT_EXPECTED_TYPE; a kind-0 alert whose function,
    // request number or error flag is not the expected one with the
    // matching text. Errors of the alert propagate as CAlertException. A
    // table the factory does not know gives a notification without object.
    static ChangeNotification ConvertFrom(CAlert& alert);

    // Base name, table name, key and action equal, and both without object
    // or both objects equal (IsEqual). The data is not compared.
    bool operator==(const ChangeNotification& other) const;
    bool operator!=(const ChangeNotification& other) const { return !(*this == other); }

private:
    static std::unique_ptr<IDomain> CopyOf(const IDomain* object);

    std::string m_baseName;
    std::string m_tableName;
    int m_key = -1;
    _ActionType m_action;
    std::unique_ptr<IDomain> m_object;
    CAlert m_data;
};

// The notifications of one request, in the order they were added and are
// sent.
class ChangeNotificationSet : public std::list<ChangeNotification>
{
};

// {ChangeNotification baseName=MIVO, tableName=MIVO.USERS, key=12, actionType=2 }
std::ostream& operator<<(std::ostream& out, const ChangeNotification& notification);
// {ChangeNotificationSet size=2 {ChangeNotification ...}, {ChangeNotification ...}, }
std::ostream& operator<<(std::ostream& out, const ChangeNotificationSet& set);
