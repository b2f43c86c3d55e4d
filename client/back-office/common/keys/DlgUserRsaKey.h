// One product key of one user (dialog 152 inside a modal frame titled
// "MIVO keys"), opened by the user's product-key editor to add or edit a key.
// The key is chosen among the public keys of a key file (".txk"); a stored
// key may be handed to another user. OK copies the choice into the caller's
// record; the folder of the last chosen file is kept in a copy the caller
// takes back. Window thread only.
#pragma once

#include "common/keys/KeyFiles.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/dialogs/DlgModalWrap.h"
#include "velcore/records/KeyRecords.h"

#include <string>
#include <vector>

namespace korrin::keys
{
inline constexpr unsigned TEXT_MIVO_KEYS = 25404; // "MIVO keys"
inline constexpr int IDC_RSA_SAVE = 50027;
inline constexpr int IDC_RSA_CANCEL = 50030;
} // namespace korrin::keys

class CDlgUserRsaKey : public CDlg
{
public:
    // key: changed in place after OK; folder: the start folder (copied).
    CDlgUserRsaKey(CGlobalInfo* globalInfo, CInfoRsaKey* key, const std::string* folder);
    ~CDlgUserRsaKey() override;
    CDlgUserRsaKey(const CDlgUserRsaKey&) = delete;
    CDlgUserRsaKey& operator=(const CDlgUserRsaKey&) = delete;

    // 1 after OK, 2 after Cancel.
    INT_PTR DoModal(HWND parent) override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void OnDestroy() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    int OnOK() override;
    int OnCancel() override;
    void EnableControls() override;

    // A chosen key file: false, the list unchanged, when it cannot be read.
    bool TakeKeyFile(const std::string& path);
    const korrin::keys::RsaKeyEntry* SelectedEntry() const;
    const std::string& Folder() const { return m_folder; }
    const std::vector<korrin::keys::RsaKeyEntry>& Entries() const { return m_entries; }

private:
    void RefillList();
    void ShowEntry(const korrin::keys::RsaKeyEntry* entry);
    void ChooseKeyFile();
    bool UserKnown() const;
    void Fail(unsigned textId, int labelId, int focusId);

    CInfoRsaKey* m_key;
    std::string m_folder;
    std::vector<korrin::keys::RsaKeyEntry> m_entries;
    CDlgModalWrap m_wrap;
    HWND m_list = nullptr;
    bool m_listReady = false;
};
