// The client leverage page: the clients and the global entry with margin
// settings of the limit kind shown, the link of a client to a margin
// template, the client's own limit-kind list, and the single settings of
// the selected client's margin record.
//
// The list shows a composite index of its own, built from the margin
// records of the limit kind shown and rebuilt after every change that may
// move a row; the row's object is its entry. A client linked to a template
// shows the template's values read-only; the controls that exist only in
// the base section are enabled only while limit kind 0 is shown.
//
// Threads: the window thread only.
#pragma once

#include <functional>
#include <memory>

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "pages/MarginListSheets.h"
#include "pages/SettingsPage.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

struct TClientCodeListKeys;

// The short-check radio group (items: no checks, restricted, by volume):
// enabled when the library has marginal or collateral securities and the
// joint money limit is off; then its item shows the [ShortCheck] flags.
// Disabled, it shows them greyed, and clears both only with
// clearWhenDisabled (the person took away what it depends on).
void EnableShortCheckGroup(vcl::TRadioGroup& group, TOptDealer& model, bool clearWhenDisabled);
// The item of the flags, Restricted before Volume; the flags stay as held.
void ShowShortCheckMode(vcl::TRadioGroup& group, const TOptDealer& model);

// The page of the option-tree node "Настройки плеча".
class TClientLeveragePage : public TNodePage<10>
{
public:
    explicit TClientLeveragePage(vcl::TComponent* owner);
    ~TClientLeveragePage() override;

    void Bind(TOptDealer& model);
    // The page's loader: the list rebuilt keeping the selected client.
    void FillClientLeveragePage();

    // Rebuilds the index, the limit-kind and template combos and the list,
    // and selects the code's row (the remembered client's when empty).
    void RefillLeverageClients(const AnsiString& code = AnsiString());
    void SelectLeverageClientRow(const AnsiString& code);
    void FillMarginTemplateCombo();
    void ShowMarginTemplateOf(const AnsiString& name);
    // The list refilled after a client's margin data went elsewhere; the
    // row above the deleted one is selected.
    void RefillAfterDeletion(int row);
    // Deletes the margin data of the entry shown in the row (and the
    // client's own commission data).
    void DeleteClientEntry(TDEClientCompositeItem& entry, int row);
    void EnableClientIgnoreGlobalLimits(int row);

    int LimitKindNumber() const { return limitKind_; }
    const AnsiString& SelectedClientCode() const { return selectedCode_; }
    TDEClientCompositeItem* CurrentEntry() const;

    // ---- components
#include "pages/PageRowsAsFields.h"
#include "pages/clients/ClientLeveragePage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/clients/ClientLeveragePageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/clients/ClientLeveragePageFrames.def"
    // Whether the instruments-without-currency-risk frame was edited since
    // its list was shown.
    bool NoCurrencyRiskChanged() const;

private:
    // The record's lists ask the page through this.
    using TListsHost = TPageMarginListsHost<TClientLeveragePage>;
    friend TListsHost;

    // The record shown for the selected row, made its own first when it has
    // none; null without a selected data row or while filling.
    TDEClientMargin* EditedMargin();
    TDEClientMargin* ShownMargin() const;
    bool Linked() const;
    void ShowMargin(TDEClientMargin* margin);
    void EnableControls(bool selected, bool linked, bool global);
    void ShowLimitKinds(TDEClientMargin* margin);
    void ShowLists(TDEClientMargin* margin);
    void EnableLists(bool editable, TDEClientMargin* margin);
    vcl::TTreeView* Tree() const;
    vcl::TTreeNode* PageNode() const;
    // Refills the list without a code and selects the same row again.
    void RefillSameRow();
    void CommitClientCode(char& key, bool moveOn);
    TClientCodeListKeys CodeListKeys();
    void DeleteOwnGeneral(const AnsiString& code);
    void SelectAfterDeletion(int row);
    // The message, the focus back on the control, the page's node again.
    void Refuse(vcl::TWinControl& control, const AnsiString& message);
    void SyncKinds();

    std::unique_ptr<TFastDEClientComposite> index_;
    int currentIndex_ = -1;
    AnsiString selectedCode_;
    int limitKind_ = 0;
    bool rebuilding_ = false;
    char routedKey_ = 0;
    std::unique_ptr<TListsHost> listsHost_;
    std::unique_ptr<TMarginListSheets> lists_;
};

// Makes the page on the sheet (owned by it, filling it), binds it to the
// model and fills it.
TClientLeveragePage* MountClientLeveragePage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
