// The five client-code forms: the ones with client codes and a code on the
// dealer's side (securities, futures, report and instructions classes) and
// the customer-specific form. Window thread only.
#pragma once

#include "users/forms/BaseForm.h"

namespace korrin::forms
{
// The client code list bound to the shown row.
class CClientCode
{
public:
    // True until the user types into a market row's list. While it holds, a commit does not parse
    // the edit's text, so a shown marker is never read as a code.
    bool untouchedMarker = true;
    // Holds MIXED from the moment the edit gets the focus until the first change notification,
    // which uses it up; otherwise empty.
    std::string marker;
    // The list being shown and edited. It is owned by the market rows, and null when the row has
    // none: handlers then do nothing.
    std::vector<std::string>* codes = nullptr;
    // A market row's lists of codes in all and in some of its classes.
    std::vector<std::string>* target = nullptr;
    // Null for a class row, like target. A commit of typed codes empties this list, since those
    // codes then hold for the whole market.
    std::vector<std::string>* pending = nullptr;
};

// Adds the dealer code and the client code list to the base form. Derived forms supply the check
// box rules and call the shared steps below; the edits, their markers and the highlight are
// handled here.
class CClientCodeDealerCodeEdit : public CBaseForm
{
public:
    using CBaseForm::CBaseForm;
    ~CClientCodeDealerCodeEdit() override;

    int OnDealerCodeNotify(int code, int id, PERM_DESC& row, int rowKind) override;
    int OnCodeListNotify(int code, int id, PERM_DESC& row, int rowKind, MarketRows& marketRows) override;
    void FocusFirstEdit() override;
    bool Create(HWND hostWindow, IFormHost* host) override;
    void ApplyNoPermsTemplate(PERM_DESC& row, int rowKind) override;
    // Call this for a row before its list is shown, edited or cleared, since those steps work
    // through the pointers it sets.
    void BindCodeList(PERM_DESC& row, int rowKind, MarketRows& marketRows) override;
    void ShowDealerCode(PERM_DESC& row) override;
    void ShowCodeList(int rowKind) override;
    // True when there was no conflict or it has been settled; false leaves it pending.
    bool ResolveRoleConflict(HWND window, int id, PERM_DESC& row, int rowKind) override;
    HBRUSH OnCtlColorStatic(HDC dc, HWND control, int kind) override;

    void ClearDealerCode(PERM_DESC& row);
    void EnableDealerCode(bool enable);
    // The count decides between an editable and a read-only edit; in role mode it is ignored and
    // the list's controls are disabled.
    void EnableCodeList(int count);
    // Takes -1 for a mixed list.
    void ShowCodeCount(int count);
    void ShowCodeListLabel(const std::string& mode);
    void ClearCodeList(PERM_DESC& row);
    // The const covers the pointers, not the vectors behind them, so a caller can still alter the
    // market rows' lists through this.
    const CClientCode& Codes() const { return m_codes; }
    bool HighlightActive() const { return m_highlightActive; }
    bool HighlightSpecial() const { return m_highlightSpecial; }
    // The timer's end: both boxes repainted.
    void EndHighlight();

protected:
    // The coupling of "Special operations" and "Active operations".
    void CoupleSpecialActive(int id, PERM_DESC& row);
    // The sub-administrator box checked: the letter S, the firm's client
    // box checked and held, the dealer code offered (not in role mode).
    void SubadminGiven(PERM_DESC& row, std::string& mode);
    // Unchecked: S goes, the firm's client box is free, the dealer code is
    // cleared.
    void SubadminTaken(PERM_DESC& row, std::string& mode);
    // changed is reset on entry and set only by a parsed list that differs from the old one; the
    // return value says whether to go on with AfterCodesAccepted.
    bool CommitCodeList(PERM_DESC& row, int rowKind, bool& changed);
    void AfterCodesAccepted(PERM_DESC& row, int rowKind);
    // Returns 1 when the dialog was closed with OK, even if the codes are the same, and 0
    // otherwise.
    int OpenCodesEditor(PERM_DESC& row, int rowKind);

    // Something was typed into a market row's dealer code that is not stored yet. It also makes
    // the code list report a change, and is reset when the dealer edit loses the focus.
    bool m_dealerEdited = false;
    bool m_dealerFocus = false;
    std::string m_dealerMarker;
    // The row's code when the edit got the focus, against which the typed text is compared to
    // decide whether to store it.
    std::string m_dealerAtFocus;
    std::string m_dealerText;
    std::string m_codesAtFocus;
    // True while this class sets the dealer edit itself, so that the resulting EN_CHANGE is
    // ignored. Wrap any new SetText on that edit in it.
    bool m_inDealerRule = false;
    CClientCode m_codes;
    // Both flags can be true at once: checking special and then unchecking active before the timer
    // ends highlights both boxes.
    bool m_highlightActive = false;
    bool m_highlightSpecial = false;
    // Owned by the form and deleted in the destructor; null until the first highlight is painted.
    HBRUSH m_highlightBrush = nullptr;
};

// The steps of a role template (the securities forms).
struct RoleTemplate;

// The base of the futures and report forms as well. They inherit this constructor and so use the
// same dialog template, IDD_SECURITIES_FORM, and differ through the virtual methods they override.
class CSimpleForm : public CClientCodeDealerCodeEdit
{
public:
    CSimpleForm(CGlobalInfo* globalInfo, const FormOptions& options)
        : CClientCodeDealerCodeEdit(IDD_SECURITIES_FORM, globalInfo, options)
    {
    }

    int OnCheckBox(int code, int id, HWND control, PERM_DESC& row, int rowKind) override;
    bool Create(HWND hostWindow, IFormHost* host) override;
    void SetupForClass(std::int64_t behaviourSpecial) override;
    bool HandleClick(int id, PERM_DESC& row) override;
    void Fill(PERM_DESC& row, int rowKind) override;
    void ApplySubadminTemplate(PERM_DESC& row, int rowKind) override;
    void ApplyClientTemplate(PERM_DESC& row, int rowKind) override;
    void ApplyManagerTemplate(PERM_DESC& row, int rowKind) override;
    void ApplyNoPermsTemplate(PERM_DESC& row, int rowKind) override;
    void ApplyDependencies(PERM_DESC& row, int rowKind) override;
    void SetThreeState(int rowKind) override;
    // This and FillKindControls are the points where the futures and report forms replace the
    // behaviour for their kind of class, so a change here does not reach them unless their
    // overrides call it.
    virtual void EnableByKind();
    virtual void FillKindControls(PERM_DESC& row, int rowKind);
    virtual void UpdateStopOrderTransfer(PERM_DESC& row, int rowKind);

    // A box a sub-broker may not touch.
    bool IsLocked(int id) const;

protected:
    // One routine for several roles: the differences lie in the steps passed in, whose type is
    // only declared in this header.
    void ApplyRoleTemplate(PERM_DESC& row, int rowKind, const RoleTemplate& steps);
    void SubadminRule(PERM_DESC& row, int rowKind);
    void FirmsClientRule(PERM_DESC& row, int rowKind, bool filling);
    void ClassAvailableRule(PERM_DESC& row, int rowKind);
    void TimeAndSalesOnMarket(PERM_DESC& row, int rowKind);
    void CrossRatesRule(PERM_DESC& row, int rowKind);
    void ListInversionRule(PERM_DESC& row, int rowKind, bool show);
    void AlertsRule(PERM_DESC& row, int clicked);
    void ChatsRule(PERM_DESC& row);
    void QuotesRule(PERM_DESC& row, int rowKind);
    void BasicView(std::string& mode, PERM_DESC& row);
    void ClearManagerLetters(std::string& mode, PERM_DESC& row);
    void AlertLetters(std::string& mode, const PERM_DESC& row);
    void NoPermsLetters(PERM_DESC& row, std::string& mode, const char* letters);
    // A check box with the star rule: nothing for a locked box.
    void TwoState(int id);
    void Lock(int id);

    int m_classType = 0;
    std::int64_t m_behaviour = 0;
};

// Changes only how the form is filled and its kind-specific controls; check box handling and role
// templates are those of the securities form.
class CFuturesForm : public CSimpleForm
{
public:
    using CSimpleForm::CSimpleForm;
    void Fill(PERM_DESC& row, int rowKind) override;
    void EnableByKind() override;
    void FillKindControls(PERM_DESC& row, int rowKind) override;
};

// Replaces the role templates and the check box handling too, so a rule changed in the securities
// form has to be checked here separately.
class CReportForm : public CSimpleForm
{
public:
    using CSimpleForm::CSimpleForm;
    int OnCheckBox(int code, int id, HWND control, PERM_DESC& row, int rowKind) override;
    void SetupForClass(std::int64_t behaviourSpecial) override;
    void Fill(PERM_DESC& row, int rowKind) override;
    void ApplySubadminTemplate(PERM_DESC& row, int rowKind) override;
    void ApplyClientTemplate(PERM_DESC& row, int rowKind) override;
    void ApplyManagerTemplate(PERM_DESC& row, int rowKind) override;
    void ApplyNoPermsTemplate(PERM_DESC& row, int rowKind) override;
    void ApplyDependencies(PERM_DESC& row, int rowKind) override;
    void EnableByKind() override;
    void FillKindControls(PERM_DESC& row, int rowKind) override;
    bool HandleClick(int id, PERM_DESC& row) override;

private:
    void ReportSubadminRule(PERM_DESC& row, int rowKind);
    void ReportFirmsClientRule(PERM_DESC& row, int rowKind);
    void ClientOrManager(PERM_DESC& row, int rowKind, bool client);
};

// Derives from the client-code form directly, so it has the dealer code and the code list but none
// of the securities form's rules or its sub-broker locks.
class CInstructionForm : public CClientCodeDealerCodeEdit
{
public:
    CInstructionForm(CGlobalInfo* globalInfo, const FormOptions& options)
        : CClientCodeDealerCodeEdit(IDD_INSTRUCTIONS_FORM, globalInfo, options)
    {
    }

    int OnCheckBox(int code, int id, HWND control, PERM_DESC& row, int rowKind) override;
    void SetupForClass(std::int64_t behaviourSpecial) override;
    bool HandleClick(int id, PERM_DESC& row) override;
    void Fill(PERM_DESC& row, int rowKind) override;
    void ApplyNoPermsTemplate(PERM_DESC& row, int rowKind) override;
    void ApplyDependencies(PERM_DESC& row, int rowKind) override;
    void SetThreeState(int rowKind) override;

private:
    void FirmsClientRule(PERM_DESC& row, int rowKind);
    void SubadminRule(PERM_DESC& row, int rowKind);
    void SetView(PERM_DESC& row, int rowKind, bool on);
    void SetCreating(PERM_DESC& row, int rowKind, bool allowed);
    void ShowView(PERM_DESC& row, int rowKind, bool resetting);
    void ShowCreating(PERM_DESC& row, int rowKind);
};

// Derives from the base form alone: it has no bound code list, dealer code handling or highlight
// of the other forms here.
class CVlkForm : public CBaseForm
{
public:
    CVlkForm(CGlobalInfo* globalInfo, const FormOptions& options) : CBaseForm(IDD_VLK_FORM, globalInfo, options) {}

    int OnCheckBox(int code, int id, HWND control, PERM_DESC& row, int rowKind) override;
    void SetupForClass(std::int64_t behaviourSpecial) override;
    void Fill(PERM_DESC& row, int rowKind) override;
    void ApplyNoPermsTemplate(PERM_DESC& row, int rowKind) override;
    void ApplyDependencies(PERM_DESC& row, int rowKind) override;
    void SetThreeState(int rowKind) override;

private:
    void ActiveNeeded(PERM_DESC& row);
    void ActiveOff(PERM_DESC& row);
    void DetailsRule(PERM_DESC& row);

    int m_vlkType = 0;
};
} // namespace korrin::forms
