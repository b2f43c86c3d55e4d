// Helpers of the domain object tests.
#pragma once

#include "Alert.h"
#include "Domain/AlertVisitors.h"
#include "Domain/DomainObject.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace domain_test
{

// The alert's whole image as upper-case hex.
inline std::string Hex(const CAlert& alert)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned i = 0; i < alert.get_size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(alert.get_data()[i]);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A hex text without its blanks.
inline std::string Compact(const std::string& image)
{
    std::string out;
    for (char c : image)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

// An alert over the bytes of a hex text (blanks ignored), ready to read.
inline CAlert FromHex(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            digits += c;
    std::vector<char> bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return CAlert(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// The object's form written by the writing visitor into a new alert.
inline CAlert Write(const IDomain& object)
{
    CAlert alert;
    CToAlertDomainVisitor visitor(&alert);
    object.Accept(&visitor);
    return alert;
}

// Reads the object from the alert's first field.
inline void Read(CAlert& alert, IDomain& object)
{
    alert.set_begin();
    CFromAlertDomainVisitor visitor(&alert);
    object.Accept(&visitor);
}

// Sets the process's time zone for a test that converts local times, and
// puts the earlier one back when it goes.
class TimeZone
{
public:
    explicit TimeZone(const char* zone)
    {
        if (const char* before = std::getenv("TZ"))
        {
            m_had = true;
            m_before = before;
        }
        Set(zone);
    }
    ~TimeZone()
    {
        if (m_had)
            setenv("TZ", m_before.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

    void Set(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool m_had = false;
    std::string m_before;
};

} // namespace domain_test
