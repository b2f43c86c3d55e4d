/*
 * Edits the settings kept for each user: a list of users on one side, the chosen user's flags,
 * limits, account lists, board lists, flood control, pre-trade tags and commission on the other.
 * Choosing a row leads through ShowRow to ShowUser or ClearUser, which fill the controls with
 * filling_ raised. The editors store into the record when left, and most then call ShowAgain,
 * which reloads the page by user id. Pre-trade tags and client flood control lie in separate model
 * lists keyed by that id. CurrentUser stands before each store, so without a chosen user nothing
 * is written.
 */
#include "pages/clients/UsersPage.h"

#include "pages/PageGrids.h"
#include "pages/PageKeys.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "dialogs/Dialogs.h"
#include "dialogs/Searching.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/FrameSetHelpers.h"
#include "frames/PanelChecks.h"
#include "frames/RowAdders.h"
#include "frames/classes/ClassInstrumentFrames.h"
#include "frames/classes/ClassListFrames.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/lists/TagFrames.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "host/HostServices.h"
#include "model/CodeLists.h"
#include "model/CodeValidators.h"
#include "model/ListOrderings.h"
#include "model/SectionRules.h"
#include "pages/CommissionTypeGrid.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "pages/clients/ClientSubstPage.h"
#include "text/TextUtils.h"

#define PAGE_CLASS TUsersPage
#define PAGE_ROWS "pages/clients/UsersPage.def"
#define PAGE_HANDLERS "pages/clients/UsersPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/clients/UsersPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

constexpr char kTabKey = 9;

// Zero and the not-set -1 are both shown as an empty edit; a value such as 5 is shown as its
// number. The bound of 1e-13 treats rounding remains as zero.
AnsiString ShownNumber(double value)
{
    return value > 1e-13 ? FloatToStr(value) : AnsiString();
}

void Selecting(TGridFrame& frame, const std::function<void()>& f)
{
    // Restoring the earlier value lets these calls nest without the inner one ending the outer
    // one's quiet.
    const bool was = frame.Selecting;
    frame.Selecting = true;
    f();
    frame.Selecting = was;
}

void Refused(char& key)
{
    key = 0;
    MessageBeep(MB_OK);
}

} // namespace

// ------------------------------------------------------------ board lists

// One of the user's two board lists on its frame: classes with settle
// codes, the selected row's instruments in the memo. A change (typed code,
// memo left, row added or deleted) is put in order when the next row is
// chosen: that first move is refused and the list shown sorted.
class TUserBoardBinding
{
public:
    // Keeps which list of the user to edit, not the list itself, because the chosen user changes
    // while the binding stays. Frame and page are held by reference, so both must live as long as
    // the binding does.
    TUserBoardBinding(TfrmUserBoardList& frame, TOwnedList<TAllowedSecurity> TUserDE::*field, TUsersPage& page)
        : frame_(frame), field_(field), page_(page)
    {
        TStringGrid& grid = *frame_.strGrdBoardList;
        grid.OnSelectCell = TSelectCellEvent(this, &TUserBoardBinding::SelectCell);
        grid.OnSetEditText = TSetEditEvent(this, &TUserBoardBinding::SetEditText);
        grid.OnKeyPress = TKeyPressEvent(this, &TUserBoardBinding::KeyPress);
        grid.OnExit = TNotifyEvent(this, &TUserBoardBinding::GridExit);
        frame_.memBoardList->OnExit = TNotifyEvent(this, &TUserBoardBinding::MemoExit);
        frame_.bBtnBoardListAdd->OnClick = TNotifyEvent(this, &TUserBoardBinding::AddClick);
        frame_.bBtnBoardListDel->OnClick = TNotifyEvent(this, &TUserBoardBinding::DelClick);
        frame_.OnExit = TNotifyEvent(this, &TUserBoardBinding::FrameExit);
    }

    void ClearChanged() { changed_ = false; }

    // The item to select is found by address, and null selects the first row. Without a user the
    // count is 0, which leaves the two "none" titles and an empty, disabled memo.
    void Fill(const TAllowedSecurity* select)
    {
        TStringGrid& grid = *frame_.strGrdBoardList;
        TOwnedList<TAllowedSecurity>* list = List();
        const int count = list != nullptr ? static_cast<int>(list->size()) : 0;
        // Selecting is up for the whole refill, so SelectCell returns at once. It would otherwise
        // take the focus move for a person's choice and might refuse it.
        Selecting(frame_,
                  [&]
                  {
                      grid.SetEditorMode(false);
                      SetDataRows(grid, count);
                      grid.SetCells(0, 0, Text(count > 0 ? TextId::TitleClass : TextId::NoClasses));
                      grid.SetCells(1, 0,
                                    Text(count > 0 ? TextId::PeopleTitleSettleCode : TextId::PeopleNoSettleCodes));
                      int row = count > 0 ? 1 : 0;
                      for (int i = 0; i < count; ++i)
                      {
                          grid.SetCells(0, i + 1, (*list)[i]->classCode);
                          grid.SetCells(1, i + 1, (*list)[i]->trdAcc);
                          if ((*list)[i].get() == select)
                              row = i + 1;
                      }
                      // The column stays where the person was, so a refill after an edit does not
                      // throw the cursor back to the class column.
                      grid.FocusCell(row == 0 ? 0 : grid.Col(), row);
                  });
        ShowMemo();
    }

private:
    // Looked up at each call. The address belongs to a record in the model's user list and must
    // not be kept over a change of user.
    TOwnedList<TAllowedSecurity>* List() const
    {
        TUserDE* user = page_.CurrentUser();
        return user != nullptr ? &(user->*field_) : nullptr;
    }

    // Row r stands for item r - 1, which holds only while grid and list have the same order. That
    // is why the code that sorts or erases the list calls Fill right after it.
    TAllowedSecurity* Current() const
    {
        TOwnedList<TAllowedSecurity>* list = List();
        const int row = frame_.strGrdBoardList->Row();
        if (list == nullptr || !HasDataRows(*frame_.strGrdBoardList) || row < 1 || row > static_cast<int>(list->size()))
            return nullptr;
        return (*list)[row - 1].get();
    }

    void ShowMemo()
    {
        TAllowedSecurity* item = Current();
        frame_.memBoardList->SetText(item != nullptr ? item->list : AnsiString());
        frame_.memBoardList->SetEnabled(item != nullptr);
    }

    // The change put in order: the list sorted, the grid refilled with the
    // same item selected.
    void Resort()
    {
        TOwnedList<TAllowedSecurity>* list = List();
        if (list == nullptr)
            return;
        // Taken before the sort, because afterwards the selected row would point at whatever item
        // has moved there. Fill then looks for the address.
        TAllowedSecurity* item = Current();
        SortAllowedSecurities(*list);
        Fill(item);
    }

    void SelectCell(TObject*, int col, int row, bool& canSelect)
    {
        TStringGrid& grid = *frame_.strGrdBoardList;
        if (frame_.Selecting)
            return;
        SetGridEditable(grid, col == 0);
        // A move within the row keeps the same item, so neither the memo nor a pending change is
        // touched.
        if (row == grid.Row())
            return;
        if (changed_)
        {
            // Cleared before the refusal, so the second attempt to move goes through.
            changed_ = false;
            canSelect = false;
            Resort();
            return;
        }
        TOwnedList<TAllowedSecurity>* list = List();
        // The grid is still on the old row during this event, so the item comes from the row
        // parameter and not from Current().
        TAllowedSecurity* item =
            list != nullptr && row >= 1 && row <= static_cast<int>(list->size()) ? (*list)[row - 1].get() : nullptr;
        frame_.memBoardList->SetText(item != nullptr ? item->list : AnsiString());
        frame_.memBoardList->SetEnabled(item != nullptr);
    }

    // Typed text goes into the selected item at each change, cut to 20 characters, without waiting
    // for the cell to be left. This is why a later sort can refill the grid without losing it.
    void SetEditText(TObject*, int col, int, const AnsiString& value)
    {
        if (TAllowedSecurity* item = Current())
        {
            if (col == 0)
                item->classCode = value.substr(0, 20);
            else if (col == 1)
                item->trdAcc = value.substr(0, 20);
        }
    }

    void KeyPress(TObject*, char& key)
    {
        TStringGrid& grid = *frame_.strGrdBoardList;
        // Tab is swallowed, so it has no effect inside the grid.
        if (key == kTabKey)
        {
            key = 0;
            return;
        }
        if (key == kEnter)
        {
            grid.SetEditorMode(false);
            if (grid.Row() < grid.RowCount() - 1)
                grid.SetRow(grid.Row() + 1);
            key = 0;
            return;
        }
        if (key == kEscape)
        {
            // Escape in an emptied class cell works as the Delete button; otherwise the key goes
            // on unchanged.
            if (grid.EditorMode() && grid.Col() == 0 && Trim(EditedText(grid)).empty())
            {
                key = 0;
                frame_.bBtnBoardListDel->Click();
            }
            return;
        }
        // The class is chosen through Add, never typed.
        if (grid.Col() == 0)
        {
            if (LatinLetterOrDigit(key) || PassingControlKey(key))
                key = 0;
            return;
        }
        // Only typing in the settle code gets this far. It marks the list as out of order, since
        // the sort may depend on that code.
        if (LatinLetterOrDigit(key))
            changed_ = true;
        else if (!PassingControlKey(key))
            key = 0;
    }

    void MemoExit(TObject*)
    {
        TAllowedSecurity* item = Current();
        if (item == nullptr)
            return;
        // Refused text returns before anything is stored, so the item keeps its former
        // instruments.
        if (RefuseUnstorableText(frame_.memBoardList->Text(), *frame_.memBoardList))
            return;
        changed_ = true;
        // The memo is given the stored form back, so that what is seen is what the item holds.
        item->list = NormalizeSortedListCase(frame_.memBoardList->Text(), true, true);
        frame_.memBoardList->SetText(item->list);
    }

    void GridExit(TObject*)
    {
        TOwnedList<TAllowedSecurity>* list = List();
        if (list == nullptr)
            return;
        TAllowedSecurity* item = Current();
        const auto before = list->size();
        // Items without a class are dropped when the grid is left. If any went, the selected one
        // may be among them, so its address is given up below and the first row is selected.
        list->erase(
            std::remove_if(list->begin(), list->end(), [](const auto& s) { return Trim(s->classCode).empty(); }),
            list->end());
        if (list->size() != before)
            item = nullptr;
        Fill(item);
    }

    void AddClick(TObject*)
    {
        TOwnedList<TAllowedSecurity>* list = List();
        if (list == nullptr)
            return;
        const AnsiString code = Trim(SelectClassCode());
        // An empty answer means no class was chosen, and the list stays as it is.
        if (code.empty())
            return;
        auto item = std::make_unique<TAllowedSecurity>();
        item->classCode = code.substr(0, 20);
        // The raw address is taken before the item is moved into the list. It is how Fill finds
        // the new item after the sort has placed it.
        TAllowedSecurity* added = item.get();
        list->push_back(std::move(item));
        SortAllowedSecurities(*list);
        Fill(added);
        frame_.memBoardList->Clear();
        frame_.memBoardList->SetEnabled(true);
        if (frame_.memBoardList->CanFocus())
            frame_.memBoardList->SetFocus();
        // A settle code is still to be typed, so the list is sorted again at the next move or when
        // the frame is left. The same class may be added several times: the settle code tells such
        // items apart, and FrameExit reports equal pairs.
        changed_ = true;
    }

    void DelClick(TObject*)
    {
        TOwnedList<TAllowedSecurity>* list = List();
        if (list == nullptr || Current() == nullptr)
            return;
        if (ConfirmYesNo(Text(TextId::FramesDeleteClass)) != IDYES)
            return;
        // Current() was not null, so the row lies between 1 and the list's size and the index is
        // in range.
        list->erase(list->begin() + (frame_.strGrdBoardList->Row() - 1));
        Fill(nullptr);
        if (list->empty())
            frame_.strGrdBoardList->SetCells(0, 0, Text(TextId::NoClasses));
        changed_ = true;
    }

    void FrameExit(TObject*)
    {
        TOwnedList<TAllowedSecurity>* list = List();
        if (list == nullptr)
            return;
        // A pending sort is done before the check. The row reported below is the list index plus
        // one, which is right only when the grid shows the list's present order.
        if (changed_)
        {
            changed_ = false;
            Resort();
        }
        TStringGrid& grid = *frame_.strGrdBoardList;
        // Class and settle code together make the key: A/X1 and A/X2 may stand side by side, a
        // second A/X1 is reported. The first bad item ends the check, and nothing is removed from
        // the list.
        std::set<std::pair<AnsiString, AnsiString>> pairs;
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            const TAllowedSecurity& item = *(*list)[i];
            const int row = static_cast<int>(i) + 1;
            AnsiString message;
            if (!ClassExists(item.classCode))
                message = Text(TextId::PeopleClassMissing) + item.classCode + Text(TextId::PeopleClassMissingTail);
            else if (!pairs.insert({item.classCode, item.trdAcc}).second)
                message = Text(TextId::PageDuplicateValue) + item.classCode + "/" + item.trdAcc;
            else
                continue;
            ShowMessage(message);
            // SelectCell is muted during this move, so the memo of the reported row is filled by
            // the call that follows.
            Selecting(frame_, [&] { FocusGridCell(grid, 0, row); });
            ShowMemo();
            SelectWindowNode(TUsersPage::kNode);
            return;
        }
    }

    TfrmUserBoardList& frame_;
    TOwnedList<TAllowedSecurity> TUserDE::*field_;
    TUsersPage& page_;
    // Set when the list may be out of order; cleared by the refused move, by leaving the frame and
    // by ClearChanged after a load.
    bool changed_ = false;
};

// ------------------------------------------------------------------ page

TUsersPage::TUsersPage(TComponent* owner) : TNodePage(owner)
{
    // The parts are loaded before the frames are tested and wired. A frame that is null afterwards
    // gets no binding or handler, and the methods below test for that.
    LoadParts();
    if (frmUBL != nullptr)
        boards_ = std::make_unique<TUserBoardBinding>(*frmUBL, &TUserDE::Security, *this);
    if (frmUBLRest != nullptr)
        restBoards_ = std::make_unique<TUserBoardBinding>(*frmUBLRest, &TUserDE::RestSecurity, *this);
    if (frmUserFloodControlOrders != nullptr)
        frmUserFloodControlOrders->OnExit = TNotifyEvent(this, &TUsersPage::frmUserFloodControlOrdersExit);
    if (frmUserFloodControlOnClients != nullptr)
        frmUserFloodControlOnClients->OnExit = TNotifyEvent(this, &TUsersPage::frmUserFloodControlOnClientsExit);
    if (frmUserPreTrade != nullptr)
    {
        // The exit is taken from the grid and not from the whole frame. Going from the grid to the
        // frame's own buttons thus stores the typed cells before Add or Delete fills the grid
        // again from the records.
        frmUserPreTrade->strGrid->OnExit = TNotifyEvent(this, &TUsersPage::frmUserPreTradeExit);
        frmUserPreTrade->bBtnAdd->OnClick = TNotifyEvent(this, &TUsersPage::PreTradeAddClick);
        frmUserPreTrade->bBtnDel->OnClick = TNotifyEvent(this, &TUsersPage::PreTradeDelClick);
    }
    if (frmClassesWithoutOrderCheck != nullptr)
        frmClassesWithoutOrderCheck->OnExit = TNotifyEvent(this, &TUsersPage::frmClassesWithoutOrderCheckExit);
    // The order of the two lines matters: ShowUser and the change handler take index 1 as
    // TradeCommissionFlag set and index 0 as not set.
    cBoxUserComisVoiceInCurr->Items().Clear();
    cBoxUserComisVoiceInCurr->Items().Add(Text(TextId::PeopleVoiceFixed));
    cBoxUserComisVoiceInCurr->Items().Add(Text(TextId::FrameSetRepoPerTrade));
    pcUserSettings->SetActivePage(tsUserBoards);
}

// Defined here because the board bindings are held by unique_ptr, whose deletion needs their
// complete class, and that class is known only in this source file.
TUsersPage::~TUsersPage() = default;

// Forgets the chosen user, as an index into the former model would mean someone else in the new
// one. The page shows nothing of the new model until it is filled.
void TUsersPage::Bind(TOptDealer& model)
{
    model_ = &model;
    currentIndex_ = -1;
    currentId_ = -1;
}

// The result points into the user list itself. It must not be used after a user is added or erased
// or the list is sorted; look it up again.
TUserDE* TUsersPage::CurrentUser() const
{
    if (model_ == nullptr || currentIndex_ < 0 || currentIndex_ >= static_cast<int>(model_->Users.size()))
        return nullptr;
    return &model_->Users[currentIndex_];
}

void TUsersPage::FillUsersPage()
{
    if (model_ == nullptr)
        return;
    // No user is looked for with -1, so the first row is selected.
    FillList(-1);
    if (boards_)
        boards_->ClearChanged();
    if (restBoards_)
        restBoards_->ClearChanged();
}

// Finds the row by user id, because positions shift with each sort. An id that is not listed
// selects the first user, and an empty list the title row.
void TUsersPage::FillList(int selectId)
{
    TStringGrid& grid = *strGrdUserList;
    const auto& users = model_->Users;
    const int count = static_cast<int>(users.size());
    int row = count > 0 ? 1 : 0;
    filling_ = true;
    grid.SetEditorMode(false);
    SetDataRows(grid, count);
    grid.SetCells(0, 0, Text(TextId::PeopleTitleUsers));
    for (int i = 0; i < count; ++i)
    {
        grid.SetCells(0, i + 1, users[i].UserName + " (" + IntToStr(users[i].UserId) + ")");
        if (users[i].UserId == selectId)
            row = i + 1;
    }
    grid.FocusCell(0, row);
    // Lowered before ShowRow, which the muted select handler did not call during the refill.
    // ShowUser and ClearUser raise and lower the flag themselves.
    filling_ = false;
    ShowRow(row);
}

void TUsersPage::strGrdUserListSelectCell(TObject*, int, int row, bool&)
{
    if (!filling_ && model_ != nullptr)
        ShowRow(row);
}

// Row 0 and rows past the list mean no user: the editors are disabled and emptied, and CurrentUser
// answers null from then on.
void TUsersPage::ShowRow(int row)
{
    const bool user = row > 0 && row <= static_cast<int>(model_->Users.size());
    TWinControl* const controls[] = {cBoxUserIgnoreNegDealCheck,
                                     cBoxUserIgnoreTransferCheck,
                                     cBoxUserIgnoreSubClientOutTransferCheck,
                                     cBoxUserIgnoreCheckTimeRestrict,
                                     edtLimitPrefix,
                                     memAllowedTrdAcc,
                                     memProhibedTrdAcc,
                                     gBoxUsersMoreComis,
                                     edtUsersOrderMaxValue,
                                     edtUsersOrderMaxValueCurr};
    for (TWinControl* control : controls)
        control->SetEnabled(user);
    pnlVoiceCommByClasses->SetEnabled(user);
    // These frames may be null, unlike the controls above, which are used without a test.
    TGridFrame* const frames[] = {frmUBL,
                                  frmUBLRest,
                                  frmUserPreTrade,
                                  frmUserFloodControlOrders,
                                  frmUserFloodControlOnClients,
                                  frmUserFloodControlByInstrument,
                                  frmClassesWithoutOrderCheck};
    for (TGridFrame* frame : frames)
        if (frame != nullptr)
            frame->SetEnabled(user);
    if (!user)
    {
        currentIndex_ = -1;
        currentId_ = -1;
        ClearUser();
        return;
    }
    // The index reaches the record quickly but is good only until the list is reordered. The id
    // lets ShowAgain find the same user after that.
    currentIndex_ = row - 1;
    currentId_ = model_->Users[currentIndex_].UserId;
    ShowUser(model_->Users[currentIndex_]);
}

void TUsersPage::ClearUser()
{
    // The exit and change handlers of the simple editors return while this is up, so emptying the
    // controls is not stored as an edit.
    filling_ = true;
    lblUserInfoTitle->SetCaption(Text(TextId::PeopleUserNotSelected));
    for (TCheckBox* box : {cBoxUserIgnoreNegDealCheck, cBoxUserIgnoreTransferCheck,
                           cBoxUserIgnoreSubClientOutTransferCheck, cBoxUserIgnoreCheckTimeRestrict})
        box->SetChecked(false);
    for (TEdit* edit : {edtLimitPrefix, edtUsersMoreComisEquity, edtUsersMoreComisBonds, edtUsersOrderMaxValue,
                        edtUsersOrderMaxValueCurr})
        edit->SetText("");
    memAllowedTrdAcc->Clear();
    memProhibedTrdAcc->Clear();
    cBoxUserComisVoiceInCurr->SetItemIndex(-1);
    if (boards_)
        boards_->Fill(nullptr);
    if (restBoards_)
        restBoards_->Fill(nullptr);
    if (frmUserPreTrade != nullptr)
        Selecting(*frmUserPreTrade, [&] { FillClientTagGrid({}, *frmUserPreTrade->strGrid, nullptr); });
    if (frmUserFloodControlOnClients != nullptr)
        Selecting(*frmUserFloodControlOnClients,
                  [&] { FillFloodControlGrid({}, *frmUserFloodControlOnClients->strGrid, nullptr); });
    if (frmUserFloodControlOrders != nullptr)
        frmUserFloodControlOrders->SetData(TFloodControl{});
    // Null addresses take away the fields of the user shown before, so the frame is no longer
    // given a record that may be gone.
    if (frmUserFloodControlByInstrument != nullptr)
        frmUserFloodControlByInstrument->SetData(nullptr, nullptr, false);
    withoutOrderCheck_.Clear();
    if (frmClassesWithoutOrderCheck != nullptr)
        frmClassesWithoutOrderCheck->FillClassTable(&withoutOrderCheck_, false);
    FillVoiceCommission(nullptr);
    filling_ = false;
}

// Fills the controls from the record and leaves the record as it is. The frames' grids are filled
// under Selecting, so their row checks do not answer to the page's own writing.
void TUsersPage::ShowUser(TUserDE& user)
{
    filling_ = true;
    lblUserInfoTitle->SetCaption(Text(TextId::PeopleUserDataFor) + user.UserName);
    cBoxUserIgnoreNegDealCheck->SetChecked(user.IgnoreNegDealCheck);
    cBoxUserIgnoreTransferCheck->SetChecked(user.IgnoreTransferCheck);
    cBoxUserIgnoreSubClientOutTransferCheck->SetChecked(user.IgnoreSubClientOutTransferCheck);
    cBoxUserIgnoreCheckTimeRestrict->SetChecked(user.IgnoreCheckTimeRestrict);
    edtUsersMoreComisEquity->SetText(ShownNumber(user.Commission));
    edtUsersMoreComisBonds->SetText(ShownNumber(user.OblCommission));
    cBoxUserComisVoiceInCurr->SetItemIndex(user.TradeCommissionFlag ? 1 : 0);
    // A maximum of 0 is shown: it is one of its own, not the not-set -1.
    const bool orderMax = std::fabs(user.OrderMaxValue + 1) >= 1e-13;
    edtUsersOrderMaxValue->SetText(orderMax ? FloatToStr(user.OrderMaxValue) : AnsiString());
    // The currency is shown only beside a maximum: with the maximum not set, both edits are empty.
    edtUsersOrderMaxValueCurr->SetText(orderMax ? user.OrderMaxValueCurrency.str() : AnsiString());
    edtLimitPrefix->SetText(user.LimitPrefix.str());
    // Shown sorted, while the record keeps its own order. UserAccountsMemoExit compares the memo
    // with this same sorted form to tell whether it was edited.
    memAllowedTrdAcc->SetText(SortedCommaText(user.AllowedTrdAcc));
    memProhibedTrdAcc->SetText(SortedCommaText(user.ProhibedTrdAcc));
    if (boards_)
        boards_->Fill(nullptr);
    if (restBoards_)
        restBoards_->Fill(nullptr);
    if (frmUserPreTrade != nullptr)
    {
        // Stands in for a user who has no entry. Showing him must not create one, which
        // PretradeTagsOf would do.
        static const TOwnedList<TPretradeClientTag> none;
        const TOwnedList<TPretradeClientTag>* rows = &none;
        for (const auto& entry : model_->PretradeLimits)
            if (entry->userId == user.UserId)
                rows = &entry->rows;
        Selecting(*frmUserPreTrade, [&] { FillClientTagGrid(*rows, *frmUserPreTrade->strGrid, nullptr); });
    }
    if (frmUserFloodControlOnClients != nullptr)
    {
        static const TOwnedList<TPretradeFloodControl> none;
        const TOwnedList<TPretradeFloodControl>* rows = &none;
        for (const auto& entry : model_->PretradeFloodControl)
            if (entry->userId == user.UserId)
                rows = &entry->rows;
        Selecting(*frmUserFloodControlOnClients,
                  [&] { FillFloodControlGrid(*rows, *frmUserFloodControlOnClients->strGrid, nullptr); });
    }
    if (frmUserFloodControlOrders != nullptr)
        frmUserFloodControlOrders->SetData(TFloodControl{user.FloodControl, user.FloodControlEnabled});
    // This frame receives the addresses of the user's own fields, not copies. They are handed over
    // anew each time a user is shown.
    if (frmUserFloodControlByInstrument != nullptr)
        frmUserFloodControlByInstrument->SetData(&user.Life, &user.FloodControlByInstrument, false);
    // A working copy of the user's classes, which the frame gets by address. It goes back into the
    // record when the frame is left.
    withoutOrderCheck_.Clear();
    for (const AnsiString& code : user.ClassesWithoutOrderCheck)
        withoutOrderCheck_.Add(code);
    if (frmClassesWithoutOrderCheck != nullptr)
        frmClassesWithoutOrderCheck->FillClassTable(&withoutOrderCheck_, false);
    FillVoiceCommission(&user);
    filling_ = false;
}

// Reloads the list and the controls after a store, so the person sees the value as it was kept,
// for example cut or sorted. The board grids go back to their first rows.
void TUsersPage::ShowAgain()
{
    FillList(currentId_);
}

// ------------------------------------------------------------ the list

void TUsersPage::bBtnUserListAddClick(TObject*)
{
    if (model_ == nullptr)
        return;
    AnsiString name;
    const int id = SelectUserName(name);
    // A negative id means that no user was chosen.
    if (id < 0)
        return;
    // A user who has settings already is shown, not given a second record
    // (both would be written into the one section of his id).
    if (FindUserById(model_->Users, id) == nullptr)
    {
        model_->Users.push_back(NewUserDE(id, name));
        SortUsers(model_->Users);
    }
    // By id and not by position, since the sort above may have put the new user anywhere. For a
    // user listed already this just selects his row.
    FillList(id);
}

void TUsersPage::bBtnUserListDelClick(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr)
        return;
    if (ConfirmYesNo(Text(TextId::PeopleDeleteUser)) != IDYES)
        return;
    const int row = strGrdUserList->Row();
    // Copied before the erase, after which the user pointer no longer stands for this user.
    const int id = user->UserId;
    model_->Users.erase(model_->Users.begin() + currentIndex_);
    // The tags and flood limits are kept outside the user's record, so they are erased by id as
    // well. Left behind, they would come back if a user with the same id were added later.
    auto& tags = model_->PretradeLimits;
    tags.erase(std::remove_if(tags.begin(), tags.end(), [id](const auto& e) { return e->userId == id; }), tags.end());
    auto& floods = model_->PretradeFloodControl;
    floods.erase(std::remove_if(floods.begin(), floods.end(), [id](const auto& e) { return e->userId == id; }),
                 floods.end());
    SortUsers(model_->Users);
    // The row above is selected next: after row 5 it is row 4, after row 1 or 2 it is row 1. With
    // no user left, -1 is passed and the controls are emptied.
    const int next = row >= 2 ? row - 1 : 1;
    const auto& users = model_->Users;
    FillList(next <= static_cast<int>(users.size()) ? users[next - 1].UserId : -1);
    if (users.empty())
        SetGridEditable(*strGrdUserList, true);
    if (strGrdUserList->CanFocus())
        strGrdUserList->SetFocus();
}

void TUsersPage::strGrdUserListKeyDown(TObject* sender, WORD& key, TShiftState shift)
{
    TStringGrid& grid = *strGrdUserList;
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& c) { strGrdUserListKeyPress(sender, c); }))
        return;
    // Ctrl+S searches the list. Key-down carries the key's code and not a character, so 'S'
    // matches in either letter case. The key is used up even when the search cannot open.
    if (key == 'S' && (shift & ssCtrl) != 0)
    {
        key = 0;
        TformSearching* search = SearchingDialog();
        if (search == nullptr || grid.EditorMode() || !HasDataRows(grid) || grid.Row() < 1 || grid.Col() != 0)
            return;
        const int found = search->SetupGridSearch(&grid, 0, "", Text(TextId::PeopleSearchUser));
        // filling_ is down here, so the move goes through the select handler and the found user is
        // shown.
        if (found >= 1)
            grid.FocusCell(0, found);
        return;
    }
    TakeInsertDeleteKeyWhileTyping(grid, key, *bBtnUserListAdd, *bBtnUserListDel);
}

// Only Enter is handled: it closes the editor and goes one row down, staying on the last row.
// Other keys go on unchanged.
void TUsersPage::strGrdUserListKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdUserList;
    if (key != kEnter)
        return;
    grid.SetEditorMode(false);
    if (grid.Row() < grid.RowCount() - 1)
        grid.SetRow(grid.Row() + 1);
    key = 0;
}

// ------------------------------------------------------ scalar editors

void TUsersPage::UserCheckBoxExit(TObject* sender)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || filling_)
        return;
    struct Row
    {
        TCheckBox* box;
        bool TUserDE::*field;
    };
    const Row rows[] = {{cBoxUserIgnoreNegDealCheck, &TUserDE::IgnoreNegDealCheck},
                        {cBoxUserIgnoreTransferCheck, &TUserDE::IgnoreTransferCheck},
                        {cBoxUserIgnoreSubClientOutTransferCheck, &TUserDE::IgnoreSubClientOutTransferCheck},
                        {cBoxUserIgnoreCheckTimeRestrict, &TUserDE::IgnoreCheckTimeRestrict}};
    for (const Row& row : rows)
        if (row.box == sender)
            user->*row.field = row.box->Checked();
    ShowAgain();
}

void TUsersPage::edtLimitPrefixKeyPress(TObject*, char& key)
{
    if (!(LatinLetterOrDigit(key) || key == '-' || key == '_' || key == kBackspace || key == kEnter))
        Refused(key);
}

void TUsersPage::edtLimitPrefixExit(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || filling_)
        return;
    // The key filter sees only typed characters and sets no length, so the cut to 12 is made here.
    user->LimitPrefix = edtLimitPrefix->Text().substr(0, 12);
    ShowAgain();
}

void TUsersPage::UserAccountsMemoExit(TObject* sender)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || filling_)
        return;
    // Pairs each memo with its field, so both lists go through the same steps and only the one
    // being left is stored.
    struct Row
    {
        TMemo* memo;
        AnsiString TUserDE::*field;
    };
    const Row rows[] = {{memAllowedTrdAcc, &TUserDE::AllowedTrdAcc}, {memProhibedTrdAcc, &TUserDE::ProhibedTrdAcc}};
    for (const Row& row : rows)
    {
        if (row.memo != sender)
            continue;
        // A list the memo still shows as the page filled it stays as the
        // file gave it (its order, repeats and blanks).
        if (ShowsHeld(*row.memo, SortedCommaText(user->*row.field)))
            return;
        // A refusal returns without ShowAgain, which would replace the text the person still has
        // to correct.
        if (RefuseUnstorableText(row.memo->Text(), *row.memo))
            return;
        NormalizeCommaList(row.memo->Text(), true, false, user->*row.field);
        ShowAgain();
        return;
    }
}

void TUsersPage::UserFloatKeyPress(TObject* sender, char& key)
{
    if (auto* edit = dynamic_cast<TEdit*>(sender))
        key = CheckFloatKey(key, edit->Text());
}

// An empty edit is stored as -1, the not-set value, while "0" stays 0. When the text is no number,
// value is left untouched and false is returned, so a caller may pass the record's own field.
bool TUsersPage::ReadNumberEdit(TEdit& edit, TextId message, double& value)
{
    const AnsiString text = Trim(edit.Text());
    if (text.empty())
    {
        value = -1;
        return true;
    }
    double read = 0;
    if (!TryStrToFloat(text, read))
    {
        RefuseAt(edit, Text(message));
        return false;
    }
    value = read;
    return true;
}

void TUsersPage::UserNumberEditExit(TObject* sender)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || filling_)
        return;
    struct Row
    {
        TEdit* edit;
        double TUserDE::*field;
        TextId message;
    };
    const Row rows[] = {
        {edtUsersMoreComisEquity, &TUserDE::Commission, TextId::PeopleBadVoiceCommission},
        {edtUsersMoreComisBonds, &TUserDE::OblCommission, TextId::PeopleBadVoiceCommission},
        {edtUsersOrderMaxValue, &TUserDE::OrderMaxValue, TextId::PeopleBadOrderMaxValue},
    };
    for (const Row& row : rows)
    {
        if (row.edit != sender)
            continue;
        // The field is passed by reference and written only when the text is good. After a refusal
        // the page is not shown again, so the faulty text stays in the edit.
        if (ReadNumberEdit(*row.edit, row.message, user->*row.field))
            ShowAgain();
        return;
    }
}

void TUsersPage::cBoxUserComisVoiceInCurrChange(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || filling_)
        return;
    // Only index 1 sets the flag; index 0 and the empty choice -1 both clear it.
    user->TradeCommissionFlag = cBoxUserComisVoiceInCurr->ItemIndex() == 1;
    ShowAgain();
}

void TUsersPage::edtUsersOrderMaxValueKeyPress(TObject*, char& key)
{
    key = CheckFloatKey(key, edtUsersOrderMaxValue->Text());
}

void TUsersPage::edtUsersOrderMaxValueCurrKeyPress(TObject*, char& key)
{
    key = FilterCode12Key(key, edtUsersOrderMaxValueCurr->Text());
}

void TUsersPage::edtUsersOrderMaxValueCurrExit(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || filling_)
        return;
    // Trimmed before it is cut, so leading blanks do not use up any of the 12 characters.
    user->OrderMaxValueCurrency = Trim(edtUsersOrderMaxValueCurr->Text()).substr(0, 12);
    ShowAgain();
}

// -------------------------------------------------------- flood control

void TUsersPage::frmUserFloodControlOrdersExit(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || frmUserFloodControlOrders == nullptr)
        return;
    // The frame's values go into a local record first, so a refused count leaves both the stored
    // count and the on/off flag as they were.
    TFloodControl record;
    frmUserFloodControlOrders->GetData(record);
    // A count that is no number is reported and kept out of the record.
    if (record.count < -1)
    {
        RefuseAt(*frmUserFloodControlOrders->edtCount, Text(TextId::PageBadFloodCount));
        return;
    }
    user->FloodControl = record.count;
    user->FloodControlEnabled = record.on;
}

// Finds the user's entry or appends an empty one. Use it only where an entry may come into being;
// ShowUser searches without creating.
TPretradeUserTags& TUsersPage::PretradeTagsOf(int id)
{
    for (auto& entry : model_->PretradeLimits)
        if (entry->userId == id)
            return *entry;
    auto entry = std::make_unique<TPretradeUserTags>();
    entry->userId = id;
    model_->PretradeLimits.push_back(std::move(entry));
    // Read back from the list because the local pointer is empty after the move.
    return *model_->PretradeLimits.back();
}

// The same find-or-append for the flood limits by client.
TPretradeUserFloodControls& TUsersPage::FloodControlsOf(int id)
{
    for (auto& entry : model_->PretradeFloodControl)
        if (entry->userId == id)
            return *entry;
    auto entry = std::make_unique<TPretradeUserFloodControls>();
    entry->userId = id;
    model_->PretradeFloodControl.push_back(std::move(entry));
    return *model_->PretradeFloodControl.back();
}

// Takes the grid over as a whole or not at all. Rows are collected in a local list, and the first
// bad cell is reported and ends the method, so the user's stored limits change only at the last
// step.
void TUsersPage::frmUserFloodControlOnClientsExit(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || frmUserFloodControlOnClients == nullptr)
        return;
    TfrmFloodControlOnClients& frame = *frmUserFloodControlOnClients;
    TStringGrid& grid = *frame.strGrid;
    auto report = [&](const AnsiString& message, int col, int row)
    {
        ShowMessage(message);
        // The frame's row check is off during the move to the faulty cell, so it does not
        // interfere with the report.
        Selecting(frame, [&] { FocusGridCell(grid, col, row); });
        SelectWindowNode(kNode);
    };
    if (HasDataRows(grid))
    {
        const int repeat = FindDuplicateInGridColumn(grid, 0);
        if (repeat >= 1)
        {
            report(Text(TextId::PageDuplicateValue) + grid.Cells(0, repeat), 0, repeat);
            return;
        }
        for (int c = 1; c <= 3; ++c)
        {
            if (!CheckGridAmountColumn(grid, c))
            {
                SelectWindowNode(kNode);
                if (grid.CanFocus())
                    grid.SetFocus();
                return;
            }
        }
    }
    TOwnedList<TPretradeFloodControl> rows;
    // A grid without data rows skips the loop, and the user's limits become an empty list. That is
    // how deleted rows reach the model.
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        auto row = std::make_unique<TPretradeFloodControl>();
        const AnsiString client = Trim(grid.Cells(0, r));
        // A client code needs 1 to 12 characters after trimming.
        if (client.empty() || client.size() > 12)
        {
            report(Text(TextId::PeopleBadValue), 0, r);
            return;
        }
        row->client = client;
        // Grid column c goes to entry c - 1, so column 2 fills checkInterval. The order here must
        // follow the order of the grid's columns.
        int* const numbers[] = {&row->transactions, &row->checkInterval, &row->blockInterval};
        for (int c = 1; c <= 3; ++c)
        {
            const AnsiString cell = Trim(grid.Cells(c, r));
            if (cell.empty() || cell.size() > 100)
            {
                report(Text(TextId::PeopleBadValue), c, r);
                return;
            }
            if (!TryStrToInt(cell, *numbers[c - 1]))
            {
                report(Text(TextId::PeopleBadMagnitude), c, r);
                return;
            }
        }
        // The cell holds a caption, not a flag: only the exact caption for true gives true, and
        // other text gives false.
        row->program = grid.Cells(4, r) == ControlModeCaption(true);
        rows.push_back(std::move(row));
    }
    FloodControlsOf(user->UserId).rows = std::move(rows);
}

// ------------------------------------------------------------ pre-trade

void TUsersPage::PreTradeAddClick(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || frmUserPreTrade == nullptr)
        return;
    const AnsiString code = AskNewClientCode(Text(TextId::FrameSetClientCodePrompt));
    if (code.empty())
        return;
    TPretradeUserTags& entry = PretradeTagsOf(user->UserId);
    auto row = std::make_unique<TPretradeClientTag>();
    row->client = code;
    TPretradeClientTag* added = row.get();
    // The new record goes into the model at once, before its other cells are filled in. They are
    // taken over when the grid is left.
    entry.rows.push_back(std::move(row));
    Selecting(*frmUserPreTrade, [&] { FillClientTagGrid(entry.rows, *frmUserPreTrade->strGrid, added); });
}

void TUsersPage::PreTradeDelClick(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || frmUserPreTrade == nullptr)
        return;
    TStringGrid& grid = *frmUserPreTrade->strGrid;
    TPretradeUserTags& entry = PretradeTagsOf(user->UserId);
    const int row = grid.Row();
    // The row is checked against the entry as well as the grid, because it is used as row - 1 in
    // the erase below.
    if (!HasDataRows(grid) || row < 1 || row > static_cast<int>(entry.rows.size()))
        return;
    entry.rows.erase(entry.rows.begin() + (row - 1));
    Selecting(*frmUserPreTrade, [&] { FillClientTagGrid(entry.rows, grid, nullptr); });
}

// Works row by row. The five cells of a row are checked before any of them is stored, so a bad
// cell in row 3 leaves that record untouched while rows 1 and 2 are stored already.
void TUsersPage::frmUserPreTradeExit(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || frmUserPreTrade == nullptr)
        return;
    TStringGrid& grid = *frmUserPreTrade->strGrid;
    if (!HasDataRows(grid))
        return;
    TPretradeUserTags& entry = PretradeTagsOf(user->UserId);
    struct Column
    {
        TextId name;
        std::size_t limit;
    };
    // One line per grid column, in column order: the name used in the message and the longest text
    // allowed. An empty cell is refused in each of the five.
    const Column columns[] = {{TextId::PeopleOfClientCode, 12},
                              {TextId::PeopleOfTag, 4},
                              {TextId::PeopleOfSum, 100},
                              {TextId::PeopleOfCurrency, 12},
                              {TextId::PeopleOfMeasure, 50}};
    // Bounded by the records as well as by the grid, since row r is written into rows[r - 1].
    for (int r = 1; r < grid.RowCount() && r <= static_cast<int>(entry.rows.size()); ++r)
    {
        TPretradeClientTag& record = *entry.rows[r - 1];
        for (int c = 0; c < 5; ++c)
        {
            const AnsiString cell = Trim(grid.Cells(c, r));
            AnsiString message;
            double amount = 0;
            // The length is tested first, so a sum of more than 100 characters is reported as a
            // bad value and is not parsed.
            if (cell.empty() || cell.size() > columns[c].limit)
                message = Text(TextId::PeopleBadValueOf) + Text(columns[c].name) + "!";
            else if (c == 2 && !TryStrToFloat(cell, amount))
                message = Text(TextId::PeopleBadSum);
            if (!message.empty())
            {
                ShowMessage(message);
                Selecting(*frmUserPreTrade, [&] { FocusGridCell(grid, c, r); });
                SelectWindowNode(kNode);
                return;
            }
        }
        record.client = Trim(grid.Cells(0, r));
        record.tag = Trim(grid.Cells(1, r));
        // The same trimmed text has passed this conversion in the loop above, so the result need
        // not be tested again.
        TryStrToFloat(Trim(grid.Cells(2, r)), record.amount);
        record.currency = Trim(grid.Cells(3, r));
        record.quantityUnit = Trim(grid.Cells(4, r)) == QuantityUnitCaption(true);
    }
}

// ------------------------------------------------- classes and commission

void TUsersPage::frmClassesWithoutOrderCheckExit(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr)
        return;
    // The set sorts the codes and drops repeats after upper-casing: "b1", "A1", "B1" become A1 and
    // B1. The user's former list is replaced entirely, so an empty table empties it.
    std::set<AnsiString> codes;
    for (int i = 0; i < withoutOrderCheck_.Count(); ++i)
    {
        const AnsiString code = UpperCase(Trim(withoutOrderCheck_.Strings(i)));
        if (!code.empty())
            codes.insert(code);
    }
    user->ClassesWithoutOrderCheck.assign(codes.begin(), codes.end());
}

void TUsersPage::FillVoiceCommission(const TUserDE* user)
{
    if (frmVoiceCommByClasses == nullptr)
        return;
    // Gives the grid something to show when there is no user.
    static const TOwnedList<TClassCommissionRate> none;
    TStringGrid& grid = *frmVoiceCommByClasses->strGrdComisTypeOnClasses;
    // The tag is 1 while the page writes the grid and 0 again afterwards; the add handler does the
    // same.
    grid.SetTag(1);
    FillComisTypeGrid(grid, user != nullptr ? user->CommissionByClassInstr : none, 2);
    grid.SetTag(0);
}

void TUsersPage::btnAddVoiceCommByClassesClick(TObject*)
{
    if (CurrentUser() == nullptr || frmVoiceCommByClasses == nullptr)
        return;
    TStringGrid& grid = *frmVoiceCommByClasses->strGrdComisTypeOnClasses;
    // The rates already in the grid must be good numbers before another row is added. The bounds
    // of 1e50 either way leave practically any number acceptable.
    if (HasDataRows(grid) && !CheckGridPercentColumn(grid, 2, 1e50, -1e50))
        return;
    // A current user implies a bound model, so model_ needs no test of its own here.
    const AnsiString code = Trim(AskClassOrGroup(model_->GroupsOfInstrumentsAndClasses));
    if (code.empty())
        return;
    // A class or group listed already is shown, not added twice.
    const int listed = HasDataRows(grid) ? FindGridRowText(&grid, 0, code) : -1;
    if (listed >= 1)
    {
        grid.FocusCell(2, listed);
        return;
    }
    grid.SetTag(1);
    AddClassCommissionRow(grid, code, *frmVoiceCommByClasses->cBoxComisTypeOnClass);
    // The row is looked up by its code, as the call that adds it does not tell the page where it
    // went. Its last column is then cleared.
    const int added = FindGridRowText(&grid, 0, code);
    if (added >= 1)
        grid.SetCells(3, added, "");
    SetComisTypeGridTitles(grid, 2);
    grid.SetTag(0);
}

void TUsersPage::btnDelVoiceCommByClassesClick(TObject*)
{
    if (CurrentUser() == nullptr || frmVoiceCommByClasses == nullptr)
        return;
    TStringGrid& grid = *frmVoiceCommByClasses->strGrdComisTypeOnClasses;
    const int row = grid.Row();
    if (!HasDataRows(grid) || row < 1)
        return;
    if (ConfirmYesNo(WithArgument(Text(TextId::PeopleDeleteClassOrGroup), grid.Cells(0, row))) != IDYES)
        return;
    // The editor is closed while its row still exists. The user's record loses the class when the
    // panel is left and the grid is stored.
    grid.SetEditorMode(false);
    DeleteGridRow(grid, row);
    if (HasDataRows(grid))
        SetComisTypeGridTitles(grid, 2);
}

void TUsersPage::pnlVoiceCommByClassesExit(TObject*)
{
    TUserDE* user = CurrentUser();
    if (user == nullptr || frmVoiceCommByClasses == nullptr)
        return;
    TStringGrid& grid = *frmVoiceCommByClasses->strGrdComisTypeOnClasses;
    // Closes the cell editor before the cells are read, so the grid is no longer being edited when
    // it is stored.
    grid.SetEditorMode(false);
    // When the grid is not taken over, the page's node is selected again, so the person returns to
    // this page.
    if (!StoreComisTypeGrid(grid, tsVoiceCommByClasses, user->CommissionByClassInstr, 2))
        SelectWindowNode(kNode);
}

TUsersPage* MountUsersPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TUsersPage>(sheet, &TUsersPage::FillUsersPage, model);
}

} // namespace scrivel
