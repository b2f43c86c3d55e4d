// The edit panels of the key catalogs: CDlgCryptoKeyCommonCrypto (dialog 124)
// for the certificate providers, where a key is chosen among the certificates
// of a file, and CDlgCryptoKeyKA (dialog 3609) for KA keys, typed by serial
// number, device number and region. Both sit below their catalog's list and
// show its current record; the save check is KeyPanelChecks'. The user field
// group (identifier, full name, organisation) is filled by PickUserIntoFields
// and FillUserFieldsFromId, which other dialogs of the plug-in use too.
// Window thread only.
#pragma once

#include "common/keys/KeyPanelChecks.h"
#include "common/keys/KeyPanelShared.h"

#include "velcore/records/KeyRecords.h"

#include <string>
#include <vector>

namespace korrin::keys
{
inline constexpr int kUserIdLimit = 10;
inline constexpr int kKaSerialLimit = 6;
inline constexpr int kKaDeviceLimit = 12;
inline constexpr int kKaRegionLimit = 6;
inline constexpr unsigned TEXT_CERTIFICATES_FAILED = 25400; // "Error loading certificates."
inline constexpr unsigned TEXT_ATTENTION = 50125;
inline constexpr unsigned TEXT_ERROR_CAPTION = 50130;

// What a key catalog answers its panel: whether it holds a key of the user
// with the hash sum. The key catalogs implement it.
class IKeyCatalog
{
public:
    virtual bool FindKey(int userId, const std::string& hashSum) const = 0;

protected:
    ~IKeyCatalog() = default;
};

// "dd.mm.yyyy" at midnight, "dd.mm.yyyy, hh:mm:ss" otherwise; "" for no date
// (0) and for the empty date 01.01.1900.
std::string AssignDateText(const FILETIME& time);

// Opens the user picker on the user typed in idEdit (-1 when empty); after OK
// fills the edits from the chosen user, or empties them when the store does
// not know him. An edit id of -1 is left alone; Cancel changes nothing.
void PickUserIntoFields(HWND window, int idEdit, int nameEdit, CGlobalInfo* globalInfo, int orgIdEdit, int orgNameEdit);
// Fills the name and organisation edits from the user whose number idEdit
// holds, or empties them; idEdit itself stays as typed.
void FillUserFieldsFromId(HWND window, int idEdit, int nameEdit, int orgIdEdit, int orgNameEdit);
} // namespace korrin::keys

class CDlgCryptoKey : public CDlgKeyPanel<CInfoCryptoKey>, protected korrin::keys::IKeyPanelSite
{
public:
    CDlgCryptoKey(CCatalog* catalog, IRequestInfo* request, unsigned long templateId, CGlobalInfo* globalInfo);
    ~CDlgCryptoKey() override;

    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void FillFieldsByInfo(const void* row) override;
    void GetInfoFromFields(void* row) override;
    // The record exists and carries the user id of a record being added.
    bool IsInsertMode(const void* row) override;
    void EnableControls(const void* row) override;
    bool IsChanged(const void* first, const void* second) override;
    int CheckInputFields(int show) override;
    using CDlgCatalog::EnableControls;

    // True when the key fields are acceptable, their trimmed texts then in
    // scratch. The bare panel accepts.
    virtual bool ReadKeyFields(bool show, const CInfoCryptoKey* current, CInfoCryptoKey& scratch);
    // Owner, certificate number and authority as the fields hold them.
    virtual void CopyKeyFields(CInfoCryptoKey& target);

protected:
    void SetReadOnly(int id, bool readOnly);

    // ---- IKeyPanelSite over the controls, the user store and the catalog.
    std::string ItemText(int id) override;
    bool IsItemChecked(int id) override;
    bool UserKnown(int userId) override;
    std::string UserEmail(int userId) override;
    bool CatalogHasKey(int userId, const std::string& hashSum) override;
    std::string HashSum(CInfoCryptoKey& key, std::string& error) override;
    void ShowError(const std::string& text, int focusId) override;
    bool AskYesNo(const std::string& text) override;

    std::vector<CInfoCryptoKey> m_availableKeys;
};

class CDlgCryptoKeyKA : public CDlgCryptoKey
{
public:
    CDlgCryptoKeyKA(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void FillFieldsByInfo(const void* row) override;
    void EnableControls(const void* row) override;
    bool ReadKeyFields(bool show, const CInfoCryptoKey* current, CInfoCryptoKey& scratch) override;
};

class CDlgCryptoKeyCommonCrypto : public CDlgCryptoKey
{
public:
    CDlgCryptoKeyCommonCrypto(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);

    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void OnDestroy() override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void FillFieldsByInfo(const void* row) override;
    void EnableControls(const void* row) override;
    void ClearFields() override;
    bool ReadKeyFields(bool show, const CInfoCryptoKey* current, CInfoCryptoKey& scratch) override;
    void CopyKeyFields(CInfoCryptoKey& target) override;

    // The certificates of a file as the key selection takes them: the list
    // refilled, the first of them selected (or the record shown when the
    // file held none). fileName is the file's name without folder.
    void TakeCertificates(std::vector<CInfoCryptoKey> keys, const std::string& fileName);
    const CInfoCryptoKey* SelectedCertificate() const;

private:
    void SelectKey();
    void RefillList();
    void ShowSelectedDetails();

    korrin::keys::KeyList m_list;
    std::string m_fileName;
};
