#include "velcore/KeyRecords.h"

CInfoPassword::CInfoPassword(int key) : m_password(key == EMPTY_ROW_KEY ? "" : HIDDEN_PASSWORD_MARKER)
{
}

CInfoPassword::CInfoPassword(const CInfoPassword& other) : m_password(other.getPassword())
{
}

CInfoPassword::~CInfoPassword() = default;

CInfoPassword& CInfoPassword::operator=(const CInfoPassword& other)
{
    if (!(*this == other))
        m_password = other.showPassword();
    return *this;
}

bool CInfoPassword::operator==(const CInfoPassword& other) const
{
    return m_password == other.m_password;
}

bool CInfoPassword::operator!=(const CInfoPassword& other) const
{
    return !(*this == other);
}

std::string CInfoPassword::getPassword() const
{
    return isPasswordFake() ? std::string() : m_password;
}

const std::string& CInfoPassword::showPassword() const
{
    return m_password;
}

bool CInfoPassword::setPassword(const std::string& password, const std::string& confirmation)
{
    if (password != confirmation)
        return false;
    m_password = password;
    return true;
}

bool CInfoPassword::isPasswordFake() const
{
    return m_password == HIDDEN_PASSWORD_MARKER;
}

bool CInfoPassword::isPasswordEmpty() const
{
    return m_password.empty();
}

// ---- CInfoRsaKey

CInfoRsaKey::CInfoRsaKey() = default;
CInfoRsaKey::CInfoRsaKey(int keyId) : m_keyId(keyId)
{
}
CInfoRsaKey::CInfoRsaKey(const CInfoRsaKey& other) = default;
CInfoRsaKey::~CInfoRsaKey() = default;
CInfoRsaKey& CInfoRsaKey::operator=(const CInfoRsaKey& other) = default;

bool CInfoRsaKey::operator==(const CInfoRsaKey& other) const
{
    return true VEL_EQUAL_TERMS(VEL_CINFORSAKEY_FIELDS);
}

bool CInfoRsaKey::operator!=(const CInfoRsaKey& other) const
{
    return !(*this == other);
}

void CInfoRsaKey::Clear()
{
    *this = CInfoRsaKey();
}

// ---- CInfoVerbaKey

CInfoVerbaKey::CInfoVerbaKey() = default;
CInfoVerbaKey::CInfoVerbaKey(int userId) : m_userId(userId)
{
}
CInfoVerbaKey::CInfoVerbaKey(const CInfoVerbaKey& other) = default;

CInfoVerbaKey::CInfoVerbaKey(const CInfoVerbaKey* other)
{
    if (other)
        *this = *other;
}

CInfoVerbaKey::~CInfoVerbaKey() = default;
CInfoVerbaKey& CInfoVerbaKey::operator=(const CInfoVerbaKey& other) = default;

CInfoVerbaKey& CInfoVerbaKey::operator=(const CInfoVerbaKey* other)
{
    if (other && !(*this == *other))
        *this = *other;
    return *this;
}

bool CInfoVerbaKey::operator==(const CInfoVerbaKey& other) const
{
    return true VEL_EQUAL_TERMS(VEL_CINFOVERBAKEY_FIELDS);
}

bool CInfoVerbaKey::operator!=(const CInfoVerbaKey& other) const
{
    return !(*this == other);
}
