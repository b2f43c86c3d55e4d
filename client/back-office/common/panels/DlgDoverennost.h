// A user's powers of attorney: validity periods for a whole market or for
// one client code on a market. Dialog 201 lists both kinds together and
// rewrites the caller's two lists on OK; dialog 180 edits one period. Both
// send nothing to the server. Modal, user-interface thread only; the
// caller's lists outlive the dialogs.
#pragma once

#include "common/panels/DlgEditClientDoverennostIds.h"
#include "common/panels/DlgEditGeneralDoverennostIds.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/dialogs/ResizableDlg.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/RoleRecords.h"

#include <string>

namespace korrin::doverennost
{
// The market of a period just added, before one is picked.
constexpr int kPlaceholderMarket = static_cast<int>(0x800003e8);
// "DD.MM.YYYY" and back; a text too short reads as an all-zero date.
std::string DateText(const SYSTEMTIME& date);
SYSTEMTIME DateOf(const std::string& text);
// Whether the market is a real one (neither the placeholder nor -1).
bool IsRealMarket(int market);
} // namespace korrin::doverennost

// One period (dialog 180 "Client authorization").
class CDlgEditClientDoverennost : public CDlg, public DlgEditClientDoverennostIds
{
public:
    static constexpr int BAD_DATES_TEXT = 2376;
    static constexpr int SAME_MARKET_TEXT = 2058;
    static constexpr int SAME_CODE_TEXT = 2370;

    // row: a row of list (the caller's working list).
    CDlgEditClientDoverennost(CGlobalInfo* globalInfo, CInfoMarketsClientsPerm& list, CMarketClientPerm& row,
                              bool isNew);

    const CMarketClientPerm& Edited() const { return m_copy; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void EnableControls() override;
    int OnOK() override;

private:
    CMarketClientPerm m_copy;
    CMarketClientPerm& m_row;
    CInfoMarketsClientsPerm& m_list;
    bool m_new;
};

// All periods of one user (dialog 201 "Power of attorney").
class CDlgEditGeneralDoverennost : public CResizableDlg, public DlgEditGeneralDoverennostIds
{
public:
    CDlgEditGeneralDoverennost(CGlobalInfo* globalInfo, CInfoMarketsPerm& markets, CInfoMarketsClientsPerm& clients);
    CDlgEditGeneralDoverennost(const CDlgEditGeneralDoverennost&) = delete;
    CDlgEditGeneralDoverennost& operator=(const CDlgEditGeneralDoverennost&) = delete;
    ~CDlgEditGeneralDoverennost() override;

    const CInfoMarketsClientsPerm& Working() const { return m_working; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void InitResizing() override;
    std::string GetSettingsDefaultPath() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void EnableControls() override;
    int OnOK() override;
    void OnDestroy() override;

protected:
    // The period dialog over a row; true after its OK.
    virtual bool EditRow(CMarketClientPerm& row, bool isNew);

private:
    void Fill();
    CMarketClientPerm* SelectedRow();
    static int CALLBACK CellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                    const _SORTFIELD* fields);

    CInfoMarketsClientsPerm m_working;
    CInfoMarketsClientsPerm m_reference;
    CInfoMarketsPerm& m_markets;
    CInfoMarketsClientsPerm& m_clients;
    // The selected row's place in the working list, -1 for none.
    int m_selected = -1;
    HWND m_list = nullptr;
    bool m_listReady = false;
};
