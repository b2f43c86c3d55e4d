// The edit panel of the firms catalog. A firm has only a code, and the panel
// exists to create firms: the code of a new firm is typed, checked (required,
// no character the server refuses, not in use by another firm in any letter
// case) and handed to the catalog as an insert. A stored firm is shown
// read-only and saving it sends nothing. Errors are marks on the code field
// with the first message in the label 3928, never message boxes.
// Window thread only.
#pragma once

#include "firms/DlgFirmsIds.h"
#include "kit/DlgEditBase.h"

#include "Domain/CInfoFirm.h"

#include <string>

class CCatalogFirms;

class CDlgFirms : public TDlgEditBaseEx<Mivo::CInfoFirm>, public DlgFirmsIds
{
public:
    // The longest firm code the server keeps.
    static constexpr int CODE_LIMIT = 12;
    static constexpr unsigned TEXT_CODE_LABEL = 40601;    // "Firm code"
    static constexpr unsigned TEXT_BAD_CHARACTER = 40606; // "Invalid character"
    static constexpr unsigned TEXT_IN_USE = 50293;        // "This value is already in use."

    CDlgFirms(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void LoadTexts() override;
    void DataToControls() override;
    // The code with its trailing characters 1-32 and 127 removed (leading
    // ones stay part of the code).
    void ControlsToData() override;
    // The base rule; the code is editable only for a shown new firm while
    // connected.
    void EnableControls(const void* record) override;
    using TDlgEditBaseEx<Mivo::CInfoFirm>::EnableControls;
    // A stored firm: success at once, nothing sent.
    int OnSave() override;
    // Typing in the code takes its mark away.
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int CheckInputFields(int show) override;

    // The position of the first character the server refuses in a firm code
    // (",", "[", "]", "=", ";", codes 1-31 and 127), npos when none.
    static std::size_t FindRefusedCharacter(const std::string& code);

private:
    // The firms to compare with: the owning catalog when it is the firms
    // catalog, else the plug-in's shared one; loaded (waiting) when it is not
    // yet. Null when there is none.
    CCatalogFirms* FirmsCatalog();
    bool IsCodeInUse(const std::string& code);
};
