/*
 * Edits one firm code in the catalog's side panel. Only a firm that is not yet stored can be typed
 * and saved; for a stored one the field is disabled and OnSave sends nothing. CheckInputFields
 * tests the code in the same trimmed form that ControlsToData puts into the record, first for
 * being empty, then for refused characters, then against the codes in the firms catalog.
 */
#include "firms/DlgFirms.h"

#include "firms/CatalogFirms.h"

#include "common/TypedText.h"
#include "kit/Services.h"

#include <vector>

using korrin::LowerCase;

CDlgFirms::CDlgFirms(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : TDlgEditBaseEx<Mivo::CInfoFirm>(catalog, request, IDD, globalInfo)
{
}

int CDlgFirms::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // The limit holds for what the user types or pastes; text set by the program, as in
    // DataToControls, is not cut by it.
    SendItemMessage(IDC_CODE, EM_LIMITTEXT, CODE_LIMIT, 0);
    SetMessageLabel(ItemHandle(korrin::edit::IDC_MESSAGE_LABEL));
    return TDlgEditBaseEx<Mivo::CInfoFirm>::OnInitDialog(wparam, lparam);
}

void CDlgFirms::LoadTexts()
{
    SetItemText(IDC_CODE_LABEL, korrin::edit::Text(TEXT_CODE_LABEL));
    TDlgEditBaseEx<Mivo::CInfoFirm>::LoadTexts();
}

void CDlgFirms::DataToControls()
{
    SetItemText(IDC_CODE, m_record.FirmName);
}

void CDlgFirms::ControlsToData()
{
    m_record.FirmName = korrin::edit::TrimControlChars(ItemText(IDC_CODE), false, true);
}

void CDlgFirms::EnableControls(const void* record)
{
    // The base goes first, so that the state set below for the code field is the one that remains.
    TDlgEditBaseEx<Mivo::CInfoFirm>::EnableControls(record);
    const auto* firm = korrin::edit::AsRecord<Mivo::CInfoFirm>(record);
    const bool connected = m_globalInfo != nullptr && m_globalInfo->Connected();
    EnableItem(IDC_CODE, connected && firm != nullptr && !firm->IsPermanent());
}

int CDlgFirms::OnSave()
{
    if (m_record.IsPermanent())
        return 1;
    return TDlgEditBaseEx<Mivo::CInfoFirm>::OnSave();
}

int CDlgFirms::OnCommand(unsigned id, HWND control, unsigned code)
{
    // Any change of the text takes back the field's invalid mark, which described the old text.
    if (id == static_cast<unsigned>(IDC_CODE) && code == EN_CHANGE)
        RemoveInvalidField(ItemHandle(IDC_CODE));
    return TDlgEditBaseEx<Mivo::CInfoFirm>::OnCommand(id, control, code);
}

// Gives the index of the first refused character, so "AB,C" yields 2, and npos when there is none,
// as for an empty code. Bytes from 128 up are accepted.
std::size_t CDlgFirms::FindRefusedCharacter(const std::string& code)
{
    for (std::size_t i = 0; i < code.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(code[i]);
        if (c == ',' || c == '[' || c == ']' || c == '=' || c == ';' || (c >= 1 && c <= 31) || c == 127)
            return i;
    }
    return std::string::npos;
}

int CDlgFirms::CheckInputFields(int show)
{
    ClearInvalidFields();
    if (RequireText(IDC_CODE, IDC_CODE, true))
    {
        ShowFirstMessage();
        return 0;
    }
    // The code as it would be stored: trailing blanks and control characters
    // go at the save, so only what stays is checked; positions are the
    // field's, as the leading characters stay.
    const std::string code = korrin::edit::TrimControlChars(ItemText(IDC_CODE), false, true);
    const std::size_t refused = FindRefusedCharacter(code);
    if (refused != std::string::npos)
    {
        MarkInvalid(IDC_CODE, IDC_CODE, TEXT_BAD_CHARACTER);
        ShowFirstMessage();
        if (HWND edit = ItemHandle(IDC_CODE))
        {
            // Posted, so the selection is made after this handler has returned. The first message
            // drops any old selection, the second marks the one refused character: for "AB=C" the
            // range 2 to 3.
            PostMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
            PostMessageA(edit, EM_SETSEL, static_cast<WPARAM>(refused), static_cast<LPARAM>(refused + 1));
        }
        return 0;
    }
    if (IsCodeInUse(code))
        MarkInvalid(IDC_CODE, IDC_CODE, TEXT_IN_USE);
    if (ShowFirstMessage())
        return 0;
    return CDlgCatalog::CheckInputFields(show);
}

// The panel's own catalog is preferred, the shared one is the fallback, and null is possible. A
// catalog not yet loaded is queried first, since an empty map would make every code look free.
CCatalogFirms* CDlgFirms::FirmsCatalog()
{
    CCatalogFirms* firms = dynamic_cast<CCatalogFirms*>(m_catalog);
    if (firms == nullptr)
        if (korrin::Services* services = korrin::TheServices())
            firms = dynamic_cast<CCatalogFirms*>(services->SharedCatalog(CCatalogFirms::TABLE_NAME));
    if (firms != nullptr && !firms->IsDataLoaded())
        firms->Requery(firms->GetObjectsMap());
    return firms;
}

bool CDlgFirms::IsCodeInUse(const std::string& code)
{
    CCatalogFirms* firms = FirmsCatalog();
    if (firms == nullptr)
        return false;
    // Case does not count: "abc" is taken when "ABC" exists. The record's own key goes along so
    // that a firm does not clash with itself. Without a catalog the code counts as free.
    const std::string wanted = LowerCase(code);
    return korrin::TakenByAnother(firms->GetObjectsMap(), m_record.GetUniqueKey(),
                                  [&wanted](const Mivo::CInfoFirm& firm)
                                  { return LowerCase(firm.FirmName) == wanted; });
}
