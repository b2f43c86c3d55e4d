// "Edit password" (dialog 253): a new password typed twice. A stored
// password shows as the placeholder, which stands for keeping it.
// User-interface thread only.
#pragma once

#include "common/panels/DlgChangePasswordIds.h"

#include "velcore/dialogs/Dlg.h"

#include <string>

namespace korrin::changepassword
{
// Both fields take at most this many characters; 127 of them are compared.
constexpr int kPasswordLimit = 128;
} // namespace korrin::changepassword

class CDlgChangePassword : public CDlg
{
public:
    // newObject: the record is not stored yet, so there is no password to
    // keep and the fields start empty.
    CDlgChangePassword(CGlobalInfo* globalInfo, bool newObject);
    ~CDlgChangePassword() override;
    CDlgChangePassword(const CDlgChangePassword&) = delete;
    CDlgChangePassword& operator=(const CDlgChangePassword&) = delete;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void EnableControls() override;
    int OnOK() override;

    // After a result of IDOK: the accepted password.
    const std::string& GetPassword() const { return m_password; }

private:
    std::string FieldText(int id);

    bool m_newObject;
    std::string m_password;
};
