// "Edit user" (dialog 225): the person behind a user (last, first and
// middle name, organisation) and the user's comment. A changed person is
// checked with the server first: a person of the same names in the same
// organisation is shown, and the administrator decides whether to go on.
// Modal, window thread only; the check blocks it for at most 60000 ms.
#pragma once

#include "users/DlgEditUserAndOrganizationIds.h"
#include "velcore/dialogs/Dlg.h"

#include "Alert.h"
#include "Domain/CInfoUser.h"

#include <string>

namespace korrin::useredit
{
// The window's ids by their short names.
using enum DlgEditUserAndOrganizationIds::Dialog;
using enum DlgEditUserAndOrganizationIds::Control;

inline constexpr unsigned TEXT_NEW_USER = 2085;
inline constexpr unsigned TEXT_ATTENTION = 50125;
// The parts of the uniqueness messages.
inline constexpr unsigned TEXT_CHECK_FAILED = 40583;
inline constexpr unsigned TEXT_TIMEOUT = 40584;
inline constexpr unsigned TEXT_CONTINUE = 40585;
inline constexpr unsigned TEXT_DUPLICATE_USER = 40586;
inline constexpr unsigned TEXT_DUPLICATE_COMPANY = 40587;

inline constexpr int NAME_LIMIT = 127;
inline constexpr int COMMENT_LIMIT = 255;
inline constexpr int CHECK_TIMEOUT_MS = 60000;

// The GetTable request of the check: PERSONS by "CheckUniqueness" with the
// names and the organisation code as values only (the server binds them).
CAlert UniquenessRequest(const std::string& database, int number, const Mivo::CInfoPerson& person);
// "User <full name> (UID=<id>) already exist. He is from company <org>.
// Do you want to continue Yes/No ?"; the UID part only for a stored user.
std::string DuplicateText(const Mivo::CInfoUser& user, bool newUser);
// What the check answered: the reply said unique, said a duplicate, came
// with the error flag, or did not come.
enum class Uniqueness
{
    Unique,
    Duplicate,
    Error,
    NoReply,
};
// Reads a whole reply of the check; a reply that cannot be read is Error.
Uniqueness ReadUniquenessReply(const void* reply, int size);
} // namespace korrin::useredit

class CDlgEditUserAndOrganization : public CDlg
{
public:
    // user receives the result on OK; it must outlive the dialog.
    CDlgEditUserAndOrganization(CGlobalInfo* globalInfo, bool newUser, Mivo::CInfoUser* user);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnOK() override;
    void EnableControls() override;

    const Mivo::CInfoUser& Working() const { return m_working; }

private:
    void ChooseOrganization();
    // False when the administrator chose to go back to the names.
    bool CheckUniqueness();
    std::string NameField(int id, int limit);

    bool m_newUser;
    Mivo::CInfoUser* m_user;
    Mivo::CInfoUser m_working;
};
