// One entry of a user's allowed network addresses (dialog 153): a single
// IPv4 address or a range, typed as four parts each ("*" allowed as a
// part). The caller reads the entered text after OK: "10.0.1.25" or
// "10.0.0.1 - 10.0.0.255". Modal, user-interface thread only.
#pragma once

#include "references/DlgAddressIPIds.h"

#include "velcore/dialogs/Dlg.h"

#include <array>
#include <string>

class CDlgAddressIP : public CDlg, public DlgAddressIPIds
{
public:
    // The part fields in typing order: the first address, then the last.
    static constexpr std::array<int, 8> PART_FIELDS = {IDC_FIRST_1, IDC_FIRST_2, IDC_FIRST_3, IDC_FIRST_4,
                                                       IDC_LAST_1,  IDC_LAST_2,  IDC_LAST_3,  IDC_LAST_4};
    static constexpr int NO_START_TEXT = 24517;

    // address: the entry to change, or none.
    CDlgAddressIP(CGlobalInfo* globalInfo, const char* address);

    // The initial text on entry, the entered address after OK.
    std::string m_address;

    // Whether a part's text leaves no room for another digit, so the
    // typing moves on: three characters, two above 25, or "*".
    static bool IsPartComplete(const std::string& part);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void EnableControls() override;
    int OnOK() override;

private:
    // The four normalised parts of an address's fields.
    std::array<std::string, 4> ReadParts(int first);
};
