// The details panel beside the log list (template 104): the selected
// event's number, action, message, user, administrator, database login and
// its parameters. When the action's entries are compared with the entry
// that follows them, the list has three columns (old and new value, the
// differences bold); when the action has a blob, the panel fetches the
// entry in full and offers View (and Compare for dealer-library changes).
// The panel only shows; nothing in it is saved.
//
// What the list shows is worked out by BuildParameterRows, which needs no
// window.
#pragma once

#include "Domain/CInfoAuditActionDef.h"
#include "Domain/CInfoAuditLog.h"

#include "velcore/DlgCatalog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Maudit
{
class CAuditorPluginInfo;
class CCatalogLog;

// One row of the parameter list.
struct DetailsRow
{
    std::vector<std::string> cells;
    bool bold = false;
    // The flag cells of a differing flag (a grey background).
    bool shaded = false;
};

// The actions whose parameters 6-9 are a class's kind, subtype and flags.
bool IsFlagAction(int actionId);
// The text of a class kind as the list shows it (the raw value when the
// value is no int or the kind has no text).
std::string KindText(const std::string& value);
// The text of a subtype of that kind (empty for subtype 0; raw when either
// is no int or the subtype has no text).
std::string SubtypeText(const std::string& kind, const std::string& subtype);

// The rows of the list for the entry: two columns (name, value) without a
// following entry or with twoColumns, else three (name, old, new) where
// onlyDiffering skips the equal rows.
std::vector<DetailsRow> BuildParameterRows(const CInfoAuditActionDef& definition, const IAuditLogInfo& entry,
                                           const IAuditLogInfo* following, bool onlyDiffering);

class CDlgLogDetails : public CDlgCatalog
{
public:
    static constexpr unsigned long IDD = 104;
    enum Control
    {
        ID_NUMBER = 1028,
        ID_DESCRIPTION = 1027,
        ID_MESSAGE = 1006,
        ID_USER_LABEL = 1021,
        ID_USER = 1030,
        ID_ADMIN_LABEL = 1023,
        ID_ADMIN = 1031,
        ID_LOGIN_LABEL = 1022,
        ID_LOGIN = 1005,
        ID_LIST = 1014,
        ID_ONLY_DIFFERING = 1042,
        ID_BLOB_NAME = 1034,
        ID_LOADING = 1038,
        ID_COMPARE = 1039,
        ID_VIEW = 1035
    };

    CDlgLogDetails(CCatalogLog* catalog, IRequestInfo* request, CAuditorPluginInfo* info);
    ~CDlgLogDetails() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnCancel() override { return 0; }
    bool SetInfo(const void* row, bool ask) override;
    void FillFieldsByInfo(const void* row) override;
    void GetInfoFromFields(void*) override {}
    bool IsInsertMode(const void*) override { return false; }
    bool IsChanged(const void*, const void*) override { return false; }
    void EnableControls(const void* row) override;
    void ClearFields() override;
    void UpdateTitle(const bool& editable) override;

    // The replies of the by-identifier requests.
    void OnFullEntry(const CInfoAuditLog& record);
    void SetFollowingEntry(const CInfoAuditLog& record);
    // The server refused a request of the panel: the next entry may ask.
    void OnRequestFailed() { m_requestPending = false; }
    void RefillParameters();

    // The sender of the panel's requests.
    const void* Sender() const { return this; }
    const CInfoAuditLogShort& Shown() const { return m_shown; }
    const CInfoAuditActionDef& Definition() const { return m_definition; }
    const CInfoAuditLog* FullEntry() const { return m_full.get(); }
    const CInfoAuditLog* FollowingEntry() const { return m_following.get(); }
    bool RequestPending() const { return m_requestPending; }
    int ColumnCount() const { return m_columns; }

protected:
    // Sends the by-identifier read; the test sees it here.
    virtual void SendEventRead(int id, bool byPrevious);
    // The definition of the action; false when there is none.
    virtual bool FindDefinition(int actionId, CInfoAuditActionDef& out);

    void FillControls();
    void RequestFullEntry();
    bool UpdateBlobControls();
    void CompareDealerLibrary();

    CAuditorPluginInfo* m_info;
    CCatalogLog* m_log;
    CInfoAuditLogShort m_shown;
    CInfoAuditActionDef m_definition;
    HWND m_list = nullptr;
    std::unique_ptr<CInfoAuditLog> m_following;
    std::unique_ptr<CInfoAuditLog> m_full;
    bool m_requestPending = false;
    int m_columns = 2;
};
} // namespace Maudit
