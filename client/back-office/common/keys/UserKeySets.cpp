#include "common/keys/UserKeySets.h"

#include "kit/DlgEditBase.h"
#include "common/keys/KeyPanelChecks.h"

#include "velcore/helpers/Helpers.h"

#include <afxwin.h>

#include <strings.h>

namespace korrin::keys
{
std::string MapKeyOf(const CInfoCryptoKey& key)
{
    return std::to_string(key.m_userId) + key.m_hashSum;
}

std::string MapKeyOf(const CInfoVerbaKey& key)
{
    return std::to_string(key.m_userId) + key.m_verbaKeyId;
}

std::string MapKeyOf(const CInfoRsaKey& key)
{
    return key.m_rsaKeyId;
}

std::string ReadDefaultFlags(const std::string& providerWord)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || providerWord.empty())
    {
        return {};
    }
    return static_cast<LPCSTR>(app->GetProfileString(kDefaultFlagsSection, providerWord.c_str(), ""));
}

void ApplyDefaultFlags(CInfoCryptoKey& key, const std::string& stored)
{
    if (stored.size() >= 2)
    {
        key.m_cipher = std::string(1, stored[0]);
        key.m_sign = std::string(1, stored[1]);
        return;
    }
    key.m_cipher = "y";
    key.m_sign = "y";
}

bool WriteDefaultFlags(const std::string& providerWord, const CInfoCryptoKey& key)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || providerWord.empty())
    {
        return false;
    }
    const std::string flags = key.m_cipher.substr(0, 1) + key.m_sign.substr(0, 1);
    return app->WriteProfileString(kDefaultFlagsSection, providerWord.c_str(), flags.c_str()) != FALSE;
}

std::optional<std::string> DefaultFlagsAtOk(const UserCryptoKeys& keys, const std::optional<std::string>& lastAdded)
{
    if (!lastAdded)
    {
        return std::nullopt;
    }
    const auto it = keys.Edited().find(*lastAdded);
    if (it == keys.Edited().end())
    {
        return std::nullopt;
    }
    return it->second.m_cipher.substr(0, 1) + it->second.m_sign.substr(0, 1);
}

AddedCertificates AddCertificates(UserCryptoKeys& keys, const Mivo::CInfoUser& user, const std::string& userEmail,
                                  int providerType, const std::vector<CInfoCryptoKey>& certificates,
                                  const std::string& fileName, const std::function<bool(const std::string&)>& ask,
                                  const std::string& storedDefaults)
{
    AddedCertificates result;
    for (const CInfoCryptoKey& certificate : certificates)
    {
        if (!userEmail.empty() && !certificate.m_email.empty() &&
            strcasecmp(userEmail.c_str(), certificate.m_email.c_str()) != 0)
        {
            const std::string question =
                FormatText(korrin::edit::Text(TEXT_EMAIL_MISMATCH), {fileName, certificate.m_email, userEmail});
            if (!ask || !ask(question))
                continue;
        }
        CInfoCryptoKey key = certificate;
        key.m_userId = user.UserId;
        key.m_orgCode = user.Person.OrgCode;
        key.m_orgName = user.Person.OrgName;
        key.m_owner = user.Person.Name;
        std::string error;
        key.m_hashSum = MakeHashSumm(&key, &error);
        key.m_cryptoType = providerType;
        result.lastExpiration = key.m_endDate;
        if (certificates.size() == 1)
            ApplyDefaultFlags(key, storedDefaults);
        const std::string mapKey = MapKeyOf(key);
        if (!keys.Insert(key))
            continue;
        result.inserted.push_back(mapKey);
        if (certificates.size() == 1)
            result.lastAdded = mapKey;
    }
    return result;
}

CInfoVerbaKey MakeVerbaKey(const Mivo::CInfoUser& user, const std::string& keyId)
{
    CInfoVerbaKey key(user.UserId);
    key.m_orgCode = user.Person.OrgCode;
    key.m_orgName = user.Person.OrgName;
    key.m_owner = user.Person.Name;
    key.m_verbaKeyId = keyId;
    key.m_disabled = "n";
    return key;
}

bool ReplaceRsaKey(UserRsaKeys& keys, const std::string& oldKey, const CInfoRsaKey& edited)
{
    const std::string newKey = MapKeyOf(edited);
    if (newKey == oldKey)
    {
        if (CInfoRsaKey* entry = keys.Find(oldKey))
        {
            *entry = edited;
            return true;
        }
        return false;
    }
    if (keys.Find(newKey) != nullptr)
        return false;
    keys.EraseKey(oldKey);
    return keys.Insert(edited);
}
} // namespace korrin::keys
