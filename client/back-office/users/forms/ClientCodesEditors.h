// The editors of a permission row's client codes when the list is too long
// for the form's edit: one for a class row (dialog 234) and one for a
// market row (dialog 255), whose codes fall into those of all its classes
// and those of only some. Both search their text with the shared find
// dialog. Window thread only.
#pragma once

#include "users/forms/FormHost.h"

#include <afxwin.h>

#include <string>
#include <vector>

class CGlobalInfo;
class SEARCH_PARAMS;

namespace korrin::forms
{
// Where the next match of needle lies in text (-1: none), searching down
// from the end of the selection or up from before its start, one character
// further for a continued search, and once more from the text's start (down)
// or end (up); and how many times the needle occurs.
struct TextMatch
{
    int start = -1;
    int total = 0;
};
TextMatch FindInText(const std::string& text, const std::string& needle, bool caseSensitive, bool down,
                     int selectionStart, int selectionEnd, bool continued);
// "No matches found for "<needle>".", the needle cut to 14 characters and
// "..." when longer.
std::string NoMatchesText(const std::string& needle);

// What both editors share: the label, the find dialog and the search.
class CClientCodesDialog : public CDialog
{
public:
    CClientCodesDialog(UINT templateId, CGlobalInfo* globalInfo, std::string title, std::string label, char delimiter,
                       CWnd* parent);
    ~CClientCodesDialog() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Searches the edit with the shared search parameters; true on a match.
    bool SearchClientCodes(int editId, bool down, bool continued);
    int LastFocused() const { return m_lastFocused; }
    int MatchCounter() const { return m_matchCounter; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;
    BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;
    // Tab in the market editor commits the list being edited.
    virtual bool OnTab() { return false; }
    virtual void OnEditFocus(int) {}
    void OpenFind();
    void Subscribe();
    void Unsubscribe();

    CGlobalInfo* m_globalInfo;
    std::string m_title;
    std::string m_label;
    char m_delimiter;
    int m_lastFocused = IDC_EDITOR_LIST_A;
    int m_matchCounter = 0;
    bool m_lastDown = true;
    bool m_subscribed = false;
};

class CDlgEditClientsCodes : public CClientCodesDialog
{
public:
    CDlgEditClientsCodes(CGlobalInfo* globalInfo, std::string title, std::string label, std::vector<std::string>& list,
                         char delimiter, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    const std::string& InitialText() const { return m_initial; }

private:
    std::vector<std::string>& m_list;
    std::string m_initial;
};

class CDlgEditClientCodesMarket : public CClientCodesDialog
{
public:
    // current: the row's list; all / some: the market's codes in all and in
    // some of its classes. The three change only on OK.
    CDlgEditClientCodesMarket(CGlobalInfo* globalInfo, std::string title, std::string label,
                              std::vector<std::string>& current, std::vector<std::string>& all,
                              std::vector<std::string>& some, char delimiter, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Parses and settles one list (3420 or 3422); false on refused codes.
    bool CommitList(int editId);
    void ShowListA();
    void ShowListB();
    const std::vector<std::string>& ListA() const { return m_a; }
    const std::vector<std::string>& ListB() const { return m_b; }

protected:
    bool OnTab() override;
    void OnEditFocus(int editId) override;
    BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;

private:
    void Report(unsigned textId, const std::vector<std::string>& codes);

    std::vector<std::string>& m_current;
    std::vector<std::string>& m_all;
    std::vector<std::string>& m_some;
    // The some-classes list as the caller gave it: B may only lose codes.
    std::vector<std::string> m_someAtStart;
    std::vector<std::string> m_a;
    std::vector<std::string> m_b;
    std::string m_textA;
    std::string m_textB;
    bool m_aChecked = true;
    bool m_bChecked = true;
    bool m_showing = false;
    // A report's message box gives the focus back to a list, which would
    // settle the lists again inside the settling.
    bool m_committing = false;
};
} // namespace korrin::forms
