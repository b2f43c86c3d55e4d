// The list sheets of a margin record, as the client leverage page and the
// leverage templates page both show them: settlement tags of trading
// modes, instruments by tag, correlations, accounts of one securities
// position, security weights, the limit-kind bindings, the T0 writing-off,
// REPO and debt-tag classes, the instruments without currency risk and the
// two discount frames. A page names its controls in TMarginListControls
// and answers the questions of TMarginListsHost; the sheets handle the
// events of those controls themselves. Each page keeps its own components
// and option-tree node.
//
// Threads: the window thread only.
#pragma once

#include <memory>

#include "model/DealerEditorTypes.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TfrmAddCorrelation;
class TfrmLimitKindAndClasses;
class TfrmLimitKindAndClassesAndSettleCodes;
class TfrmTableClassesOneColumn;
class TfrmTagWithMemo;
class TfrmClassesWithAllSecurs;
class TSecuritiesFamilyBinding;
class TTFrameSecurityDiscounts;
class TFrameDiscountsTypeByClasses;

// The page's controls; a null one is a sheet the page does not have.
struct TMarginListControls
{
    vcl::TWinControl* boardTagPanel = nullptr;
    vcl::TStringGrid* boardTags = nullptr;
    vcl::TBitBtn* boardTagAdd = nullptr;
    vcl::TBitBtn* boardTagDel = nullptr;
    vcl::TWinControl* correlationPanel = nullptr;
    TfrmAddCorrelation* correlation = nullptr;
    vcl::TWinControl* weightPanel = nullptr;
    vcl::TStringGrid* weights = nullptr;
    vcl::TBitBtn* weightAdd = nullptr;
    vcl::TBitBtn* weightDel = nullptr;
    TfrmTagWithMemo* secToBoard = nullptr;
    TfrmTagWithMemo* commonTrdAcc = nullptr;
    TfrmLimitKindAndClasses* classToLimitKind = nullptr;
    TfrmLimitKindAndClasses* securityToLimitKind = nullptr;
    TfrmLimitKindAndClassesAndSettleCodes* settleCodeToLimitKind = nullptr;
    vcl::TWinControl* t0Panel = nullptr;
    TfrmTableClassesOneColumn* t0Classes = nullptr;
    vcl::TWinControl* negRepoPanel = nullptr;
    TfrmTableClassesOneColumn* negRepoClasses = nullptr;
    TfrmTableClassesOneColumn* accDebtClasses = nullptr;
    vcl::TMemo* mainMarginClasses = nullptr;
    TfrmClassesWithAllSecurs* noCurrencyRisk = nullptr;
    TTFrameSecurityDiscounts* discounts = nullptr;
    TFrameDiscountsTypeByClasses* marketRisk = nullptr;
    // Whether the lists only the base section holds (limit-kind bindings,
    // REPO, valuation and debt-tag classes, instruments without currency
    // risk) are greyed while another limit kind is shown. The market-risk
    // levels always are.
    bool greyBaseOnlyLists = false;
};

class TMarginListsHost
{
public:
    virtual ~TMarginListsHost() = default;
    virtual const TOptDealer& Model() const = 0;
    // The record a list is stored into; null while nothing may be stored.
    virtual TDEClientMargin* EditedMargin() = 0;
    // The record shown; null when none.
    virtual TDEClientMargin* ShownMargin() const = 0;
    // The option-tree node a failed check selects again.
    virtual int Node() const = 0;
    // The page's filling flag: set while the sheets move the selection of
    // their own grids, so that no handler of the page takes the moves (or
    // a key arriving meanwhile) for a person's.
    virtual bool& Filling() = 0;
    virtual int LimitKind() const = 0;
    // The limit kinds an instrument may be bound to.
    virtual AnsiString InstrumentLimitKinds(const TDEClientMargin& margin) const = 0;
    // A list was replaced: the page shown again with the same row.
    virtual void ReloadAfterList() = 0;
};

// The host of a page's margin lists: the page makes it over itself and
// befriends it, and defines each answer for its own specialisation (before
// its constructor makes the host).
template <class Page>
struct TPageMarginListsHost final : TMarginListsHost
{
    explicit TPageMarginListsHost(Page& page) : page(page) {}
    TDEClientMargin* EditedMargin() override;
    TDEClientMargin* ShownMargin() const override;
    const TOptDealer& Model() const override;
    int Node() const override;
    bool& Filling() override;
    int LimitKind() const override;
    AnsiString InstrumentLimitKinds(const TDEClientMargin& margin) const override;
    void ReloadAfterList() override;
    Page& page;
};

class TMarginListSheets
{
public:
    // Binds the events of the controls it is handed and of the frames it
    // owns the handling of (the two tag-with-memo frames); the sheets under
    // a tab lower than a frame is drawn shrink its lists.
    TMarginListSheets(const TMarginListControls& controls, TMarginListsHost& host);
    ~TMarginListSheets();
    TMarginListSheets(const TMarginListSheets&) = delete;
    TMarginListSheets& operator=(const TMarginListSheets&) = delete;

    // Every list written from the record (null: emptied).
    void Show(TDEClientMargin* margin);
    // editable: the record may be edited here. The correlation panel and
    // the common accounts also need the record to use them.
    void Enable(bool editable, TDEClientMargin* margin);
    // The correlation panel and the common accounts after the record's
    // switches changed.
    void EnableByUse(bool editable, const TDEClientMargin* margin);

    // A failing board-tag check selects the page's node again: the page
    // keeps the rows it refused instead of refilling them.
    bool CheckingTags() const { return checkingTags_; }
    bool NoCurrencyRiskChanged() const;
    // The lists are shown afresh: no memo edit is pending.
    void ClearTagMemoChanges();
    vcl::TTreeNode* PageNode() const;
    void SelectNodeAgain() const;

private:
    // The events of the lists' own controls, bound by the constructor: a
    // board-tag panel left stores its rows (StoreBoardTags), the weights,
    // correlations, limit-kind bindings and class lists theirs.
#include "pages/PageHandlersAsMembers.h"
#define MARGIN_LIST_EVENT(control, event, kind, handler) PAGE_HANDLER(kind, handler)
#include "pages/MarginListEvents.def"
#undef MARGIN_LIST_EVENT
#include "pages/PageHandlersEnd.h"
    // The board-tag rows stored; false when a check refused them.
    bool StoreBoardTags();
    void BindListEvents();
    struct TTagMemoSheet;
    TTagMemoSheet* TagMemoSheetOf(vcl::TObject* sender);
    void ShowTagMemoList(const TTagMemoSheet& sheet, int row);
    void FillTagMemoSheets(TDEClientMargin* margin);
    void EnableTagMemoSheets(bool editable, const TDEClientMargin* margin);
    void TagMemoGridKeyPress(vcl::TObject* sender, char& key);
    void TagMemoGridSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void TagMemoGridSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void TagMemoGridExit(vcl::TObject* sender);
    void TagMemoAddClick(vcl::TObject* sender);
    void TagMemoDelClick(vcl::TObject* sender);
    void TagMemoMemoExit(vcl::TObject* sender);
    void TagMemoTextKeyPress(vcl::TObject* sender, char& key);
    void FillBoardTags(TDEClientMargin* margin);
    void ShowDiscountFrames(TDEClientMargin* margin, bool editable);
    void ReportAtCell(vcl::TStringGrid& grid, int col, int row, const AnsiString& message);
    vcl::TTreeView* Tree() const;

    TMarginListControls c_;
    TMarginListsHost& host_;
    std::unique_ptr<TTagMemoSheet[]> tagSheets_;
    bool checkingTags_ = false;
    std::unique_ptr<TSecuritiesFamilyBinding> noCurrencyRisk_;
    // The T0 class frame writes here; leaving its panel takes the list
    // into the record when no class repeats. Without a record the class
    // frames show the empty lists.
    vcl::TStringList t0Classes_;
    vcl::TStringList noNegRepoClasses_;
    vcl::TStringList noAccDebtClasses_;
};

} // namespace scrivel
