// What the client-code forms need of the rights editor that hosts them, the
// options and firm sources they read, and the control and text numbers they
// share. The editor implements IFormHost; a test implements it over a plain
// window. Window thread only.
#pragma once

#include "users/forms/FormsIds.h"
#include "velcore/records/PermDesc.h"

#include "Domain/CInfoSecurityTag.h"

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace korrin::forms
{
// A row of the rights editor: one class, or one market standing for all of
// its classes.
inline constexpr int CLASS_ROW = 1;
inline constexpr int MARKET_ROW = 2;

// The market rows of the editor with their classes, by market identifier.
using MarketRows = std::map<int, CInfoUserMarketsClasses>;
// The security tags the forms offer, by tag identifier.
using TagMap = std::map<int, Mivo::CInfoSecurityTag>;

// The marker of values that differ between the classes of a market.
inline constexpr const char* MIXED = "<...>";

// The ids of the form dialogs, the client codes editors and their controls.
using enum FormsIds::Control;

// The editor's placeholder whose place every form takes.
inline constexpr int IDC_FORMS_PLACE = 3450;
// The editor's radio buttons and tables (the row kind of a selection).
inline constexpr int IDC_VIEW_CLASSES = 2263;
inline constexpr int IDC_VIEW_MARKETS = 2264;
inline constexpr int IDC_CLASS_TABLE = 3268;
inline constexpr int IDC_MARKET_TABLE = 3269;

// ---- texts
inline constexpr unsigned TEXT_CODES_COUNT = 2059;      // "Quantity of codes in list:"
inline constexpr unsigned TEXT_SUBADMIN_CODES = 2063;   // "Client codes to be managed by sub administrator ..."
inline constexpr unsigned TEXT_DEALER_CODES = 2064;     // "Client code on the dealer's side (separated by"
inline constexpr unsigned TEXT_EDITOR_CLASS = 2016;     // "Editor of clients codes  (class "
inline constexpr unsigned TEXT_EDITOR_MARKET = 2018;    // "Editor of clients codes  (market "
inline constexpr unsigned TEXT_SPELLING = 2117;         // "Check spelling of the following client codes:"
inline constexpr unsigned TEXT_ROLE_CONFLICT = 2340;    // "There are classes with the different user's roles ..."
inline constexpr unsigned TEXT_REMOVED_IN_ALL = 2341;   // "... because of they included in the list ..."
inline constexpr unsigned TEXT_REMOVED_NEW = 2342;      // "... because of adding new codes is denied:"
inline constexpr unsigned TEXT_MANAGER_WARNING = 24515; // "Are you sure to apply manager template?"
inline constexpr unsigned TEXT_YES = 30115;
inline constexpr unsigned TEXT_NO = 30116;
inline constexpr unsigned TEXT_ADDITIONAL_RIGHTS = 30117;
inline constexpr unsigned TEXT_ALERTS_NEEDED = 40526; // "If user has rights on SMS-class, ..."
inline constexpr unsigned TEXT_NOT_SET = 40533;       // "<Not set>"
inline constexpr unsigned TEXT_ATTENTION = 50125;
inline constexpr unsigned TEXT_ERROR = 50130;
inline constexpr unsigned TEXT_SEARCH_TITLE = 50288; // "Search by client codes"
inline constexpr unsigned TEXT_NO_MATCHES = 50290;   // "No matches found for "%s"."

// The highlight of a box that changed by itself, and the label colour of a
// class row without firm code.
inline constexpr COLORREF HIGHLIGHT_COLOUR = RGB(255, 189, 113);
inline constexpr COLORREF NO_FIRM_COLOUR = RGB(127, 0, 0);
inline constexpr UINT HIGHLIGHT_MS = 1000;

// The letter of a check box; 0 for an identifier without one.
char LetterOf(int controlId);
// Every identifier with its letter, in table order.
const std::vector<std::pair<int, char>>& LetterTable();

// What the forms read of the plug-in and of the logged-in administrator.
// OptionsOf fills it from the running plug-in; tests fill it themselves.
struct FormOptions
{
    char delimiter = ',';
    bool vlkVersion2 = false;
    bool warnOnManagerTemplate = false;
    // The server option CanEditMoreUserRights: the letters a sub-broker may
    // still edit.
    std::string moreRightsEditors;
    bool subbroker = false;
    // The administrator may edit permission 101 ("Users").
    bool canEditUsers = true;
    // The firm codes of the firms catalog, ascending.
    std::set<std::string> firmCodes;
    // The sub-broker's firms: the firm code and the text that lists the
    // class codes it may manage there; restriction on while any is known.
    std::vector<std::pair<std::string, std::string>> subbrokerFirms;
    bool subbrokerRestriction = false;
};
FormOptions OptionsOf();

// The rights editor as the forms see it.
class IFormHost
{
public:
    virtual ~IFormHost() = default;
    // Trade-role rights rather than a user's.
    virtual bool IsRoleMode() const = 0;
    // The editor's modified flag.
    virtual void SetModified() = 0;
    virtual MarketRows* GetMarketRows() = 0;
    // The tags of the editor's security-tags catalog; null when it has none.
    virtual const TagMap* GetTagMap() = 0;
    // A command of a form's control: (notification code, control, window).
    virtual void OnFormCommand(int code, int id, HWND control) = 0;
    // The private list message 3024 that a form received.
    virtual LRESULT OnFormListNotify(WPARAM wparam, LPARAM lparam) = 0;
    // The static-text colours of the rights part; null for none.
    virtual HBRUSH OnFormCtlColor(HDC dc, HWND control) = 0;
};

// ---- codes
// The first code, then ", code" for each further one (only the first ten
// with atMostTen); with ellipsis and more than ten codes, ", ..." follows.
std::string JoinCodes(const std::vector<std::string>& codes, char delimiter, bool atMostTen, bool ellipsis);
// The report of refused or removed codes: the text, a blank, up to five
// codes each after a line feed and "\n..." for more.
std::string CodesReport(const std::string& text, const std::vector<std::string>& codes);
// Splits text (codes of at most 12 characters). Without refusals the list
// becomes the accepted codes, ascending and unique, and the answer is true;
// otherwise the refused codes are shown (2117) over window and the list
// stays as it was.
bool ParseClientCodeList(HWND window, std::vector<std::string>& list, const std::string& text, char delimiter);
} // namespace korrin::forms
