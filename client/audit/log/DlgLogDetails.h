// The details panel beside the log list (template 104): the selected
// event's number, action, message, user, administrator, database login and
// its parameters. When the action's entries are compared with the entry
// that follows them, the list has three columns (old and new value, the
// differences bold); when the action has a blob, the panel fetches the
// entry in full and offers View (and Compare for dealer-library changes).
// The panel only shows; nothing in it is saved.
//
// The panel is an edit panel of the back office's template over the short
// log record (the template keeps the shown entry and switches records); what
// the list shows is worked out by BuildParameterRows, which needs no window.
#pragma once

#include "Domain/CInfoAuditActionDef.h"
#include "Domain/CInfoAuditLog.h"

#include "kit/DlgEditBase.h"

#include "DlgLogDetailsIds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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

// The bold form of a text font (the default GUI font for none): the same
// face and size at weight 700; null when the font cannot be read. The
// caller owns it.
HFONT MakeBoldFont(HFONT text);

class CDlgLogDetails : public TDlgEditBase<CInfoAuditLogShort>, public DlgLogDetailsIds
{
public:
    using Base = TDlgEditBase<CInfoAuditLogShort>;

    // The first panel made also makes the bold font of the differing rows.
    CDlgLogDetails(CCatalogLog* catalog, IRequestInfo* request, CAuditorPluginInfo* info);
    ~CDlgLogDetails() override;

    // ---- the edit-panel template's operations
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnCancel() override { return 0; }
    // The parameter list takes the panel's height beyond what the other
    // controls need; the controls under it keep to the foot.
    int OnSize(unsigned type, int width, int height) override;
    // SetInfo is the template's record switch: the panel never edits, so
    // its save question never arises.
    // Takes over the selected entry (an IDomain pointer, as the template
    // hands records): nothing for none or for the entry already shown.
    void FillFieldsByInfo(const void* row) override;
    bool IsInsertMode(const void*) override { return false; }
    bool IsChanged(const void*, const void*) override { return false; }
    using Base::EnableControls;
    void EnableControls(const void* row) override;
    void ClearFields() override;
    void UpdateTitle(const bool& editable) override;
    // The labels (the panel has no Save and Cancel).
    void LoadTexts() override;
    // ---- IDataExchange: the fill from the shown entry; nothing is read back.
    void DataToControls() override;

    // The replies of the by-identifier requests.
    void OnFullEntry(const CInfoAuditLog& record);
    void SetFollowingEntry(const CInfoAuditLog& record);
    // The server refused a request of the panel: the next entry may ask.
    void OnRequestFailed() { m_requestPending = false; }
    void RefillParameters();

    // The sender of the panel's requests.
    const void* Sender() const { return this; }
    const CInfoAuditLogShort& Shown() const { return m_record; }
    const CInfoAuditActionDef& Definition() const { return m_definition; }
    const CInfoAuditLog* FullEntry() const { return m_full.get(); }
    const CInfoAuditLog* FollowingEntry() const { return m_following.get(); }
    bool RequestPending() const { return m_requestPending; }
    int ColumnCount() const { return m_columns; }
    // The font of the differing rows: the plug-in's text font at weight 700,
    // made by the first panel and kept for the process; null before.
    static HFONT BoldFont();

protected:
    // Sends the by-identifier read; the test sees it here.
    virtual void SendEventRead(int id, bool byPrevious);
    // The definition of the action; false when there is none.
    virtual bool FindDefinition(int actionId, CInfoAuditActionDef& out);

    // The least height of the parameter list, in dialog units: its captions
    // and a few rows.
    static constexpr int kLeastListUnits = 52;

    // Keeps where the template placed the list and the controls under it,
    // and tells the host the least height the panel's controls need.
    void RememberTemplateLayout();
    void RequestFullEntry();
    bool UpdateBlobControls();
    void CompareDealerLibrary();
    // The list set up with the table of the column count; false when the
    // client core refused it.
    bool SetUpList(int columns);

    CAuditorPluginInfo* m_info;
    CCatalogLog* m_log;
    CInfoAuditActionDef m_definition;
    HWND m_list = nullptr;
    std::unique_ptr<CInfoAuditLog> m_following;
    std::unique_ptr<CInfoAuditLog> m_full;
    bool m_requestPending = false;
    int m_columns = 2;
    // The panel's height and the list's as the template made them: the
    // list grows and shrinks by the panel's change from it.
    int m_templateHeight = 0;
    int m_templateListHeight = 0;
    // The tops of the controls under the list, as the template placed them.
    std::vector<std::pair<int, int>> m_footTops;
    // The list's styles as the template made it, for the list made again.
    LONG m_listStyle = 0;
    LONG m_listExStyle = 0;
};
} // namespace Maudit
