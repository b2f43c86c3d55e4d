#include "users/HashPassword.h"

#include "common/Sha256.h"

#include <cstring>

namespace korrin
{
bool HashPassword(const char* password, char* out, std::size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return false;
    // One implementation of the digest: the login store's checks and the
    // card must never disagree on a password's form.
    if (LoginPasswordDigest(password, out, outSize))
        return true;
    std::memset(out, 0, outSize);
    return false;
}
} // namespace korrin
