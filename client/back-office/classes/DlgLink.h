// The modal dialog that edits one calendar link of a class or a class group:
// the calendar, a priority of 0 to 100, a currency code and two lists of
// codes (instrument codes, ISINs) typed with commas between them. OK checks
// the link with invalid-field marks and refuses a link equal to another link
// of the owner's list; only then does the owner take the working link over.
// Window thread only.
#pragma once

#include "classes/DlgLinkIds.h"

#include "kit/DlgEditBase.h"

#include "Domain/CInfoCalendar.h"
#include "Domain/CInfoGroupClasses.h"

#include <string>

class CDlgCalendarLinks;

namespace korrin::calendars
{
// The longest code of a link's code lists and its currency code.
inline constexpr std::size_t CODE_LIMIT = 12;

struct CodeListParse
{
    enum class Failure
    {
        None,
        TooLong, // more than CODE_LIMIT characters
        Repeat,  // in the list already, in any letter case
    };
    int count = 0; // the parts found, failing ones included
    Failure failure = Failure::None;
    std::string failingPart; // the first failing part, trimmed
};

// Splits at commas, trims each part, skips empty parts, and inserts the
// parts into codes (emptied first); the first failing part is kept.
CodeListParse ParseCodeList(const std::string& text, Mivo::SecColl& codes);
// Where in text the failing part stands, as the edit selects it: for a
// repeat its second occurrence (compared trimmed, in any case). npos when
// it cannot be found.
std::size_t FailingPartOffset(const std::string& text, const CodeListParse& parse);
// The codes joined with ", ".
std::string JoinCodes(const Mivo::SecColl& codes);
// The calendar's name from the shared calendars catalog; "<Error>" when it
// has none of that identifier.
std::string CalendarName(int calendarId);
} // namespace korrin::calendars

class CDlgLink : public TDlgEditBaseEx<Mivo::CInfoCalendar>, public DlgLinkIds
{
public:
    static constexpr int PRIORITY_MAX = 100;
    static constexpr UINT COUNT_DELAY_MS = 750;
    static constexpr COLORREF COUNT_COLOUR = RGB(32, 64, 128);

    CDlgLink(CCatalog* catalog, CGlobalInfo* globalInfo, CDlgCalendarLinks* owner, const Mivo::Link& link);
    ~CDlgLink() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void LoadTexts() override;
    void DataToControls() override;
    void ControlsToData() override {}
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnTimer(int id, TIMERPROC proc) override;
    int OnOK() override;
    LRESULT SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;

    // The check OK runs: true when the dialog may close with the link.
    bool CheckLink();
    const Mivo::Link& GetLink() const { return m_link; }

private:
    void FillCalendars();
    void ShowCount(int labelId, int count);
    bool CheckCodes(int editId, int labelId, Mivo::SecColl& codes);

    CDlgCalendarLinks* m_owner;
    // The link being edited where it stands in the owner's lists (the
    // duplicate check passes over it); for a new link no entry of them.
    const Mivo::Link* m_source;
    Mivo::Link m_link;
    HBRUSH m_countBrush = nullptr;
};
