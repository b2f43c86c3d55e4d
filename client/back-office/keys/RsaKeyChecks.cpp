/*
 * Runs the checks in a fixed order and stops at the first that fails. Texts, lookups and error
 * boxes go through the site; only the bit-count check works differently, taking just the site's
 * owner window.
 */
#include "keys/RsaKeyChecks.h"

#include "kit/DlgEditBase.h"
#include "common/keys/KeyPanelChecks.h"

#include <cstdlib>

namespace korrin::keys
{
namespace
{
// Returns false whether or not a box was shown, so a check can return its result directly; tail is
// appended after formatting.
bool Fail(IRsaKeySite& site, bool show, unsigned textId, int labelId, int focusId, const std::string& tail = {})
{
    if (show)
        site.ShowError(FormatText(korrin::edit::Text(textId), {site.ItemText(labelId)}) + tail, focusId);
    return false;
}
} // namespace

bool CheckRsaKeyInput(IRsaKeySite& site, bool show, bool insert, const RsaKeyEntry* selected, bool changeOwner,
                      int newOwner)
{
    if (insert)
    {
        const std::string typed = Trimmed(site.ItemText(IDC_RSA_USER_ID));
        if (typed.empty())
            return Fail(site, show, TEXT_FIELD_EMPTY, IDC_RSA_USER_GROUP, IDC_RSA_USER_ID);
        // Text that does not start with a number becomes 0, so UserKnown decides on 0 too.
        if (!site.UserKnown(std::atoi(typed.c_str())))
            return Fail(site, show, TEXT_FIELD_INCORRECT, IDC_RSA_USER_GROUP, IDC_RSA_USER_ID);
    }
    // Must come before the checks below, which dereference selected.
    if (selected == nullptr)
        return Fail(site, show, TEXT_LIST_NOT_CHOSEN, IDC_RSA_LIST_GROUP, IDC_RSA_SELECT);
    // A key from a file has no server number yet; its identifier must be new
    // to the server, whoever holds the other one.
    if (selected->key.m_keyId < 0 && site.ServerHasKeyId(selected->key.m_rsaKeyId))
        return Fail(site, show, TEXT_FIELD_INCORRECT, IDC_RSA_LIST_GROUP, IDC_RSA_SELECT,
                    "\n" + korrin::edit::Text(TEXT_RSA_DUPLICATE));
    if (!CheckRsaKeyBits(site.Owner(), selected->key))
        return false;
    if (changeOwner && newOwner < 0)
        return Fail(site, show, TEXT_FIELD_EMPTY, IDC_RSA_CHANGE_OWNER, IDC_RSA_NEW_OWNER_PICK);
    return true;
}
} // namespace korrin::keys
