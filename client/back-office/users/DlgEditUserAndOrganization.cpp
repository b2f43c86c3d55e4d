/*
 * Edits the name, organisation and comment of a user on a working copy, and writes them to the
 * caller's user on OK. ChooseOrganization changes the copy at once, while the text fields are read
 * into it in OnOK. If the person then differs from the caller's, CheckUniqueness sends a request
 * built by UniquenessRequest, has the answer sorted by ReadUniquenessReply and asks the user about
 * anything but a clear "unique". A refusal keeps the dialog open and the caller's user untouched.
 */
#include "users/DlgEditUserAndOrganization.h"

#include "common/pickers/DlgSelectOrganization.h"
#include "kit/Link.h"
#include "kit/Services.h"
#include "Domain/CInfoOrg.h"
#include "kit/ReferenceCatalog.h"
#include "common/Vocabulary.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/ReplyEnvelope.h"

#include <cstdio>
#include <cstring>

namespace korrin::useredit
{
namespace
{
// Cuts the text to the field and terminates it: a field of 4 bytes takes "Anna" as "Ann".
void CopyCut(char* target, std::size_t size, const std::string& text)
{
    std::snprintf(target, size, "%s", text.c_str());
}

// Reads a field of fixed size without running past its end, even when the text fills it and leaves
// no terminator.
std::string Fixed(const char* text, std::size_t size)
{
    return std::string(text, strnlen(text, size));
}
} // namespace

// The values are streamed without names inside params, so their order is part of the request:
// first, middle and last name, then the organisation code. The casts fix the width of the numbers
// in the stream.
CAlert UniquenessRequest(const std::string& database, int number, const Mivo::CInfoPerson& person)
{
    using korrin::refcat::Pair;
    CAlert params;
    params << Fixed(person.Name.FirstName, sizeof person.Name.FirstName)
           << Fixed(person.Name.MiddleName, sizeof person.Name.MiddleName)
           << Fixed(person.Name.LastName, sizeof person.Name.LastName) << static_cast<std::int32_t>(person.OrgCode);
    CAlert body;
    body << Pair("TABLENAME", std::string("PERSONS")) << Pair("FILTER", std::string("CheckUniqueness"))
         << Pair("FILTERPARAMS", params);
    CAlert alert;
    alert << database << std::string(Requests::GetTable) << static_cast<std::int32_t>(number) << body;
    return alert;
}

std::string DuplicateText(const Mivo::CInfoUser& user, bool newUser)
{
    char buffer[1024] = {};
    // The vocabulary's text is the format here, so its translation must hold one %s for the name
    // and no other placeholder; the same goes for the company's text below. Each result is cut to
    // 1023 characters.
    std::snprintf(buffer, sizeof buffer, korrin::Text(TEXT_DUPLICATE_USER).c_str(),
                  user.Person.Name.GetFullName().c_str());
    std::string text = buffer;
    text += ' ';
    if (!newUser)
        text += "(UID=" + std::to_string(user.UserId) + ") ";
    std::snprintf(buffer, sizeof buffer, korrin::Text(TEXT_DUPLICATE_COMPANY).c_str(),
                  Fixed(user.Person.OrgName, sizeof user.Person.OrgName).c_str());
    text += buffer;
    text += ". " + korrin::Text(TEXT_CONTINUE);
    return text;
}

// Keeps silence apart from failure, since CheckUniqueness words them differently. No bytes mean
// NoReply; an error flag or an unreadable reply means Error; only a body that was read gives a
// verdict. For instance, a reply cut off before its bool that makes the stream throw ends as
// Error, not as Duplicate.
Uniqueness ReadUniquenessReply(const void* reply, int size)
{
    if (reply == nullptr || size <= 0)
        return Uniqueness::NoReply;
    try
    {
        CAlert whole(reply, static_cast<unsigned>(size));
        // An error reply, with or without a body, is no verdict.
        velcore::ReplyEnvelope envelope = velcore::ReadReply(whole);
        if (envelope.errorFlag != 0)
            return Uniqueness::Error;
        bool unique = false;
        envelope.body >> unique;
        return unique ? Uniqueness::Unique : Uniqueness::Duplicate;
    }
    catch (const std::exception&)
    {
        // A reply the check cannot read tells nothing about the person.
        return Uniqueness::Error;
    }
}
} // namespace korrin::useredit

using namespace korrin::useredit;

// Keeps the caller's pointer without owning it: OnOK writes through it, so the user must outlive
// the dialog. A null user gives an empty working copy.
CDlgEditUserAndOrganization::CDlgEditUserAndOrganization(CGlobalInfo* globalInfo, bool newUser, Mivo::CInfoUser* user)
    : CDlg(IDD, globalInfo), m_newUser(newUser), m_user(user), m_working(user != nullptr ? *user : Mivo::CInfoUser())
{
}

int CDlgEditUserAndOrganization::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    if (m_newUser)
        SetWindowTextA(m_hWnd, korrin::Text(TEXT_NEW_USER).c_str());
    // EM_LIMITTEXT restrains typing and pasting but not text set by the program, which is why
    // NameField cuts once more when reading.
    for (int id : {IDC_LAST_NAME, IDC_FIRST_NAME, IDC_MIDDLE_NAME})
        SendDlgItemMessageA(id, EM_LIMITTEXT, NAME_LIMIT, 0);
    SendDlgItemMessageA(IDC_COMMENT, EM_LIMITTEXT, COMMENT_LIMIT, 0);
    const Mivo::CInfoPerson& person = m_working.Person;
    SetDlgItemTextA(IDC_LAST_NAME, Fixed(person.Name.LastName, sizeof person.Name.LastName));
    SetDlgItemTextA(IDC_FIRST_NAME, Fixed(person.Name.FirstName, sizeof person.Name.FirstName));
    SetDlgItemTextA(IDC_MIDDLE_NAME, Fixed(person.Name.MiddleName, sizeof person.Name.MiddleName));
    SetDlgItemTextA(IDC_ORG_NAME, Fixed(person.OrgName, sizeof person.OrgName));
    SetDlgItemTextA(IDC_COMMENT, Fixed(m_working.Info, sizeof m_working.Info));
    // A code of -1 stands for no organisation and leaves the field empty; other codes are shown
    // unsigned.
    SetDlgItemTextA(IDC_ORG_CODE,
                    person.OrgCode != -1 ? std::to_string(static_cast<unsigned>(person.OrgCode)) : std::string());
    SetDlgItemTextA(IDC_UID, !m_newUser ? std::to_string(static_cast<unsigned>(m_working.UserId)) : std::string());
    EnableControls();
    return 1;
}

// OK hangs on the organisation field as displayed, not on the working copy, so the field must be
// set before this is called, as ChooseOrganization does.
void CDlgEditUserAndOrganization::EnableControls()
{
    char organisation[1024] = {};
    GetDlgItemTextA(IDC_ORG_NAME, organisation, sizeof organisation);
    EnableItem(IDOK, organisation[0] != '\0' ? 1 : 0);
}

int CDlgEditUserAndOrganization::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == IDC_CHOOSE_ORG && code == BN_CLICKED)
    {
        ChooseOrganization();
        return 1;
    }
    return CDlg::OnCommand(id, control, code);
}

void CDlgEditUserAndOrganization::ChooseOrganization()
{
    CDlgSelectOrganization picker(m_globalInfo, -1, nullptr, nullptr);
    if (picker.DoModal(m_hWnd) != IDOK)
        return;
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    Mivo::CInfoOrg organisation(picker.GetSelected());
    // A negative selection or an organisation that is not found leaves the person as it was,
    // instead of half replaced.
    if (plugin == nullptr || picker.GetSelected() < 0 || !plugin->FindOrganization(&organisation))
        return;
    Mivo::CInfoPerson& person = m_working.Person;
    person.OrgId = organisation.OrgId;
    person.OrgCode = organisation.OrgCode;
    CopyCut(person.OrgName, sizeof person.OrgName, organisation.OrgName);
    // Shows the name from the record's field, so that the user sees it as cut for saving.
    SetDlgItemTextA(IDC_ORG_NAME, Fixed(person.OrgName, sizeof person.OrgName));
    SetDlgItemTextA(IDC_ORG_CODE, std::to_string(static_cast<unsigned>(person.OrgCode)));
    EnableControls();
}

std::string CDlgEditUserAndOrganization::NameField(int id, int limit)
{
    std::string text = GetDlgItemTextA(id);
    if (text.size() > static_cast<std::size_t>(limit))
        text.resize(static_cast<std::size_t>(limit));
    return text;
}

// Collects the fields, then decides what reaches the caller's user. A changed person goes through
// the check and is copied whole; with an unchanged person only the comment is copied and no
// request is sent. Without a user the dialog just closes.
int CDlgEditUserAndOrganization::OnOK()
{
    Mivo::CInfoName& name = m_working.Person.Name;
    CopyCut(name.LastName, sizeof name.LastName, NameField(IDC_LAST_NAME, NAME_LIMIT));
    CopyCut(name.FirstName, sizeof name.FirstName, NameField(IDC_FIRST_NAME, NAME_LIMIT));
    CopyCut(name.MiddleName, sizeof name.MiddleName, NameField(IDC_MIDDLE_NAME, NAME_LIMIT));
    CopyCut(m_working.Info, sizeof m_working.Info, NameField(IDC_COMMENT, COMMENT_LIMIT));
    if (m_user == nullptr)
        return CDlg::OnOK();
    if (m_working.Person != m_user->Person)
    {
        if (!CheckUniqueness())
        {
            if (HWND last = GetDlgItem(IDC_LAST_NAME))
                SetFocus(last);
            // Returning without the base's OnOK keeps the dialog open, with the focus on the last
            // name for a correction.
            return 1;
        }
        *m_user = m_working;
    }
    // The comment alone never needs the check.
    std::memcpy(m_user->Info, m_working.Info, sizeof m_user->Info);
    return CDlg::OnOK();
}

// Answers whether the save may go on. Neither a duplicate nor a failed check forbids it: the user
// decides, and No answers false.
bool CDlgEditUserAndOrganization::CheckUniqueness()
{
    const std::string database = m_globalInfo != nullptr ? m_globalInfo->GetDataBaseName() : std::string();
    const CAlert request = UniquenessRequest(database, GetUniqueRequestNumber(), m_working.Person);
    void* reply = nullptr;
    std::int32_t size = 0;
    // Stays NoReply when SendRecv fails, so a failed exchange gets the timeout text.
    Uniqueness answer = Uniqueness::NoReply;
    if (korrin::link::SendRecv(request, CHECK_TIMEOUT_MS, &reply, &size))
        answer = ReadUniquenessReply(reply, size);
    // The reply is released on both paths, and only after ReadUniquenessReply has finished with
    // its bytes.
    korrin::link::FreeReply(reply);
    std::string text;
    switch (answer)
    {
    case Uniqueness::Unique:
        return true;
    case Uniqueness::Duplicate:
        text = DuplicateText(m_working, m_newUser);
        break;
    case Uniqueness::Error:
        text = korrin::Text(TEXT_CHECK_FAILED) + korrin::Text(TEXT_CONTINUE);
        break;
    case Uniqueness::NoReply:
        text = korrin::Text(TEXT_CHECK_FAILED) + korrin::Text(TEXT_TIMEOUT) + korrin::Text(TEXT_CONTINUE);
        break;
    }
    return MessageBoxA(m_hWnd, text.c_str(), korrin::Text(TEXT_ATTENTION).c_str(), MB_YESNO | MB_ICONWARNING) != IDNO;
}
