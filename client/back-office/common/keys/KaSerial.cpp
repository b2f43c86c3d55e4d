#include "common/keys/KaSerial.h"

#include <cctype>
#include <cstdio>

namespace korrin::keys
{
namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper >= 'A' && upper <= 'F')
        return upper - 'A' + 10;
    return -1;
}
} // namespace

std::string ToHex(const std::string& text)
{
    std::string hex;
    hex.reserve(text.size() * 2);
    for (unsigned char c : text)
    {
        char pair[3] = {};
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned>(c));
        hex += pair;
    }
    return hex;
}

std::string FromHex(const std::string& hex)
{
    if (hex.size() % 2 != 0)
        return hex;
    std::string text;
    text.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return hex;
        text += static_cast<char>(high * 16 + low);
    }
    return text;
}
} // namespace korrin::keys
