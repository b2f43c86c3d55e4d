// The edit panel of the product keys catalog (dialog 152): a user's product
// key, chosen among the public keys of a key file (".txk"), with the owner
// change of a stored key. The catalog sends the requests built from the
// record the panel fills. Window thread only.
#pragma once

#include "common/keys/KeyFiles.h"
#include "keys/KeyFilePanel.h"
#include "keys/RsaKeyChecks.h"

#include <string>
#include <vector>

namespace korrin::keys
{
inline constexpr int kNewRsaKeyNumber = 2147482647;
inline constexpr unsigned TEXT_RSA_FILTER = 25480; // "*.txk Key file|*.txk|*.* All files|*.*||"
inline constexpr const char* USERID_PROP = "USERID_PROP";

// What the product keys catalog answers its panel: whether the server holds
// a product key with the identifier.
class IRsaKeyCatalog
{
public:
    virtual bool HasRsaKeyId(const std::string& keyId) const = 0;

protected:
    ~IRsaKeyCatalog() = default;
};

// "Created" of a key: its UTC creation time in local time, date then time.
std::string CreatedText(const FILETIME& utc);
} // namespace korrin::keys

class CDlgRsaKey : public TKeyFilePanel<CInfoRsaKey>, protected korrin::keys::IRsaKeySite
{
public:
    CDlgRsaKey(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    ~CDlgRsaKey() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void FillFieldsByInfo(const void* row) override;
    void GetInfoFromFields(void* row) override;
    void EnableControls(const void* row) override;
    void ClearFields() override;
    int CheckInputFields(int show) override;
    using CDlgCatalog::EnableControls;

    virtual void EnableField(int id, const void* row);

    // A chosen key file: false, the list unchanged, when it cannot be read.
    bool TakeKeyFile(const std::string& path) override;
    const korrin::keys::RsaKeyEntry* SelectedEntry() const;

protected:
    bool IsNewKey(const CInfoRsaKey& key) const override;
    bool KeysDiffer(const CInfoRsaKey& a, const CInfoRsaKey& b) const override;
    void ShowSelection() override { ShowEntry(SelectedEntry()); }
    void RefillList() override;

    // ---- IRsaKeySite
    std::string ItemText(int id) override;
    bool UserKnown(int userId) override;
    bool ServerHasKeyId(const std::string& keyId) override;
    void ShowError(const std::string& text, int focusId) override;
    HWND Owner() override { return m_hWnd; }

private:
    void ShowEntry(const korrin::keys::RsaKeyEntry* entry);

    std::vector<korrin::keys::RsaKeyEntry> m_entries;
};
