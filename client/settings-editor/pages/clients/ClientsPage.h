// The clients page: the list of clients with their own or a template's
// settings, the link of a client to a commission template, the import of
// client-to-template assignments, the client's commission (type, values,
// tariff plan, scale) and the list sub-pages of pcClientSomeSecurities.
//
// The list shows the composite client index, rebuilt from the model after
// every change that may move a row; the row's object is its entry. A
// client linked to a template shows the template's values read-only.
//
// Threads: the window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "pages/SettingsPage.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "pages/CommissionFrameBindings.h"
#include "pages/SecurityListGrids.h"

namespace scrivel
{

struct TClientCodeListKeys;

class TGridFrame;
struct TVolumeCommissionGroup;

// Whether a code typed or imported may name a client: not empty, no
// character at or below the blank, none of the host's delimiter and of
// ";", "=", ",", "[", "]" (each would change a section name, a key or a
// comma list of the saved file).
bool AcceptableClientCode(const AnsiString& code, char delimiter);

// The index size of the client list (shared with the client-limits page).
constexpr std::uint32_t kClientIndexBuckets = 300000;

// The page of the option-tree node "Комиссия брокера", which it returns to.
class TClientsPage : public TNodePage<7>, private TSecurityListsHost
{
public:
    explicit TClientsPage(vcl::TComponent* owner);
    ~TClientsPage() override;

    void Bind(TOptDealer& model);
    // The page's loader: rebuilds the list keeping the current client.
    void FillClients();

    // Rebuilds the index and the list and selects the code's row (the
    // current client's when code is empty; row 1 when absent).
    void Rebuild(const AnsiString& code = AnsiString());
    // The shared client index (made on first use).
    TFastDEClientComposite& CompositeIndex();
    std::shared_ptr<TFastDEClientComposite> SharedCompositeIndex();

    // Commits the open code edit of a data row of the list: an empty code
    // deletes the client, a repeated one is refused (the edit stays open),
    // else the client is renamed everywhere it is named. Enter in key is
    // swallowed; moveOn selects the next row afterwards.
    void CommitClientCode(vcl::TStringGrid& grid, char& key, bool moveOn);
    // Deletes the general and margin data of the entry shown in the row.
    void DeleteClientEntry(TDEClientCompositeItem& entry, int row);
    // Run after a margin part was deleted: the client-limits page refills
    // its list and selects its row (set by that page).
    std::function<void(int row)> RefillLeverageClients;

    int CurrentClientIndex() const { return currentIndex_; }
    const AnsiString& CurrentClientCode() const { return currentCode_; }
    TDEClientCompositeItem* CurrentEntry() const;
    // The changed flags of the four security lists, of the tag frame and of
    // the partners frames.
    bool SecurityChanged(int list) const { return securityChanged_[list]; }

    // ---- components
#include "pages/PageRowsAsFields.h"
#include "pages/clients/ClientsPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/clients/ClientsPageHandlers.def"
#include "pages/PageHandlersEnd.h"
    vcl::TOpenDialog* odClientTemplateImport = nullptr;

#include "pages/PageFramesAsFields.h"
#include "pages/clients/ClientsPageFrames.def"

    // One of the four securities lists (its controls, field and rules).
    using TSecurityList = TSecurityListRow<TClientsPage>;
    // The events of one partners-and-settle-codes frame.
    class TPartnersBinding;

private:
    // The current client's list of the row, null when it may not be edited.
    TAllowedSecurityList* EditedSecurityList(int number) override;
    TSecurityListContext SecurityListContext(int number, TAllowedSecurityList& items) override;
    bool& SecurityListChanged(int number) override { return securityChanged_[number]; }
    bool SecurityListsFilling() const override { return filling_; }

    TClientCodeListKeys CodeListKeys();
    void FillTemplateCombo();
    void ShowTemplateOfClient(const AnsiString& name);
    void SelectRowAfterRefill(const AnsiString& code);
    void FillClientControls(TDEClientCompositeItem* entry, bool linked);
    void ClearClientControls();
    void FillCommission(TDEClientCompositeItem* entry, bool linked);
    void FillSecurities(TDEClientCompositeItem* entry, bool linked);
    void FillPriceLimits(TDEClientCompositeItem* entry, bool linked);
    void FillRepoAndClassLists(TDEClientCompositeItem* entry, bool linked);
    void FillCommissionFrames(TDEClientCompositeItem* entry, bool linked);
    void FillVolumeBasedCommission(TDEClientCompositeItem* entry, bool linked);
    // The tag frame's view of the selected client's tags.
    TTagFrameContext TagContext();
    // The own client whose values the page may change: selected, with its
    // settings and not linked to a template; null otherwise.
    TDEClient* EditableClient() const;
    // The list of the price-limit kind (0 by class, 1 by instrument, 2 and
    // 3 the same for credit) of the client; null without one.
    // The entry of the selected row, completed with own objects it lacks.
    TDEClientCompositeItem* CompletedSelectedEntry();
    // The selected client's record, completed, when a person edits it (the
    // page bound and not filling); null otherwise.
    TDEClient* SelectedClientToEdit();
    void RebuildSameRow();
    void ResetTariffPlan();
    void SelectNodeAgain();
    void UnlinkCodeFromTemplates(const AnsiString& code);
    void LinkToTemplate(TDEClientCompositeItem& entry, const AnsiString& templateCode);
    void DeleteOwnGeneral(TDEClientCompositeItem& entry);
    char Delimiter() const;
    void EnsureIndexes();

    std::shared_ptr<TFastDEClientComposite> index_;
    int currentIndex_ = -1;
    AnsiString currentCode_;
    bool rebuilding_ = false;
    // The index is in code order as a rebuild or a sort left it: a code
    // renamed in place, or the index handed out, may have broken the order,
    // which the next selection then checks (a walk over every entry).
    bool inCodeOrder_ = false;
    char routedKey_ = 0;
    bool securityChanged_[6] = {};
    std::unique_ptr<TSecurityListEvents> securityLists_;
    std::unique_ptr<TPartnersBinding> allowedPartners_;
    std::unique_ptr<TPartnersBinding> prohibitedPartners_;
    // The volume-based commission shown: the client's (or its template's)
    // index entry.
    std::unique_ptr<TVolumeCommissionBinding> volume_;
    std::unique_ptr<TTagFrameBinding> tagBinding_;
};

// Makes the clients page on the sheet (owned by it, filling it), binds it
// to the model and fills it.
TClientsPage* MountClientsPage(vcl::TWinControl* sheet, TOptDealer& model);

// Ctrl+S (and Ctrl+F when asked) on a list of client codes: with data
// rows, a data row in column 0 and no editor open, the search dialog over
// the codes; the row found is selected. True when the key was taken.
bool ClientCodeSearchKey(vcl::TStringGrid& grid, WORD& key, vcl::TShiftState shift, bool alsoCtrlF);

// The indexes of client data a page's edits may reach, made when missing.
void EnsureClientIndexes(TOptDealer& model);
// A client's code changed to newCode (entry's code included) in its own
// general, scale, volume-based and margin data of every limit kind and in
// the client lists of every template of all three kinds; no template entry
// is re-filed under it.
void RenameClientCode(TOptDealer& model, TDEClientCompositeItem& entry, const AnsiString& newCode);
// The client of a client grid's current data row (its row in row) when the
// user confirms its deletion, the grid's editor then closed; null otherwise.
TDEClientCompositeItem* ConfirmClientRowDeletion(vcl::TStringGrid& grid, int& row);

// What the keys of a list of client codes act on: the clients page's list
// and the leverage page's take them alike.
struct TClientCodeListKeys
{
    vcl::TStringGrid& grid;
    vcl::TButton& add;
    vcl::TButton& del;
    char delimiter;
    bool dropTab;   // Tab taken without a sound
    bool alsoCtrlF; // Ctrl+F searches as Ctrl+S does
    // Ends the code's editing (Enter's key zeroed when given); moveOn: to
    // the next row.
    std::function<void(char& key, bool moveOn)> commit;
};
// OnKeyPress: a character the key-down routing acted on already is
// dropped; the others go to ClientCodeListKey.
void ClientCodeListKeyPress(const TClientCodeListKeys& list, char& routedKey, char& key);
// Enter commits the code; Escape on an emptied code deletes the row after
// the Delete button's question (kept: the cell shows its code again), else
// ends the editing; other characters pass the code filter and the length.
void ClientCodeListKey(const TClientCodeListKeys& list, char& key);
// OnKeyDown: Enter and Escape of an open editor (which would act on them
// itself) routed to ClientCodeListKey, the search, a move up or down
// committing the code, Insert and Delete as the buttons.
void ClientCodeListKeyDown(const TClientCodeListKeys& list, char& routedKey, WORD& key, vcl::TShiftState shift);

// What ending the typing of a code in a list of client codes does on its
// page: the clients page's list and the leverage page's commit alike.
struct TClientCodeCommit
{
    vcl::TStringGrid& grid;
    // A code the list holds for itself: its row is not renamed and the code
    // is not taken when typed; null when there is none.
    const char* reserved;
    // The page's deletion of the client whose code was emptied (row: its
    // grid row).
    std::function<void(TDEClientCompositeItem& entry, int row)> remove;
    // The model the rename rule renames the client in, and the page's code
    // of its selected client, which follows the rename.
    TOptDealer& model;
    AnsiString& selectedCode;
};
// Enter's key zeroed; with the editor open on a client's row: an emptied
// code deletes the client, a code the host's delimiter or the file refuses
// beeps, a code another row holds is told, and otherwise the row and the
// client take the code (moveOn: the next row selected).
void CommitClientCodeEdit(const TClientCodeCommit& list, char& key, bool moveOn);
// After a client grid is refilled in order: when the row a move asks for no
// longer holds the client shown there before (shown), the move is refused
// and that client's new row selected instead; true then.
bool FollowMovedClient(vcl::TStringGrid& grid, int row, vcl::TObject* shown, bool& canSelect);

} // namespace scrivel
