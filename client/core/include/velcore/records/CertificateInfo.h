// The certificate descriptions a provider library hands to the client: the
// provider's own record, and the extended one that newer providers fill,
// which carries the holder's name and e-mail address after it.
#pragma once

// The provider's call set lives with the platform; this header is all the
// client core takes from it.
#include "cpapi/cpapi.h"

#include <cstddef>
#include <cstdint>

using _certificate_info = CPAPI_CERT_INFO;

// Tag of a description that has the name and e-mail below; older providers
// tag theirs CPAPI_CERT_INFO_TAG and leave those bytes unset.
inline constexpr std::uint32_t CERT_INFO_EX_TAG = CPAPI_CERT_INFO_TAG + 1;
static_assert(CPAPI_CERT_INFO_TAG == 1443689u && CERT_INFO_EX_TAG == 1443690u);

inline constexpr std::size_t CERT_INFO_EX_TEXT_SIZE = 64;

struct _certificate_info_ex
{
    CPAPI_CERT_INFO info;
    // Zero-terminated unless all 64 bytes are used.
    char name[CERT_INFO_EX_TEXT_SIZE];
    char email[CERT_INFO_EX_TEXT_SIZE];
};
static_assert(offsetof(_certificate_info_ex, info) == 0);
static_assert(offsetof(_certificate_info_ex, name) == sizeof(CPAPI_CERT_INFO));
static_assert(offsetof(_certificate_info_ex, email) == sizeof(CPAPI_CERT_INFO) + CERT_INFO_EX_TEXT_SIZE);
