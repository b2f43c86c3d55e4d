// The classes that stop a save of a user's rights by classes (dialog 247):
// those with rights but no firm code, or those with the right
// "Subadministrator" but no code on the dealer's side, as one read-only
// text of their codes. It only shows; the card selects a class afterwards.
// Modal, window thread only.
#pragma once

#include "users/DlgClassesListPermErrorIds.h"
#include "velcore/dialogs/Dlg.h"

#include <map>
#include <string>

class CDlgClassesListPermError : public CDlg, public DlgClassesListPermErrorIds
{
public:
    static constexpr unsigned TEXT_TITLE = 40557;
    static constexpr unsigned TEXT_NO_FIRM = 40555;
    static constexpr unsigned TEXT_NO_DEALER_CODE = 40556;

    // The classes (identifier to code) are the caller's. noFirmCode: the
    // classes lack a firm code; else they lack a code on the dealer's side.
    CDlgClassesListPermError(CGlobalInfo* globalInfo, const std::map<int, std::string>& classes, bool noFirmCode);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;

private:
    const std::map<int, std::string>& m_classes;
    bool m_noFirmCode;
};
