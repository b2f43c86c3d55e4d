#include "FirmList.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace FirmList
{
Codes Parse(const std::string& value)
{
    Codes codes;
    Library::Utils::ParseString(value, ',', codes, true, true, Library::Utils::TRIM_BOTH);
    MA::Unique(codes);
    return codes;
}

std::string Join(const Codes& codes)
{
    std::string value;
    for (const auto& code : codes)
    {
        if (!value.empty())
            value += ',';
        value += code.c_str();
    }
    return value;
}

bool IsStorable(const std::string& code)
{
    if (Library::Utils::TrimWhitespace(code, Library::Utils::TRIM_BOTH).empty())
        return false;
    for (char c : code)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || std::strchr("[]=;,", c) != nullptr)
            return false;
    }
    return true;
}

long Find(const Codes& codes, const std::string& code)
{
    const MA::CIBasicString<char> wanted(code);
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == wanted)
            return static_cast<long>(i);
    return -1;
}

void Move(Codes& codes, std::size_t from, int amount)
{
    if (from >= codes.size())
        return;
    const std::int64_t last = static_cast<std::int64_t>(codes.size()) - 1;
    std::int64_t to = static_cast<std::int64_t>(from) + amount;
    if (amount == INT_MAX)
        to = last;
    else if (amount == INT_MIN)
        to = 0;
    to = std::clamp<std::int64_t>(to, 0, last);
    const MA::CIBasicString<char> code = codes[from];
    codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(from));
    codes.insert(codes.begin() + static_cast<std::ptrdiff_t>(to), code);
}
} // namespace FirmList
