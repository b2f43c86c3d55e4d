/*
 * Shows the settlement-code, partner and REPO restrictions and stores the user's edits in the
 * model. FillAllowedRPCPage sets mode_, and the later handlers pick the hard or soft lists by it,
 * so the page has to be filled again whenever the mode changes. The firm-wide lists are stored
 * when their panel is left. The REPO prohibitions are edited in place: grid row r stands for
 * record r - 1 of the list, and the handlers write into that record and raise ProhibitREPOChanged
 * until the panel's exit has the whole checked.
 */
#include "pages/securities/AllowedRPCPage.h"

#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include <map>

#include "dialogs/Dialogs.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "frames/restrictions/RestrictionFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/PartnersBinding.h"
#include "pages/SecuritiesFamily.h"
#include "pages/VolumePageKeys.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "grids/GridEditing.h"
#include "frames/ListMemoHelpers.h"
#include "frames/PartnersHelpers.h"

// These names parameterise PageParts.h for this page and must be defined before it is included.
#define PAGE_CLASS TAllowedRPCPage
#define PAGE_ROWS "pages/securities/AllowedRPCPage.def"
#define PAGE_HANDLERS "pages/securities/AllowedRPCPageHandlers.def"
#define PAGE_FRAMES "pages/securities/AllowedRPCPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// The longest security code in characters; longer text typed into the REPO grid is cut to it.
constexpr int kSecurityCodeLength = 12;

// Setting the key to 0 keeps the control from receiving it, and the beep tells the user.
void Refuse(char& key)
{
    key = 0;
    MessageBeep(MB_OK);
}

// The firm-wide lists: each panel's radio group, memo and field.
struct TGlobalList
{
    // The first three are component names looked up at run time with FindComponent. The compiler
    // does not check them, so renaming a control means changing its entry here as well.
    const char* panel;
    const char* radio;
    const char* memo;
    AnsiString TOptDealer::*field;
};

// A further firm-wide list needs an entry here, and its panel and radio group have to be connected
// to the shared handlers, which find their entry by the sender.
const TGlobalList kGlobalLists[] = {
    {"pnlGlobalAllowedSettleCodes", "rGrpGlobalAllowedSettleCodes", "memGlobalAllowedSettleCodes",
     &TOptDealer::AllowedSettleCodes},
    {"pnlGlobalProhibitedSettleCodes", "rGrpGlobalProhibitedSettleCodes", "memGlobalProhibitedSettleCodes",
     &TOptDealer::ProhibitedSettleCodes},
    {"pnlGlobalAllowedPartners", "rGrpGlobalAllowedPartners", "memGlobalAllowedPartners", &TOptDealer::AllowedPartners},
    {"pnlGlobalProhibitedPartners", "rGrpGlobalProhibitedPartners", "memGlobalProhibitedPartners",
     &TOptDealer::ProhibitedPartners},
};

} // namespace

// A partners-and-settle-codes frame of the page's mode.
class TAllowedRPCPage::TPartnersBinding : public TPartnersFrameBinding
{
public:
    // The binding keeps references to the page and the frame, so it must not outlive either of
    // them.
    TPartnersBinding(TAllowedRPCPage& page, TfrmPartnersAndSettleCodes& frame, bool prohibited)
        : TPartnersFrameBinding(frame), page_(page), prohibited_(prohibited)
    {
    }

    void Fill() { frame_.FillClassAndSettleCodes(List()); }

protected:
    // Reads the page's model and mode at each call, so one binding serves both modes without being
    // made again. The allowed list exists for the hard settings only; the prohibited one is chosen
    // by mode_.
    TPartnersList* List() const override
    {
        if (page_.model_ == nullptr)
            return nullptr;
        if (!prohibited_)
            return &page_.model_->AllowedPartnersAndSettleCodes;
        return page_.model_->ProhibitedPartnersAndSettleCodes.Ref(page_.mode_, nullptr);
    }
    bool& Changed() override { return page_.PartnersAndSettleCodesChanged; }
    // The allowed frame belongs to the hard node in any mode, since it has no soft twin.
    int Node() const override { return prohibited_ ? page_.ModeNode() : kHardNode; }
    // After a refused term the window returns to the node this frame belongs to.
    void TermRefused() override { SelectWindowNode(Node()); }

private:
    TAllowedRPCPage& page_;
    bool prohibited_;
};

TAllowedRPCPage::TAllowedRPCPage(TComponent* owner) : TSettingsPage(owner)
{
    LoadParts();
    // The frame classes are made by name: the window may be the first to
    // need them, before any dialog has registered them.
    RegisterFrameClasses();
    // Needed during construction only: the frames are collected by name here and then handed to
    // the typed members.
    std::map<std::string, TGridFrame*> frames;
    PlacePageFrames(*this, kPageFramePlaces,
                    [&frames](const AnsiString& name, TGridFrame* frame) { frames[name] = frame; });
    auto named = [&frames](const char* name) -> TGridFrame*
    {
        const auto it = frames.find(name);
        return it == frames.end() ? nullptr : it->second;
    };
    // The cast gives null both for a frame that was not placed and for one of another class, so
    // the code using these members tests for null.
    frmRepoClassesRestIfRecDateInTerm =
        dynamic_cast<TfrmTableClassesOneColumn*>(named("frmRepoClassesRestIfRecDateInTerm"));
    frmProhibitREPOByFirstPartSideAndTerm =
        dynamic_cast<TfrmClassesSideTermWithAllSecurs*>(named("frmProhibitREPOByFirstPartSideAndTerm"));
    frmAllowedPartnersAndSettleCodes =
        dynamic_cast<TfrmPartnersAndSettleCodes*>(named("frmAllowedPartnersAndSettleCodes"));
    frmProhibitedPartnersAndSettleCodes =
        dynamic_cast<TfrmPartnersAndSettleCodes*>(named("frmProhibitedPartnersAndSettleCodes"));
    frmGlobalRestrictionsBySettlementCurrency =
        dynamic_cast<TfrmRestrictionsBySettlementCurrency*>(named("frmGlobalRestrictionsBySettlementCurrency"));
    frmGlobalRestrictREPOOperationsBasedOnTerm =
        dynamic_cast<TfrmRestrictREPOOperationsBasedOnTerm*>(named("frmGlobalRestrictREPOOperationsBasedOnTerm"));
    // A binding exists exactly when its frame does, so later code tests the binding alone.
    if (frmAllowedPartnersAndSettleCodes != nullptr)
        allowedPartners_ = std::make_unique<TPartnersBinding>(*this, *frmAllowedPartnersAndSettleCodes, false);
    if (frmProhibitedPartnersAndSettleCodes != nullptr)
        prohibitedPartners_ = std::make_unique<TPartnersBinding>(*this, *frmProhibitedPartnersAndSettleCodes, true);
    if (TfrmClassesSideTermWithAllSecurs* f = frmProhibitREPOByFirstPartSideAndTerm)
    {
        // The page handles the events of this frame itself, because the edits go into a list that
        // depends on the page's mode. These handlers use the frame without a null check, which
        // holds because they are connected only here, where it exists.
        f->strGrdClasses->OnKeyPress = TKeyPressEvent(this, &TAllowedRPCPage::ProhibitREPOGridKeyPress);
        f->strGrdClasses->OnSelectCell = TSelectCellEvent(this, &TAllowedRPCPage::ProhibitREPOGridSelectCell);
        f->strGrdClasses->OnSetEditText = TSetEditEvent(this, &TAllowedRPCPage::ProhibitREPOGridSetEditText);
        f->bBtnClassAdd->OnClick = TNotifyEvent(this, &TAllowedRPCPage::ProhibitREPOAddClick);
        f->bBtnClassDel->OnClick = TNotifyEvent(this, &TAllowedRPCPage::ProhibitREPODelClick);
        f->rGrpSecType->OnClick = TNotifyEvent(this, &TAllowedRPCPage::ProhibitREPORadioClick);
        f->rGrpSecType->OnExit = TNotifyEvent(this, &TAllowedRPCPage::ProhibitREPORadioExit);
        f->rGrpSide->OnExit = TNotifyEvent(this, &TAllowedRPCPage::ProhibitREPOSideExit);
        f->memSecurs->OnExit = TNotifyEvent(this, &TAllowedRPCPage::ProhibitREPOMemoExit);
        // The memo of securities shares the semicolon filter of the firm-wide memos.
        f->memSecurs->OnKeyPress = TKeyPressEvent(this, &TAllowedRPCPage::memGlobalListKeyPress);
        f->edtTerm->OnKeyPress = TKeyPressEvent(this, &TAllowedRPCPage::ProhibitREPOTermKeyPress);
        f->edtTerm->OnExit = TNotifyEvent(this, &TAllowedRPCPage::ProhibitREPOTermExit);
    }
    // Must run after the frames are placed and before the first fill, which may already move
    // controls for the soft mode. Called later, it would take a moved position for the designed
    // one.
    RememberDesignPlaces();
    pcRPCandREPO->SetActivePage(tabRPCCOmmonRPC);
}

TAllowedRPCPage::~TAllowedRPCPage() = default;

void TAllowedRPCPage::RememberDesignPlaces()
{
    allowedSettleCodesLeft_ = pnlGlobalAllowedSettleCodes->Left();
    label177Top_ = Label177->Top();
    prohibitREPOLeft_ = pnlProhibitREPOByFirstPartSideAndTerm->Left();
    prohibitREPOTop_ = pnlProhibitREPOByFirstPartSideAndTerm->Top();
    if (frmAllowedPartnersAndSettleCodes != nullptr)
        allowedPartnersLeft_ = frmAllowedPartnersAndSettleCodes->Left();
    if (frmProhibitedPartnersAndSettleCodes != nullptr)
        prohibitedPartnersLeft_ = frmProhibitedPartnersAndSettleCodes->Left();
}

// The list of the current mode, or null while no model is bound. It is fetched anew by each
// handler, so a pointer from the other mode is never reused.
TOwnedList<TSecuritySideTermAndClassCodes>* TAllowedRPCPage::ProhibitREPOList() const
{
    return model_ != nullptr ? model_->ProhibitREPOByFirstPartSideAndTerm.Ref(mode_, nullptr) : nullptr;
}

// The record of the selected grid row for a handler about to write into it, with the change flag
// raised. Leaving a field therefore counts as a change even when its value stays the same. Null
// means there is no record to write to: no model, no current data row, or a row beyond the list.
TSecuritySideTermAndClassCodes* TAllowedRPCPage::ChangedProhibitREPORecord()
{
    ProhibitREPOChanged = true;
    TStringGrid& grid = *frmProhibitREPOByFirstPartSideAndTerm->strGrdClasses;
    TOwnedList<TSecuritySideTermAndClassCodes>* list = ProhibitREPOList();
    const int row = grid.Row();
    if (list == nullptr || !DataRowCurrent(grid) || row > static_cast<int>(list->size()))
        return nullptr;
    // Row 0 holds the title, so row 1 is record 0.
    return (*list)[static_cast<std::size_t>(row - 1)].get();
}

void TAllowedRPCPage::FillAllowedRPCPage(int softMode)
{
    if (model_ == nullptr)
        return;
    // Any value other than 1 means hard. This has to come first, since ModeNode, ProhibitREPOList
    // and the bindings all depend on it.
    mode_ = softMode == 1 ? 1 : 0;
    const bool hard = mode_ == 0;
    for (const TGlobalList& row : kGlobalLists)
    {
        auto* radio = dynamic_cast<TRadioGroup*>(FindComponent(row.radio));
        auto* memo = dynamic_cast<TMemo*>(FindComponent(row.memo));
        // A stored "<ALL>" and a plain list share one field; the radio group shows which of the
        // two it is and the memo shows the list.
        if (radio != nullptr && memo != nullptr)
            ShowAllOrListInMemo(model_->*row.field, *radio, *memo);
    }
    if (frmRepoClassesRestIfRecDateInTerm != nullptr)
        FillHostClassGrid(*frmRepoClassesRestIfRecDateInTerm->strGrdClasses, &model_->RepoClassesRestIfRecDateInTerm,
                          Text(TextId::FramesTitleClasses));
    // The field shows a sorted form while the model keeps the text as it was, so the exit handler
    // has to tell an untouched field from an edited one.
    edtIgnorePartnerRestrictions->SetText(NormalizeSortedList(model_->IgnorePartnerRestrictions, true));
    // Lowered before the frames are filled, so that edits of the previous fill are not counted
    // again.
    PartnersAndSettleCodesChanged = false;
    if (allowedPartners_)
        allowedPartners_->Fill();
    if (prohibitedPartners_)
        prohibitedPartners_->Fill();
    TTreeNode* node = WindowNode(ModeNode());
    // Both frames work directly on the list of the current mode, so they must be given the new
    // list at every fill.
    if (frmGlobalRestrictionsBySettlementCurrency != nullptr)
        frmGlobalRestrictionsBySettlementCurrency->SetDataAndRefill(
            &model_->Life, model_->ProhibitedCPAndSettlementCurrency.Ref(mode_, nullptr), node);
    if (frmGlobalRestrictREPOOperationsBasedOnTerm != nullptr)
        frmGlobalRestrictREPOOperationsBasedOnTerm->SetDataAndRefill(
            &model_->Life, model_->RestrictREPOWithCPBasedOnTerm.Ref(mode_, nullptr), node);
    ProhibitREPOChanged = false;
    if (TfrmClassesSideTermWithAllSecurs* f = frmProhibitREPOByFirstPartSideAndTerm)
    {
        // The list cannot be null here: the model was tested at the top and the mode is set.
        TOwnedList<TSecuritySideTermAndClassCodes>& list = *ProhibitREPOList();
        f->strGrdClasses->SetCells(0, 0, Text(TextId::TitleInstruments));
        FillInstrumentsGrid(*f->strGrdClasses, list, nullptr);
        // The row is selected only to show its record, so the helper gets a flag of its own and
        // the page's flag is left alone.
        bool unchanged = false;
        ClassesSideTermSelectRow(*f, list, list.empty() ? 0 : f->strGrdClasses->Row(), true, unchanged);
        // Without a record there is nothing the memo or the radio group could belong to, so they
        // are emptied or disabled and the user cannot enter text that would have no place.
        if (list.empty())
        {
            f->memSecurs->Lines().Clear();
            f->memSecurs->SetEnabled(false);
            f->rGrpSecType->SetEnabled(false);
        }
        // Lowered again at the end, because filling the grid can fire its selection event, and
        // that handler passes on the page's flag.
        ProhibitREPOChanged = false;
    }
    // What has no "Soft_" twin is not shown in soft mode.
    for (TControl* control : std::initializer_list<TControl*>{
             Label177, pnlGlobalAllowedSettleCodes, Label178, pnlGlobalProhibitedSettleCodes, pnlGlobalAllowedPartners,
             pnlGlobalProhibitedPartners, Label294, edtIgnorePartnerRestrictions, frmAllowedPartnersAndSettleCodes})
    {
        if (control != nullptr)
            control->SetVisible(hard);
    }
    // In soft mode the controls that stood here are hidden, so the panel moves into the gap: to
    // the left edge of the allowed settlement codes and the height of Label177. In hard mode it
    // goes back to its designed place, which makes switching back and forth repeatable.
    pnlProhibitREPOByFirstPartSideAndTerm->SetLeft(hard ? prohibitREPOLeft_ : allowedSettleCodesLeft_);
    pnlProhibitREPOByFirstPartSideAndTerm->SetTop(hard ? prohibitREPOTop_ : label177Top_);
    // The prohibited partners likewise take the place of the hidden allowed ones.
    if (frmProhibitedPartnersAndSettleCodes != nullptr)
        frmProhibitedPartnersAndSettleCodes->SetLeft(hard ? prohibitedPartnersLeft_ : allowedPartnersLeft_);
}

// ------------------------------------------------------ firm-wide lists

void TAllowedRPCPage::rGrpGlobalListClick(TObject* sender)
{
    // One handler serves the four radio groups and finds its entry by the sender. The cast below
    // is sound because the sender was just matched with a radio group's name.
    for (const TGlobalList& row : kGlobalLists)
    {
        if (FindComponent(row.radio) != sender)
            continue;
        auto* memo = dynamic_cast<TMemo*>(FindComponent(row.memo));
        if (memo != nullptr)
            RadioMemoEnable(*static_cast<TRadioGroup*>(sender), *memo);
        return;
    }
}

void TAllowedRPCPage::pnlGlobalListExit(TObject* sender)
{
    if (model_ == nullptr)
        return;
    for (const TGlobalList& row : kGlobalLists)
    {
        if (FindComponent(row.panel) != sender)
            continue;
        auto* radio = dynamic_cast<TRadioGroup*>(FindComponent(row.radio));
        auto* memo = dynamic_cast<TMemo*>(FindComponent(row.memo));
        if (radio == nullptr || memo == nullptr)
            return;
        // Item 0 means no restriction by list and is stored as the mark "<ALL>"; the memo's text
        // is then ignored. With another item the memo is taken over.
        if (radio->ItemIndex() == 0)
            model_->*row.field = "<ALL>";
        else
            TakeShownList(*memo, model_->*row.field);
        return;
    }
}

void TAllowedRPCPage::memGlobalListKeyPress(TObject*, char& key)
{
    RefuseSemicolon(key);
}

void TAllowedRPCPage::edtIgnorePartnerRestrictionsKeyPress(TObject*, char& key)
{
    // Lets through letters, digits, Backspace, Enter, the separators space and comma, and the two
    // signs a code may contain. A semicolon, for instance, is refused with a beep.
    if (LatinLetterOrDigit(key) || key == kBackspace || key == kEnter || key == ' ' || key == ',' || key == '-' ||
        key == '_')
        return;
    Refuse(key);
}

void TAllowedRPCPage::edtIgnorePartnerRestrictionsExit(TObject*)
{
    // The partners the file gave, passed through, stay as read: one it gave
    // twice or out of order is not the person's change.
    if (model_ == nullptr || ShowsHeldList(*edtIgnorePartnerRestrictions, model_->IgnorePartnerRestrictions))
        return;
    const AnsiString text = edtIgnorePartnerRestrictions->Text();
    // The key filter sees typed keys only, so the whole text is checked once more here; a refused
    // text is not stored.
    if (RefuseUnstorableText(text, *edtIgnorePartnerRestrictions))
        return;
    model_->IgnorePartnerRestrictions = Trim(text);
}

void TAllowedRPCPage::pnlRepoClassesRestIfRecDateInTermExit(TObject*)
{
    if (model_ == nullptr || frmRepoClassesRestIfRecDateInTerm == nullptr)
        return;
    TStringGrid& grid = *frmRepoClassesRestIfRecDateInTerm->strGrdClasses;
    TStringList& list = model_->RepoClassesRestIfRecDateInTerm;
    // The list is rebuilt from the grid: empty cells and repeated codes are dropped without a
    // message, so rows B, A, B give A, B. The refill at the end shows the user this result.
    list.Clear();
    // A grid without a fixed title row is taken as having no data, and the list stays empty.
    for (int r = 1; grid.FixedRows() > 0 && r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r));
        if (!code.empty() && list.IndexOf(code) < 0)
            list.Add(code);
    }
    list.Sort();
    FillStringsGrid(grid, &list, Text(TextId::FramesTitleClasses));
}

// ----------------------------------------------------- REPO prohibitions

void TAllowedRPCPage::ProhibitREPOGridKeyPress(TObject*, char& key)
{
    TfrmClassesSideTermWithAllSecurs& f = *frmProhibitREPOByFirstPartSideAndTerm;
    TStringGrid& grid = *f.strGrdClasses;
    // Keys that act on the row as a whole are offered to the shared helper first, together with
    // the delete button. What it has taken must not be filtered as text.
    if (TakeRowKey(grid, key, *f.bBtnClassDel))
        return;
    if (LatinLetterOrDigit(key))
    {
        // The flag is raised as soon as a character is typed, without waiting for the cell to be
        // left.
        ProhibitREPOChanged = true;
        return;
    }
    if (!PassingControlKey(key))
        Refuse(key);
}

void TAllowedRPCPage::ProhibitREPOGridSelectCell(TObject*, int, int row, bool& canSelect)
{
    TOwnedList<TSecuritySideTermAndClassCodes>* list = ProhibitREPOList();
    // Shows the record of the row about to be selected. The row comes from the event, because the
    // grid's own Row still names the old one at this point.
    if (list != nullptr)
        ClassesSideTermSelectRow(*frmProhibitREPOByFirstPartSideAndTerm, *list, row, canSelect, ProhibitREPOChanged);
}

// Runs while the user types and writes the code straight into the record. A row outside the list,
// such as the blank one of an empty grid, has no record and is ignored.
void TAllowedRPCPage::ProhibitREPOGridSetEditText(TObject*, int, int row, const AnsiString& value)
{
    TOwnedList<TSecuritySideTermAndClassCodes>* list = ProhibitREPOList();
    if (list == nullptr || row < 1 || row > static_cast<int>(list->size()))
        return;
    (*list)[static_cast<std::size_t>(row - 1)]->security = value.substr(0, kSecurityCodeLength);
}

void TAllowedRPCPage::ProhibitREPOAddClick(TObject*)
{
    TOwnedList<TSecuritySideTermAndClassCodes>* list = ProhibitREPOList();
    // The flag is raised only when a record was really added; a cancelled dialog leaves it as it
    // was.
    if (list != nullptr && ClassesSideTermAdd(*list, *frmProhibitREPOByFirstPartSideAndTerm))
        ProhibitREPOChanged = true;
}

void TAllowedRPCPage::ProhibitREPODelClick(TObject*)
{
    TOwnedList<TSecuritySideTermAndClassCodes>* list = ProhibitREPOList();
    if (list != nullptr && ClassesSideTermDelete(*list, *frmProhibitREPOByFirstPartSideAndTerm))
        ProhibitREPOChanged = true;
}

void TAllowedRPCPage::ProhibitREPORadioClick(TObject*)
{
    // The click does not write to the list; the choice is stored by ProhibitREPORadioExit when the
    // group is left.
    ClassesSideTermRadioClick(*frmProhibitREPOByFirstPartSideAndTerm, ProhibitREPOChanged);
}

void TAllowedRPCPage::ProhibitREPORadioExit(TObject*)
{
    if (TOwnedList<TSecuritySideTermAndClassCodes>* list = ProhibitREPOList())
        ClassesSideTermStoreRadio(*frmProhibitREPOByFirstPartSideAndTerm, ProhibitREPOChanged, *list);
}

void TAllowedRPCPage::ProhibitREPOSideExit(TObject*)
{
    TSecuritySideTermAndClassCodes* record = ChangedProhibitREPORecord();
    if (record == nullptr)
        return;
    // The position in this array is the item of the radio group: item 1 stores 'B', item 2 stores
    // 'S'. Item 0 and no selection, -1, both store a space, so a change in the order of the items
    // has to be made here too.
    static const char sides[] = {' ', 'B', 'S'};
    const int item = frmProhibitREPOByFirstPartSideAndTerm->rGrpSide->ItemIndex();
    record->side = static_cast<std::uint8_t>(item >= 0 && item < 3 ? sides[item] : ' ');
}

void TAllowedRPCPage::ProhibitREPOMemoExit(TObject*)
{
    // The memo belongs to the selected record, and without one its text is not stored.
    if (TSecuritySideTermAndClassCodes* record = ChangedProhibitREPORecord())
        TakeShownList(*frmProhibitREPOByFirstPartSideAndTerm->memSecurs, record->classes);
}

void TAllowedRPCPage::ProhibitREPOTermKeyPress(TObject*, char& key)
{
    RefuseSemicolon(key);
}

// A term is a whole number of 0 to 32767; one outside is reported as not
// allowed and nothing is stored, so no value the file cannot hold as a
// term ever reaches it.
void TAllowedRPCPage::ProhibitREPOTermExit(TObject*)
{
    TSecuritySideTermAndClassCodes* current = ChangedProhibitREPORecord();
    if (current == nullptr)
        return;
    TSecuritySideTermAndClassCodes& record = *current;
    TfrmClassesSideTermWithAllSecurs& f = *frmProhibitREPOByFirstPartSideAndTerm;
    const AnsiString text = f.edtTerm->Text();
    // An empty field is a valid input meaning no term and is stored as -1. A typed -1 is refused
    // further down, so the two cannot be confused.
    if (Trim(text).empty())
    {
        record.term = -1;
        return;
    }
    // Digits, with a minus in front at most: no other number form is a
    // term.
    const AnsiString digits = Trim(text);
    // The sign is skipped for the digit test but kept for the conversion. "-" alone fails because
    // no digit follows, "+5" fails on its first character, and ten digits are too many; nine
    // always fit an int.
    const std::size_t first = digits[0] == '-' ? 1 : 0;
    const bool wellFormed = digits.size() > first && digits.size() - first <= 9 &&
                            digits.find_first_not_of("0123456789", first) == AnsiString::npos;
    int value = 0;
    if (!wellFormed || !TryStrToInt(digits, value))
    {
        RefuseAt(*f.edtTerm, Text(TextId::PageBadValue) + text);
        SelectWindowNode(ModeNode());
        return;
    }
    // A well-formed number outside the range gets a second line of explanation: "-5" and "40000"
    // end up here, while "4x" was refused above. The upper bound is that of the 16-bit field, so
    // the cast below loses nothing.
    if (value < 0 || value > 32767)
    {
        RefuseAt(*f.edtTerm, Text(TextId::PageBadValue) + text + "\r\n" + Text(TextId::FrameSetOnlyNonNegative));
        SelectWindowNode(ModeNode());
        return;
    }
    record.term = static_cast<std::int16_t>(value);
}

void TAllowedRPCPage::pnlProhibitREPOByFirstPartSideAndTermExit(TObject*)
{
    TOwnedList<TSecuritySideTermAndClassCodes>* list = ProhibitREPOList();
    if (list == nullptr || frmProhibitREPOByFirstPartSideAndTerm == nullptr)
        return;
    // The single fields are stored by now; this checks the records as a whole. If the check fails,
    // the window goes back to this page's node so that the user can correct them.
    if (!ClassesSideTermCheck(*frmProhibitREPOByFirstPartSideAndTerm, *list, ProhibitREPOChanged))
        SelectWindowNode(ModeNode());
}

TAllowedRPCPage* MountAllowedRPCPage(TWinControl* sheet, TOptDealer& model, int softMode)
{
    // The loader needs the mode, so it is wrapped in a lambda that carries a copy. The copy serves
    // the mounting only; a later change of mode needs its own call of FillAllowedRPCPage.
    return MountPage<TAllowedRPCPage>(
        sheet, [softMode](TAllowedRPCPage& page) { page.FillAllowedRPCPage(softMode); }, model);
}

} // namespace scrivel
