// The server's answer to the enumeration of a certificate file, read into
// the key records the key editors list: any alert either reads whole as a
// list of certificates or is refused with a reason, never half a list.
#include "velcore/crypto/Crypto.h"

#include "Alert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CAlert answer(data, static_cast<unsigned>(size));
    std::string error;
    const auto keys = CCrypto::ReadEnumeratedCertificates(answer, error);
    // A refusal carries no certificate.
    if (!error.empty() && !keys.empty())
        std::abort();
    return 0;
}
