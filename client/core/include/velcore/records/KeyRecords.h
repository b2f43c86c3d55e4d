// Key and login records: certificate keys, RSA and Verba keys, logins of
// another authorisation system, and the password holder that other records
// embed.
#pragma once

#include "velcore/records/CertificateInfo.h"
#include "velcore/records/RecordShape.h"

#include "Domain/CInfoUser.h"
#include "Win32Linux.h"

#include <string>

// The client module a login belongs to; the client carries the value.
enum MODULE_KIND : int
{
    MODULE_KIND_UNSET = -1,
    MODULE_KIND_DESKTOP = 0, // the logins of the logins catalog
    MODULE_KIND_WEB = 1,     // the web logins of the user card
};

// The certificate provider types.
enum _CRYPTO_TYPE : int
{
    CRYPTO_TYPE_NONE = 0,
    CRYPTO_TYPE_SIGNALCOM = 1,
    CRYPTO_TYPE_CRYPTOPRO = 2,
    CRYPTO_TYPE_CCERTPKI = 3,
    CRYPTO_TYPE_EUSICEX = 4,
    CRYPTO_TYPE_KA = 5,
    CRYPTO_TYPE_VERBA = 6,
    CRYPTO_TYPE_CSPSSPI = 7,
    CRYPTO_TYPE_OPENSSL = 9,
};

#include "velcore/rows/KeyRecords.def"

// The provider library's field comparison: kind 0 (CPAPI_FIELD_NAME)
// compares names, kind 1 (CPAPI_FIELD_SERIAL) serial numbers; not 0 when
// equal.
using VelCertFieldCompare = CPAPI_IsCertFieldsEqual_t;

// Table "CRYPTO_KEY", catalog types 20 and 40; a key is identified by its
// user and hash sum.
class VELCORE_API CInfoCryptoKey
{
public:
    VEL_RECORD_DECLARE(CInfoCryptoKey, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY)
    explicit CInfoCryptoKey(int userId);
    // Number, issuer, subject, the two algorithm texts and the validity;
    // the rest keeps its defaults.
    explicit CInfoCryptoKey(const _certificate_info& info);
    // As above; a description tagged CERT_INFO_EX_TAG or later also gives
    // the owner's first name and the e-mail. Null gives a default record.
    explicit CInfoCryptoKey(const _certificate_info_ex* info);
    // The certificate's identity: issuer, subject and the two texts exactly,
    // the number in any letter case. False for null.
    bool operator==(const _certificate_info* info) const;
    // By user, then by hash sum in any letter case.
    bool operator<(const CInfoCryptoKey& other) const;

    // Number, issuer and subject, through the provider's comparison when
    // there is one, exactly otherwise.
    bool IsEqual(const CInfoCryptoKey& other, VelCertFieldCompare compare) const;
    // The provider's key word, empty for a type without one.
    std::string CryptoType2Str() const;
    // The type of a key word (exact, case-sensitive); 0 for any other.
    void SetCryptoKey(const std::string& word);

    VEL_DECLARE_FIELDS(VEL_CINFOCRYPTOKEY_FIELDS)
};

// Table "RSA_SECUR_NAME": a user's login in another authorisation system,
// with the time until which it is blocked.
class VELCORE_API CInfoRsaSecurName
{
public:
    // What a caller learns of the login's kind goes through this.
    class TraitRef
    {
    public:
        explicit TraitRef(const CInfoRsaSecurName& record) : m_record(record) {}
        const CInfoRsaSecurName& m_record;
    };

    VEL_RECORD_DECLARE(CInfoRsaSecurName, CONSTRUCTOR, COPY, DESTRUCTOR)
    explicit CInfoRsaSecurName(int userId);
    CInfoRsaSecurName(int userId, MODULE_KIND kind);
    // Copies nothing when the source is equal already.
    CInfoRsaSecurName& operator=(const CInfoRsaSecurName& other);
    // The block end counts to the second; day of week and milliseconds and
    // the set time do not count.
    bool operator==(const CInfoRsaSecurName& other) const;
    bool operator!=(const CInfoRsaSecurName& other) const;

    // A block end is set and the current UTC time is before it.
    bool IsStillBlocked() const;
    void ResetBlocked();
    TraitRef GetTrait() const;

    VEL_DECLARE_FIELDS(VEL_CINFORSASECURNAME_FIELDS)
};

// Table "RSA_KEY", catalog type 19.
class VELCORE_API CInfoRsaKey
{
public:
    VEL_RECORD_DECLARE(CInfoRsaKey, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY, CLEAR)
    explicit CInfoRsaKey(int keyId);

    VEL_DECLARE_FIELDS(VEL_CINFORSAKEY_FIELDS)
};

// Table "VERBA_KEY", catalog type 18.
class VELCORE_API CInfoVerbaKey
{
public:
    VEL_RECORD_DECLARE(CInfoVerbaKey, CONSTRUCTOR, COPY, FROM_POINTER, DESTRUCTOR, ASSIGN, EQUALITY)
    explicit CInfoVerbaKey(int userId);
    // Copies nothing when the source is equal already.
    CInfoVerbaKey& operator=(const CInfoVerbaKey* other);

    VEL_DECLARE_FIELDS(VEL_CINFOVERBAKEY_FIELDS)
};

// One password text, which may be the hidden-password marker of a password
// that the server keeps.
class VELCORE_API CInfoPassword
{
public:
    // A new row (EMPTY_ROW_KEY) starts empty, for typing; a stored row holds
    // the marker.
    explicit CInfoPassword(int key = -1);
    // Takes the source's getPassword(): a marker becomes an empty password.
    CInfoPassword(const CInfoPassword& other);
    VEL_RECORD_DECLARE(CInfoPassword, DESTRUCTOR, EQUALITY)
    // Copies nothing when equal; otherwise takes showPassword(), so a marker
    // stays a marker.
    CInfoPassword& operator=(const CInfoPassword& other);

    // Empty for the marker, the text otherwise.
    std::string getPassword() const;
    // The stored text, marker included.
    const std::string& showPassword() const;
    // Stores password when the confirmation matches it exactly.
    bool setPassword(const std::string& password, const std::string& confirmation);
    bool isPasswordFake() const;
    bool isPasswordEmpty() const;

    std::string m_password;
};
