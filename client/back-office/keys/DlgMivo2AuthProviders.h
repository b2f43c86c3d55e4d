// "Two-factor authentication" (tool dialog 3634): for every client platform
// that logs on, which second factor it uses and when it is asked for. The
// rows live in "MIVO.MIVO_2AUTH_PROVIDERS", one per platform; the dialog
// loads them through an invisible catalog of type 62, lets the kind and
// scenario of each be chosen among what the platform offers, and writes the
// whole table back with one "ReplaceTable".
//
// Every open providers dialog hears every catalog's "DataChanged" (the hub
// is process-wide), so a save in one reloads all of them; a reload drops
// unsaved edits. Window thread only; a load or a save blocks it for at most
// 60000 ms.
#pragma once

#include "common/ComboBoxContainer.h"
#include "keys/DlgMivo2AuthProvidersIds.h"
#include "kit/CatalogTemplate.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/ListHelpers.h"

#include "common/Vocabulary.h"

#include "Domain/CInfo2AuthProvider.h"

#include <map>
#include <string>
#include <vector>

namespace korrin::providers
{
// The window's ids by their short names.
using enum DlgMivo2AuthProvidersIds::Dialog;
using enum DlgMivo2AuthProvidersIds::Control;

inline constexpr int kCatalogType = 62;
inline constexpr int kPermArea = 152;
inline constexpr unsigned kTitleText = 2026;

// The values of kinds and scenarios a platform may choose, each in the order
// of its value table.
struct Offer
{
    std::vector<int> kinds;
    std::vector<int> scenarios;
};
Offer OfferFor(int platformId);

// The row's name in the thread's language, the other language's when that
// one is empty.
std::string DisplayName(const Mivo::CInfoMivo2AuthProvider& row);
} // namespace korrin::providers

// The invisible catalog of a domain table: no window of its own, and a
// "DataChanged" notice with itself after every Clear and every reply to its
// own modifying requests.
template <class T, int N>
class TDomainDataCatalog : public TCatalogBase<T, N, 0>
{
public:
    using Base = TCatalogBase<T, N, 0>;
    using Hub = Subscriber<TDomainDataCatalog>;

    TDomainDataCatalog(CGlobalInfo* globalInfo, bool deferred) : Base(globalInfo, N, nullptr, false, deferred) {}

    void Clear() override
    {
        this->SetDataLoaded(false);
        this->GetObjectsMap().clear();
        Hub::Instance().Notify(korrin::NOTICE_DATA_CHANGED, this);
    }
    void OnModifyReply(const IRequestInfo* reply) override
    {
        Base::OnModifyReply(reply);
        Hub::Instance().Notify(korrin::NOTICE_DATA_CHANGED, this);
    }
    // No window: nothing to fill, no title, and the table's pushed changes
    // are read by reloading on "DataChanged" instead.
    void Fill() override {}
    std::string GetCatalogTitle() override { return {}; }
    void OnChangeNotification(const ChangeNotification*) override {}

    // The whole table replaced by rows (ascending key), waiting for the
    // reply; true when a reply came and the plug-in's parser took it.
    bool ReplaceTable(const std::map<int, T>& rows);
};

using CCatalogMivo2AuthProviders = TDomainDataCatalog<Mivo::CInfoMivo2AuthProvider, korrin::providers::kCatalogType>;

class CDlgMivo2AuthProviders : public CDlg, public IDlgTool
{
public:
    using Rows = std::map<int, Mivo::CInfoMivo2AuthProvider>;

    explicit CDlgMivo2AuthProviders(CGlobalInfo* globalInfo);
    ~CDlgMivo2AuthProviders() override;
    CDlgMivo2AuthProviders(const CDlgMivo2AuthProviders&) = delete;
    CDlgMivo2AuthProviders& operator=(const CDlgMivo2AuthProviders&) = delete;

    // IDlgTool
    std::string GetTitle() override;
    int GetPermId() override { return korrin::providers::kPermArea; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    // Save: the table replaced on the server; the dialog stays open.
    int OnOK() override;
    // Cancel: the edits dropped; the dialog stays open.
    int OnCancel() override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void EnableControls() override;
    void OnDestroy() override;

    // The subscription's callback: the catalog argument is not looked at.
    void OnDataChanged(CCatalogMivo2AuthProviders* catalog);

    // For the tests and the presenter.
    const Rows& Saved() const { return m_saved; }
    const Rows& Edited() const { return m_edited; }
    bool Loaded() const { return m_loaded; }
    CCatalogMivo2AuthProviders* Catalog() const { return m_catalog; }

private:
    bool Load();
    void FillList();
    void MakeCurrent(Mivo::CInfoMivo2AuthProvider* row);
    void SelectCombo(HWND combo, int position);
    void RefillView();

    static int CALLBACK CellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                    const _SORTFIELD* fields);

    CCatalogMivo2AuthProviders* m_catalog = nullptr;
    Rows m_saved;
    Rows m_edited;
    Mivo::CInfoMivo2AuthProvider* m_current = nullptr;
    bool m_loaded = false;
    bool m_listReady = false;
    SubscriptionHandle* m_subscription = nullptr;
    HWND m_list = nullptr;
    HWND m_kinds = nullptr;
    HWND m_scenarios = nullptr;
    HWND m_caption = nullptr;
    const korrin::CComboBoxContainer* m_kindTable;
    const korrin::CComboBoxContainer* m_scenarioTable;
};
