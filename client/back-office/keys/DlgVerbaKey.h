// The edit panel of the Verba keys catalog (dialog 219): a user's Verba key,
// registered by its key identifier only, which is read from a key file the
// administrator chooses. The panel holds at most one entry, the key shown.
// Window thread only.
#pragma once

#include "keys/KeyFilePanel.h"
#include "keys/DlgVerbaKeyIds.h"

#include "velcore/records/KeyRecords.h"

#include <map>
#include <string>

namespace korrin::keys
{
// The window's ids by their short names.
using enum DlgVerbaKeyIds::Dialog;
using enum DlgVerbaKeyIds::Control;

inline constexpr unsigned TEXT_VERBA_FILTER = 2034; // "*.* All files|*.*|*.nump Certificate file|*.nump||"
inline constexpr unsigned TEXT_VERBA_COLUMN = 2035; // "Key Verba identifier"
inline constexpr const char* PERSONID_PROP = "PERSONID_PROP";
} // namespace korrin::keys

class CDlgVerbaKey : public TKeyFilePanel<CInfoVerbaKey>
{
public:
    CDlgVerbaKey(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    ~CDlgVerbaKey() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void FillFieldsByInfo(const void* row) override;
    void GetInfoFromFields(void* row) override;
    void EnableControls(const void* row) override;
    void ClearFields() override;
    int CheckInputFields(int show) override;
    int OnSave() override;
    int OnCancel() override;
    using CDlgCatalog::EnableControls;

    // The key file as "Select key" takes it once chosen: its first word
    // becomes the key identifier of a new entry of the user typed. False when
    // no record is shown.
    bool TakeKeyFile(const std::string& path) override;

protected:
    bool IsNewKey(const CInfoVerbaKey& key) const override;
    bool KeysDiffer(const CInfoVerbaKey& a, const CInfoVerbaKey& b) const override;
    void ShowSelection() override;
    void RefillList() override;

private:
    void RefreshEditingState();
    bool IsReadOnly(int id);

    std::map<std::string, CInfoVerbaKey> m_entries;
    bool m_userChoice = false;
};
