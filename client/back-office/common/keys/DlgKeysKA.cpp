#include "common/keys/DlgKeysKA.h"

#include "common/keys/DlgCryptoKey.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/Helpers.h"

#include <windows.h>

using namespace korrin::keys;

namespace
{
std::string* FieldOf(CInfoCryptoKey& key, int id)
{
    switch (id)
    {
    case IDC_KA_SERIAL:
        return &key.m_subject;
    case IDC_KA_DEVICE:
        return &key.m_number;
    case IDC_KA_REGION:
        return &key.m_issuer;
    default:
        return nullptr;
    }
}

std::size_t LimitOf(int id)
{
    return static_cast<std::size_t>(id == IDC_KA_DEVICE   ? kKaDeviceLimit
                                    : id == IDC_KA_SERIAL ? kKaSerialLimit
                                                          : kKaRegionLimit);
}
} // namespace

CDlgKeysKA::CDlgKeysKA(CGlobalInfo* globalInfo, const Mivo::CInfoUser& user, const CInfoCryptoKey* key)
    : CDlg(IDD_KEYS_KA, globalInfo), m_user(user), m_unedited(key ? *key : CInfoCryptoKey()),
      m_edited(std::make_unique<CInfoCryptoKey>(m_unedited)), m_editing(key != nullptr)
{
}

CDlgKeysKA::~CDlgKeysKA() = default;

bool CDlgKeysKA::IsModified() const
{
    // The owner field is no part of the record's equality; here it is the
    // serial number and counts.
    return m_edited->m_subject != m_unedited.m_subject || *m_edited != m_unedited;
}

int CDlgKeysKA::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    if (m_editing)
    {
        m_updating = true;
        for (int id : {IDC_KA_SERIAL, IDC_KA_DEVICE, IDC_KA_REGION})
            SetDlgItemTextA(id, *FieldOf(*m_edited, id));
        m_updating = false;
    }
    EnableOk();
    return 1;
}

void CDlgKeysKA::EnableOk()
{
    EnableItem(IDOK, IsModified() ? 1 : 0);
}

void CDlgKeysKA::TakeText(int id, bool changed)
{
    std::string* field = FieldOf(*m_edited, id);
    if (field == nullptr || m_updating)
        return;
    std::string text = GetDlgItemTextA(id);
    if (text.size() > kKaTextLimit)
        text.resize(kKaTextLimit);
    if (changed)
    {
        if (id == IDC_KA_REGION && text == "0")
        {
            // A region is never 0: the digit is taken back as typed.
            text.clear();
            m_updating = true;
            SetDlgItemTextA(id, text);
            m_updating = false;
        }
        else if (text.size() > LimitOf(id))
        {
            // A longer change is undone: the field keeps what it held.
            m_updating = true;
            SetDlgItemTextA(id, *field);
            ::SendDlgItemMessageA(m_hWnd, id, EM_SETSEL, field->size(), field->size());
            m_updating = false;
            return;
        }
    }
    *field = text;
    EnableOk();
}

int CDlgKeysKA::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == EN_CHANGE || code == EN_KILLFOCUS)
        TakeText(static_cast<int>(id), code == EN_CHANGE);
    return CDlg::OnCommand(id, control, code);
}

int CDlgKeysKA::OnOK()
{
    const bool serialGiven = m_edited->m_subject.find_first_not_of(' ') != std::string::npos;
    if (!serialGiven || m_edited->m_number.empty() || m_edited->m_issuer.empty())
    {
        MessageBoxA(m_hWnd, korrin::Text(TEXT_FILL_ALL_FIELDS).c_str(), korrin::Text(TEXT_ATTENTION).c_str(),
                    MB_ICONWARNING | MB_OK);
        return 0;
    }
    if (IsModified())
    {
        m_edited->m_cryptoType = CRYPTO_TYPE_KA;
        m_edited->m_userId = m_user.UserId;
        m_edited->m_orgCode = m_user.Person.OrgCode;
        m_edited->m_orgName = m_user.Person.OrgName;
        m_edited->m_owner = m_user.Person.Name;
        m_edited->m_disabled = "n";
        m_edited->m_sign = "n";
        m_edited->m_cipher = "n";
        std::string error;
        m_edited->m_hashSum = MakeHashSumm(m_edited.get(), &error);
    }
    EndDialog(IDOK);
    return 1;
}
