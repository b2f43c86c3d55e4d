// The general options page: the library's switches and single values, the
// two flood-control boxes and the firm-wide commission groups, as one frame
// the editing window places on its general sheet (MountGeneralPage).
//
// The page mirrors the settings model and keeps no state of its own: every
// check box stores its flag when clicked, every edit its value when left,
// every grid panel its rows when left. A value that fails its check shows
// one message, is not stored, and the focus goes back to where it was typed
// (with the general node of the option tree selected again for the grids).
//
// What the switches change on other pages (the client grid, the client's
// scale, the soft-restriction sheets) and the library's limit-kind set
// reach the window through TGeneralPageLinks; the option tree's pictures
// the page sets itself on the window's tree.
//
// Threads: the window thread only.
#pragma once

#include <functional>

#include "frames/classes/ClassListFrames.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/LimitKindFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "model/DealerEditorTypes.h"
#include "resources/Texts.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

struct TGeneralPageLinks
{
    // Whether the client page's client grid and its title are enabled:
    // CheckClient or UseCommissionScale.
    std::function<void(bool enabled)> clientGridEnabled;
    // Whether the client page's commission scale is in normal colour.
    std::function<void(bool enabled)> clientScaleEnabled;
    // CheckSoftRestrictions: the template sheets of soft restrictions.
    std::function<void(bool enabled)> softRestrictionsEnabled;
    // The library's limit kinds after LimitKinds changed (the comma list).
    std::function<void(const AnsiString& allLimitKinds)> limitKindsChanged;
    // The broker-commission page's "scale by price" box, read with the
    // default scale; null: the model's flag is kept as it is.
    vcl::TCheckBox* scaleFromPrice = nullptr;
};

// What a switch's click does beside storing its flag (rules of the rows of
// GeneralSwitches.def).
enum class TSwitchRule
{
    None,
    CheckUser,
    ClientGrid,
    CommissionScale,
    CalcUsTrade,
    MinMargin,
    ClientWithSlash,
    TradeMarginality,
    TodayRepo,
    ShortRepo,
    NettingForReport,
    SoftRestrictions,
    TradeCommission,
    BaseLimitKind,
    PositionKeeping,
};

class TGeneralPage : public vcl::TFrame
{
public:
    explicit TGeneralPage(vcl::TComponent* owner);
    ~TGeneralPage() override;
    static const vcl::PublishedTable& Published();

    // The model the page shows and stores into, and the window's links.
    void Bind(TOptDealer& model, const TGeneralPageLinks& links);
    // Shows the model; reset: the general options show their first part.
    // Not while the page reselects its own node after a refused value.
    void FillGeneral(bool reset);

    vcl::TGroupBox* gBoxGeneral = nullptr;
    vcl::TPageControl* pgCommonOptions = nullptr;
    vcl::TTabSheet* tsPart1 = nullptr;
    vcl::TTabSheet* tsPart2 = nullptr;
    vcl::TTabSheet* tsPart3 = nullptr;
    vcl::TTabSheet* tsPart4 = nullptr;
    vcl::TTabSheet* tsPart5 = nullptr;
#define PAGE_SWITCH(box, field, rule) vcl::TCheckBox* box = nullptr;
#include "pages/general/GeneralSwitches.def"
    vcl::TLabel* lblClientMarketOrderPrice = nullptr;
    vcl::TEdit* edtClientMarketOrderPrice = nullptr;
    vcl::TLabel* lblMinMagrin = nullptr;
    vcl::TEdit* edtMinMagrin = nullptr;
    vcl::TLabel* lblBrokerRefRestrictedSymbols = nullptr;
    vcl::TEdit* edtBrokerRefRestrictedSymbols = nullptr;
    vcl::TLabel* lblRepo2Comment = nullptr;
    vcl::TEdit* edtRepo2Comment = nullptr;
    vcl::TGroupBox* gBoxDetailedDebugLog = nullptr;
    vcl::TRadioButton* rbDetailedDebugLog1 = nullptr;
    vcl::TRadioButton* rbDetailedDebugLog2 = nullptr;
    vcl::TSpinEdit* edtDetailedDebugLog = nullptr;
    vcl::TPanel* pnlNettingForREPOUsingReports = nullptr;
    vcl::TLabel* lblNettingForREPOUsingReports = nullptr;
    vcl::TLabel* lblLimitKinds = nullptr;
    vcl::TEdit* edtLimitKinds = nullptr;
    vcl::TPanel* pnlFloodControl = nullptr;
    vcl::TGroupBox* gBoxFloodControlOnDuplicateTransactions = nullptr;
    vcl::TLabel* lblFloodControlOnDuplicateTransactionsQty = nullptr;
    vcl::TEdit* edtFloodControlOnDuplicateTransactionsQty = nullptr;
    vcl::TLabel* lblFloodControlOnDuplicateTransactionsInterval = nullptr;
    vcl::TEdit* edtFloodControlOnDuplicateTransactionsInterval = nullptr;
    vcl::TGroupBox* gBoxClients2 = nullptr;
    vcl::TPanel* pnlComisScale = nullptr;
    vcl::TStringGrid* strGrdComisScale = nullptr;
    vcl::TBitBtn* bBtnComisScaleAdd = nullptr;
    vcl::TBitBtn* bBtnComisScaleDel = nullptr;
    vcl::TLabel* lblComisScaleMinComis = nullptr;
    vcl::TEdit* edtComisScaleMinComis = nullptr;
    vcl::TLabel* lblComisScaleMaxComis = nullptr;
    vcl::TEdit* edtComisScaleMaxComis = nullptr;
    vcl::TLabel* lblComisScaleMinVolume = nullptr;
    vcl::TEdit* edtComisScaleMinVolume = nullptr;
    vcl::TLabel* lblComisScaleTradeComis = nullptr;
    vcl::TEdit* edtComisScaleTradeComis = nullptr;
    vcl::TGroupBox* gBoxCommission = nullptr;
    vcl::TPageControl* pcBaseComis = nullptr;
    vcl::TTabSheet* tsBaseComisGeneral = nullptr;
    vcl::TTabSheet* tsBaseComisBroker = nullptr;
    vcl::TTabSheet* tsBaseComisACI = nullptr;
    vcl::TTabSheet* tsBaseComisMOEX = nullptr;
    vcl::TLabel* lblComisTS = nullptr;
    vcl::TEdit* edtComisTS = nullptr;
    vcl::TLabel* lblComisOrg = nullptr;
    vcl::TEdit* edtComisOrg = nullptr;
    vcl::TLabel* lblComisClearing = nullptr;
    vcl::TEdit* edtComisClearing = nullptr;
    vcl::TLabel* lblBrokerComisVAT = nullptr;
    vcl::TEdit* edtBrokerComisVAT = nullptr;
    vcl::TLabel* lblComisBroker = nullptr;
    vcl::TEdit* edtComisBroker = nullptr;
    vcl::TLabel* lblComisExtUserVoiceEquity = nullptr;
    vcl::TEdit* edtComisExtUserVoiceEquity = nullptr;
    vcl::TLabel* lblComisExtUserVoiceBond = nullptr;
    vcl::TEdit* edtComisExtUserVoiceBond = nullptr;
    vcl::TLabel* lblComisVoiceInCurr = nullptr;
    vcl::TComboBox* cBoxComisVoiceInCurr = nullptr;
    vcl::TGroupBox* gBoxBoardComises = nullptr;
    vcl::TPageControl* pcBoardComises = nullptr;
    vcl::TTabSheet* tsBoardComisTS = nullptr;
    vcl::TTabSheet* tsBoardComisOrg = nullptr;
    vcl::TTabSheet* tsBoardComisClearing = nullptr;
    vcl::TTabSheet* tsFutComisOnBase = nullptr;
    vcl::TTabSheet* tsRepoComis = nullptr;
    vcl::TRadioGroup* rGrpRepoComisStyle = nullptr;
    vcl::TLabel* lblComisBrokerRepo = nullptr;
    vcl::TEdit* edtComisBrokerRepo = nullptr;
    vcl::TPanel* pnlRepoBrokerScale = nullptr;
    vcl::TLabel* lblRepoBrokerScale = nullptr;
    vcl::TStringGrid* strGrdRepoBrokerScale = nullptr;
    vcl::TBitBtn* bBtnRepoBrokerscaleAdd = nullptr;
    vcl::TBitBtn* bBtnRepoBrokerscaleDel = nullptr;

    // The embedded frames, null where the editor has no such frame.
    TfrmFloodControlOrders* frmGlobalFloodControlOrders = nullptr;
    TfrmLimitKindAndClasses* frmClassToLimitKind = nullptr;
    TFrameClassesTableWithAllRadioButton* frmClassesWithACICommission = nullptr;
    TfrmTableSecurityAndValue* frmFutComisOnBase = nullptr;
    TfrmTableClassesOneColumn* frmNettingForREPOUsingReports = nullptr;
    TfrmMOEXCommissionClasses* frmMOEXCommissionClasses1 = nullptr;
    TFrameClassGroupSideValue* frmBoardComisTS = nullptr;
    TFrameClassGroupSideValue* frmBoardComisOrg = nullptr;
    TFrameClassGroupSideValue* frmBoardComisClearing = nullptr;

    void SwitchClick(vcl::TObject* sender);
    void FloatKeyPress(vcl::TObject* sender, char& key);
    void SignedFloatKeyPress(vcl::TObject* sender, char& key);
    void DigitKeyPress(vcl::TObject* sender, char& key);
    void LimitKindKeyPress(vcl::TObject* sender, char& key);
    void edtClientMarketOrderPriceExit(vcl::TObject* sender);
    void edtMinMagrinExit(vcl::TObject* sender);
    void edtBrokerRefRestrictedSymbolsExit(vcl::TObject* sender);
    void edtRepo2CommentExit(vcl::TObject* sender);
    void DetailedDebugLogChange(vcl::TObject* sender);
    void edtLimitKindsExit(vcl::TObject* sender);
    void pnlFloodControlExit(vcl::TObject* sender);
    void edtFloodControlOnDuplicateTransactionsQtyExit(vcl::TObject* sender);
    void edtFloodControlOnDuplicateTransactionsIntervalExit(vcl::TObject* sender);
    void gBoxFloodControlOnDuplicateTransactionsExit(vcl::TObject* sender);
    void CommissionEditExit(vcl::TObject* sender);
    void edtComisBrokerRepoExit(vcl::TObject* sender);
    void rGrpRepoComisStyleClick(vcl::TObject* sender);
    void pnlComisScaleExit(vcl::TObject* sender);
    void strGrdComisScaleEnter(vcl::TObject* sender);
    void strGrdComisScaleKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void strGrdComisScaleKeyPress(vcl::TObject* sender, char& key);
    void strGrdComisScaleSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void bBtnComisScaleAddClick(vcl::TObject* sender);
    void bBtnComisScaleDelClick(vcl::TObject* sender);
    void pnlRepoBrokerScaleExit(vcl::TObject* sender);
    void strGrdRepoBrokerScaleEnter(vcl::TObject* sender);
    void strGrdRepoBrokerScaleKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void strGrdRepoBrokerScaleKeyPress(vcl::TObject* sender, char& key);
    void strGrdRepoBrokerScaleSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void bBtnRepoBrokerscaleAddClick(vcl::TObject* sender);
    void bBtnRepoBrokerscaleDelClick(vcl::TObject* sender);
    void frmClassToLimitKindExit(vcl::TObject* sender);
    void frmFutComisOnBaseExit(vcl::TObject* sender);
    void pnlNettingForREPOUsingReportsExit(vcl::TObject* sender);

private:
    void FillCommissionFrames();
    void ApplyRule(TSwitchRule rule);
    void ApplyClientGrid();
    void ApplyRepo2Comment(bool enabled);
    void SetBoxFromFill(vcl::TCheckBox& box, bool checked);
    void FillRepoScale();
    void FillFuturesCommission();
    void SelectOwnNode();
    void SetNodePicture(int node, bool on);
    bool ReadNumberEdit(vcl::TEdit& edit, double& value, TextId message);

    TOptDealer* model_ = nullptr;
    TGeneralPageLinks links_;
    bool filling_ = false;
    bool skipRefill_ = false;
    // While the page itself moves a grid's current cell.
    bool selecting_ = false;
    // Stands in for the broker page's "scale by price" box when the window
    // hands none, so that the model's flag survives a store of the scale.
    vcl::TCheckBox* scaleFromPriceStandIn_ = nullptr;
};

// Makes the general page on the sheet (owned by it, filling it), binds it
// to the model and fills it with the first part shown.
TGeneralPage* MountGeneralPage(vcl::TWinControl* sheet, TOptDealer& model, const TGeneralPageLinks& links = {});

} // namespace scrivel
