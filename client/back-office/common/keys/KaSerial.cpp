#include "common/keys/KaSerial.h"

#include <cstdio>

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

std::string korrin::keys::KaSerialToTable(const std::string& serial)
{
    std::string hex;
    hex.reserve(serial.size() * 2);
    for (unsigned char c : serial)
    {
        char pair[3] = {};
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned>(c));
        hex += pair;
    }
    return hex;
}

std::string korrin::keys::KaSerialFromTable(const std::string& hex)
{
    if (hex.size() % 2 != 0)
        return hex;
    std::string serial;
    serial.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return hex;
        serial += static_cast<char>(high * 16 + low);
    }
    return serial;
}
