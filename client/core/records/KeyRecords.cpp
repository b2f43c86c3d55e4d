#include "velcore/records/KeyRecords.h"

#include "Times.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "RecordMembers.h"

#include "KeyRecordMembers.def"

CInfoPassword::CInfoPassword(int key) : m_password(key == EMPTY_ROW_KEY ? "" : HIDDEN_PASSWORD_MARKER)
{
}

CInfoPassword::CInfoPassword(const CInfoPassword& other) : m_password(other.getPassword())
{
}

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

CInfoRsaKey::CInfoRsaKey(int keyId) : m_keyId(keyId)
{
}

// ---- CInfoVerbaKey

CInfoVerbaKey::CInfoVerbaKey(int userId) : m_userId(userId)
{
}

// ---- CInfoCryptoKey

namespace
{
struct CryptoWord
{
    int type;
    const char* word;
};

constexpr CryptoWord CRYPTO_WORDS[] = {
    {CRYPTO_TYPE_SIGNALCOM, "signalcom"},
    {CRYPTO_TYPE_CRYPTOPRO, "cryptopro"},
    {CRYPTO_TYPE_CCERTPKI, "ccert pki"},
    {CRYPTO_TYPE_EUSICEX, "eusicex"},
    {CRYPTO_TYPE_KA, "KA"},
    {CRYPTO_TYPE_CSPSSPI, "cspsspi"},
    {CRYPTO_TYPE_OPENSSL, "openssl"},
};

std::string TextOf(const char* text)
{
    return text ? std::string(text) : std::string();
}

// A fixed array the provider may fill to its last byte without a zero.
std::string ArrayText(const char (&text)[CERT_INFO_EX_TEXT_SIZE])
{
    return std::string(text, strnlen(text, CERT_INFO_EX_TEXT_SIZE));
}

FILETIME FileTimeOf(const CPAPI_FILETIME& time)
{
    FILETIME result;
    result.dwLowDateTime = time.low;
    result.dwHighDateTime = time.high;
    return result;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}
} // namespace

CInfoCryptoKey::CInfoCryptoKey(int userId) : m_userId(userId)
{
}

CInfoCryptoKey::CInfoCryptoKey(const _certificate_info& info)
    : m_subject(TextOf(info.subject)), m_number(TextOf(info.serialNumber)), m_issuer(TextOf(info.issuer)),
      m_certText1(TextOf(info.signatureAlgorithm)), m_certText2(TextOf(info.keyAlgorithm)),
      m_beginDate(FileTimeOf(info.validFrom)), m_endDate(FileTimeOf(info.validTo))
{
}

CInfoCryptoKey::CInfoCryptoKey(const _certificate_info_ex* info)
{
    if (!info)
        return;
    *this = CInfoCryptoKey(info->info);
    if (info->info.tag >= CERT_INFO_EX_TAG)
    {
        const std::string name = ArrayText(info->name);
        const std::size_t length = std::min(name.size(), Mivo::CInfoName::PartSize - 1);
        std::memcpy(m_owner.FirstName, name.data(), length);
        m_owner.FirstName[length] = '\0';
        m_email = ArrayText(info->email);
    }
}

bool CInfoCryptoKey::operator==(const _certificate_info* info) const
{
    if (!info)
        return false;
    return TextOf(info->issuer) == m_issuer && TextOf(info->subject) == m_subject &&
           TextOf(info->signatureAlgorithm) == m_certText1 && TextOf(info->keyAlgorithm) == m_certText2 &&
           EqualNoCase(TextOf(info->serialNumber), m_number);
}

bool CInfoCryptoKey::operator<(const CInfoCryptoKey& other) const
{
    if (m_userId != other.m_userId)
        return m_userId < other.m_userId;
    return strcasecmp(m_hashSum.c_str(), other.m_hashSum.c_str()) < 0;
}

bool CInfoCryptoKey::IsEqual(const CInfoCryptoKey& other, VelCertFieldCompare compare) const
{
    if (compare)
        return compare(CPAPI_FIELD_SERIAL, m_number.c_str(), other.m_number.c_str()) &&
               compare(CPAPI_FIELD_NAME, m_issuer.c_str(), other.m_issuer.c_str()) &&
               compare(CPAPI_FIELD_NAME, m_subject.c_str(), other.m_subject.c_str());
    return m_number == other.m_number && m_issuer == other.m_issuer && m_subject == other.m_subject;
}

std::string CInfoCryptoKey::CryptoType2Str() const
{
    for (const CryptoWord& entry : CRYPTO_WORDS)
        if (entry.type == m_cryptoType)
            return entry.word;
    return std::string();
}

void CInfoCryptoKey::SetCryptoKey(const std::string& word)
{
    m_cryptoType = CRYPTO_TYPE_NONE;
    for (const CryptoWord& entry : CRYPTO_WORDS)
        if (word == entry.word)
            m_cryptoType = entry.type;
}

// ---- CInfoRsaSecurName

namespace
{
bool SameToTheSecond(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}
} // namespace

CInfoRsaSecurName::CInfoRsaSecurName(int userId) : m_userId(userId)
{
}
CInfoRsaSecurName::CInfoRsaSecurName(int userId, MODULE_KIND kind) : m_userId(userId), m_kind(kind)
{
}

bool CInfoRsaSecurName::operator==(const CInfoRsaSecurName& other) const
{
    return true VEL_EQUAL_TERMS(VEL_CINFORSASECURNAME_FIELDS) && SameToTheSecond(m_blockedUntil, other.m_blockedUntil);
}

bool CInfoRsaSecurName::IsStillBlocked() const
{
    if (SameToTheSecond(m_blockedUntil, SYSTEMTIME{}))
        return false;
    // A calendar time that does not convert blocks nothing.
    const FileTime end(m_blockedUntil);
    if (end.IsUndefined())
        return false;
    FileTime now;
    return now.CurrentTime() < end;
}

void CInfoRsaSecurName::ResetBlocked()
{
    m_blockedUntil = SYSTEMTIME{};
}

CInfoRsaSecurName::TraitRef CInfoRsaSecurName::GetTrait() const
{
    return TraitRef(*this);
}
