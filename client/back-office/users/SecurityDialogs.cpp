#include "SecurityDialogs.h"

#include "DlgAddressIpEditList.h"
#include "DlgEnterChangePassword.h"
#include "DlgMivo2Auth.h"

#include <cstdio>

namespace korrin::card
{
namespace
{
// The dialogs this plug-in has: the address list, the login dialog and the
// two-factor parameters. The key editors are set in by whoever provides
// them; until then their buttons change nothing.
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
        if (result == IDOK)
            login = dialog.GetLogin();
        return static_cast<int>(result);
    }

    KeyEditResult EditCryptoKeys(HWND, int, CryptoKeyMap&, const CInfoCryptoKey*, bool) override { return {}; }
    KeyEditResult EditKAKeys(HWND, CryptoKeyMap&, const CInfoCryptoKey*, bool) override { return {}; }
    KeyEditResult EditVerbaKeys(HWND, VerbaKeyMap&, const CInfoVerbaKey*, bool) override { return {}; }
    KeyEditResult EditRsaKeys(HWND, RsaKeyMap&, const CInfoRsaKey*, std::string&, bool) override { return {}; }
    bool EditTwoFactorParams(HWND owner, const std::string& userName, CInfoMivo2Auth& parameters, int type,
                             int application) override
    {
        // The dialog names the card's user as the card shows him.
        Mivo::CInfoPerson person;
        std::snprintf(person.Name.LastName, sizeof person.Name.LastName, "%s", userName.c_str());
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
    g_dialogs = dialogs;
}

ISecurityDialogs& SecurityDialogs(CGlobalInfo* globalInfo)
{
    if (g_dialogs != nullptr)
        return *g_dialogs;
    g_default.globalInfo = globalInfo;
    return g_default;
}
} // namespace korrin::card
