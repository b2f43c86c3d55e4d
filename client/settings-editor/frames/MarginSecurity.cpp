/*
 * Runs the modal dialog that edits six lists of allowed securities for a client or template code
 * and a limit kind. Edit copies the caller's margins into working_, Refresh points classList_ and
 * securityList_ at the pair of lists chosen by code row, limit kind and tab, and the handlers of
 * the two frames then change those records directly. The caller's lists are written only by
 * WriteBack, after the dialog ends with OK. HoldWorkingCopy remembers the lists as loaded, so it
 * has to run between copying and the first edit. Both list pointers and the keys of held_ are
 * addresses inside working_, so they are dropped before it is emptied.
 */
#include "frames/MarginSecurity.h"

#include <algorithm>

#include "grids/GridUtils.h"
#include "model/ClientIndex.h"
#include "model/CodeLists.h"
#include "model/RecordList.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "grids/ClassRows.h"
#include "frames/ListMemoHelpers.h"
#include "windows.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Posted when the code row, the limit kind or the tab changed: the lists are
// shown once the change has settled.
constexpr UINT kRefreshMessage = WM_APP + 0x108;
constexpr int kWorkingBuckets = 100000;

// The dialog kept between uses (owned by the application object).
TformDealerEditMarginSecurity* marginSecurity = nullptr;

// Changes only what the grid shows; rows_ keeps the raw code, which Refresh needs to find the
// entry in working_.
AnsiString RowCode(const AnsiString& code)
{
    return code == "<GENERAL>" ? Text(TextId::Step2GlobalRow) : code;
}

// The entries of an index by code, "<GENERAL>" first, equal codes in their
// order.
std::vector<TMarginLimitKindEntry*> SortedEntries(const TFastDEClientMarginLimitKind& index)
{
    // The vector borrows its pointers from the index, so it is good only while the index keeps
    // those entries. Empty slots of the index are skipped.
    std::vector<TMarginLimitKindEntry*> entries;
    for (int i = 0; i < index.GetCount(); ++i)
        if (auto* entry = static_cast<TMarginLimitKindEntry*>(index.GetItem(i)))
            entries.push_back(entry);
    std::stable_sort(entries.begin(), entries.end(), [](const TMarginLimitKindEntry* a, const TMarginLimitKindEntry* b)
                     { return CompareEntryCodes(a->code, b->code) < 0; });
    return entries;
}

// Can return null for an empty slot, so callers test the result before using it.
TDEClientMargin* MarginOf(const TCodeRowsEntry& entry, int i)
{
    return static_cast<TDEClientMargin*>(entry.rows.Items(i));
}

// Returns the first record with the limit kind, or null when the entry has none. Refresh and
// WriteBack both answer null by adding a record of that kind.
TDEClientMargin* FindMargin(const TCodeRowsEntry& entry, int limitKind)
{
    for (int i = 0; i < entry.rows.Count(); ++i)
        if (TDEClientMargin* margin = MarginOf(entry, i); margin != nullptr && margin->LimitKind == limitKind)
            return margin;
    return nullptr;
}

// The six lists, record by record.
void CopySixLists(TDEClientMargin& target, const TDEClientMargin& source)
{
    TMarginRecordLists& to = target.MutableLists();
    const TMarginRecordLists& from = source.Lists();
    CopyAllowedSecurities(to.classValues, from.classValues);
    CopyAllowedSecurities(to.securityValues, from.securityValues);
    CopyAllowedSecurities(to.classAssets, from.classAssets);
    CopyAllowedSecurities(to.securityAssets, from.securityAssets);
    CopyAllowedSecurities(to.classRestShort, from.classRestShort);
    CopyAllowedSecurities(to.securityRestShort, from.securityRestShort);
}

// Empties the lists but leaves the record itself and its other fields in place, which lets
// WriteBack refill existing records instead of replacing them.
void ClearSixLists(TDEClientMargin& margin)
{
    TMarginRecordLists& lists = margin.MutableLists();
    lists.classValues.clear();
    lists.securityValues.clear();
    lists.classAssets.clear();
    lists.securityAssets.clear();
    lists.classRestShort.clear();
    lists.securityRestShort.clear();
}

// Control characters that GridKeyPress hands on to the cell editor unchanged. The value 13 does
// not reach this test from there, because VK_RETURN is handled earlier and returns.
bool PassingKey(char key)
{
    const unsigned char c = static_cast<unsigned char>(key);
    return c == 3 || c == 8 || c == 13 || c == 22 || c == 24;
}

// Only Latin letters and digits count as code characters. GridKeyPress turns a typed underscore,
// space or Cyrillic letter into a zero character, so it never enters the cell.
bool CodeKey(char key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

// The frame's grid (of the one code column) and memo take its whole
// height, the buttons below the grid.
void FitFrameHeight(TfrmClassesWithAllSecurs& frame)
{
    // One column only, scrolled fully left, because the frame here shows just the code; the column
    // argument is therefore ignored in the grid handlers below.
    frame.strGrdClasses->SetColCount(1);
    frame.strGrdClasses->SetLeftCol(0);
    const int height = frame.Height();
    TBitBtn* buttons[] = {frame.bBtnClassAdd, frame.bBtnClassDel};
    const int buttonHeight = frame.bBtnClassAdd->Height();
    // In a frame 200 high with buttons of 25 the grid gets 169 and the buttons start at 175, which
    // leaves a gap of 6 below a grid placed at the top.
    frame.strGrdClasses->SetHeight(height - buttonHeight - 6);
    for (TBitBtn* button : buttons)
        button->SetTop(height - buttonHeight);
    frame.memSecurs->SetHeight(height - frame.memSecurs->Top());
}

} // namespace

// These three names are the parameters of dialogs/FormPublished.h and must be defined above its
// include.
#define FORM_CLASS TformDealerEditMarginSecurity
#define FORM_FIELDS "frames/MarginSecurityFields.def"
#define ROWS_FILE "frames/MarginSecurity.def"
#include "dialogs/FormPublished.h"

TformDealerEditMarginSecurity::TformDealerEditMarginSecurity(TComponent* owner)
    : TForm(owner), working_(std::make_unique<TFastDEClientMarginLimitKind>(kWorkingBuckets))
{
    // The form holds two frames, so their classes are registered before LoadForm builds it. The
    // statements below use controls that exist only once the form is loaded.
    RegisterFrameClasses();
    LoadForm(ClassRows<TformDealerEditMarginSecurity>(), Published());
    bBtnOK->SetHint(Text(TextId::Step2SaveHint));
    bBtnCancel->SetHint(Text(TextId::Step2CancelHint));
    // The order of the two texts matters: the radio routines take the first item as "<ALL>" and
    // the second as the list typed in the memo.
    frmClasses->SetInstanceRadioTexts(AnsiString("|") + Text(TextId::Step2AllOfClass) + "|" +
                                      Text(TextId::Step2ByList));
    frmSecurities->SetInstanceRadioTexts(AnsiString("|") + Text(TextId::Step2AllClasses) + "|" +
                                         Text(TextId::Step2ClassesByList));
    BindFrame(*frmClasses, 0);
    BindFrame(*frmSecurities, 1);
    for (TfrmClassesWithAllSecurs* frame : {frmClasses, frmSecurities})
        FitFrameHeight(*frame);
}

TformDealerEditMarginSecurity::~TformDealerEditMarginSecurity()
{
    // Without this the next EditMarginSecurities would call Edit on a destroyed dialog, as it
    // creates a new one only when the pointer is null.
    if (marginSecurity == this)
        marginSecurity = nullptr;
}

// Both frames are instances of one class, so their events are connected by hand to separate
// handlers. The number which is 0 for the class frame and 1 for the security frame, and the same
// number selects the list, the frame and the changed flag everywhere else.
void TformDealerEditMarginSecurity::BindFrame(TfrmClassesWithAllSecurs& frame, int which)
{
    using Self = TformDealerEditMarginSecurity;
    if (which == 0)
    {
        frame.strGrdClasses->OnKeyPress = TKeyPressEvent(this, &Self::frmClassesstrGrdClassesKeyPress);
        frame.strGrdClasses->OnSelectCell = TSelectCellEvent(this, &Self::frmClassesstrGrdClassesSelectCell);
        frame.strGrdClasses->OnSetEditText = TSetEditEvent(this, &Self::frmClassesstrGrdClassesSetEditText);
        frame.rGrpSecType->OnClick = TNotifyEvent(this, &Self::frmClassesrGrpSecTypeClick);
        frame.rGrpSecType->OnExit = TNotifyEvent(this, &Self::frmClassesrGrpSecTypeExit);
        frame.memSecurs->OnExit = TNotifyEvent(this, &Self::frmClassesmemSecursExit);
        frame.bBtnClassAdd->OnClick = TNotifyEvent(this, &Self::frmClassesbBtnClassAddClick);
        frame.bBtnClassDel->OnClick = TNotifyEvent(this, &Self::frmClassesbBtnClassDelClick);
    }
    else
    {
        frame.strGrdClasses->OnKeyPress = TKeyPressEvent(this, &Self::frmSecuritiesstrGrdClassesKeyPress);
        frame.strGrdClasses->OnSelectCell = TSelectCellEvent(this, &Self::frmSecuritiesstrGrdClassesSelectCell);
        frame.strGrdClasses->OnSetEditText = TSetEditEvent(this, &Self::frmSecuritiesstrGrdClassesSetEditText);
        frame.rGrpSecType->OnClick = TNotifyEvent(this, &Self::frmSecuritiesrGrpSecTypeClick);
        frame.rGrpSecType->OnExit = TNotifyEvent(this, &Self::frmSecuritiesrGrpSecTypeExit);
        frame.memSecurs->OnExit = TNotifyEvent(this, &Self::frmSecuritiesmemSecursExit);
        frame.bBtnClassAdd->OnClick = TNotifyEvent(this, &Self::frmSecuritiesbBtnClassAddClick);
        frame.bBtnClassDel->OnClick = TNotifyEvent(this, &Self::frmSecuritiesbBtnClassDelClick);
    }
    frame.OnExit = TNotifyEvent(this, &Self::frmClassesExit);
}

// --------------------------------------------------------- the working copy

void TformDealerEditMarginSecurity::CopyIn(const TOwnedList<TDEClientMargin>& plain,
                                           const TFastDEClientMarginLimitKind& index, std::uint8_t ownerKind)
{
    // Each plain record becomes a new record under its code and owner kind. Client and template
    // copies share working_, and the owner kind keeps a code used by both apart.
    const auto copy = [&](const TDEClientMargin& margin)
    {
        TMarginLimitKindEntry* entry = working_->FindOrAdd(margin.Code, ownerKind);
        TDEClientMargin* record = NewClientMargin(margin.Code, margin.LimitKind);
        CopySixLists(*record, margin);
        entry->rows.Add(record);
    };
    for (const auto& margin : plain)
        copy(*margin);
    for (int i = 0; i < index.GetCount(); ++i)
    {
        const auto* entry = static_cast<const TMarginLimitKindEntry*>(index.GetItem(i));
        if (entry == nullptr)
            continue;
        // Adds the entry even when it has no records. Load gives such a code a row too, and
        // Refresh could show nothing for it if working_ did not know it.
        working_->FindOrAdd(entry->code, ownerKind);
        for (int r = 0; r < entry->rows.Count(); ++r)
            if (const TDEClientMargin* margin = MarginOf(*entry, r))
            {
                TDEClientMargin* record = NewClientMargin(entry->code, margin->LimitKind);
                CopySixLists(*record, *margin);
                working_->FindOrAdd(entry->code, ownerKind)->rows.Add(record);
            }
    }
}

void TformDealerEditMarginSecurity::HoldWorkingCopy()
{
    // The snapshot is keyed by the address of each list, which works because the records stay
    // where they are until working_ is cleared. Records that Refresh adds later have no snapshot.
    held_.clear();
    for (int i = 0; i < working_->GetCount(); ++i)
        if (const auto* entry = static_cast<const TMarginLimitKindEntry*>(working_->GetItem(i)))
            for (int r = 0; r < entry->rows.Count(); ++r)
                if (const TDEClientMargin* margin = MarginOf(*entry, r))
                {
                    const TMarginRecordLists& lists = margin->Lists();
                    for (const TOwnedList<TAllowedSecurity>* list :
                         {&lists.classValues, &lists.securityValues, &lists.classAssets, &lists.securityAssets,
                          &lists.classRestShort, &lists.securityRestShort})
                        held_[list] = HeldSecurities(*list);
                }
}

const THeldValues& TformDealerEditMarginSecurity::HeldOf(const TOwnedList<TAllowedSecurity>* list) const
{
    // Returned by reference for a list without a snapshot, so it has to outlive the call. Looking
    // up with find also avoids adding an entry to held_.
    static const THeldValues none;
    const auto found = held_.find(list);
    return found == held_.end() ? none : found->second;
}

void TformDealerEditMarginSecurity::WriteBack(TOwnedList<TDEClientMargin>& clientMargins,
                                              TFastDEClientMarginLimitKind& clientIndex,
                                              TOwnedList<TDEClientMargin>& templateMargins,
                                              TFastDEClientMarginLimitKind& templateIndex)
{
    // All target lists are emptied before anything is copied, so what they hold afterwards comes
    // from the working copy alone. Records are not removed, even when their lists end up empty.
    for (auto* plain : {&clientMargins, &templateMargins})
        for (const auto& margin : *plain)
            ClearSixLists(*margin);
    for (auto* index : {&clientIndex, &templateIndex})
        for (int i = 0; i < index->GetCount(); ++i)
            if (const auto* entry = static_cast<const TMarginLimitKindEntry*>(index->GetItem(i)))
                for (int r = 0; r < entry->rows.Count(); ++r)
                    if (TDEClientMargin* margin = MarginOf(*entry, r))
                        ClearSixLists(*margin);

    for (int i = 0; i < working_->GetCount(); ++i)
    {
        const auto* entry = static_cast<const TMarginLimitKindEntry*>(working_->GetItem(i));
        if (entry == nullptr)
            continue;
        // Owner kind 1 is a client and 2 a template, as Load passes them to CopyIn.
        const bool client = entry->ownerKind == 1;
        for (int r = 0; r < entry->rows.Count(); ++r)
        {
            const TDEClientMargin* source = MarginOf(*entry, r);
            if (source == nullptr)
                continue;
            TDEClientMargin* target = nullptr;
            // The limit kind alone decides where a record is stored, not the place CopyIn took it
            // from. Kind 0 goes to the plain list, any other kind to the index: for client code
            // ABC, kind 0 lands in clientMargins and kind 2 under the ABC entry of clientIndex.
            if (source->LimitKind == 0)
            {
                TOwnedList<TDEClientMargin>& plain = client ? clientMargins : templateMargins;
                for (const auto& margin : plain)
                    if (AnsiString(margin->Code) == entry->code && margin->LimitKind == 0)
                    {
                        target = margin.get();
                        break;
                    }
                // A code with no kind 0 record in the plain list gets one here. This happens, for
                // example, when Refresh created the record for a code known only from the index.
                if (target == nullptr)
                    target = AddRecord(plain, NewClientMargin(entry->code, 0));
            }
            else
            {
                TFastDEClientMarginLimitKind& index = client ? clientIndex : templateIndex;
                // The entry is created when the index lacks the code, which can happen for a code
                // that came from the plain list with a kind other than 0.
                TMarginLimitKindEntry* owner = index.FindOrAdd(entry->code, entry->ownerKind);
                target = FindMargin(*owner, source->LimitKind);
                if (target == nullptr)
                {
                    target = NewClientMargin(entry->code, source->LimitKind);
                    owner->rows.Add(target);
                }
            }
            CopySixLists(*target, *source);
        }
    }
}

void TformDealerEditMarginSecurity::Load(const TOwnedList<TDEClientMargin>& clientMargins,
                                         const TFastDEClientMarginLimitKind& clientIndex,
                                         const TOwnedList<TDEClientMargin>& templateMargins,
                                         const TFastDEClientMarginLimitKind& templateIndex,
                                         const AnsiString& limitKinds)
{
    // Templates come first, then clients, each group sorted by itself. Templates "<GENERAL>" and B
    // with clients "<GENERAL>" and A give the rows "<GENERAL>", B, "<GENERAL>", A, and the owner
    // kind in rows_ tells the two general rows apart. Codes found only in the plain lists get no
    // row but are still copied and written back.
    rows_.clear();
    for (const TMarginLimitKindEntry* entry : SortedEntries(templateIndex))
        rows_.emplace_back(entry->code, std::uint8_t{2});
    for (const TMarginLimitKindEntry* entry : SortedEntries(clientIndex))
        rows_.emplace_back(entry->code, std::uint8_t{1});
    // This grid has no title row, so rows_[i] stands in grid row i. One blank row remains when
    // there are no codes, and Refresh ignores it because the row number is not below the size of
    // rows_.
    strGrdClients->SetRowCount(std::max<int>(1, static_cast<int>(rows_.size())));
    strGrdClients->SetCells(0, 0, "");
    for (std::size_t i = 0; i < rows_.size(); ++i)
        strGrdClients->SetCells(0, static_cast<int>(i), RowCode(rows_[i].first));
    strGrdClients->FocusCell(0, 0);
    // The combo is filled before Refresh, which reads the limit kind from its text.
    FillLimitKindCombo(*cBoxLimitKind, "", limitKinds);

    working_->Clear();
    CopyIn(clientMargins, clientIndex, 1);
    CopyIn(templateMargins, templateIndex, 2);
    // Taken after both copies and before Refresh, so it covers exactly the records that were
    // loaded, unedited.
    HoldWorkingCopy();
    Refresh();
}

bool TformDealerEditMarginSecurity::Edit(TOwnedList<TDEClientMargin>& clientMargins,
                                         TFastDEClientMarginLimitKind& clientIndex,
                                         TOwnedList<TDEClientMargin>& templateMargins,
                                         TFastDEClientMarginLimitKind& templateIndex, const AnsiString& limitKinds)
{
    Load(clientMargins, clientIndex, templateMargins, templateIndex, limitKinds);
    const bool saved = ShowModal() == mrOk;
    // Any other way of closing leaves the caller's four arguments as they were, since editing
    // touches only working_.
    if (saved)
        WriteBack(clientMargins, clientIndex, templateMargins, templateIndex);
    // The pointers are reset before the records they point into go away. The handlers test for
    // null, so an event that arrives after the dialog has closed finds no list to work on.
    classList_ = securityList_ = nullptr;
    held_.clear();
    working_->Clear();
    return saved;
}

// ------------------------------------------------------------- showing

void TformDealerEditMarginSecurity::PostRefresh()
{
    PostMessageA(Handle(), kRefreshMessage, 0, 0);
}

LRESULT TformDealerEditMarginSecurity::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kRefreshMessage)
    {
        Refresh();
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

// Reads the tab, limit kind and code row from the controls, finds or adds the matching record, and
// shows its two lists. It can run repeatedly, because edits already live in the records and only
// the display is rebuilt.
void TformDealerEditMarginSecurity::Refresh()
{
    tab_ = std::max(0, tcSecType->ActivePageIndex());
    const AnsiString kind = cBoxLimitKind->Text();
    // Drops the first character and reads the rest as a number: T2 gives 2. An empty or
    // one-character text, or a rest that is not a number, gives 0.
    limitKind_ = kind.size() > 1 ? StrToIntDef(kind.substr(1), 0) : 0;
    const int row = strGrdClients->Row();
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    code_ = rows_[static_cast<std::size_t>(row)].first;
    ownerKind_ = rows_[static_cast<std::size_t>(row)].second;
    TMarginLimitKindEntry* entry = working_->Find(code_, ownerKind_);
    // Also covers a posted refresh that is handled after Edit has emptied working_, when rows_ is
    // still filled.
    if (entry == nullptr)
        return;
    TDEClientMargin* margin = FindMargin(*entry, limitKind_);
    if (margin == nullptr)
    {
        // The frames need real lists to edit, so a limit kind the code does not have yet gets an
        // empty record. It has no snapshot, so none of its codes counts as held.
        margin = NewClientMargin(code_, limitKind_);
        entry->rows.Add(margin);
    }
    static const TextId kTitles[3][2] = {
        {TextId::Step2MarginClassTitle, TextId::Step2MarginSecurityTitle},
        {TextId::Step2AssetClassTitle, TextId::Step2AssetSecurityTitle},
        {TextId::Step2RestShortClassTitle, TextId::Step2RestShortSecurityTitle},
    };
    const int tab = std::min(tab_, 2);
    // From here on the frames edit this record in place. Tab 0 shows the values, tab 1 the assets,
    // and any later tab the rest and short lists.
    classList_ = tab == 0   ? &margin->MutableLists().classValues
                 : tab == 1 ? &margin->MutableLists().classAssets
                            : &margin->MutableLists().classRestShort;
    securityList_ = tab == 0   ? &margin->MutableLists().securityValues
                    : tab == 1 ? &margin->MutableLists().securityAssets
                               : &margin->MutableLists().securityRestShort;
    for (int which = 0; which < 2; ++which)
    {
        TStringList codes;
        for (const auto& item : *ShownList(which))
            codes.Add(item->classCode);
        TStringGrid& grid = *FrameOf(which).strGrdClasses;
        FillCodeListGrid(grid, codes, Text(which == 0 ? TextId::Step2ClassColumn : TextId::Step2SecurityColumn));
        // A false flag makes the call only show the row, without re-sorting the list as it would
        // after an edit. Row 1 is the first data row; 0 is passed when the grid has only its
        // title.
        bool none = false;
        ClassesWithSecuritiesSelectRow(FrameOf(which), *ShownList(which), grid.RowCount() > 1 ? 1 : 0, true, none,
                                       nullptr);
    }
    lblClassTitle->SetCaption(Text(kTitles[tab][0]));
    lblSecurityTitle->SetCaption(Text(kTitles[tab][1]));
    // Cleared last, so the newly shown lists start as unchanged whatever the refill above
    // triggered.
    changed_[0] = changed_[1] = false;
}

// The event comes before the grid moves, so Row() still gives the old row here. The posted message
// makes Refresh run after the move and read the new one.
void TformDealerEditMarginSecurity::strGrdClientsSelectCell(TObject*, int, int, bool&)
{
    PostRefresh();
}

void TformDealerEditMarginSecurity::cBoxLimitKindChange(TObject*)
{
    PostRefresh();
}

void TformDealerEditMarginSecurity::tcSecTypeChange(TObject*)
{
    PostRefresh();
}

// Runs before the page changes, while the list pointers still belong to the old tab. Taking the
// focus fires the exit handlers at once, so the edits reach the old lists; the posted Refresh
// switches the pointers afterwards. SetFocus raises an error on a control that cannot take the
// focus, hence the test.
void TformDealerEditMarginSecurity::tcSecTypeChanging(TObject*, bool&)
{
    // The frame being edited is left first and stores its edits.
    if (tcSecType->CanFocus())
        tcSecType->SetFocus();
}

// ------------------------------------------------------------ the frames

void TformDealerEditMarginSecurity::GridKeyPress(int which, char& key)
{
    TfrmClassesWithAllSecurs& frame = FrameOf(which);
    TStringGrid& grid = *frame.strGrdClasses;
    // Enter closes the editor and goes one row down, staying put on the last row. The move enters
    // another row, so a changed list is re-sorted by GridSelectCell.
    if (key == VK_RETURN)
    {
        grid.SetEditorMode(false);
        if (grid.Row() + 1 < grid.RowCount())
            grid.FocusCell(grid.Col(), grid.Row() + 1);
        return;
    }
    if (key == VK_ESCAPE)
    {
        // Escape removes a row only while its cell is being edited and is still blank, as after an
        // abandoned entry. It goes through the delete button, so the usual question is asked.
        // Title rows are excluded.
        if (grid.EditorMode() && grid.Row() >= grid.FixedRows() && grid.Row() > 0 &&
            Trim(grid.Cells(0, grid.Row())).empty())
            frame.bBtnClassDel->Click();
        return;
    }
    if (CodeKey(key))
    {
        // The flag makes the next row entry re-sort the list, since a changed code may belong in
        // another place.
        changed_[which] = true;
        return;
    }
    if (!PassingKey(key))
        key = '\0';
}

void TformDealerEditMarginSecurity::GridSelectCell(int which, int row, bool& canSelect)
{
    // There is no list until Refresh has found a record, yet the grid can already report a
    // selection while the form is being set up.
    if (ShownList(which) == nullptr)
        return;
    ClassesWithSecuritiesSelectRow(FrameOf(which), *ShownList(which), row, canSelect, changed_[which], nullptr);
}

void TformDealerEditMarginSecurity::GridSetEditText(int which, int row, const AnsiString& value)
{
    TOwnedList<TAllowedSecurity>* list = ShownList(which);
    // The code goes into the record as it is typed, without waiting for the row to be left. Only
    // the first 20 characters are kept, so a text of 25 loses its last 5 in the record.
    if (TAllowedSecurity* security = RecordOnGridRow(list, row))
        security->classCode = value.substr(0, 20);
}

void TformDealerEditMarginSecurity::RadioClick(int which)
{
    ClassesWithSecuritiesRadioClick(FrameOf(which), changed_[which]);
}

void TformDealerEditMarginSecurity::RadioExit(int which)
{
    // Storing is requested on every exit, and ClassesWithSecuritiesStoreRow itself leaves the
    // record alone when radio group and memo still show its list.
    if (ShownList(which) != nullptr)
        ClassesWithSecuritiesStoreRow(FrameOf(which), true, *ShownList(which));
}

void TformDealerEditMarginSecurity::MemoExit(int which)
{
    TAllowedSecurity* security = RecordOnGridRow(ShownList(which), FrameOf(which).strGrdClasses->Row());
    // A row the person only passed through keeps its list as read.
    if (security == nullptr || ShowsRecordList(FrameOf(which), *security))
        return;
    // Set only after the comparison above, so passing through the memo does not cause a re-sort.
    changed_[which] = true;
    security->list = NormalizeSortedList(FrameOf(which).memSecurs->Lines().Text(), false);
}

void TformDealerEditMarginSecurity::AddClick(int which)
{
    TfrmClassesWithAllSecurs& frame = FrameOf(which);
    if (ShownList(which) != nullptr &&
        AddSecurityToGridList(*ShownList(which), *frame.strGrdClasses, *frame.memSecurs, frame.rGrpSecType,
                              which == 1, false, true) != 0)
        changed_[which] = true;
}

void TformDealerEditMarginSecurity::DelClick(int which)
{
    TfrmClassesWithAllSecurs& frame = FrameOf(which);
    TOwnedList<TAllowedSecurity>* list = ShownList(which);
    // The record deleted takes its hold along: a class added again holds
    // nothing of it.
    if (list != nullptr && DeleteGridListItem(*list, *frame.strGrdClasses, frame.bBtnClassDel, &held_[list]) != 0)
        changed_[which] = true;
}

void TformDealerEditMarginSecurity::frmClassesExit(TObject*)
{
    // The rows are classes, so unknown ones are reported too, except those the snapshot holds from
    // loading. There is no page tree to move in, hence the null tree and the index -1. The result
    // can be dropped because the check itself shows the message and returns the user to the grid.
    if (classList_ != nullptr)
        ClassesWithSecuritiesCheck(*frmClasses, *classList_, changed_[0], nullptr, false, -1, HeldOf(classList_));
}

// Writes the eight event handlers of one frame, each passing its frame number to the shared
// method. The names are pasted from the frame's name and must match those connected in BindFrame.
#define STEP2_MARGIN_FRAME_BODIES(frame, which)                                                                       \
    void TformDealerEditMarginSecurity::frame##strGrdClassesKeyPress(TObject*, char& key) { GridKeyPress(which, key); } \
    void TformDealerEditMarginSecurity::frame##strGrdClassesSelectCell(TObject*, int, int row, bool& canSelect)       \
    {                                                                                                                 \
        GridSelectCell(which, row, canSelect);                                                                        \
    }                                                                                                                 \
    void TformDealerEditMarginSecurity::frame##strGrdClassesSetEditText(TObject*, int, int row, const AnsiString& value) \
    {                                                                                                                 \
        GridSetEditText(which, row, value);                                                                           \
    }                                                                                                                 \
    void TformDealerEditMarginSecurity::frame##rGrpSecTypeClick(TObject*) { RadioClick(which); }                      \
    void TformDealerEditMarginSecurity::frame##rGrpSecTypeExit(TObject*) { RadioExit(which); }                        \
    void TformDealerEditMarginSecurity::frame##memSecursExit(TObject*) { MemoExit(which); }                           \
    void TformDealerEditMarginSecurity::frame##bBtnClassAddClick(TObject*) { AddClick(which); }                       \
    void TformDealerEditMarginSecurity::frame##bBtnClassDelClick(TObject*) { DelClick(which); }

STEP2_MARGIN_FRAME_BODIES(frmClasses, 0)
STEP2_MARGIN_FRAME_BODIES(frmSecurities, 1)

bool EditMarginSecurities(TOwnedList<TDEClientMargin>& clientMargins, TFastDEClientMarginLimitKind& clientIndex,
                          TOwnedList<TDEClientMargin>& templateMargins, TFastDEClientMarginLimitKind& templateIndex,
                          const AnsiString& limitKinds)
{
    // The dialog is created on first use and then reused; Edit loads it afresh each time and
    // empties the working copy at the end, so no margins carry over from one call to the next.
    if (marginSecurity == nullptr)
        marginSecurity = new TformDealerEditMarginSecurity(Application);
    return marginSecurity->Edit(clientMargins, clientIndex, templateMargins, templateIndex, limitKinds);
}

} // namespace scrivel
