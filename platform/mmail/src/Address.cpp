#include "Address.h"

#include <cstring>

namespace mmail
{
namespace
{

bool IsAtomChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    {
        return true;
    }
    return c != '\0' && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

bool IsDotAtom(std::string_view text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.')
    {
        return false;
    }
    char previous = '\0';
    for (const char c : text)
    {
        if (c == '.' ? previous == '.' : !IsAtomChar(c))
        {
            return false;
        }
        previous = c;
    }
    return true;
}

bool IsHostName(std::string_view text)
{
    if (text.empty() || text.size() > 253)
    {
        return false;
    }
    std::size_t start = 0;
    while (true)
    {
        const std::size_t dot = text.find('.', start);
        const std::string_view label = text.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        {
            return false;
        }
        for (const char c : label)
        {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
            if (!ok)
            {
                return false;
            }
        }
        if (dot == std::string_view::npos)
        {
            return true;
        }
        start = dot + 1;
    }
}

} // namespace

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    {
        text.remove_suffix(1);
    }
    return text;
}

bool IsMailAddress(std::string_view address)
{
    if (address.size() > 254)
    {
        return false;
    }
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
    {
        return false;
    }
    const std::string_view local = address.substr(0, at);
    return local.size() <= 64 && IsDotAtom(local) && IsHostName(address.substr(at + 1));
}

std::optional<std::string> PhoneNumber(std::string_view text)
{
    std::string number;
    if (!text.empty() && text.front() == '+')
    {
        number += '+';
        text.remove_prefix(1);
    }
    std::size_t digits = 0;
    for (const char c : text)
    {
        if (c >= '0' && c <= '9')
        {
            number += c;
            ++digits;
        }
        else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')')
        {
            return std::nullopt;
        }
    }
    if (digits < 3 || digits > 15)
    {
        return std::nullopt;
    }
    return number;
}

std::string Shown(std::string_view value)
{
    constexpr std::size_t kMax = 80;
    std::string out = "\"";
    for (std::size_t i = 0; i < value.size() && i < kMax; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    if (value.size() > kMax)
    {
        out += "...";
    }
    out += '"';
    return out;
}

} // namespace mmail
