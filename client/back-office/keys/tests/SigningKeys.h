// The signing key records the certificate-key catalogs' tests save: the
// key's number is "N-" and its hash sum, and it is valid over its issuer's
// period.
#pragma once

#include "keys/KeyCatalogShared.h"

#include "velcore/records/KeyRecords.h"

#include <string>

namespace keycats_test
{
struct KeyIssuer
{
    const char* name;
    const char* begin; // database times
    const char* end;
};

inline CInfoCryptoKey SigningKey(const KeyIssuer& issuer, int user, int type, const std::string& subject,
                                 const std::string& hash)
{
    CInfoCryptoKey key(user);
    key.m_cryptoType = type;
    key.m_subject = subject;
    key.m_number = "N-" + hash;
    key.m_issuer = issuer.name;
    key.m_hashSum = hash;
    key.m_sign = "y";
    key.m_beginDate = korrin::keycats::TimeOfText(issuer.begin);
    key.m_endDate = korrin::keycats::TimeOfText(issuer.end);
    return key;
}
} // namespace keycats_test
