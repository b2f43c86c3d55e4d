// The "Common rights" page of the trade-role panel (dialog 547): the role's
// news-view flag and the news agencies whose news the role may read (table
// "USER_NA" under the role's identifier). The page reads the agencies for
// its panel (which is the read's sender, so that the answer reaches the
// panel) and saves them when they changed. The label 3932 is drawn by the
// page: the codes, then " (n)" kept whole at the right edge.
// Window thread only.
#pragma once

#include "common/panels/DlgCommonPermsIds.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/dialogs/Dlg.h"
#include "velcore/records/UserRecords.h"

#include <cstdint>
#include <set>
#include <string>

class CAlert;
class CDlgRolePerm;

namespace korrin::rights
{
inline constexpr int CATALOG_TYPE_NEWS_PERMS = 14;
inline constexpr const char* TABLE_NEWS_PERMS = "USER_NA";
inline constexpr const char* FUNCTION_REPLACE = Requests::ReplaceTable;
inline constexpr COLORREF LABEL_COLOUR = RGB(32, 64, 128);

// A "ReplaceTable" of the data through the connection, waiting; true when
// the reply came and the plug-in's reply check passed (a refusal is shown
// by the check). With reply set, the reply's bytes are copied into it.
bool SendReplaceTable(CGlobalInfo* globalInfo, int catalogType, const std::string& table, const CAlert& data,
                      std::string* reply);
// The filter "USER" with ["USER_ID", id] of the rights reads.
CAlert UserFilterParams(int id);
// A waiting read of one table of a role's: the request keyed by the role
// ("USER_ID"), from the asking panel, under the filter named; false when
// there is no connection or the read failed.
bool QueryRoleTable(CGlobalInfo* globalInfo, int catalogType, const char* table, int roleId, const void* from,
                    const char* filterName, CAlert params);
// The rights reads: QueryRoleTable under "USER" with UserFilterParams.
bool QueryRoleRights(CGlobalInfo* globalInfo, int catalogType, const char* table, int roleId, const void* from);
// The label text of a set of codes: "AK, BL".
std::string JoinCodes(const std::set<std::string>& codes);
// What the label draws after the text: " (n)", n the commas plus one, 0 for
// an empty text.
std::string CountSuffix(const std::string& text);

// The rows of a user's or role's class rights, each [user, class, letters],
// added to the rights (the rows' user goes into its user).
void ReadClassPermRows(CAlert& rows, int count, CInfoUserSecPerm& rights);
// The rows of the firms and client codes by class, each [user, class, firm,
// code], added to the firms; with codesOnly only the codes are taken (the
// trade roles keep the firms they have).
void ReadClassFirmRows(CAlert& rows, int count, CInfoUserSecFirm& firms, bool codesOnly);
} // namespace korrin::rights

class CDlgCommonPerms : public CDlg, public DlgCommonPermsIds
{
public:
    CDlgCommonPerms(CGlobalInfo* globalInfo, CDlgRolePerm* panel);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    LRESULT OnDrawItem(HWND window, unsigned message, WPARAM wparam, LPARAM lparam) override;
    int OnCancel() override;

    bool IsNewsViewChecked();
    void SetNewsView(bool on);
    void EnableAgencies(bool on);
    bool IsChanged() const;
    void ShowAgencies(const CInfoUserPermNews& news);
    // The saved codes emptied (their user stays), the working set taken.
    void SetNewsPerms(const CInfoUserPermNews& news);
    // The synchronous read of the role's agencies; false when it was not
    // answered.
    bool RequestPerms(int roleId);
    void OnPermsReply(int rowCount, CAlert& reply);
    // Sends the working set when it differs from the saved one; whether the
    // agencies are saved.
    bool SavePerms(int roleId);
    // The request's data: TABLENAME, NEWROW (one pair per code), KEYROW.
    static CAlert SaveData(int roleId, const CInfoUserPermNews& news);

    const CInfoUserPermNews& SavedNews() const { return m_savedNews; }
    const CInfoUserPermNews& News() const { return m_news; }
    CInfoUserPermNews& EditedNews() { return m_news; }

private:
    CDlgRolePerm* m_panel;
    CInfoUserPermNews m_savedNews;
    CInfoUserPermNews m_news;
    // Set by SetNewsPerms until the next save, cancel or read.
    bool m_mustSend = false;
};
