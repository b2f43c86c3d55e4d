// The KA key's serial number as the key tables keep it: two upper-case hex
// digits per byte. The key catalogs write and read it, the user card reads
// it with the user's keys.
#pragma once

#include <string>

namespace korrin::keys
{
std::string ToHex(const std::string& text);
// A text that is no hex pairs (odd length, another character) is kept as it
// came: a broken serial number is shown, never half decoded.
std::string FromHex(const std::string& hex);
} // namespace korrin::keys
