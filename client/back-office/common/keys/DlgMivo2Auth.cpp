#include "common/keys/DlgMivo2Auth.h"

#include "common/Vocabulary.h"

#include <windows.h>

#include <cstring>

using namespace korrin::mivo2auth;

namespace
{
constexpr unsigned kTextError = 50130;
constexpr unsigned kTextAtLeastOne = 25478;
} // namespace

std::string korrin::mivo2auth::FullName(const Mivo::CInfoName& name)
{
    std::string text;
    for (const char* part : {name.LastName, name.FirstName, name.MiddleName})
    {
        std::string piece(part, strnlen(part, Mivo::CInfoName::PartSize));
        if (piece.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += piece;
    }
    return text;
}

CDlgMivo2Auth::CDlgMivo2Auth(CGlobalInfo* globalInfo, const Mivo::CInfoPerson& person, CInfoMivo2Auth* record,
                             CCatalog*, IRequestInfo*, int kind, int platform)
    : CDlg(kDialogId, globalInfo), m_person(person), m_record(record), m_kind(kind),
      m_platform(platform > 0 ? platform : kDefaultPlatform)
{
}

CDlgMivo2Auth::~CDlgMivo2Auth() = default;

int CDlgMivo2Auth::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    SendDlgItemMessageA(kEmail, EM_LIMITTEXT, kEmailLimit, 0);
    SendDlgItemMessageA(kPhone, EM_LIMITTEXT, kPhoneLimit, 0);
    SendDlgItemMessageA(kCodeWord, EM_LIMITTEXT, kCodeWordLimit, 0);
    SetDlgItemTextA(kUserName, FullName(m_person.Name));

    const bool radius = m_kind == kKindRadius;
    EnableItem(kPhone, !radius);
    EnableItem(kCodeWord, !radius && m_platform != kPlatformWithoutCodeWord);

    if (m_record)
    {
        const std::pair<int, const std::string*> fields[] = {
            {kEmail, &m_record->m_email}, {kPhone, &m_record->m_smsPhone}, {kCodeWord, &m_record->m_codeWord}};
        for (const auto& [id, value] : fields)
            if (IsWindowEnabled(GetDlgItem(id)))
                SetDlgItemTextA(id, *value);
    }
    if (HWND email = GetDlgItem(kEmail))
        SetFocus(email);
    // The focus was placed here.
    return 0;
}

int CDlgMivo2Auth::OnOK()
{
    auto enabledText = [this](int id)
    {
        HWND field = GetDlgItem(id);
        return field && IsWindowEnabled(field) ? GetDlgItemTextA(id) : std::string();
    };
    const std::string email = enabledText(kEmail);
    const std::string phone = enabledText(kPhone);
    const std::string codeWord = enabledText(kCodeWord);
    if (email.empty() && phone.empty() && codeWord.empty())
    {
        std::string text = korrin::Text(kTextAtLeastOne);
        for (int label : {kEmailLabel, kPhoneLabel, kCodeWordLabel})
            text += "\n" + GetDlgItemTextA(label);
        MessageBoxA(m_hWnd, text.c_str(), korrin::Text(kTextError).c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
    if (m_record)
    {
        m_record->m_email = email;
        m_record->m_smsPhone = phone;
        m_record->m_codeWord = codeWord;
    }
    return CDlg::OnOK();
}
