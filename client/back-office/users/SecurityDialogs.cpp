/*
 * Runs the Security page's modal dialogs and copies their results into the caller's objects once
 * the dialog ends with IDOK. SecurityDialogs picks the installed set, or else the shared default
 * one, which it first gives the caller's globalInfo. The key editors also find the card through
 * the owner window, to pass on its user, and their edited lists are keyed anew before they replace
 * the caller's map.
 */
#include "users/SecurityDialogs.h"

#include "common/panels/DlgAddressIpEditList.h"
#include "users/DlgEnterChangePassword.h"
#include "common/keys/DlgMivo2Auth.h"
// ---- keyed ----
#include "users/DlgEditUserKeys.h"
#include "users/DlgEditUserKeysRsa.h"
#include "users/DlgUser.h"
#include "users/SecurityPage.h"
// (end of keyed)

#include <cstdio>

namespace korrin::card
{
namespace
{
// ---- keyed ----
// The card whose Security page owns the window: the page's procedure keeps
// the card as the window's user data. Null for any other window.
CDlgUser* CardOf(HWND page)
{
    // The procedure is compared first because another window's user data could be anything, and
    // the cast below would turn it into a bad card pointer.
    if (page == nullptr ||
        GetWindowLongPtrA(page, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&CSecurityPage::PageProc))
        return nullptr;
    return reinterpret_cast<CDlgUser*>(GetWindowLongPtrA(page, GWLP_USERDATA));
}

// A copy of the card's edited user; a default-constructed one when the window is not the Security
// page or the card has no user.
Mivo::CInfoUser CardUser(HWND page)
{
    CDlgUser* card = CardOf(page);
    const Mivo::CInfoUser* user = card != nullptr ? card->GetEditedUser() : nullptr;
    return user != nullptr ? *user : Mivo::CInfoUser();
}

// The editor's set back under the card's own map keys.
template <class Record, class KeyOf>
std::map<std::string, Record> ByCardKeys(const std::map<std::string, Record>& edited, KeyOf keyOf)
{
    // The editor's own map keys are ignored and each key is computed from the record. If two
    // records give the same key, emplace keeps the one that came first in the editor's order.
    std::map<std::string, Record> keys;
    for (const auto& entry : edited)
        keys.emplace(keyOf(entry.second), entry.second);
    return keys;
}

// The common run of the editors whose DoModal takes the owner. The map is replaced as a whole, and
// only after IDOK with a real change; keyTime stays zero for the caller to fill.
template <class Editor, class Map, class KeyOf>
KeyEditResult RunKeyEditor(Editor& editor, HWND owner, Map& keys, KeyOf keyOf)
{
    KeyEditResult result;
    if (editor.DoModal(owner) != IDOK || editor.IsUnchanged())
        return result;
    keys = ByCardKeys(editor.Edited(), keyOf);
    result.changed = true;
    return result;
}
// (end of keyed)

// The dialogs this plug-in has: the address list, the login dialog, the
// two-factor parameters and the key editors.
class DefaultSecurityDialogs : public ISecurityDialogs
{
public:
    CGlobalInfo* globalInfo = nullptr;

    bool EditAddresses(HWND owner, CInfoAddressIP& addresses, const char* selected) override
    {
        CDlgAddressIpEditList dialog(globalInfo, addresses, selected);
        if (dialog.DoModal(owner) != IDOK)
            return false;
        addresses = dialog.Addresses();
        return true;
    }

    int EditLogin(HWND owner, CInfoRsaSecurName& login) override
    {
        CDlgEnterChangePassword dialog(globalInfo, login);
        const INT_PTR result = dialog.DoModal(owner);
        // Other results leave login alone but still go back unchanged, so the page can tell 8
        // (remove) from a cancel.
        if (result == IDOK)
            login = dialog.GetLogin();
        return static_cast<int>(result);
    }

    // ---- keyed ----
    KeyEditResult EditCryptoKeys(HWND owner, int provider, CryptoKeyMap& keys, const CInfoCryptoKey* selected,
                                 bool readOnly) override
    {
        CDlgUser* card = CardOf(owner);
        const std::string email = card != nullptr ? card->WorkingUserExtra().m_email : std::string();
        CDlgEditUserCryptoKeys editor(globalInfo, keys, provider, CardUser(owner), selected, email, readOnly);
        KeyEditResult result = RunKeyEditor(editor, owner, keys, &CryptoKeyMapKey);
        // Read only after a change, so a cancelled editor reports no key time.
        if (result.changed)
            result.keyTime = editor.LastExpiration();
        return result;
    }
    KeyEditResult EditKAKeys(HWND owner, CryptoKeyMap& keys, const CInfoCryptoKey* selected, bool readOnly) override
    {
        CDlgEditUserKAKeys editor(globalInfo, keys, CardUser(owner), selected, readOnly);
        return RunKeyEditor(editor, owner, keys, &CryptoKeyMapKey);
    }
    KeyEditResult EditVerbaKeys(HWND owner, VerbaKeyMap& keys, const CInfoVerbaKey* selected, bool readOnly) override
    {
        CDlgEditUserVerbaKeys editor(globalInfo, keys, CardUser(owner), selected, readOnly);
        return RunKeyEditor(editor, owner, keys, &VerbaKeyMapKey);
    }
    KeyEditResult EditRsaKeys(HWND owner, RsaKeyMap& keys, const CInfoRsaKey* selected, std::string& folder,
                              bool readOnly) override
    {
        CDlgEditUserRsaKeys editor(globalInfo, keys, CardUser(owner), selected, folder, readOnly,
                                   CWnd::FromHandle(owner));
        // This editor takes its owner in the constructor and its DoModal has no argument, so the
        // steps of RunKeyEditor are repeated here. The folder, like the keys, is stored back only
        // when the keys changed.
        KeyEditResult result;
        if (editor.DoModal() != IDOK || editor.IsUnchanged())
            return result;
        keys = ByCardKeys(editor.Edited(), &RsaKeyMapKey);
        folder = editor.Folder();
        result.changed = true;
        result.keyTime = editor.LastGenerationTime();
        return result;
    }
    // (end of keyed)
    bool EditTwoFactorParams(HWND owner, const std::string& userName, CInfoMivo2Auth& parameters, int type,
                             int application) override
    {
        // The dialog names the card's user as the card shows him.
        Mivo::CInfoPerson person;
        // The whole name goes into the last-name field, cut to the field's size with its
        // terminating zero.
        std::snprintf(person.Name.LastName, sizeof person.Name.LastName, "%s", userName.c_str());
        // The dialog gets a pointer to this copy, so cancelling leaves the caller's parameters as
        // they were.
        CInfoMivo2Auth edited = parameters;
        CDlgMivo2Auth dialog(globalInfo, person, &edited, nullptr, nullptr, type, application);
        if (dialog.DoModal(owner) != IDOK)
            return false;
        parameters = edited;
        return true;
    }
};

DefaultSecurityDialogs g_default;
ISecurityDialogs* g_dialogs = nullptr;
} // namespace

void SetSecurityDialogs(ISecurityDialogs* dialogs)
{
    // Only the pointer is kept: the installed object must outlive its use here, or be replaced
    // with null before it is destroyed.
    g_dialogs = dialogs;
}

ISecurityDialogs& SecurityDialogs(CGlobalInfo* globalInfo)
{
    if (g_dialogs != nullptr)
        return *g_dialogs;
    // One default object serves all callers, so a reference obtained earlier also sees the newest
    // globalInfo.
    g_default.globalInfo = globalInfo;
    return g_default;
}
} // namespace korrin::card
