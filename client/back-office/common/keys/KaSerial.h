// The serial number of a KA key, which the key's subject carries, in the form
// the tables keep it: two upper-case hexadecimal digits per character. The
// certificate keys catalog and the user card read and write it alike.
#pragma once

#include <string>

namespace korrin::keys
{
std::string KaSerialToTable(const std::string& serial);
// A table text that is no hex pairs (odd length, another character) is kept
// as it came: a broken serial number is shown, never half decoded.
std::string KaSerialFromTable(const std::string& hex);
} // namespace korrin::keys
