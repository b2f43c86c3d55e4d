// The user card's editor of a user's product keys ("MIVO keys", dialog 241):
// keys are added and edited in the product key dialog (CDlgUserRsaKey) and
// deleted after a question. The editor works on a copy of the card's keys;
// after OK the card takes Edited() when the set is not unchanged, the key
// file folder and the generation time of the key added last. List rows carry
// the address of their record in the edited map. Modal, window thread only.
#pragma once

#include "users/DlgEditUserKeysRsaIds.h"
#include "common/keys/UserKeySets.h"

#include "velcore/dialogs/MivoResizableDialog.h"

#include "Domain/CInfoUser.h"

#include <map>
#include <string>

namespace korrin::keys
{
// The window's ids by their short names.
using enum DlgEditUserKeysRsaIds::Dialog;
using enum DlgEditUserKeysRsaIds::Control;

inline constexpr unsigned TEXT_ASK_REMOVE_RSA_KEY = 25483; // "Do You really want remove MIVO key of user \"%s\"?"
} // namespace korrin::keys

class CDlgEditUserRsaKeys : public MivoResizableDialog
{
public:
    CDlgEditUserRsaKeys(CGlobalInfo* globalInfo, const std::map<std::string, CInfoRsaKey>& keys,
                        const Mivo::CInfoUser& user, const CInfoRsaKey* selected, const std::string& folder,
                        bool readOnly, CWnd* parent = nullptr);
    ~CDlgEditUserRsaKeys() override;

    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnRowvaneNotify(unsigned code, long record) override;
    void EnableControls() override;
    void VKOnRowAdd(int listId) override;
    void VKOnRowDelete(int listId) override;
    void InitResizing() override;
    std::string GetSettingsDefaultPath() override;

    // The buttons' work; each answers whether the edited map changed.
    bool Add();
    bool Edit();
    bool Delete();

    korrin::keys::UserRsaKeys& Keys() { return m_keys; }
    const std::map<std::string, CInfoRsaKey>& Edited() const { return m_keys.Edited(); }
    bool IsUnchanged() const { return m_keys.IsUnchanged(); }
    const std::string& Folder() const { return m_folder; }
    FILETIME LastGenerationTime() const { return m_lastGenerationTime; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // The product key dialog over key with the folder; true after its OK
    // (key and folder then hold its result).
    virtual bool RunKeyDialog(CInfoRsaKey& key, std::string& folder);

private:
    void Fill();
    void AddRow(const CInfoRsaKey* key, bool select);
    const CInfoRsaKey* Selected() const;

    korrin::keys::UserRsaKeys m_keys;
    Mivo::CInfoUser m_user;
    CInfoRsaKey m_preselected;
    bool m_hasPreselected;
    std::string m_folder;
    bool m_readOnly;
    FILETIME m_lastGenerationTime{};
    HWND m_list = nullptr;
    bool m_listReady = false;
};
