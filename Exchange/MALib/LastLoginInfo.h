// A user's most recent log-on as the database records it: when, from which
// address, whether it succeeded and with which error code, and whether that
// address is the one the user is connected from now. The user record
// carries it to the client inside its alert form.
//
// Alert form, five fields, each counted:
//   1 the same-address flag (bool)
//   2 the time: the nested alert of SYSTEMTIMEEX::toAlert
//   3 the address (text)
//   4 the result: the nested alert of TNullableValue<int>::toAlert
//   5 the error code, in the same form
#pragma once

#include "Alert.h"
#include "NullableValue.h"
#include "Times.h"
#include "Win32Linux.h"

#include <string>

class LastLoginInfo
{
public:
    // Room for a dotted IPv4 address (15 characters) and its zero.
    static constexpr std::size_t AddressSize = 16;

    // Same address, no time, no address, both codes null.
    LastLoginInfo();
    // A record from the database's values. A non-null time is taken as UTC
    // and kept as the process's local time. Without a last address the
    // record keeps the same-address flag; otherwise the flag tells whether
    // currentAddress equals lastAddress byte for byte. An address longer
    // than 15 characters is cut to 15.
    LastLoginInfo(SYSTEMTIME time, bool timeIsNull, const std::string& currentAddress, const std::string& lastAddress,
                  int result, bool resultIsNull, int error, bool errorIsNull);
    LastLoginInfo(const LastLoginInfo& other);
    LastLoginInfo& operator=(const LastLoginInfo& other);
    // A move leaves the source with the flag set, no time and null codes.
    LastLoginInfo(LastLoginInfo&& other) noexcept;
    LastLoginInfo& operator=(LastLoginInfo&& other) noexcept;

    bool operator==(const LastLoginInfo& other) const;
    bool operator!=(const LastLoginInfo& other) const { return !(*this == other); }

    bool IsIPSame() const { return m_isIPSame; }
    const SYSTEMTIMEEX& GetLastLogin() const { return m_time; }
    // The result is not null and is 1.
    bool IsSuccess() const;
    // The error code, 0 when null.
    int GetErrorCode() const;
    std::string GetLastIP() const { return m_address; }
    // "DD.MM.YYYY hh:mm:ss" of the time; empty when there is no time.
    std::string GetStrLastLogin() const;

    void ToAlert(CAlert& alert) const;
    // Reads the five fields; an address longer than 15 characters is cut,
    // and a time of all zeros (how a record without time travels) is read
    // as no time.
    // Errors of the alert propagate as CAlertException.
    void FromAlert(CAlert& alert);

private:
    void SetAddress(const std::string& address);
    void ResetAfterMove();

    bool m_isIPSame = true;
    SYSTEMTIMEEX m_time;
    char m_address[AddressSize] = {};
    TNullableValue<int> m_result;
    TNullableValue<int> m_error;
};
