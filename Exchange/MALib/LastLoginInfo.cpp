#include "LastLoginInfo.h"

#include <cstdio>
#include <cstring>
#include <utility>

LastLoginInfo::LastLoginInfo() = default;

LastLoginInfo::LastLoginInfo(SYSTEMTIME time, bool timeIsNull, const std::string& currentAddress,
                             const std::string& lastAddress, int result, bool resultIsNull, int error, bool errorIsNull)
{
    m_result.Set(result, resultIsNull);
    m_error.Set(error, errorIsNull);
    if (!timeIsNull)
    {
        SYSTEMTIME local = {};
        if (ConvertUtcTimeToLocalTime(&time, &local))
            m_time = SYSTEMTIMEEX(local);
    }
    if (lastAddress.empty())
        return;
    SetAddress(lastAddress);
    m_isIPSame = currentAddress == lastAddress;
}

LastLoginInfo::LastLoginInfo(const LastLoginInfo& other) = default;
LastLoginInfo& LastLoginInfo::operator=(const LastLoginInfo& other) = default;

LastLoginInfo::LastLoginInfo(LastLoginInfo&& other) noexcept
    : m_isIPSame(other.m_isIPSame), m_time(other.m_time), m_result(other.m_result), m_error(other.m_error)
{
    std::memcpy(m_address, other.m_address, AddressSize);
    other.ResetAfterMove();
}

LastLoginInfo& LastLoginInfo::operator=(LastLoginInfo&& other) noexcept
{
    if (this != &other)
    {
        m_isIPSame = other.m_isIPSame;
        m_time = other.m_time;
        std::memcpy(m_address, other.m_address, AddressSize);
        m_result = other.m_result;
        m_error = other.m_error;
        other.ResetAfterMove();
    }
    return *this;
}

void LastLoginInfo::ResetAfterMove()
{
    m_isIPSame = true;
    m_time = SYSTEMTIMEEX();
    m_result.clear();
    m_error.clear();
}

void LastLoginInfo::SetAddress(const std::string& address)
{
    const std::size_t length = address.size() < AddressSize - 1 ? address.size() : AddressSize - 1;
    std::memcpy(m_address, address.data(), length);
    std::memset(m_address + length, 0, AddressSize - length);
}

bool LastLoginInfo::operator==(const LastLoginInfo& other) const
{
    return m_isIPSame == other.m_isIPSame && m_time == other.m_time &&
           std::strncmp(m_address, other.m_address, AddressSize) == 0 && m_result == other.m_result &&
           m_error == other.m_error;
}

bool LastLoginInfo::IsSuccess() const
{
    return !m_result.IsNull() && m_result.GetValue() == 1;
}

int LastLoginInfo::GetErrorCode() const
{
    return m_error.IsNull() ? 0 : m_error.GetValue();
}

std::string LastLoginInfo::GetStrLastLogin() const
{
    const SYSTEMTIME* time = m_time;
    if (!time)
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", time->wDay, time->wMonth, time->wYear,
                  time->wHour, time->wMinute, time->wSecond);
    return text;
}

void LastLoginInfo::ToAlert(CAlert& alert) const
{
    alert << m_isIPSame;
    alert << m_time.toAlert();
    alert << std::string(m_address, strnlen(m_address, AddressSize));
    alert << m_result.toAlert();
    alert << m_error.toAlert();
}

void LastLoginInfo::FromAlert(CAlert& alert)
{
    std::string address;
    alert >> m_isIPSame;
    m_time.fromAlert(alert);
    // The seven-field form has no empty flag: a record without a time
    // travels as seven zeros, which the Linux calendar would accept as a
    // time. No log-on happens on day 0 of month 0, so it is "no time".
    if (m_time.wYear == 0 && m_time.wMonth == 0 && m_time.wDay == 0)
        m_time = SYSTEMTIMEEX();
    alert >> address;
    SetAddress(address);
    m_result.fromAlert(alert);
    m_error.fromAlert(alert);
}
