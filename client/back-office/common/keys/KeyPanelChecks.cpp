#include "common/keys/KeyPanelChecks.h"

#include "kit/DlgEditBase.h"

#include <cstdlib>
#include <strings.h>

namespace korrin::keys
{
namespace
{
// The number a digits-only field holds; what follows its leading digits does
// not count, an empty field is 0.
long long LeadingNumber(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

unsigned long LeadingUnsigned(const std::string& text)
{
    return std::strtoul(text.c_str(), nullptr, 10);
}

bool Fail(IKeyPanelSite& site, bool show, const std::string& text, int focusId)
{
    if (show)
    {
        site.ShowError(text, focusId);
    }
    return false;
}

std::string FieldMessage(IKeyPanelSite& site, unsigned textId, int labelId)
{
    return FormatText(korrin::edit::Text(textId), {site.ItemText(labelId)});
}
} // namespace

std::string FormatText(std::string format, std::initializer_list<std::string> arguments)
{
    std::size_t from = 0;
    for (const std::string& argument : arguments)
    {
        const std::size_t at = format.find("%s", from);
        if (at == std::string::npos)
        {
            break;
        }
        format.replace(at, 2, argument);
        from = at + argument.size();
    }
    return format;
}

std::string Trimmed(const std::string& text)
{
    return korrin::edit::TrimControlChars(text, true, true);
}

bool CheckKeyInput(IKeyPanelSite& site, bool show, bool insert, const CInfoCryptoKey* current,
                   const ReadKeyFieldsFn& readKeyFields)
{
    const std::string userText = Trimmed(site.ItemText(IDC_KEY_USER_ID));
    const int userId = std::atoi(userText.c_str());
    if (insert)
    {
        if (userText.empty())
        {
            return Fail(site, show, FieldMessage(site, TEXT_FIELD_EMPTY, IDC_KEY_USER_LABEL), IDC_KEY_USER_ID);
        }
        if (!site.UserKnown(userId))
        {
            return Fail(site, show, FieldMessage(site, TEXT_FIELD_INCORRECT, IDC_KEY_USER_LABEL), IDC_KEY_USER_ID);
        }
    }

    CInfoCryptoKey scratch = current ? *current : CInfoCryptoKey();
    if (!readKeyFields || !readKeyFields(show, current, scratch))
    {
        return false;
    }

    std::string error;
    scratch.m_hashSum = site.HashSum(scratch, error);
    if (scratch.m_hashSum.empty())
    {
        return Fail(site, show,
                    korrin::edit::Text(TEXT_CRYPTO_LIBRARY) + error + "\n" + korrin::edit::Text(TEXT_CANNOT_SAVE),
                    IDC_KEY_USER_ID);
    }

    // An unchanged hash sum is the key already saved: it may keep it.
    const bool hashChanged =
        current == nullptr || strcasecmp(current->m_hashSum.c_str(), scratch.m_hashSum.c_str()) != 0;
    if ((insert || hashChanged) && site.CatalogHasKey(userId, scratch.m_hashSum))
    {
        return Fail(site, show,
                    FieldMessage(site, TEXT_FIELD_INCORRECT, IDC_KEY_GROUP) + "\n" +
                        korrin::edit::Text(TEXT_KEY_EXISTS),
                    IDC_KEY_LIST);
    }

    if (!site.IsItemChecked(IDC_KEY_ENCRYPT) && !site.IsItemChecked(IDC_KEY_SIGN))
    {
        return Fail(site, show, korrin::edit::Text(TEXT_NO_USE), IDC_KEY_USER_ID);
    }
    return true;
}

bool ReadKaKeyFields(IKeyPanelSite& site, bool show, const CInfoCryptoKey* current, CInfoCryptoKey& scratch)
{
    if (current == nullptr)
    {
        return false;
    }
    struct Field
    {
        int id;
        int label;
        std::string text;
    };
    Field fields[] = {{IDC_KEY_OWNER, IDC_KEY_OWNER_LABEL, {}},
                      {IDC_KEY_NUMBER, IDC_KEY_NUMBER_LABEL, {}},
                      {IDC_KEY_AUTHORITY, IDC_KEY_AUTHORITY_LABEL, {}}};
    for (Field& field : fields)
    {
        field.text = Trimmed(site.ItemText(field.id));
        if (field.text.empty())
        {
            return Fail(site, show, FieldMessage(site, TEXT_FIELD_EMPTY, field.label), field.id);
        }
    }
    if (LeadingNumber(fields[1].text) <= 0)
    {
        return Fail(site, show, FieldMessage(site, TEXT_FIELD_INCORRECT, IDC_KEY_NUMBER_LABEL), IDC_KEY_NUMBER);
    }
    if (LeadingUnsigned(fields[2].text) == 0)
    {
        return Fail(site, show, FieldMessage(site, TEXT_FIELD_INCORRECT, IDC_KEY_AUTHORITY_LABEL), IDC_KEY_AUTHORITY);
    }
    scratch.m_subject = fields[0].text;
    scratch.m_number = fields[1].text;
    scratch.m_issuer = fields[2].text;
    return true;
}

bool ReadCertificateKeyFields(IKeyPanelSite& site, bool show, const CInfoCryptoKey* current,
                              const CInfoCryptoKey* selected, const std::string& fileName, CInfoCryptoKey& scratch)
{
    if (current == nullptr || selected == nullptr)
    {
        return Fail(site, show, FieldMessage(site, TEXT_LIST_NOT_CHOSEN, IDC_KEY_LIST_GROUP), IDC_KEY_LIST);
    }
    if (!selected->m_email.empty())
    {
        const int userId = std::atoi(Trimmed(site.ItemText(IDC_KEY_USER_ID)).c_str());
        const std::string userEmail = site.UserEmail(userId);
        if (!userEmail.empty() && strcasecmp(userEmail.c_str(), selected->m_email.c_str()) != 0 &&
            !site.AskYesNo(
                FormatText(korrin::edit::Text(TEXT_EMAIL_MISMATCH), {fileName, selected->m_email, userEmail})))
        {
            return false;
        }
    }
    scratch.m_subject = Trimmed(site.ItemText(IDC_KEY_OWNER));
    scratch.m_number = Trimmed(site.ItemText(IDC_KEY_NUMBER));
    scratch.m_issuer = Trimmed(site.ItemText(IDC_KEY_AUTHORITY));
    return true;
}
} // namespace korrin::keys
