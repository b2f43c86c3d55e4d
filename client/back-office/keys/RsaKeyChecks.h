// What the product key dialog (template 152) checks before it saves a key,
// apart from its window: the user of a new key, the chosen entry, a key from
// a file whose identifier the server has already, the supported bit count
// and a chosen new owner. The dialog answers the site's questions from its
// controls, the plug-in's user store and the server's product keys. Window
// thread only (boxes are shown).
#pragma once

#include "common/keys/KeyFiles.h"
#include "keys/DlgRsaKeyIds.h"

#include <windows.h>

#include <string>

namespace korrin::keys
{
// The window's ids by their short names.
using enum DlgRsaKeyIds::Dialog;
using enum DlgRsaKeyIds::Control;

inline constexpr unsigned TEXT_RSA_DUPLICATE = 25481; // "The dublicate of this key is found"

class IRsaKeySite
{
public:
    virtual ~IRsaKeySite() = default;
    virtual std::string ItemText(int id) = 0;
    virtual bool UserKnown(int userId) = 0;
    // A product key with this identifier is on the server (any user's).
    virtual bool ServerHasKeyId(const std::string& keyId) = 0;
    // An error box under "Error", then the focus on the control.
    virtual void ShowError(const std::string& text, int focusId) = 0;
    // The owner of the bit-count box.
    virtual HWND Owner() = 0;
};

// insert: a new key; selected: the entry chosen in "Available keys" (null for
// none); changeOwner and newOwner: "Change the owner" and the chosen user
// (-1 none). The bit-count box is shown whatever show says.
bool CheckRsaKeyInput(IRsaKeySite& site, bool show, bool insert, const RsaKeyEntry* selected, bool changeOwner,
                      int newOwner);
} // namespace korrin::keys
