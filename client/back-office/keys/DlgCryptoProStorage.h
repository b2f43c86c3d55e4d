// "Certificates storage" (tool dialog 209): the certificates the server's
// store holds, a filter over their displayed texts, and the certificates of
// a file on this machine, one or all of which can be added to the store.
// One window per process (the plug-in brings an open one to the front).
//
// The store's list is the catalog's as last read, kept here so that the add
// and delete answers can change it without a new read. Every control stays
// disabled from opening, and again from every reconnection, until the
// store's content arrives. Window thread only; nothing here waits for the
// server.
#pragma once

#include "keys/CatalogServerStorage.h"
#include "keys/DlgCryptoProStorageIds.h"

#include "velcore/crypto/Crypto.h"
#include "velcore/dialogs/DlgSelect.h"
#include "velcore/records/KeyRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace korrin::certstore
{
// The window's ids by their short names.
using enum DlgCryptoProStorageIds::Dialog;
using enum DlgCryptoProStorageIds::Control;

inline constexpr int kPermId = 114;
inline constexpr unsigned kTitleText = 3611;

inline constexpr int kFilterTimer = 21;
inline constexpr unsigned kFilterDelayMs = 750;
inline constexpr int kFilterLimit = 255;

// The provider that reads certificate files, chosen once for the process by
// EnsureStorageProvider; null until then or when none could be loaded.
CCrypto* StorageProvider();
// Tries the providers in their order (only the last one under Wine) with
// the plug-in's folder; on failure the 25397 box with the last error text.
bool EnsureStorageProvider(HWND owner, const std::string& folder);
// Whether the process runs under Wine: asked once, then kept.
bool RunsUnderWine();
// Drops the chosen provider, so that a test starts from none.
void ResetStorageProvider();
} // namespace korrin::certstore

class CDlgCryptoProStorage : public CDlgSelect, public IDlgTool, public korrin::IServerStorageDialog
{
public:
    explicit CDlgCryptoProStorage(CGlobalInfo* globalInfo);
    ~CDlgCryptoProStorage() override;
    CDlgCryptoProStorage(const CDlgCryptoProStorage&) = delete;
    CDlgCryptoProStorage& operator=(const CDlgCryptoProStorage&) = delete;

    // IDlgTool
    std::string GetTitle() override;
    int GetPermId() override { return korrin::certstore::kPermId; }

    // IServerStorageDialog
    void UpdateData(int kind, const CInfoCryptoKey* certificate) override;
    HWND GetStorageWindow() override { return m_hWnd; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void EnableControls() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnTimer(int id, TIMERPROC proc) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void OnConnectionEvent(int connected) override;
    void OnDestroy() override;
    void SetFontSettings(const ZNT_FONT_SETTINGS& fonts) override;

    // An entry of the store equals the record (the provider's comparison
    // when there is a provider); never for null.
    bool IsInStore(const CInfoCryptoKey* record) const;

    // A certificate file read: its path shown, its certificates listed
    // (the first one selected) and the buttons brought up to date.
    void ShowFileCertificates(const std::string& path, std::vector<CInfoCryptoKey> certificates);

    // For the tests and the presenter.
    const std::vector<CInfoCryptoKey>& Store() const { return m_store; }
    const std::vector<CInfoCryptoKey>& FileCertificates() const { return m_fileCertificates; }
    CCatalogServerStorage* Catalog() const { return m_catalog.get(); }
    bool Configured() const { return m_configured; }

private:
    void ApplyFilter();
    void RefillFileList();
    bool LoadCertificatesFromFile(int pathControl, std::vector<CInfoCryptoKey>& target);
    const CInfoCryptoKey* SelectedRecord(HWND list) const;
    void DisableAll();
    void TellNotConfigured();
    static bool ReadConfigured();

    bool m_configured;
    std::unique_ptr<CCatalogServerStorage> m_catalog;
    std::vector<CInfoCryptoKey> m_store;
    std::vector<CInfoCryptoKey> m_fileCertificates;
    HWND m_storeList = nullptr;
    HWND m_fileList = nullptr;
    bool m_listsReady = false;
};
