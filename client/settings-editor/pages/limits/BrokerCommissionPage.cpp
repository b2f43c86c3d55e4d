/*
 * Edits the broker commission settings: tariff plans, groups of classes with their scales,
 * turnover classes, commission types and accounting tags. currentPlan_, currentGroups_ and
 * currentGroup_ point into the model at what the controls show, so they must be reset before what
 * they point at is used after a deletion. Choosing a plan refills the groups and classes, and
 * choosing a group shows its scale. A scale goes back to the model only when its panel is left and
 * everything in it could be read. Turnover classes and tags go the other way: they are stored
 * first and checked afterwards, and classes held from the page fill pass that check. While
 * filling_ is up, the handlers that test it ignore the page's own changes.
 */
#include "pages/limits/BrokerCommissionPage.h"

#include "pages/PageKeys.h"

#include <algorithm>
#include <vector>

#include "dialogs/Dialogs.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/commission/CommissionCurrencyFrames.h"
#include "frames/lists/GroupsOfInstriments.h"
#include "frames/Instances.h"
#include "frames/commission/RepoCommissionFrames.h"
#include "frames/lists/TagFrames.h"
#include "frames/commission/VolumeBasedCommission.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "frames/PanelChecks.h"
#include "model/CommissionScales.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/CommissionTypeGrid.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/PageGrids.h"
#include "pages/SecuritiesFamily.h"
#include "pages/VolumePageKeys.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "frames/RowAdders.h"
#include "pages/Services.h"

// Read by pages/PageParts.h, so they are defined before its include.
#define PAGE_CLASS TBrokerCommissionPage
#define PAGE_ROWS "pages/limits/BrokerCommissionPage.def"
#define PAGE_HANDLERS "pages/limits/BrokerCommissionPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/limits/BrokerCommissionPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// Tag names and plan names the page takes.
constexpr int kTagLength = 4;
// Class codes and instrument group names are cut to this length before a group is searched for
// them or takes them.
constexpr std::size_t kSubjectLength = 12;
// The radio items: zero commission, the default scale, a group's scale.
constexpr int kZeroCommission = 0;
// These values are item indexes of the radio group, so they must follow the order in which the
// constructor adds its items.
constexpr int kDefaultScale = 1;
constexpr int kGroupScale = 2;

// While a cell is being edited the latest text is in the editor and not yet surely in the cell, so
// the key filters have to judge the editor's text.
AnsiString CellEditText(const TStringGrid& grid)
{
    return grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Text()
                                                                : grid.Cells(grid.Col(), grid.Row());
}

// Tests the form only, one optional sign and then digits, with no limit on the size. "12" and "-5"
// pass; "", "-" and "1.5" do not.
bool IsIntegerText(const AnsiString& text)
{
    if (text.empty())
        return false;
    std::size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (at == text.size())
        return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9')
            return false;
    return true;
}

// "Plan" and "PLAN" count as the same text, since both are compared in upper case.
bool SameTextIgnoringCase(const AnsiString& a, const AnsiString& b)
{
    return UpperCase(a) == UpperCase(b);
}

// An empty list gives an empty text and a single class has no separator. CommaItems reads the text
// back, as it trims the space after each comma.
AnsiString JoinedClasses(const TStringList& classes)
{
    AnsiString joined;
    for (int i = 0; i < classes.Count(); ++i)
        joined += (i ? ", " : "") + classes.Strings(i);
    return joined;
}

// Only the name is set; the other members keep the defaults of the type.
std::unique_ptr<TBoardCommissionGroup> NewOrdinaryGroup(const AnsiString& name)
{
    auto group = std::make_unique<TBoardCommissionGroup>();
    group->name = name;
    return group;
}

// The items of a comma list, trimmed, empty ones left out.
std::vector<AnsiString> CommaItems(const AnsiString& text)
{
    std::vector<AnsiString> items;
    std::size_t start = 0;
    while (start <= text.size())
    {
        // A search without a hit gives the largest possible position, which min turns into the end
        // of the text. In "a, ,b" the commas are at 1 and 3: "a" is taken, the blank is skipped,
        // "b" runs to the end at 5, and start becomes 6, which ends the loop.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const AnsiString item = Trim(text.substr(start, comma - start));
        if (!item.empty())
            items.push_back(item);
        start = comma + 1;
    }
    return items;
}

} // namespace

TBrokerCommissionPage::TBrokerCommissionPage(TComponent* owner) : TNodePage(owner)
{
    // The frame classes are known before the first page makes its frames.
    RegisterFrameClasses();
    // The parts come before the lines below, which set up controls of the page and its frames.
    LoadParts();
    lvBrokerComisAllClasses->AddColumn(Text(TextId::TitleCode), 90);
    lvBrokerComisAllClasses->AddColumn(Text(TextId::BcomClassNameTitle), 250);
    lvBrokerComisAllClasses->SetRowSelect(true);
    TStrings& kinds = rGrpBrokerComisClassType->Items();
    kinds.Clear();
    kinds.Add(Text(TextId::BcomZeroCommission));
    kinds.Add(Text(TextId::BcomDefaultScale));
    kinds.Add(Text(TextId::BcomGroupScale));
    rGrpBrokerComisClassType->ItemsChanged();
    // A frame that was not made is null, so each one is tested before its handlers are set.
    if (frmGroupsOfInstrimentsInTP != nullptr)
        frmGroupsOfInstrimentsInTP->strGrdGroups->OnClick = TNotifyEvent(this, &TBrokerCommissionPage::ClassSubjectClick);
    if (frmBrokCommAccountingTags != nullptr)
    {
        TfrmTagWithMemo& tags = *frmBrokCommAccountingTags;
        tags.strGrdTagBoards->OnExit = TNotifyEvent(this, &TBrokerCommissionPage::strGrdTagBoardsExit);
        tags.strGrdTagBoards->OnKeyPress = TKeyPressEvent(this, &TBrokerCommissionPage::strGrdTagBoardsKeyPress);
        tags.strGrdTagBoards->OnSelectCell =
            TSelectCellEvent(this, &TBrokerCommissionPage::strGrdTagBoardsSelectCell);
        tags.strGrdTagBoards->OnSetEditText =
            TSetEditEvent(this, &TBrokerCommissionPage::strGrdTagBoardsSetEditText);
        tags.bBtnTagBoardsAdd->OnClick = TNotifyEvent(this, &TBrokerCommissionPage::bBtnTagBoardsAddClick);
        tags.bBtnTagBoardsDel->OnClick = TNotifyEvent(this, &TBrokerCommissionPage::bBtnTagBoardsDelClick);
        tags.memParam->OnKeyPress = TKeyPressEvent(this, &TBrokerCommissionPage::memParamKeyPress);
        tags.memParam->OnExit = TNotifyEvent(this, &TBrokerCommissionPage::memParamExit);
        // The exits of the grid and the memo store their edits; the exit of the whole frame checks
        // all tags together.
        tags.OnExit = TNotifyEvent(this, &TBrokerCommissionPage::frmBrokCommAccountingTagsExit);
    }
    // The settings file ends a value at ";": no edit of the page takes it.
    for (TWinControl* control : std::initializer_list<TWinControl*>{
             edtClassComisDetailMinComis, edtClassComisDetailMaxComis, edtClassComisDetailMinVolume,
             edtClassComisScaleTradeComis, strGrdClassComisDetail})
        guards_.Guard(*control);
}

// The page keeps pointers into the model, so the model must outlive it. With no plan chosen the
// groups are those of CommissionScaleBoards, which belong to no plan.
void TBrokerCommissionPage::Bind(TOptDealer& model)
{
    model_ = &model;
    currentPlan_ = nullptr;
    currentGroups_ = &model.CommissionScaleBoards;
    currentGroup_ = nullptr;
}

void TBrokerCommissionPage::SelectPageNode()
{
    SelectOwnNode();
}

// ----------------------------------------------------------------- loader

void TBrokerCommissionPage::FillBrokerCommissionPage()
{
    if (model_ == nullptr || skipRefill_)
        return;
    // Starts without a plan. The refill runs the combo's change handler, which also sets the group
    // pointers and fills the group and class lists.
    RefillTariffPlans(nullptr);
    TTreeNode* node = WindowNode(TBrokerCommissionPage::kNode);
    if (frmCommissionCalcCurrency != nullptr)
        frmCommissionCalcCurrency->SetDataAndRefill(&model_->CommissionCurrency, false, false, node);
    if (frmCommissionSettingsCurrency != nullptr)
        frmCommissionSettingsCurrency->SetDataAndRefill(&model_->CommissionSettingsCurrency, true, true, node);
    if (frmGlobalCommissionWriteOffCurrency != nullptr)
        frmGlobalCommissionWriteOffCurrency->SetDataAndRefill(&model_->CommissionWriteOffCurrency, node);
    if (frmGlobalComisTypeOnClass != nullptr)
        FillComisTypeGrid(*frmGlobalComisTypeOnClass->strGrdComisTypeOnClasses, model_->ClassCommissions, 1);
    if (frmVolumeBasedCommission != nullptr)
        frmVolumeBasedCommission->SetDataAndRefill(&model_->Life, &model_->VolumeBasedCommission, false, node);
    edtTurnoverAccountingClasses->SetText(JoinedClasses(model_->TurnoverAccountingClasses));
    // The edit writes the list before its check: the classes as filled are
    // held for it.
    heldTurnoverClasses_.HoldFrom(&model_->TurnoverAccountingClasses,
                                  [&](THeldValues& held)
                                  {
                                      for (int i = 0; i < model_->TurnoverAccountingClasses.Count(); ++i)
                                          held.Hold(model_->TurnoverAccountingClasses.Strings(i));
                                  });
    if (frmRepoCommissionScaleByClassesGlobal != nullptr)
        frmRepoCommissionScaleByClassesGlobal->SetDataAndRefill(&model_->RepoScale, false, node);
    if (frmRepoPerDayCommissionGlobal != nullptr)
        frmRepoPerDayCommissionGlobal->SetDataAndRefill(&model_->RepoPerDayCommission, false, node);
    // The memo writes a tag's classes through: what the file gave is held
    // as the page is filled, each class by its tag (a class the file gave
    // one tag is no pass for another).
    heldTagClasses_.HoldFrom(&model_->CommissionTags,
                             [&](THeldValues& held)
                             {
                                 for (const auto& tag : model_->CommissionTags)
                                     for (int c = 0; c < tag->list.Count(); ++c)
                                         held.HoldOf(tag.get(), tag->list.Strings(c));
                             });
    FillTagGrid();
}

// ------------------------------------------------------------ plans, groups

void TBrokerCommissionPage::RefillTariffPlans(const TTariffPlan* plan)
{
    if (model_ == nullptr)
        return;
    FillBrokerCommissionCombo(*cBoxBCTarifPlan, model_->CommissionScaleBoardsGroups, plan);
    // Called directly, so that the current pointers and the lists follow the combo as it has just
    // been filled.
    cBoxBCTarifPlanChange(cBoxBCTarifPlan);
}

void TBrokerCommissionPage::cBoxBCTarifPlanChange(TObject*)
{
    if (model_ == nullptr)
        return;
    // Stays null for the first entry and for no selection; both mean the groups outside any plan.
    // The entries after the first carry their plan as the item's object.
    currentPlan_ = nullptr;
    lvBrokerComisAllClasses->SetItemIndex(-1);
    const int index = cBoxBCTarifPlan->ItemIndex();
    if (index > 0)
        currentPlan_ = static_cast<TTariffPlan*>(cBoxBCTarifPlan->Items().Objects(index));
    currentGroups_ = currentPlan_ != nullptr ? &currentPlan_->groups : &model_->CommissionScaleBoards;
    // The selection is dropped before the refill, which would otherwise keep a group of the same
    // name from the plan just left.
    lbBrokerComisClassGroup->SetItemIndex(-1);
    RefillClassGroupList();
    RefillBrokerComisClasses();
}

void TBrokerCommissionPage::bBtnBCTPAddClick(TObject*)
{
    if (model_ == nullptr)
        return;
    AnsiString name;
    InputClientCode(Text(TextId::BcomAddPlanCaption), Text(TextId::BcomAddPlanPrompt), "", QueryCharDelimiter(),
                    name);
    // The name is trimmed and cut before the checks, so that they judge what would be stored: "
    // ABCDEFGHIJKLMN" becomes "ABCDEFGHIJKL".
    name = Trim(name);
    if (name.size() > 12)
        name = name.substr(0, 12);
    if (name.empty())
        return;
    // The plan's name is part of its section names: a character that ends
    // a key or a section there makes it as unusable as a number. A plan is
    // a section of its own, whose name the file compares without regard to
    // case: a second plan of the same name would merge into it.
    bool used = IsIntegerText(name) || !CodeCharactersProblem(name, QueryCharDelimiter()).empty();
    for (const auto& plan : model_->CommissionScaleBoardsGroups)
        used = used || SameTextIgnoringCase(plan->name, name);
    if (used)
    {
        ShowMessage(Text(TextId::BcomBadPlanName));
        return;
    }
    auto plan = std::make_unique<TTariffPlan>();
    plan->name = name;
    // A plan starts with a default group, so its classes can be put on the default scale at once.
    plan->groups.push_back(NewDefaultBoardGroup());
    // The move empties the unique_ptr but leaves the plan where it is, so this address still names
    // the new plan for the refill.
    const TTariffPlan* added = plan.get();
    model_->CommissionScaleBoardsGroups.push_back(std::move(plan));
    RefillTariffPlans(added);
}

void TBrokerCommissionPage::bBtnBCTPDelClick(TObject*)
{
    if (model_ == nullptr || currentPlan_ == nullptr || cBoxBCTarifPlan->ItemIndex() <= 0)
        return;
    const AnsiString name = currentPlan_->name;
    if (ConfirmYesNo(Text(TextId::BcomDeletePlanStart) + name + "?") != IDYES)
        return;
    // Clients and templates refer to a plan by its name. Those that name this one are cleared,
    // compared without regard to case, or they would keep the name of a plan that is gone.
    for (TFastDEClientGeneral* index : {model_->FastClientGeneral.get(), model_->FastTemplateGeneral.get()})
    {
        if (index == nullptr)
            continue;
        for (int i = 0; i < index->GetCount(); ++i)
            if (auto* client = static_cast<TDEClient*>(index->GetItem(i));
                client != nullptr && SameTextIgnoringCase(client->TPName, name))
                client->TPName.clear();
    }
    auto& plans = model_->CommissionScaleBoardsGroups;
    plans.erase(std::remove_if(plans.begin(), plans.end(), [this](const auto& p) { return p.get() == currentPlan_; }),
                plans.end());
    // The erase has freed the plan, and currentGroups_ pointed into it. The refill sets both for
    // the state without a plan.
    currentPlan_ = nullptr;
    RefillTariffPlans(nullptr);
}

void TBrokerCommissionPage::RefillClassGroupList()
{
    if (currentGroups_ == nullptr)
        return;
    // The selection is remembered by name, because the items are built anew in sorted order and a
    // group may get another index.
    const int was = lbBrokerComisClassGroup->ItemIndex();
    const AnsiString selected = was >= 0 ? lbBrokerComisClassGroup->Items().Strings(was) : AnsiString();
    std::vector<AnsiString> names;
    // The default group is not listed; a class reaches it through the radio item for the default
    // scale.
    for (const auto& group : *currentGroups_)
        if (!group->isDefault)
            names.push_back(group->name);
    std::sort(names.begin(), names.end());
    TStrings& items = lbBrokerComisClassGroup->Items();
    items.Clear();
    int keep = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        items.Add(names[i]);
        if (!selected.empty() && names[i] == selected)
            keep = static_cast<int>(i);
    }
    // The click handler is silenced here, and ShowClassGroup is called once below with the final
    // index. An index of -1 shows an empty, disabled panel.
    filling_ = true;
    lbBrokerComisClassGroup->SetItemIndex(keep);
    filling_ = false;
    ShowClassGroup(keep);
}

void TBrokerCommissionPage::ShowClassGroup(int index)
{
    currentGroup_ = nullptr;
    // The list is sorted and lacks the default group, so its index is not an index into the
    // groups; the group is found by its name.
    if (currentGroups_ != nullptr && index >= 0 && index < lbBrokerComisClassGroup->Items().Count())
        currentGroup_ = FindBoardGroupByName(*currentGroups_, lbBrokerComisClassGroup->Items().Strings(index));
    TStringGrid& grid = *strGrdClassComisDetail;
    grid.SetEditorMode(false);
    // With the tag other than 0 the select handler does not refuse moves on a disabled grid, so
    // the fill can place the cursor there.
    grid.SetTag(1);
    if (currentGroup_ != nullptr)
    {
        memBrokerComisClassesInGroup->SetText(JoinedClasses(currentGroup_->classes));
        FillCommissionScaleGrid(currentGroup_->rows, grid);
    }
    else
    {
        memBrokerComisClassesInGroup->Clear();
        FillCommissionScaleGrid({}, grid);
    }
    grid.FocusCell(0, HasDataRows(grid) ? 1 : 0);
    grid.SetTag(0);
    // Without a group the settings pointer is null, and the controls are disabled below.
    ShowCommissionScaleSettings(currentGroup_ != nullptr ? &currentGroup_->settings : nullptr,
                                *edtClassComisDetailMinComis, *edtClassComisDetailMaxComis, cBoxConsiderRepoTerm,
                                *cBoxGlobalCommissionScaleFromPrice, *edtClassComisScaleTradeComis,
                                *edtClassComisDetailMinVolume);
    SetControlEnabled(*pnlClassComisListDetail, currentGroup_ != nullptr, true);
    pnlClassComisListDetail->SetEnabled(currentGroup_ != nullptr);
}

void TBrokerCommissionPage::lbBrokerComisClassGroupClick(TObject*)
{
    if (!filling_)
        ShowClassGroup(lbBrokerComisClassGroup->ItemIndex());
}

void TBrokerCommissionPage::bBtnBrokerComisClassGroupAddClick(TObject*)
{
    // The limit counts the listed groups, so the default group does not use up a place.
    if (currentGroups_ == nullptr || lbBrokerComisClassGroup->Items().Count() >= kMaxGroups)
        return;
    lvBrokerComisAllClasses->SetItemIndex(-1);
    const AnsiString name = NextFreeBoardGroupName(*currentGroups_);
    currentGroups_->push_back(NewOrdinaryGroup(name));
    RefillClassGroupList();
    // The refill kept the earlier selection. The new group stands somewhere in the sorted list, so
    // it is looked up by its name and selected.
    const int at = lbBrokerComisClassGroup->Items().IndexOf(name);
    filling_ = true;
    lbBrokerComisClassGroup->SetItemIndex(at);
    filling_ = false;
    ShowClassGroup(at);
    // This also rebuilds the names in the group combo, so that the new group can be chosen for a
    // class.
    RefillBrokerComisClasses();
}

void TBrokerCommissionPage::bBtnBrokerComisClassGroupDelClick(TObject*)
{
    if (currentGroups_ == nullptr || currentGroup_ == nullptr)
        return;
    // A copy of the pointer, as currentGroup_ is cleared before the group is erased.
    TBoardCommissionGroup* gone = currentGroup_;
    TOwnedList<TBoardCommissionGroup>& groups = *currentGroups_;
    TBoardCommissionGroup* fallback = nullptr;
    for (const auto& group : groups)
        if (group->isDefault)
            fallback = group.get();
    if (fallback == nullptr)
    {
        // The list may move its storage as it grows, but the groups are owned on the heap, so gone
        // still points to the same group.
        groups.push_back(NewDefaultBoardGroup());
        fallback = groups.back().get();
    }
    // The classes of the deleted group fall back to the default scale, and one that is there
    // already is not added twice: {A, B} into {B} gives {B, A}.
    for (int i = 0; i < gone->classes.Count(); ++i)
        if (fallback->classes.IndexOf(gone->classes.Strings(i)) < 0)
            fallback->classes.Add(gone->classes.Strings(i));
    // Cleared before the erase frees the group, so that the refills below do not meet a pointer to
    // it.
    currentGroup_ = nullptr;
    groups.erase(std::remove_if(groups.begin(), groups.end(), [gone](const auto& g) { return g.get() == gone; }),
                 groups.end());
    RefillClassGroupList();
    RefillBrokerComisClasses();
}

// ------------------------------------------------- classes and their place

void TBrokerCommissionPage::RefillBrokerComisClasses()
{
    if (model_ == nullptr)
        return;
    TListView& view = *lvBrokerComisAllClasses;
    // The code is copied before the view is cleared, since its items go with the clearing. The
    // class is then found again by code among the new items.
    const TListItem* selected = view.Selected();
    const AnsiString code = selected != nullptr ? selected->Caption() : AnsiString();
    filling_ = true;
    view.Clear();
    int keep = -1;
    for (const TDEClassRecord& record : HostClassList())
    {
        TListItem* item = view.AddItem(record.Code, const_cast<TDEClassRecord*>(&record));
        item->SetSubItem(0, record.Name);
        if (!code.empty() && record.Code == code)
            keep = item->Index();
    }
    view.SetItemIndex(keep);
    filling_ = false;
    if (frmGroupsOfInstrimentsInTP != nullptr)
        frmGroupsOfInstrimentsInTP->SetDataAndRefill(Text(TextId::GridsChoiceGroup), &model_->Life,
                                                     &model_->GroupsOfInstrumentsAndClasses, true, {});
    // The combo gets the groups in the model's order while the list box is sorted, so the two
    // share no indexes and lookups between them go by name.
    TStrings& names = cBoxBrokercomisSelectGroup->Items();
    names.Clear();
    if (currentGroups_ != nullptr)
        for (const auto& group : *currentGroups_)
            if (!group->isDefault)
                names.Add(group->name);
    filling_ = true;
    cBoxBrokercomisSelectGroup->SetItemIndex(-1);
    filling_ = false;
    // Comes last, because it depends on the selected class and on the names just put into the
    // combo.
    ShowClassScaleType();
}

// Tells what the scale choice applies to: the instrument group of the current row on the groups
// sheet, or else the selected class. An empty result means nothing is chosen, and the callers test
// for it.
AnsiString TBrokerCommissionPage::ClassSubject() const
{
    if (pcClassesGroupsInTP->ActivePage() == tsGroupsInTP)
    {
        if (frmGroupsOfInstrimentsInTP == nullptr || !DataRowCurrent(*frmGroupsOfInstrimentsInTP->strGrdGroups))
            return {};
        const TStringGrid& grid = *frmGroupsOfInstrimentsInTP->strGrdGroups;
        return Trim(grid.Cells(0, grid.Row())).substr(0, kSubjectLength);
    }
    const TListItem* item = lvBrokerComisAllClasses->Selected();
    return item != nullptr ? item->Caption().substr(0, kSubjectLength) : AnsiString();
}

void TBrokerCommissionPage::ShowClassScaleType()
{
    const bool groupsSheet = pcClassesGroupsInTP->ActivePage() == tsGroupsInTP;
    const AnsiString subject = ClassSubject();
    filling_ = true;
    pnlBrokerClassComisGroup->SetEnabled(groupsSheet || lvBrokerComisAllClasses->Selected() != nullptr);
    TBoardCommissionGroup* holder =
        subject.empty() || currentGroups_ == nullptr ? nullptr : FindBoardGroupOfClass(*currentGroups_, subject);
    int kind = -1;
    // A subject found in no group has zero commission, one in the default group the default scale,
    // and one in another group that group's scale. Without a subject the kind stays -1 and no
    // radio item is selected.
    if (!subject.empty())
        kind = holder == nullptr ? kZeroCommission : (holder->isDefault ? kDefaultScale : kGroupScale);
    rGrpBrokerComisClassType->SetItemIndex(kind);
    // The group scale is set only when a holder was found, so holder is not null where its name is
    // read.
    cBoxBrokercomisSelectGroup->SetItemIndex(
        kind == kGroupScale ? cBoxBrokercomisSelectGroup->Items().IndexOf(holder->name) : -1);
    cBoxBrokercomisSelectGroup->SetEnabled(kind == kGroupScale);
    filling_ = false;
}

void TBrokerCommissionPage::ClassSubjectClick(TObject*)
{
    if (!filling_)
        ShowClassScaleType();
}

void TBrokerCommissionPage::rGrpBrokerComisClassTypeClick(TObject*)
{
    if (filling_ || currentGroups_ == nullptr)
        return;
    const AnsiString subject = ClassSubject();
    if (subject.empty())
        return;
    TOwnedList<TBoardCommissionGroup>& groups = *currentGroups_;
    switch (rGrpBrokerComisClassType->ItemIndex())
    {
    case kZeroCommission:
        // Zero commission has no entry of its own: it means that the class is in no group.
        RemoveClassFromGroup(groups, subject);
        break;
    case kDefaultScale:
    {
        // The class leaves its old group before it is added, so that it does not end up in two. A
        // missing default group is made first, and the loop then adds the class to the first
        // default group it meets.
        RemoveClassFromGroup(groups, subject);
        bool hasDefault = false;
        for (const auto& group : groups)
            hasDefault = hasDefault || group->isDefault;
        if (!hasDefault)
            groups.push_back(NewDefaultBoardGroup());
        for (const auto& group : groups)
            if (group->isDefault)
            {
                group->classes.Add(subject);
                break;
            }
        break;
    }
    case kGroupScale:
    {
        TComboBox& combo = *cBoxBrokercomisSelectGroup;
        if (combo.Items().Count() == 0)
        {
            // No ordinary group to take it: the default scale.
            filling_ = true;
            rGrpBrokerComisClassType->SetItemIndex(kDefaultScale);
            filling_ = false;
            // Runs the handler again with the default scale now selected. That branch does not
            // call the handler, so this goes one level deep.
            rGrpBrokerComisClassTypeClick(rGrpBrokerComisClassType);
            return;
        }
        combo.SetEnabled(true);
        // Without a choice in the combo, the group that holds the class already is taken, and
        // failing that the first one.
        if (combo.ItemIndex() < 0)
        {
            const TBoardCommissionGroup* holder = FindBoardGroupOfClass(groups, subject);
            const int at = holder != nullptr ? combo.Items().IndexOf(holder->name) : -1;
            filling_ = true;
            combo.SetItemIndex(at >= 0 ? at : 0);
            filling_ = false;
        }
        const AnsiString target = combo.Items().Strings(combo.ItemIndex());
        // Removing before adding moves the class, so it does not stay in its former group as well.
        RemoveClassFromGroup(groups, subject);
        AddClassToGroup(groups, target, subject);
        break;
    }
    default:
        return;
    }
    // Shows the selected group again, so that its list of classes includes the move just made.
    RefillClassGroupList();
}

void TBrokerCommissionPage::cBoxBrokercomisSelectGroupClick(TObject*)
{
    if (!filling_)
        rGrpBrokerComisClassTypeClick(rGrpBrokerComisClassType);
}

void TBrokerCommissionPage::memBrokerComisClassesInGroupEnter(TObject*)
{
    // The text only shows the classes; a class changes its group through the radio group and the
    // combo.
    memBrokerComisClassesInGroup->SetReadOnly(true);
}

// --------------------------------------------------------------- the scale

void TBrokerCommissionPage::strGrdClassComisDetailEnter(TObject*)
{
    UpdateGridEditOption(*strGrdClassComisDetail);
}

void TBrokerCommissionPage::strGrdClassComisDetailKeyDown(TObject* sender, WORD& key, TShiftState)
{
    TStringGrid& grid = *strGrdClassComisDetail;
    // A disabled scale swallows the key, so that no shortcut can change its rows.
    if (!grid.Enabled())
    {
        key = 0;
        return;
    }
    // Keys routed from the cell editor pass through the same filter as those the grid receives
    // itself.
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& c) { strGrdClassComisDetailKeyPress(sender, c); }))
        return;
    TakeInsertDeleteKey(grid, key, *bBtnClassComisDetailAdd, *bBtnClassComisDetailDel);
}

void TBrokerCommissionPage::strGrdClassComisDetailKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdClassComisDetail;
    if (!grid.Enabled())
    {
        key = 0;
        return;
    }
    // Tab, and any key pressed while no cell is being edited, is left to the grid.
    if (key == '\t' || !grid.EditorMode())
        return;
    if (key == kEnter)
    {
        key = 0;
        MoveToNextScaleCell(grid);
        return;
    }
    if (key == kEscape)
    {
        if (!DataRowCurrent(grid))
            return;
        // On a row with its key Esc is the grid's: the cell gets back what
        // it held when the editor opened.
        const AnsiString threshold = grid.Col() == 0 ? CellEditText(grid) : grid.Cells(0, grid.Row());
        // Esc on a row without a threshold removes the whole row. In the first column the
        // threshold is the text being typed, in the other one it is the cell to its left.
        if (Trim(threshold).empty())
        {
            key = 0;
            grid.SetEditorMode(false);
            DeleteGridRow(grid, grid.Row());
        }
        return;
    }
    const AnsiString text = CellEditText(grid);
    // The rate column takes the keys of a decimal number; the threshold column takes those of a
    // whole number without a minus.
    TakeFilteredKey(key, grid.Col() == 1 ? FilterFloatKey(key, text)
                                         : FilterIntegerKeyNoMinus(key, static_cast<int>(text.size()), false));
}

void TBrokerCommissionPage::strGrdClassComisDetailSelectCell(TObject*, int col, int row, bool& canSelect)
{
    TStringGrid& grid = *strGrdClassComisDetail;
    // A greyed scale keeps its selection; the row asked for is followed
    // through the sort.
    if (grid.Tag() == 0 && HasDataRows(grid) && !grid.Enabled())
        canSelect = false;
    else
        ScaleGridSelectCell(grid, col, row, canSelect, TScaleFollow::RowAsked);
}

void TBrokerCommissionPage::bBtnClassComisDetailAddClick(TObject*)
{
    TStringGrid& grid = *strGrdClassComisDetail;
    if (currentGroup_ == nullptr)
        return;
    // A new row is added only when the rows already there pass the check; an empty grid has
    // nothing to check.
    if (HasDataRows(grid) && !ScaleGridGood(grid))
        return;
    AppendScaleRow(grid);
}

void TBrokerCommissionPage::bBtnClassComisDetailDelClick(TObject*)
{
    DeleteCurrentRowByButton(*strGrdClassComisDetail, *bBtnClassComisDetailDel, Text(TextId::PageDeleteScaleRow));
}

void TBrokerCommissionPage::DecimalEditKeyPress(TObject* sender, char& key)
{
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (edit != nullptr)
        TakeFilteredKey(key, FilterFloatKey(key, edit->Text()));
}

// Reads the grid into steps and returns true when all of it could be read; an empty grid gives
// true with no steps. On false the user has been told, and steps may be partly filled, so the
// caller must not store it.
bool TBrokerCommissionPage::ReadScaleGrid(TOwnedList<TCommissionScaleRow>& steps)
{
    TStringGrid& grid = *strGrdClassComisDetail;
    if (!HasDataRows(grid))
        return true;
    if (!ScaleGridGood(grid))
    {
        // The check has shown its message and put the focus on the bad
        // cell; selecting the node took it to the tree, and it goes back.
        // The cell stays selected: selecting it again would check again.
        SelectPageNode();
        if (grid.CanFocus())
            grid.SetFocus();
        grid.SetEditorMode(true);
        return false;
    }
    bool failed = false;
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        // A row with a blank threshold is passed over and gives no step.
        if (Trim(grid.Cells(0, r)).empty())
            continue;
        auto step = std::make_unique<TCommissionScaleRow>();
        if (!ReadNumber(Trim(grid.Cells(0, r)), step->threshold) || !ReadNumber(Trim(grid.Cells(1, r)), step->rate))
        {
            // Only the first bad row is reported and focused. The loop goes on but no longer shows
            // a message.
            if (!failed)
            {
                ShowMessage(Text(TextId::PageIncorrectData));
                SelectPageNode();
                FocusGridCell(grid, 0, r);
            }
            failed = true;
            continue;
        }
        steps.push_back(std::move(step));
    }
    if (failed)
        return false;
    // Thresholds repeat as numbers: 1000 and 1000.0 are one step.
    const int repeat = FindRepeatedNumberInGridColumn(grid, 0);
    if (repeat >= 1)
    {
        ShowMessage(Text(TextId::PageDuplicateValue) + grid.Cells(0, repeat));
        SelectPageNode();
        FocusGridCell(grid, 0, repeat);
        return false;
    }
    return true;
}

void TBrokerCommissionPage::pnlClassComisListDetailExit(TObject*)
{
    // A refusal of a bad cell of the scale puts the focus on that cell
    // before it selects the page's node: the tree then takes the focus out
    // of the panel once more. That second leaving belongs to the refusal
    // and checks nothing, or the message would come back without end.
    if (currentGroup_ == nullptr || checkingDetail_)
        return;
    const TFlagScope guard(checkingDetail_);
    // Closing the editor first lets the text of the cell being edited be read with the rest.
    strGrdClassComisDetail->SetEditorMode(false);
    // The values are read into a copy, so that a refusal leaves the group's settings as they were.
    TCommissionScaleSettings settings = currentGroup_->settings;
    if (TEdit* bad = ReadCommissionScaleSettings(settings, *edtClassComisDetailMinComis, *edtClassComisDetailMaxComis,
                                                 cBoxConsiderRepoTerm, *cBoxGlobalCommissionScaleFromPrice,
                                                 *edtClassComisScaleTradeComis, *edtClassComisDetailMinVolume))
    {
        // The reader has told which value is bad.
        SelectPageNode();
        if (bad->CanFocus())
            bad->SetFocus();
        return;
    }
    TOwnedList<TCommissionScaleRow> steps;
    if (!ReadScaleGrid(steps))
        return;
    // Settings and steps are stored together, and only after both have been read, so the group
    // does not get new settings with an old scale.
    currentGroup_->settings = settings;
    currentGroup_->rows = std::move(steps);
    SortCommissionScale(currentGroup_->rows);
    // A click on a radio group that took the focus out of the panel is
    // carried out after the store, on the steps just stored.
    if (TCustomForm* form = GetParentForm(this))
    {
        // The focus is on an inner control, so the search climbs through the parents until it
        // meets a radio group or runs out of them.
        for (TControl* c = form->ActiveControl(); c != nullptr; c = c->Parent())
        {
            if (auto* radios = dynamic_cast<TRadioGroup*>(c))
            {
                // The click handler may refill the groups and set currentGroup_ anew, so it runs
                // after the last use of that pointer here.
                if (radios->OnClick)
                    radios->OnClick(radios);
                break;
            }
        }
    }
}

// -------------------------------------------------------- turnover classes

void TBrokerCommissionPage::edtTurnoverAccountingClassesKeyPress(TObject*, char& key)
{
    // A semicolon is turned into 0 and so refused, while other keys go through the filter for code
    // lists.
    TakeFilteredKey(key, key == ';' ? 0 : FilterCodeListKey(key, true));
}

void TBrokerCommissionPage::edtTurnoverAccountingClassesExit(TObject*)
{
    if (model_ == nullptr)
        return;
    // Semicolons that came into the text without being typed, such as by pasting, are read as
    // commas.
    const std::vector<AnsiString> items = CommaItems(SemicolonsAsCommas(edtTurnoverAccountingClasses->Text()));
    TStringList& classes = model_->TurnoverAccountingClasses;
    // The list is replaced as a whole, in the typed order and without repeats: "A, B, A" stores A
    // and B.
    classes.Clear();
    for (const AnsiString& item : items)
        if (classes.IndexOf(item) < 0)
            classes.Add(item);
    // A class the file gave (held as the page was filled) stays as read.
    for (const AnsiString& item : items)
    {
        // The first unknown class ends the check and brings the focus back. The list is stored by
        // then, and the refusal takes nothing out of it.
        if (!ClassExists(item) && !heldTurnoverClasses_.Holds(item))
        {
            ShowMessage(Text(TextId::InvalidClass) + item);
            SelectPageNode();
            if (edtTurnoverAccountingClasses->CanFocus())
                edtTurnoverAccountingClasses->SetFocus();
            return;
        }
    }
}

// ------------------------------------------------ commission types by class

void TBrokerCommissionPage::bBtnComisTypeOnClassAddClick(TObject*)
{
    if (model_ == nullptr || frmGlobalComisTypeOnClass == nullptr)
        return;
    AddComisTypeRow(*frmGlobalComisTypeOnClass->strGrdComisTypeOnClasses,
                    *frmGlobalComisTypeOnClass->cBoxComisTypeOnClass, model_->GroupsOfInstrumentsAndClasses);
}

void TBrokerCommissionPage::bBtnComisTypeOnClassDelClick(TObject*)
{
    if (frmGlobalComisTypeOnClass == nullptr)
        return;
    TStringGrid& grid = *frmGlobalComisTypeOnClass->strGrdComisTypeOnClasses;
    if (!DataRowCurrent(grid))
        return;
    if (!DeleteCurrentRowAsked(grid, Text(TextId::FramesDeleteClass)))
        return;
    // The titles are set again only while rows are left after the deletion.
    if (HasDataRows(grid))
        SetComisTypeGridTitles(grid, 1);
    if (bBtnComisTypeOnClassDel->CanFocus())
        bBtnComisTypeOnClassDel->SetFocus();
    if (grid.CanFocus())
        grid.SetFocus();
}

void TBrokerCommissionPage::pnlComisTypeOnClassesExit(TObject*)
{
    if (model_ == nullptr || frmGlobalComisTypeOnClass == nullptr)
        return;
    TStringGrid& grid = *frmGlobalComisTypeOnClass->strGrdComisTypeOnClasses;
    // The editor is closed before the grid is read, so that the last typed text is in its cell.
    grid.SetEditorMode(false);
    if (!StoreComisTypeGrid(grid, TabSheetRates, model_->ClassCommissions, 1))
        SelectPageNode();
}

// ------------------------------------------------------------ accounting tags

void TBrokerCommissionPage::FillTagGrid()
{
    if (model_ == nullptr || frmBrokCommAccountingTags == nullptr)
        return;
    TStringGrid& grid = *frmBrokCommAccountingTags->strGrdTagBoards;
    const auto& tags = model_->CommissionTags;
    // The moves of the fill do not reach the select handler; the memo is set at the end for the
    // first tag, on which the cursor is placed.
    filling_ = true;
    grid.SetEditorMode(false);
    PrepareGridRows(grid, static_cast<int>(tags.size()));
    grid.SetCells(0, 0, Text(tags.empty() ? TextId::ComisTypeNoTags : TextId::TitleTags));
    for (std::size_t i = 0; i < tags.size(); ++i)
        grid.SetCells(0, static_cast<int>(i) + 1, tags[i]->code);
    grid.FocusCell(0, tags.empty() ? 0 : 1);
    filling_ = false;
    TMemo& memo = *frmBrokCommAccountingTags->memParam;
    memo.SetEnabled(!tags.empty());
    memo.SetText(tags.empty() ? AnsiString() : JoinedClasses(tags[0]->list));
}

void TBrokerCommissionPage::strGrdTagBoardsExit(TObject*)
{
    if (model_ == nullptr || frmBrokCommAccountingTags == nullptr)
        return;
    TStringGrid& grid = *frmBrokCommAccountingTags->strGrdTagBoards;
    if (!DataRowCurrent(grid))
        return;
    // A tag emptied in its cell would be written as a bare "Broker_" key:
    // such rows go, the row stood on is kept where it still is.
    auto& tags = model_->CommissionTags;
    const int row = grid.Row();
    // The tag under the cursor is kept by address, since removing others changes its row.
    const TCodeList* current = row >= 1 && row <= static_cast<int>(tags.size()) ? tags[row - 1].get() : nullptr;
    const auto blank = [](const std::unique_ptr<TCodeList>& tag) { return Trim(tag->code).empty(); };
    // Without a blank tag there is nothing to remove, and the grid keeps its row and its editor.
    if (std::none_of(tags.begin(), tags.end(), blank))
        return;
    grid.SetEditorMode(false);
    // Held classes are kept by the tag's address. They are dropped while the tag still exists,
    // because a later tag may be given the same address.
    for (const auto& tag : tags)
        if (blank(tag))
            heldTagClasses_.Forget(tag.get());
    tags.erase(std::remove_if(tags.begin(), tags.end(), blank), tags.end());
    FillTagGrid();
    // If the current tag was itself blank, nothing matches and the cursor stays on the first row,
    // where FillTagGrid put it.
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i].get() == current)
        {
            bool canSelect = true;
            filling_ = true;
            grid.FocusCell(0, static_cast<int>(i) + 1);
            filling_ = false;
            // The move above was silent, so the handler is called directly to show this tag's
            // classes.
            strGrdTagBoardsSelectCell(&grid, 0, static_cast<int>(i) + 1, canSelect);
        }
}

void TBrokerCommissionPage::strGrdTagBoardsKeyPress(TObject*, char& key)
{
    if (frmBrokCommAccountingTags == nullptr)
        return;
    CodeGridKeyPress(*frmBrokCommAccountingTags->strGrdTagBoards, frmBrokCommAccountingTags->bBtnTagBoardsDel, key);
}

void TBrokerCommissionPage::strGrdTagBoardsSelectCell(TObject*, int, int row, bool& canSelect)
{
    if (model_ == nullptr || frmBrokCommAccountingTags == nullptr || filling_)
        return;
    TMemo& memo = *frmBrokCommAccountingTags->memParam;
    const TStringGrid& grid = *frmBrokCommAccountingTags->strGrdTagBoards;
    memo.Clear();
    const auto& tags = model_->CommissionTags;
    // The row comes from the event, as the grid has not moved yet. Without tags behind it the memo
    // stays empty and disabled.
    if (row >= 1 && grid.FixedRows() > 0 && row <= static_cast<int>(tags.size()))
    {
        memo.SetEnabled(true);
        memo.SetText(JoinedClasses(tags[static_cast<std::size_t>(row - 1)]->list));
        return;
    }
    memo.SetEnabled(false);
    // The title row is refused; a row below it can be selected even when it has no tag yet.
    if (row < 1)
        canSelect = false;
}

void TBrokerCommissionPage::strGrdTagBoardsSetEditText(TObject*, int, int row, const AnsiString& value)
{
    if (model_ == nullptr || row < 1 || row > static_cast<int>(model_->CommissionTags.size()))
        return;
    // Stored with each edit, trimmed and cut to four characters: " ABCDE" becomes "ABCD".
    model_->CommissionTags[static_cast<std::size_t>(row - 1)]->code = Trim(value).substr(0, kTagLength);
}

void TBrokerCommissionPage::bBtnTagBoardsAddClick(TObject*)
{
    if (model_ == nullptr || frmBrokCommAccountingTags == nullptr)
        return;
    bool changed = false;
    // The adding moves the grid's cursor; with the flag up the select handler leaves the memo
    // alone meanwhile.
    filling_ = true;
    AddSettleTag(model_->CommissionTags, *frmBrokCommAccountingTags->strGrdTagBoards, true, kTagLength, changed,
                 *frmBrokCommAccountingTags->memParam);
    filling_ = false;
}

void TBrokerCommissionPage::bBtnTagBoardsDelClick(TObject*)
{
    if (model_ == nullptr || frmBrokCommAccountingTags == nullptr)
        return;
    bool changed = false;
    TStringGrid& grid = *frmBrokCommAccountingTags->strGrdTagBoards;
    const auto& tags = model_->CommissionTags;
    const int row = grid.Row();
    // Taken before the deletion, since afterwards the row no longer leads to this tag. It is then
    // only the key under which held classes are forgotten.
    const TCodeList* tag = row >= 1 && row <= static_cast<int>(tags.size()) ? tags[row - 1].get() : nullptr;
    filling_ = true;
    const bool deleted = DeleteSettleTag(model_->CommissionTags, grid, changed, frmBrokCommAccountingTags->bBtnTagBoardsDel);
    filling_ = false;
    if (!deleted)
        return;
    // A tag added later where this one stood in memory holds nothing.
    heldTagClasses_.Forget(tag);
    // The select handler was silent during the deletion, so it is called now for the row the
    // cursor has come to.
    bool canSelect = true;
    strGrdTagBoardsSelectCell(&grid, 0, grid.Row(), canSelect);
}

void TBrokerCommissionPage::memParamKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, key == ';' ? 0 : FilterCodeListKey(key, true));
}

void TBrokerCommissionPage::memParamExit(TObject*)
{
    if (model_ == nullptr || frmBrokCommAccountingTags == nullptr)
        return;
    const int row = frmBrokCommAccountingTags->strGrdTagBoards->Row();
    auto& tags = model_->CommissionTags;
    // Without a tag behind the row there is no list to store the memo's text in.
    if (row < 1 || row > static_cast<int>(tags.size()) || frmBrokCommAccountingTags->strGrdTagBoards->FixedRows() < 1)
        return;
    TStringList& classes = tags[static_cast<std::size_t>(row - 1)]->list;
    // The memo's text replaces all classes of the tag. Unknown and repeated ones are stored as
    // well; frmBrokCommAccountingTagsExit looks at them when the frame is left.
    classes.Clear();
    const AnsiString normal = NormalizeList(SemicolonsAsCommas(frmBrokCommAccountingTags->memParam->Text()), true);
    for (const AnsiString& item : CommaItems(normal))
        classes.Add(item);
}

void TBrokerCommissionPage::frmBrokCommAccountingTagsExit(TObject*)
{
    if (model_ == nullptr || frmBrokCommAccountingTags == nullptr)
        return;
    TStringGrid& grid = *frmBrokCommAccountingTags->strGrdTagBoards;
    const auto& tags = model_->CommissionTags;
    // Selecting the node takes the focus away, so the bad tag's row is chosen after it and the
    // grid gets the focus last. The move is silent, and the handler is then called once to show
    // that tag's classes.
    const auto fail = [&](const AnsiString& message, int row)
    {
        ShowMessage(message);
        SelectPageNode();
        filling_ = true;
        grid.FocusCell(0, row);
        filling_ = false;
        bool canSelect = true;
        strGrdTagBoardsSelectCell(&grid, 0, row, canSelect);
        if (grid.CanFocus())
            grid.SetFocus();
    };
    if (HasDataRows(grid))
    {
        // A repeated tag is told and the classes are checked still.
        const int repeat = FindDuplicateInGridColumn(grid, 0);
        if (repeat >= 1)
        {
            AnsiString message = Text(TextId::BcomDuplicateTag);
            // The text must contain the mark "%1", which is replaced by the repeated tag.
            message.replace(message.find("%1"), 2, grid.Cells(0, repeat));
            fail(message, repeat);
        }
    }
    // Collects the classes of the tags already passed, so that a class given to two tags is found.
    // With {A, B} for the first tag and {C, A} for the second, the check stops at A on row 2.
    std::vector<AnsiString> seen;
    for (std::size_t i = 0; i < tags.size(); ++i)
    {
        const TStringList& classes = tags[i]->list;
        for (int c = 0; c < classes.Count(); ++c)
        {
            const AnsiString& code = classes.Strings(c);
            // An unknown class passes only if it was held for this same tag when the page was
            // filled.
            if (!ClassExists(code) && !heldTagClasses_.HoldsOf(tags[i].get(), code))
            {
                fail(Text(TextId::InvalidClass) + code, static_cast<int>(i) + 1);
                return;
            }
            if (std::find(seen.begin(), seen.end(), code) != seen.end())
            {
                AnsiString message = Text(TextId::BcomDuplicateTagClass);
                message.replace(message.find("%1"), 2, code);
                fail(message + ListNamesContaining(tags, code), static_cast<int>(i) + 1);
                return;
            }
        }
        // Added after the tag's own loop, so a class repeated within one tag is not taken for one
        // shared by two tags.
        for (int c = 0; c < classes.Count(); ++c)
            seen.push_back(classes.Strings(c));
    }
}

TBrokerCommissionPage* MountBrokerCommissionPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TBrokerCommissionPage>(sheet, &TBrokerCommissionPage::FillBrokerCommissionPage, model);
}

} // namespace scrivel
