// Key and login records: RSA and Verba keys, and the password holder that
// other records embed.
#pragma once

#include "velcore/RecordShape.h"

#include "Domain/CInfoUser.h"
#include "Win32Linux.h"

#include <string>

#include "velcore/KeyRecords.def"

// Table "RSA_KEY", catalog type 19.
class VELCORE_API CInfoRsaKey
{
public:
    CInfoRsaKey();
    explicit CInfoRsaKey(int keyId);
    CInfoRsaKey(const CInfoRsaKey& other);
    ~CInfoRsaKey();
    CInfoRsaKey& operator=(const CInfoRsaKey& other);
    bool operator==(const CInfoRsaKey& other) const;
    bool operator!=(const CInfoRsaKey& other) const;
    void Clear();

    VEL_DECLARE_FIELDS(VEL_CINFORSAKEY_FIELDS)
};

// Table "VERBA_KEY", catalog type 18.
class VELCORE_API CInfoVerbaKey
{
public:
    CInfoVerbaKey();
    explicit CInfoVerbaKey(int userId);
    CInfoVerbaKey(const CInfoVerbaKey& other);
    CInfoVerbaKey(const CInfoVerbaKey* other);
    ~CInfoVerbaKey();
    CInfoVerbaKey& operator=(const CInfoVerbaKey& other);
    // Copies nothing when the source is equal already.
    CInfoVerbaKey& operator=(const CInfoVerbaKey* other);
    bool operator==(const CInfoVerbaKey& other) const;
    bool operator!=(const CInfoVerbaKey& other) const;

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
    ~CInfoPassword();
    // Copies nothing when equal; otherwise takes showPassword(), so a marker
    // stays a marker.
    CInfoPassword& operator=(const CInfoPassword& other);
    bool operator==(const CInfoPassword& other) const;
    bool operator!=(const CInfoPassword& other) const;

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
