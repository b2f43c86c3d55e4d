// "KA key" (dialog 222): one KA key of a user typed by serial number, device
// number and region, opened by the user's KA key editor to add or edit a key.
// The dialog edits its own copy; after OK a changed key is completed from the
// user (provider, owner, organisation, flags n, hash sum). Window thread only.
#pragma once

#include "common/keys/DlgKeysKAIds.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/records/KeyRecords.h"

#include "Domain/CInfoUser.h"

#include <memory>
#include <string>

namespace korrin::keys
{
inline constexpr std::size_t kKaTextLimit = 500;
inline constexpr unsigned TEXT_FILL_ALL_FIELDS = 2049; // "You have to full fill all fields!"
} // namespace korrin::keys

class CDlgKeysKA : public CDlg
{
public:
    // key: the key to edit (copied), or null for a new one.
    CDlgKeysKA(CGlobalInfo* globalInfo, const Mivo::CInfoUser& user, const CInfoCryptoKey* key);
    ~CDlgKeysKA() override;
    CDlgKeysKA(const CDlgKeysKA&) = delete;
    CDlgKeysKA& operator=(const CDlgKeysKA&) = delete;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    // Incomplete fields: text 2049 and the dialog stays.
    int OnOK() override;

    const CInfoCryptoKey& EditedKey() const { return *m_edited; }
    bool IsEditing() const { return m_editing; }
    // The edited key differs from the one the dialog started with.
    bool IsModified() const;

private:
    // The edit's text into its field of the edited key, limits applied.
    void TakeText(int id, bool changed);
    void EnableOk();

    Mivo::CInfoUser m_user;
    CInfoCryptoKey m_unedited;
    std::unique_ptr<CInfoCryptoKey> m_edited;
    bool m_editing;
    bool m_updating = false;
};
