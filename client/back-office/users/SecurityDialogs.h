// The dialogs the user card's Security page opens: the allowed-addresses
// list, the login and password dialog, the key editors of every provider,
// the product-key editor and the two-factor parameters. The page reaches
// them only through this interface, so that the key editors can be set in
// when they exist and tests can answer for them.
//
// The default set opens this plug-in's address, login, key and two-factor
// dialogs. Window thread only.
#pragma once

#include "users/CardKeySaving.h"

#include "velcore/records/KeyRecords.h"
#include "velcore/records/UserRecords.h"

#include <windows.h>

#include <string>

class CGlobalInfo;

namespace korrin::card
{
// What a key editor gives back besides the list: the time of the key it
// saved last (zero: none), from which the card moves the power of attorney.
struct KeyEditResult
{
    bool changed = false;
    FILETIME keyTime{};
};

class ISecurityDialogs
{
public:
    virtual ~ISecurityDialogs() = default;

    // The allowed addresses, the selected one first chosen (null: none);
    // true after OK, with the new list in addresses.
    virtual bool EditAddresses(HWND owner, CInfoAddressIP& addresses, const char* selected) = 0;
    // The login dialog over login: 1 (saved, login holds the result), 8
    // (remove the login) or anything else (cancelled).
    virtual int EditLogin(HWND owner, CInfoRsaSecurName& login) = 0;
    // The signature keys of provider 1-4, 7 or 9.
    virtual KeyEditResult EditCryptoKeys(HWND owner, int provider, CryptoKeyMap& keys, const CInfoCryptoKey* selected,
                                         bool readOnly) = 0;
    virtual KeyEditResult EditKAKeys(HWND owner, CryptoKeyMap& keys, const CInfoCryptoKey* selected, bool readOnly) = 0;
    virtual KeyEditResult EditVerbaKeys(HWND owner, VerbaKeyMap& keys, const CInfoVerbaKey* selected,
                                        bool readOnly) = 0;
    // The product keys; folder is the last key-file folder, read and stored
    // back.
    virtual KeyEditResult EditRsaKeys(HWND owner, RsaKeyMap& keys, const CInfoRsaKey* selected, std::string& folder,
                                      bool readOnly) = 0;
    // The user's two-factor parameters for the given type and application;
    // true after OK.
    virtual bool EditTwoFactorParams(HWND owner, const std::string& userName, CInfoMivo2Auth& parameters, int type,
                                     int application) = 0;
};

// The set the page uses; null puts the default set back. Not owned.
void SetSecurityDialogs(ISecurityDialogs* dialogs);
ISecurityDialogs& SecurityDialogs(CGlobalInfo* globalInfo);
} // namespace korrin::card
