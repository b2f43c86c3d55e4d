// The commission frames a client and a commission template hold alike,
// bound to the record a page shows: the least order quantity and volume by
// class, the classes of the currency positions, the multi-currency money
// position (its currency replacements and its tags of classes), the
// commission by base asset, the write-off currency, the classes without the
// exchange's commission, the REPO commission and its scale, and the
// volume-based commission. The clients page and the templates page call
// these with their own frames, record, option-tree node and filling flag.
//
// Threads: the window thread only.
#pragma once

#include <functional>
#include <span>

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "resources/Texts.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TfrmAddMultiCurrency;
class TfrmTagWithMemo;
class TfrmTableSecurityAndValue;
class TfrmTableClassAndValue;
class TfrmTableClassValueAndCurr;
class TfrmCommissionWriteOffCurrency;
class TfrmRepoPerDayCommission;
class TfrmRepoCommissionScaleByClasses;
class TFrameClassesTableWithAllRadioButton;
class TfrmVolumeBasedCommission;
struct TVolumeCommissionGroup;

// The self-bound frames of one page; null where the page has no such frame.
struct TCommissionFrameSet
{
    TfrmAddMultiCurrency* multiCurrency = nullptr;
    TFrameClassesTableWithAllRadioButton* withoutTSCommission = nullptr;
    TfrmTableSecurityAndValue* baseAsset = nullptr;
    TfrmCommissionWriteOffCurrency* writeOffCurrency = nullptr;
    TfrmRepoPerDayCommission* repoPerDay = nullptr;
    TfrmRepoCommissionScaleByClasses* repoScale = nullptr;
};

// The frames of the set show the record (null: emptied and disabled);
// editable: the record may be changed here (else its values are shown
// read-only, the currency replacements not at all); multiCurrency:
// [GENERAL] SupportMultiCurrency, without which the replacements stay grey.
void FillCommissionFrameSet(const TCommissionFrameSet& set, TDEClient* record, bool editable, vcl::TTreeNode* node,
                            bool multiCurrency);

// ---- the least order quantity and volume by class
void FillLeastOrderFrames(TfrmTableClassAndValue* quantity, TfrmTableClassValueAndCurr* volume,
                          const TDEClient* record, bool editable);
// The frame left (sender): its rows checked and stored into the record's
// list; a fault selects the node and stores nothing.
void LeastOrderFrameExit(vcl::TObject* sender, TfrmTableClassAndValue* quantity, TfrmTableClassValueAndCurr* volume,
                         TDEClient& record, int node);

// ---- the classes of the currency positions: one class a line
void ShowCurrBoards(vcl::TMemo& memo, const vcl::TStringList* list);
void StoreCurrBoards(const vcl::TMemo& memo, vcl::TStringList& list);

// ---- the commission by base asset
void FillBaseAssetCommission(TfrmTableSecurityAndValue& frame, const TOwnedList<TClassValueLine>* list);
// The grid read back: false after a fault (its message, its cell selected,
// reselect run) with the list unchanged; else the list replaced, sorted by
// code, and the grid refilled.
bool StoreBaseAssetCommission(TfrmTableSecurityAndValue& frame, TOwnedList<TClassValueLine>& list,
                              const std::function<void()>& reselect);

// ---- the tags of classes of the multi-currency money position
struct TTagFrameContext
{
    TfrmTagWithMemo& frame;
    TOwnedList<TCodeList>* shown; // the record's tags; null: none shown
    bool editable;                // the tags may be changed here
    bool& changed;                // the memo's change not yet taken
    bool& filling;                // the page moves the selection itself
};
void FillTagFrame(const TTagFrameContext& x);
// The memo shows the row's classes (row 0 or none: emptied and greyed).
void ShowTagClasses(const TTagFrameContext& x, int row);
void TagFrameGridExit(const TTagFrameContext& x);
void TagFrameKeyPress(const TTagFrameContext& x, char& key);
void TagFrameSetEditText(const TTagFrameContext& x, int row, const AnsiString& value);
void TagFrameSelectCell(const TTagFrameContext& x, int row, bool& canSelect);
void TagFrameAdd(const TTagFrameContext& x);
void TagFrameDelete(const TTagFrameContext& x);
void TagFrameMemoExit(const TTagFrameContext& x);
// The frame's grid, buttons and memo handed to the routines above, on the
// context the page gives at each event (the page owns the binding).
class TTagFrameBinding
{
public:
    TTagFrameBinding(TfrmTagWithMemo& frame, std::function<TTagFrameContext()> context);
    TTagFrameBinding(const TTagFrameBinding&) = delete;
    TTagFrameBinding& operator=(const TTagFrameBinding&) = delete;

private:
    // The grid's exit, the buttons' clicks and the memo's exit.
    template <void (*Routine)(const TTagFrameContext&)>
    void Notify(vcl::TObject*)
    {
        Routine(context_());
    }
    void GridKeyPress(vcl::TObject* sender, char& key);
    void GridSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void GridSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);

    std::function<TTagFrameContext()> context_;
};

// ---- the volume-based commission
// The frame edits copies of the groups of a code's index entry; they go
// back into the entry only when the frame is left with no fault.
class TVolumeCommissionBinding
{
public:
    explicit TVolumeCommissionBinding(TfrmVolumeBasedCommission& frame);
    ~TVolumeCommissionBinding();
    TVolumeCommissionBinding(const TVolumeCommissionBinding&) = delete;
    TVolumeCommissionBinding& operator=(const TVolumeCommissionBinding&) = delete;

    // The entry of the code in the index (made when missing) shown; no
    // index or no code: the frame emptied.
    void Fill(TFastDEClientVolumeBasedComm* index, const AnsiString& code, bool readOnly, vcl::TTreeNode* node);
    // The frame's own exit run; true when the focus left it (no fault).
    bool Exit(vcl::TObject* sender);
    // The copies into the entry of the shown code.
    void Store(TFastDEClientVolumeBasedComm& index);
    const AnsiString& Code() const { return code_; }

private:
    TfrmVolumeBasedCommission& frame_;
    TOwnedList<TVolumeCommissionGroup> groups_;
    AnsiString code_;
};

// A commission number edit of a page (CommissionNumberEdits.def): the
// record's field it edits and the message for a text that is not a number.
struct TCommissionNumberEdit
{
    vcl::TEdit* edit;
    double TDEClient::*field;
    TextId message;
};

// The number edit of the rows that was left, read as the page reads its
// edits: a text that is not a number is refused at the edit with the row's
// message, else store takes the row's field and the value. Nothing when the
// sender is none of the rows' edits.
void TakeCommissionNumberEdit(const vcl::TObject* sender, std::span<const TCommissionNumberEdit> edits,
                              bool (*read)(const vcl::TEdit& edit, double& value),
                              const std::function<void(double TDEClient::*field, double value)>& store);

} // namespace scrivel
