// The digest of a login password of authentication by login and password,
// as the user card sends it in place of the password.
#pragma once

#include <cstddef>

namespace korrin
{
// The 64 upper-case hexadecimal digits of the iterated SHA-256 of the
// password (its first 255 characters) into out, which is cleared first.
// False, with out cleared as far as it reaches, when out has no room for
// the digits and their terminating zero.
bool HashPassword(const char* password, char* out, std::size_t outSize);
// The card's field for the digest.
inline constexpr std::size_t HASHED_PASSWORD_SIZE = 127;
} // namespace korrin
