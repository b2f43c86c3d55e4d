/*
 * Edits lists of key-and-values records of the settings model through panels of one shape, a key
 * grid beside an edit of values. The constructor binds each row of a panel table to its controls,
 * and the shared handlers find the panel again from the sender. Edits go straight into the model
 * list, and grid row r stands for record r - 1, so list and grid must change together. Leaving a
 * panel sorts it and reports a repeated key, or merges the records of equal keys. The ticker grid
 * is read into the model as a whole when its panel is left. The flags moving_, filling_ and
 * checking_ keep the page's own changes from being taken for the user's.
 */
#include "pages/limits/AdditionalLimitsPage.h"

#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include <algorithm>
#include <set>

#include "dialogs/Dialogs.h"
#include "frames/lists/TagFrames.h"
#include "grids/GridUtils.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "pages/VolumePageKeys.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"

// These names are read by pages/PageParts.h, so they must be defined before it is included.
#define PAGE_CLASS TAdditionalLimitsPage
#define PAGE_ROWS "pages/limits/AdditionalLimitsPage.def"
#define PAGE_HANDLERS "pages/limits/AdditionalLimitsPageHandlers.def"
#define PAGE_FRAMES "pages/limits/AdditionalLimitsPageFrames.def"
#include "pages/PageParts.h"
#include "text/DealerEditorDefs.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// The page's checking flag raised for the time of one exit check, so that
// the focus moves the check makes start no second one; Entered is false
// when a check runs already (the flag then stays as that check has it).
class TCheckingScope
{
public:
    // The old value is read in the initializer list, before the body raises the flag. With the
    // flag down, entered_ becomes true; a second scope made while the first lives finds the flag
    // up and gets false.
    explicit TCheckingScope(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~TCheckingScope()
    {
        // A scope that did not enter leaves the flag up, or a further check could start while the
        // outer one still runs.
        if (entered_)
            flag_ = false;
    }
    // A copy would lower the flag at its own end, while the first scope's check may still be
    // running, so copying is ruled out.
    TCheckingScope(const TCheckingScope&) = delete;
    TCheckingScope& operator=(const TCheckingScope&) = delete;
    bool Entered() const { return entered_; }

private:
    bool& flag_;
    bool entered_;
};

// Works on its own copy, so the caller's string stays as it was: "a;b" comes back as "a,b", with
// the same length.
AnsiString WithoutSemicolons(AnsiString text)
{
    for (char& c : text)
        if (c == ';')
            c = ',';
    return text;
}

// Equal codes compare as 0, so records with the same key stand next to each other after a sort.
int CompareCodes(const TCodeList* a, const TCodeList* b)
{
    return a->code < b->code ? -1 : (b->code < a->code ? 1 : 0);
}

// A record as one held value: its key and its values in their order.
AnsiString HeldKeyRecord(const TCodeList& record)
{
    // The values are joined in their stored order, so the same values in another order make
    // another held value: "x,y" is not "y,x".
    return HeldRow({record.code, JoinStringsWith(record.list, ",")});
}

} // namespace

// The members down to merge are filled by position from the KEY_PANEL rows, so their order must
// stay that of the macro. The members after merge start empty and are set for each page.
struct TAdditionalLimitsPage::KeyPanel
{
    const char* panelName;
    const char* frameName;
    const char* gridName;
    const char* valuesName;
    // Names a list inside TOptDealer, not one of a given model; it is applied as model_->*field.
    // So a panel can be set up before the page has a model.
    TOwnedList<TCodeList> TOptDealer::*field;
    TAddLimitKeyKind kind;
    TAddLimitKeyFilter keys;
    TAddLimitQuestion question;
    bool merge;
    TWinControl* panel = nullptr;
    TStringGrid* grid = nullptr;
    TCustomEdit* values = nullptr;
    TButton* add = nullptr;
    TButton* del = nullptr;
    // Raised when the values edit is left, by adding and deleting, and by a letter or digit typed
    // on a Clip panel. On a panel that merges only a page fill lowers it, as KeyPanelExit returns
    // before it looks at the flag.
    bool changed = false;
    // The records the page was filled with (HeldKeyRecord).
    THeldValues held{};
};

// The first two parts must be given and the third may be missing. The first part takes up to 4
// characters, the others up to 12. So "ab,100" passes, while "abcde,100" is refused because its
// first part has 5.
AnsiString MarketMarginDebtFault(const AnsiString& text)
{
    TStringList parts;
    SplitTextToStrings(WithoutSemicolons(text), parts, true, ',');
    // A part that is absent reads as empty, so the checks below need no test of the count.
    auto part = [&](int i) { return i < parts.Count() ? Trim(parts.Strings(i)) : AnsiString(); };
    if (part(0).empty() || part(1).empty())
        return Text(TextId::AddLimitsParamsBlank);
    if (part(0).size() >= 5)
        return Text(TextId::AddLimitsFirstParamLong);
    if (part(1).size() > 12 || part(2).size() > 12)
        return Text(TextId::AddLimitsOtherParamsLong);
    return {};
}

TAdditionalLimitsPage::TAdditionalLimitsPage(TComponent* owner) : TNodePage(owner)
{
    LoadParts();
    // The window made outside a dialog has not registered the frame
    // classes yet.
    RegisterFrameClasses();
    // Reading a name that is not in the map gives a null pointer, and the casts below then give
    // null as well.
    std::map<std::string, TGridFrame*> frames;
    PlacePageFrames(*this, kPageFramePlaces, [&](const AnsiString& name, TGridFrame* frame) { frames[name] = frame; });
    frmAddCommonSecTrdAcc = dynamic_cast<TfrmTicketJoin*>(frames["frmAddCommonSecTrdAcc"]);
    if (frmAddCommonSecTrdAcc != nullptr)
    {
        // The frame's own handler is saved before it is replaced; strTicketsKeyPress passes on to
        // it the keys it does not refuse.
        frameTicketsKeyPress_ = frmAddCommonSecTrdAcc->strTickets->OnKeyPress;
        frmAddCommonSecTrdAcc->strTickets->OnKeyPress =
            TKeyPressEvent(this, &TAdditionalLimitsPage::strTicketsKeyPress);
    }
    // The table is built once and shared by all pages of this class; each page works on copies of
    // its rows, so control pointers, flags and held values never get into the table.
    static const KeyPanel rows[] = {
#define KEY_PANEL(panel, frame, grid, values, field, kind, keys, question, merge)                                      \
    {#panel,                                                                                                           \
     #frame,                                                                                                           \
     #grid,                                                                                                            \
     #values,                                                                                                          \
     &TOptDealer::field,                                                                                               \
     TAddLimitKeyKind::kind,                                                                                           \
     TAddLimitKeyFilter::keys,                                                                                         \
     TAddLimitQuestion::question,                                                                                      \
     merge},
#include "pages/limits/AdditionalLimitsPanels.def"
    };
    for (const KeyPanel& row : rows)
    {
        auto panel = std::make_unique<KeyPanel>(row);
        panel->panel = dynamic_cast<TWinControl*>(FindComponent(row.panelName));
        // The frame name "none" marks a panel whose controls lie on the page itself and are found
        // there by name. For the others the controls and their handlers are taken from the tag
        // list frame.
        if (AnsiString(row.frameName) != "none")
        {
            auto* frame = dynamic_cast<TTagListFrame*>(frames[row.frameName]);
            if (frame == nullptr)
                continue;
            panel->grid = frame->strGrdTagBoards;
            panel->values = dynamic_cast<TCustomEdit*>(frame->FindComponent(row.valuesName));
            panel->add = frame->bBtnTagBoardsAdd;
            panel->del = frame->bBtnTagBoardsDel;
            // The frame keeps its own entering and Insert and Delete keys.
            panel->grid->OnKeyPress = TKeyPressEvent(this, &TAdditionalLimitsPage::KeyGridKeyPress);
            panel->grid->OnSetEditText = TSetEditEvent(this, &TAdditionalLimitsPage::KeyGridSetEditText);
            panel->grid->OnSelectCell = TSelectCellEvent(this, &TAdditionalLimitsPage::KeyGridSelectCell);
            panel->grid->OnExit = TNotifyEvent(this, &TAdditionalLimitsPage::KeyGridExit);
            panel->values->OnExit = TNotifyEvent(this, &TAdditionalLimitsPage::KeyMemoExit);
            panel->values->OnKeyPress = TKeyPressEvent(this, &TAdditionalLimitsPage::SemicolonKeyPress);
            panel->add->OnClick = TNotifyEvent(this, &TAdditionalLimitsPage::KeyAddClick);
            panel->del->OnClick = TNotifyEvent(this, &TAdditionalLimitsPage::KeyDeleteClick);
        }
        else
        {
            panel->grid = dynamic_cast<TStringGrid*>(FindComponent(row.gridName));
            panel->values = dynamic_cast<TCustomEdit*>(FindComponent(row.valuesName));
            // The button names come from the name of the values edit without its first three
            // letters: "memTags" would give "bBtnTagsAdd" and "bBtnTagsDel".
            const AnsiString base = AnsiString(row.valuesName).substr(3);
            panel->add = dynamic_cast<TButton*>(FindComponent("bBtn" + base + "Add"));
            panel->del = dynamic_cast<TButton*>(FindComponent("bBtn" + base + "Del"));
        }
        // Only a panel with all its controls is kept, which lets the handlers use grid, values and
        // buttons without testing them for null.
        if (panel->panel != nullptr && panel->grid != nullptr && panel->values != nullptr && panel->add != nullptr &&
            panel->del != nullptr)
            panels_.push_back(std::move(panel));
    }
    pcAddLimits->SetActivePage(tsAddREPOBoards);
    pcAddLimitFrames->SetActivePage(tsAddMultiCurrency);
}

// Defined here because KeyPanel is a complete type only in this file, and the unique_ptr members
// need the complete type to delete their panels.
TAdditionalLimitsPage::~TAdditionalLimitsPage() = default;

// Compares the sender with the controls of each panel and gives null for a foreign sender, so
// callers test the result. The pointer stays good for the page's life: panels are owned on the
// heap and are added only in the constructor.
TAdditionalLimitsPage::KeyPanel* TAdditionalLimitsPage::PanelOf(TObject* sender) const
{
    for (const auto& p : panels_)
        if (sender == p->panel || sender == p->grid || sender == p->values || sender == p->add || sender == p->del)
            return p.get();
    return nullptr;
}

// An unknown panel name counts as unchanged.
bool TAdditionalLimitsPage::PanelChanged(const AnsiString& panel) const
{
    for (const auto& p : panels_)
        if (panel == p->panelName)
            return p->changed;
    return false;
}

// Writes the list into the grid in the list's order and keeps the cursor's row where it can. It
// needs a bound model, which the callers have tested.
void TAdditionalLimitsPage::FillKeyGrid(KeyPanel& panel)
{
    const TOwnedList<TCodeList>& list = model_->*panel.field;
    TStringGrid& grid = *panel.grid;
    const int row = grid.Row();
    // While this is up KeyGridSelectCell returns at once; otherwise the page's own move could be
    // refused and lower the panel's changed flag.
    moving_ = true;
    PrepareGridRows(grid, static_cast<int>(list.size()));
    grid.SetCells(0, 0, Text(list.empty() ? TextId::AddLimitsNoTags : TextId::TitleTags));
    for (std::size_t i = 0; i < list.size(); ++i)
        grid.SetCells(0, static_cast<int>(i) + 1, list[i]->code);
    // The old row is kept within the data rows: with a header and three records, an old row 5
    // becomes 3 and an old row 0 becomes 1. An empty list has only row 0 to stand on.
    grid.FocusCell(0, list.empty() ? 0 : std::clamp(row, 1, grid.RowCount() - 1));
    moving_ = false;
    // The select handler was silenced during the move, so the values are shown from here.
    ShowValues(panel, grid.Row());
}

// The row is passed in and not read from the grid, because during a selection event the grid still
// stands on the row being left.
void TAdditionalLimitsPage::ShowValues(KeyPanel& panel, int row)
{
    const TOwnedList<TCodeList>& list = model_->*panel.field;
    if (HasDataRows(*panel.grid) && row >= 1 && row <= static_cast<int>(list.size()))
    {
        panel.values->SetEnabled(true);
        panel.values->SetText(JoinStringsWith(list[static_cast<std::size_t>(row - 1)]->list, ", "));
    }
    else
    {
        // Without a record behind the row the edit is emptied and disabled, so that no values can
        // be typed that belong to no key.
        panel.values->SetText("");
        panel.values->SetEnabled(false);
    }
}

void TAdditionalLimitsPage::FillAdditionalLimitsGrids()
{
    if (model_ == nullptr)
        return;
    for (const auto& p : panels_)
    {
        const TOwnedList<TCodeList>& list = model_->*p->field;
        // MergePanel asks this set whether a record still has the values it was held with.
        p->held.HoldFrom(&list,
                         [&list](THeldValues& held)
                         {
                             for (const auto& record : list)
                                 held.Hold(HeldKeyRecord(*record));
                         });
        // The lists are shown in key order, so that row and record agree.
        if (p->field == &TOptDealer::AddLockedBoards || p->field == &TOptDealer::NonMarginTrdAcc)
            SortRecords(model_->*p->field, CompareCodes);
        FillKeyGrid(*p);
        // FillKeyGrid keeps the old row, but a fill of the page starts on the first record.
        p->grid->FocusCell(0, (model_->*p->field).empty() ? 0 : 1);
        ShowValues(*p, p->grid->Row());
    }
    FillTickers();
}

void TAdditionalLimitsPage::FillTickers()
{
    if (frmAddCommonSecTrdAcc == nullptr)
        return;
    TStringGrid& grid = *frmAddCommonSecTrdAcc->strTickets;
    moving_ = true;
    FillCommonTickerGrid(model_->AddCommonSecTrdacc, grid, false);
    grid.FocusCell(0, model_->AddCommonSecTrdacc.empty() ? 0 : 1);
    moving_ = false;
}

void TAdditionalLimitsPage::FillAdditionalLimitsPage()
{
    if (model_ == nullptr)
        return;
    FillAdditionalLimitsGrids();
    // Setting the check box may raise its click event; with the flag up the handler does not write
    // the value back to the model.
    filling_ = true;
    cBoxAZBUseTotalBalance->SetChecked(model_->UseTotalBalance);
    filling_ = false;
    // Lowered last, so that nothing the fill itself did counts as a change.
    for (const auto& p : panels_)
        p->changed = false;
}

void TAdditionalLimitsPage::KeyGridEnter(TObject* sender)
{
    if (KeyPanel* p = PanelOf(sender))
        UpdateGridEditOption(*p->grid);
}

void TAdditionalLimitsPage::KeyGridKeyDown(TObject* sender, WORD& key, TShiftState)
{
    KeyPanel* p = PanelOf(sender);
    if (p == nullptr)
        return;
    TStringGrid& grid = *p->grid;
    // Keys routed from the cell editor go through the same filter as typed ones, with the same
    // sender, so that PanelOf finds the same panel.
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& c) { KeyGridKeyPress(sender, c); }))
        return;
    if (key == VK_INSERT)
    {
        key = 0;
        p->add->Click();
    }
    else if (key == VK_DELETE)
    {
        // With text in the open cell editor, Delete belongs to the text. Only without an editor,
        // or with a blank one, does it delete the whole record.
        if (grid.EditorMode() && grid.InplaceEditor() != nullptr && !Trim(grid.InplaceEditor()->Text()).empty())
            return;
        key = 0;
        p->del->Click();
    }
}

void TAdditionalLimitsPage::KeyGridKeyPress(TObject* sender, char& key)
{
    KeyPanel* p = PanelOf(sender);
    if (p == nullptr)
        return;
    TStringGrid& grid = *p->grid;
    if (TakeRowKey(grid, key, *p->del))
        return;
    // A plain char may be signed, and characters above 127 would then be negative and miss the
    // test for 32 and above.
    const unsigned char c = static_cast<unsigned char>(key);
    // A tag of four characters takes no fifth one.
    if (p->kind == TAddLimitKeyKind::Tag4 && c >= 32 && grid.EditorMode() && grid.InplaceEditor() != nullptr &&
        grid.InplaceEditor()->Text().size() >= 4 && grid.InplaceEditor()->SelLength() == 0)
    {
        // The test above lets a key pass when part of the text is selected, since the typed
        // character replaces the selection and the tag does not grow.
        key = 0;
        MessageBeep(MB_OK);
        return;
    }
    if (LatinLetterOrDigit(key))
    {
        if (p->keys == TAddLimitKeyFilter::Clip)
            p->changed = true;
        return;
    }
    // Besides letters and digits, code 8 passes on every panel, and codes 3, 22 and 24 on Clip
    // panels only. Other keys are swallowed with a beep.
    const bool passes = key == 8 || (p->keys == TAddLimitKeyFilter::Clip && (key == 3 || key == 22 || key == 24));
    if (!passes)
    {
        key = 0;
        MessageBeep(MB_OK);
    }
}

// Stores the key with each edit of the cell, trimmed and cut: on a Tag4 panel " ABCDE" is stored
// as "ABCD". The list is not sorted here, so the row keeps its record during typing; an emptied
// key stays in the list until KeyGridExit.
void TAdditionalLimitsPage::KeyGridSetEditText(TObject* sender, int, int row, const AnsiString& value)
{
    KeyPanel* p = PanelOf(sender);
    if (p == nullptr || model_ == nullptr || row < 1 || !DataRowCurrent(*p->grid))
        return;
    TOwnedList<TCodeList>& list = model_->*p->field;
    const int index = p->grid->Row() - 1;
    if (index < static_cast<int>(list.size()))
        list[static_cast<std::size_t>(index)]->code = Trim(value).substr(0, p->kind == TAddLimitKeyKind::Tag4 ? 4 : 12);
}

void TAdditionalLimitsPage::KeyGridSelectCell(TObject* sender, int, int row, bool& canSelect)
{
    KeyPanel* p = PanelOf(sender);
    if (p == nullptr || model_ == nullptr || moving_)
        return;
    // On a panel that does not merge, the first move after a change is refused. The flag is
    // lowered and the current row's values are shown again, so the next move goes through.
    if (!p->merge && p->changed)
    {
        p->changed = false;
        canSelect = false;
        ShowValues(*p, p->grid->Row());
        return;
    }
    ShowValues(*p, row);
}

// Drops the records whose key is blank, spaces included, then refills the grid and returns to the
// record the cursor was on.
void TAdditionalLimitsPage::KeyGridExit(TObject* sender)
{
    KeyPanel* p = PanelOf(sender);
    if (p == nullptr || model_ == nullptr || !DataRowCurrent(*p->grid))
        return;
    TOwnedList<TCodeList>& list = model_->*p->field;
    const int index = p->grid->Row() - 1;
    // The record is remembered by its address, because erasing shifts the indexes while the
    // records themselves stay where they are on the heap.
    const TCodeList* kept =
        index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::unique_ptr<TCodeList>& r) { return Trim(r->code).empty(); }),
               list.end());
    FillKeyGrid(*p);
    const int at = kept == nullptr ? -1 : IndexOfRecord(list, kept);
    moving_ = true;
    // A record found again at index 2 gets row 3, one that is gone gives row 1, and an empty list
    // row 0.
    p->grid->FocusCell(0, list.empty() ? 0 : (at >= 0 ? at + 1 : 1));
    moving_ = false;
    ShowValues(*p, p->grid->Row());
}

void TAdditionalLimitsPage::KeyMemoExit(TObject* sender)
{
    KeyPanel* p = PanelOf(sender);
    if (p == nullptr || model_ == nullptr)
        return;
    // Leaving the edit marks the panel as changed even when the text is the same, and the mark is
    // what makes KeyPanelExit sort.
    p->changed = true;
    TOwnedList<TCodeList>& list = model_->*p->field;
    if (!DataRowCurrent(*p->grid) || p->grid->Row() > static_cast<int>(list.size()))
        return;
    const AnsiString text = WithoutSemicolons(p->values->Text());
    // Only this list's values have a fixed form. On a fault the method returns before the store,
    // and the record keeps its earlier values.
    if (p->field == &TOptDealer::AddMarketMarginalZadolg)
    {
        const AnsiString fault = MarketMarginDebtFault(text);
        if (!fault.empty())
        {
            RefuseAt(*p->values, fault);
            return;
        }
    }
    CommaTextToStrings(text, list[static_cast<std::size_t>(p->grid->Row() - 1)]->list, false);
}

void TAdditionalLimitsPage::KeyAddClick(TObject* sender)
{
    KeyPanel* p = PanelOf(sender);
    if (p == nullptr || model_ == nullptr)
        return;
    AnsiString key;
    if (p->kind == TAddLimitKeyKind::Account)
        InputClientCode(Text(TextId::FramesAddingNewElement), Text(TextId::OthersNewSettleTagPrompt), "",
                        QueryCharDelimiter(), key);
    else
        InputSettleTag(Text(TextId::FramesAddingNewElement), Text(TextId::OthersNewSettleTagPrompt), "", key);
    key = Trim(key);
    // An empty answer, or one of spaces only, adds nothing.
    if (key.empty())
        return;
    if (p->kind == TAddLimitKeyKind::Tag4)
        key = key.substr(0, 4);
    // A key that is in the list already is taken here too; KeyPanelExit merges or reports it
    // later.
    TOwnedList<TCodeList>& list = model_->*p->field;
    auto record = std::make_unique<TCodeList>();
    // The address is taken before the record moves into the list; it stays the same through the
    // move and the sort, so the new row can be found by it.
    const TCodeList* added = record.get();
    record->code = key.substr(0, 12);
    list.push_back(std::move(record));
    SortRecords(list, CompareCodes);
    FillKeyGrid(*p);
    moving_ = true;
    p->grid->FocusCell(0, IndexOfRecord(list, added) + 1);
    moving_ = false;
    // FillKeyGrid has shown the values of another row, and the move to the new one was silent. The
    // new record has no values yet, so an empty edit is right for it.
    p->values->SetEnabled(true);
    p->values->SetText("");
    if (p->values->CanFocus())
        p->values->SetFocus();
    p->changed = true;
}

void TAdditionalLimitsPage::KeyDeleteClick(TObject* sender)
{
    KeyPanel* p = PanelOf(sender);
    if (p == nullptr || model_ == nullptr)
        return;
    TOwnedList<TCodeList>& list = model_->*p->field;
    TStringGrid& grid = *p->grid;
    const int row = grid.Row();
    if (!DataRowCurrent(grid) || row > static_cast<int>(list.size()))
        return;
    const TextId question =
        p->question == TAddLimitQuestion::Short ? TextId::AddLimitsDeleteTagShort : TextId::OthersDeleteSettleTag;
    if (ConfirmYesNo(Text(question)) != IDYES)
        return;
    // The editor is closed while the row still has its record; text that reached
    // KeyGridSetEditText after the erase would land in the record that moved up.
    grid.SetEditorMode(false);
    list.erase(list.begin() + (row - 1));
    FillKeyGrid(*p);
    moving_ = true;
    // The cursor goes to the row above: after deleting row 4 it stands on row 3, and after row 1
    // or 2 on row 1.
    grid.FocusCell(0, list.empty() ? 0 : (row <= 2 ? 1 : row - 1));
    moving_ = false;
    ShowValues(*p, grid.Row());
    if (grid.CanFocus())
        grid.SetFocus();
    p->changed = true;
}

void TAdditionalLimitsPage::SortPanel(KeyPanel& panel)
{
    TOwnedList<TCodeList>& list = model_->*panel.field;
    const int index = panel.grid->Row() - 1;
    const TCodeList* kept = DataRowCurrent(*panel.grid) && index < static_cast<int>(list.size())
                                ? list[static_cast<std::size_t>(index)].get()
                                : nullptr;
    SortRecords(list, CompareCodes);
    // The other panels' grids are refilled from their lists but not sorted; this panel comes last,
    // and its cursor is then put back on its record.
    for (const auto& p : panels_)
        if (p.get() != &panel)
            FillKeyGrid(*p);
    FillKeyGrid(panel);
    const int at = kept == nullptr ? -1 : IndexOfRecord(list, kept);
    moving_ = true;
    panel.grid->FocusCell(0, list.empty() ? 0 : (at >= 0 ? at + 1 : 1));
    moving_ = false;
    ShowValues(panel, panel.grid->Row());
}

void TAdditionalLimitsPage::MergePanel(KeyPanel& panel)
{
    TOwnedList<TCodeList>& list = model_->*panel.field;
    std::set<const TCodeList*> merged;
    // Each record takes in the values of later ones with the same key. After an erase j stays,
    // because the next record has slid into its place. Keys A, B, A become A, B, with the values
    // of the third record added to the first.
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size();)
        {
            if (list[j]->code != list[i]->code)
            {
                ++j;
                continue;
            }
            for (int k = 0; k < list[j]->list.Count(); ++k)
                list[i]->list.Add(list[j]->list.Strings(k));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
            merged.insert(list[i].get());
        }
    SortRecords(list, CompareCodes);
    for (const auto& record : list)
    {
        // A key's values as the page was filled with them stay as read: a
        // value the file gave twice or out of order is not the person's.
        if (merged.count(record.get()) == 0 && panel.held.Holds(HeldKeyRecord(*record)))
            continue;
        // The set both sorts the values and drops repeats: "b", "a", " b" become "a", "b". Blank
        // values are left out.
        std::set<AnsiString> values;
        for (int k = 0; k < record->list.Count(); ++k)
            if (!Trim(record->list.Strings(k)).empty())
                values.insert(Trim(record->list.Strings(k)));
        record->list.Clear();
        for (const AnsiString& value : values)
            record->list.Add(value);
    }
    FillKeyGrid(panel);
}

void TAdditionalLimitsPage::KeyPanelExit(TObject* sender)
{
    const TCheckingScope scope(checking_);
    if (!scope.Entered())
        return;
    KeyPanel* p = PanelOf(sender);
    if (p == nullptr || model_ == nullptr)
        return;
    // Merging leaves no key twice, so these panels need no search for a repeated one.
    if (p->merge)
    {
        MergePanel(*p);
        return;
    }
    // Sorting comes before the search, so that the row found is a row of the grid as it is now
    // shown.
    if (p->changed)
    {
        p->changed = false;
        SortPanel(*p);
    }
    const int row = HasDataRows(*p->grid) ? FindDuplicateInGridColumn(*p->grid, 0) : -1;
    if (row < 0)
        return;
    ShowMessage(Text(TextId::DuplicateValue) + p->grid->Cells(0, row));
    // Selecting the node moves the focus, so the cell is focused after it and the user ends up on
    // the repeated key.
    SelectWindowNode(kNode);
    moving_ = true;
    FocusGridCell(*p->grid, 0, row);
    moving_ = false;
    ShowValues(*p, row);
}

void TAdditionalLimitsPage::SemicolonKeyPress(TObject*, char& key)
{
    RefuseSemicolon(key);
}

void TAdditionalLimitsPage::strTicketsKeyPress(TObject* sender, char& key)
{
    if (RefuseSemicolon(key))
        return;
    if (frameTicketsKeyPress_)
        frameTicketsKeyPress_(sender, key);
}

void TAdditionalLimitsPage::cBoxAZBUseTotalBalanceClick(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->UseTotalBalance = cBoxAZBUseTotalBalance->Checked();
}

void TAdditionalLimitsPage::pnlAddCommonSecTrdAccExit(TObject*)
{
    const TCheckingScope scope(checking_);
    if (!scope.Entered())
        return;
    if (model_ == nullptr || frmAddCommonSecTrdAcc == nullptr)
        return;
    TStringGrid& grid = *frmAddCommonSecTrdAcc->strTickets;
    // A grid without data rows is a valid answer and empties the list.
    if (!HasDataRows(grid))
    {
        model_->AddCommonSecTrdacc.clear();
        return;
    }
    auto refuse = [&](int col, int row)
    {
        SelectWindowNode(kNode);
        FocusGridCell(grid, col, row);
    };
    // The check leaves the grid on the bad cell, which is why the refusal takes its column and row
    // from the grid.
    for (int col = 0; col < 3; ++col)
        if (!CheckGridTextColumn(grid, col, 12, true))
        {
            refuse(grid.Col(), grid.Row());
            return;
        }
    // The rows are gathered apart from the model, so a repeated value found below leaves the
    // stored list as it was. Rows with a blank first column are skipped.
    TOwnedList<TThreeCodes> taken;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        if (Trim(grid.Cells(0, row)).empty())
            continue;
        auto record = std::make_unique<TThreeCodes>();
        record->first = grid.Cells(0, row).substr(0, 12);
        record->second = grid.Cells(1, row).substr(0, 12);
        record->third = grid.Cells(2, row).substr(0, 12);
        taken.push_back(std::move(record));
    }
    int col = -1;
    const int row = FindValueInBothColumns(grid, 0, 2, col);
    if (row >= 1)
    {
        ShowMessage(Text(TextId::DuplicateValue) + grid.Cells(0, row));
        refuse(col, row);
        return;
    }
    model_->AddCommonSecTrdacc = std::move(taken);
    SortCommonSecTrdAcc(model_->AddCommonSecTrdacc);
    // The refill shows the tickers in their sorted order. It refills the key panels too and lowers
    // their changed flags.
    FillAdditionalLimitsPage();
}

TAdditionalLimitsPage* MountAdditionalLimitsPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TAdditionalLimitsPage>(sheet, &TAdditionalLimitsPage::FillAdditionalLimitsPage, model);
}

} // namespace scrivel
