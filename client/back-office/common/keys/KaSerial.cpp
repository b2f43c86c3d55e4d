#include "common/keys/KaSerial.h"

#include "Utils/StringUtils.h"

std::string korrin::keys::KaSerialToTable(const std::string& serial)
{
    return Library::Utils::BytesToHex(serial.data(), serial.size());
}

std::string korrin::keys::KaSerialFromTable(const std::string& hex)
{
    // The decoder answers nothing for a text that is no hex pairs.
    const std::string serial = Library::Utils::HexToBytes(hex);
    return serial.empty() ? hex : serial;
}
