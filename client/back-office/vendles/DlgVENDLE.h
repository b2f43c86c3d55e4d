// The edit panel of the server management catalog: which administrator has
// which rights on the access servers, on all of them at once (the server
// entry 0) or on a list of named ones, and whether he also administers the
// administration client. All edits go to a working copy; Save writes it,
// filtered by the chosen mode, into the shown record. An administrator who
// holds trading permissions is asked about first: the server removes them
// before the record is sent, or the save stops.
// Window thread only.
#pragma once

#include "vendles/DlgVENDLEIds.h"

#include "kit/DlgEditBase.h"

#include "velcore/catalog/DlgCatalog.h"

#include "Domain/CInfoVendle.h"

#include <rowvane.h>

#include <cstdint>
#include <vector>

namespace korrin
{
struct UserFilterParams;
}

class CDlgVENDLE : public CDlgCatalog, public DlgVENDLEIds
{
public:
    // The administrator of a record nobody has been chosen for yet; also the
    // mark of a new record.
    static constexpr int NO_ADMINISTRATOR = 0x7ffffc17;
    static constexpr int ALL_SERVERS = 0;
    static constexpr int NO_SERVER = -1;
    // The server management catalog's right.
    static constexpr int PERMISSION = 103;

    // The panel's own texts beyond the control captions.
    static constexpr unsigned TEXT_ALL = 25342;
    static constexpr unsigned TEXT_YES = 50184;
    static constexpr unsigned TEXT_NO = 50185;
    static constexpr unsigned TEXT_NOT_DEFINED = 50148;
    static constexpr unsigned TEXT_ERROR = 50130;
    static constexpr unsigned TEXT_ATTENTION = 50125;
    static constexpr unsigned TEXT_REMOVE_TRADING = 40300;
    static constexpr unsigned TEXT_CHECK_FAILED = 40301;
    static constexpr unsigned TEXT_RESET_FAILED = 40302;

    // How the panel reaches the people and rights it needs. The default asks
    // the plug-in and the server; tests put in fakes where a modal picker or
    // a server answer would otherwise be needed.
    class Services
    {
    public:
        virtual ~Services() = default;
        // The chosen user after OK, -1 for Cancel.
        virtual int PickUser(HWND owner, const korrin::UserFilterParams& filter);
        // 1: trading permissions held, 0: none, -1: the check failed.
        virtual int CheckTradeRights(int userId);
        // False when the server did not remove them.
        virtual bool ResetTradeRights(int userId);
    };

    CDlgVENDLE(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    ~CDlgVENDLE() override;
    CDlgVENDLE(const CDlgVENDLE&) = delete;
    CDlgVENDLE& operator=(const CDlgVENDLE&) = delete;

    // Not owned; null goes back to the default.
    void SetServices(Services* services);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void OnDestroy() override;
    bool SetInfo(const void* record, bool ask) override;
    void FillFieldsByInfo(const void* record) override;
    void GetInfoFromFields(void* record) override;
    bool IsInsertMode(const void* record) override;
    bool IsChanged(const void* first, const void* second) override;
    using CDlgCatalog::EnableControls;
    void EnableControls() override;
    void EnableControls(const void* record) override;
    int CheckInputFields(int show) override;
    // The check (with its question) runs once; a reset the administrator
    // agreed to goes to the server before the record, and a refused one
    // stops the save with the record untouched.
    int OnSave() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnRowvaneNotify(HWND list, unsigned code, LPARAM record) override;

    const Mivo::CInfoVendle& WorkingCopy() const { return m_copy; }
    // The selected server's identifier, or NO_SERVER.
    int SelectedServer() const { return m_selected; }
    HWND ServerList() const { return m_list; }

    static int CALLBACK ServerCellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                       tagROWVANE_NUMBER* number);
    static int CALLBACK CompareServers(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                       const _SORTFIELD* fields);

private:
    const Mivo::CInfoVendle* ShownRecord() const;
    bool AllServersChecked();
    void FillList(bool allServers);
    // entry NO_SERVER: none.
    void SelectServer(int serverId, bool selectRow);
    void StoreRights();
    void PickAdministrator();
    void AddServer();
    // The user picked among those whose access-server mark is accessServers,
    // but for the ids excluded; null when none was picked or the user is not
    // known.
    const Mivo::CInfoUser* PickUser(std::uint8_t accessServers, std::vector<int> excluded);
    void RemoveServer();
    void ReleaseList();
    Services& Ask();

    Mivo::CInfoVendle m_copy{NO_ADMINISTRATOR};
    int m_selected = NO_SERVER;
    HWND m_list = nullptr;
    Services m_defaultServices;
    Services* m_services = nullptr;
    // Set by the check of the running save when Yes asked for the reset.
    bool m_resetAsked = false;
    // The running save has passed its check already.
    bool m_checked = false;
};
