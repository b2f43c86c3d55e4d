/*
 * Shows a list of codes in a one-column grid and lets the user add and delete them there.
 * SetDataAndRefill supplies the string list and the groups; additions and deletions then stay in
 * the grid until FrameExit accepts every code and rewrites the list. The Tag decides both where
 * Add gets a code and which codes the exit check accepts. A grid without a fixed row counts as
 * empty, so the handlers test FixedRows before they use data rows. BindOneColumnFrame does the
 * binding by the frame's name.
 */
#include "frames/classes/TableClassesOneColumn.h"

#include <algorithm>
#include <vector>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "grids/ListHelpers.h"
#include "frames/PanelChecks.h"
#include "model/DealerEditorTypes.h"
#include "resources/RowTexts.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "windows.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The REPO class sets a mode-1 list may hold besides classes.
const char* const kRepoSets[] = {"<ALL_REPO>", "<ALL_REPO_CCP>", "<ALL_NDM_REPO_CCP>"};

constexpr int kModeClasses = 0;
constexpr int kModeRepo = 1;
constexpr int kModeGroups = 2;

bool IsRepoSet(const AnsiString& code)
{
    for (const char* set : kRepoSets)
        if (code == set)
            return true;
    return false;
}

bool GroupListed(const TOwnedList<TDEGroupsOfInstrumentsItem>& groups, const AnsiString& name)
{
    for (const auto& group : groups)
        if (group->code == name)
            return true;
    return false;
}

// Count is not a text of its own, so a binding row can carry it to mean the default title; Title()
// turns it back into a real text.
constexpr int kDefaultTitle = static_cast<int>(TextId::Count);
constexpr int Default = kDefaultTitle;
constexpr int OneColumnTitleClassesGroups = static_cast<int>(TextId::OneColumnTitleClassesGroups);

} // namespace

#define FRAME_CLASS TfrmTableClassesOneColumn
#define FRAME_ROWS "frames/classes/TableClassesOneColumn.def"
#include "frames/FrameOutline.h"

TfrmTableClassesOneColumn::TfrmTableClassesOneColumn(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    strGrdClasses->SetHint(Text(TextId::FrameSetClass));
    BindControls(strGrdClasses, bBtnClassesAdd, bBtnClassesDel,
                 {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, -1, ""});
}

void TfrmTableClassesOneColumn::SetBounds(int left, int top, int width, int height)
{
    TGridFrame::SetBounds(left, top, width, height);
    // While any of the three controls is not loaded yet, only the frame's own bounds change.
    if (strGrdClasses == nullptr || bBtnClassesAdd == nullptr || bBtnClassesDel == nullptr)
    {
        return;
    }
    // The design's gap under the list and the buttons' own height.
    constexpr int kButtonsBelow = 34;
    constexpr int kButtonsGap = 6;
    // A height of 200 gives the list 166 and puts the buttons at 172. The list keeps at least two
    // default rows, however low the place is.
    const int listHeight = std::max(height - kButtonsBelow, 2 * strGrdClasses->DefaultRowHeight());
    strGrdClasses->SetHeight(listHeight);
    bBtnClassesAdd->SetTop(listHeight + kButtonsGap);
    bBtnClassesDel->SetTop(listHeight + kButtonsGap);
}

void TfrmTableClassesOneColumn::SetDataAndRefill(const TOwnedList<TDEGroupsOfInstrumentsItem>* groups,
                                                 TStringList* list, const AnsiString& title)
{
    groups_ = groups;
    list_ = list;
    const AnsiString shown = title.empty() ? Text(TextId::FramesTitleClasses) : title;
    // The Hint also stores the title for later: bBtnClassesAddClick copies it into row 0 when an
    // empty grid gets its first code.
    strGrdClasses->SetHint(shown);
    WhileSelecting(
        [&]
        {
            strGrdClasses->SetEditorMode(false);
            FillStringsGrid(*strGrdClasses, list_, shown);
        });
}

void TfrmTableClassesOneColumn::strGrdClassesEnter(TObject*)
{
    // Codes come from Add only: the cells never take typing.
    SetGridEditable(*strGrdClasses, true);
}

void TfrmTableClassesOneColumn::strGrdClassesKeyDown(TObject*, WORD& key, TShiftState shift)
{
    GridKeyDown(key, shift);
}

void TfrmTableClassesOneColumn::strGrdClassesKeyPress(TObject*, char& key)
{
    // A key that KeyDown has dealt with still arrives here as a character and must not be acted on
    // twice.
    if (SwallowedByKeyDown(key))
        return;
    GridKeyPressCommon(*strGrdClasses, key, {});
}

AnsiString TfrmTableClassesOneColumn::ObtainCode()
{
    switch (Tag())
    {
    case kModeClasses:
        return SelectClassCode();
    case kModeRepo:
    {
        const AnsiString items = Text(TextId::OneColumnAllRepo) + "\r" + Text(TextId::OneColumnAllRepoCcp) + "\r" +
                                 Text(TextId::OneColumnAllNdmRepoCcp) + "\r" + Text(TextId::OneColumnClassFromList);
        // The first three items follow the order of kRepoSets, so choice 1 gives "<ALL_REPO_CCP>";
        // change both together. Choice 3 goes on to the class picker, and any other value, such as
        // a negative one, gives an empty code.
        const int choice = SelectRadioChoice(Text(TextId::GridsAddElementCaption), Text(TextId::GridsAddElementPrompt),
                                             items, TformDealerEdit::Instance());
        if (choice >= 0 && choice < 3)
            return kRepoSets[choice];
        return choice == 3 ? SelectClassCode() : AnsiString();
    }
    case kModeGroups:
        // Without bound groups Add still works, but offers classes alone.
        return groups_ != nullptr ? AskClassOrGroup(*groups_) : SelectClassCode();
    default:
        return {};
    }
}

void TfrmTableClassesOneColumn::bBtnClassesAddClick(TObject*)
{
    const AnsiString code = ObtainCode();
    if (code.empty())
        return;
    TStringGrid& grid = *strGrdClasses;
    // A code already listed is not inserted again: its row is selected and a message names it.
    // Without a fixed row the grid holds no codes, so nothing is compared.
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        if (grid.FixedRows() == 0 || grid.Cells(0, row) != code)
            continue;
        WhileSelecting([&] { SelectGridCell(grid, 0, row); });
        const bool group = groups_ != nullptr && GroupListed(*groups_, code);
        ShowMessage(WithArgument(Text(group ? TextId::FrameSetGroupDuplicated : TextId::FramesClassDuplicated), code));
        return;
    }
    WhileSelecting(
        [&]
        {
            grid.SetEditorMode(false);
            // The sort decides where the code lands, so the returned row is kept for the selection
            // below.
            const int row = InsertGridRowSorted(grid, code, 0);
            // The first code turns an empty grid into one with a title row, which has to be fixed
            // and given its text here.
            if (grid.RowCount() > 1)
            {
                grid.SetFixedRows(1);
                grid.SetCells(0, 0, grid.Hint());
            }
            SelectGridCell(grid, 0, row);
            if (grid.CanFocus())
                grid.SetFocus();
        });
}

void TfrmTableClassesOneColumn::bBtnClassesDelClick(TObject*)
{
    TStringGrid& grid = *strGrdClasses;
    const int row = grid.Row();
    // Row 0 is the title, and without a fixed row there is no code to delete.
    if (grid.FixedRows() == 0 || row < 1 || row >= grid.RowCount())
        return;
    const AnsiString question = groups_ != nullptr
                                    ? WithArgument(Text(TextId::OneColumnDeleteClassOrGroup), grid.Cells(0, row))
                                    : Text(TextId::FramesDeleteClass);
    if (ConfirmYesNo(question) != IDYES)
        return;
    WhileSelecting(
        [&]
        {
            if (grid.CanFocus())
                grid.SetFocus();
            grid.SetEditorMode(false);
            DeleteGridRow(grid, row);
            if (bBtnClassesDel->CanFocus())
                bBtnClassesDel->SetFocus();
            if (grid.CanFocus())
                grid.SetFocus();
        });
}

// A class known to the host passes under every Tag, a REPO set only in the REPO mode and a group
// only in the group mode. Groups are looked up through the main window, so a group name is not
// accepted while there is none.
bool TfrmTableClassesOneColumn::CodeAccepted(const AnsiString& code) const
{
    if (Tag() == kModeRepo && IsRepoSet(code))
        return true;
    if (ClassExists(code))
        return true;
    const TformDealerEdit* window = TformDealerEdit::Instance();
    return Tag() == kModeGroups && window != nullptr && window->GroupOfInstrumentsExists(code);
}

void TfrmTableClassesOneColumn::FrameExit(TObject*)
{
    TStringGrid& grid = *strGrdClasses;
    // For an empty grid the bound is 1, so both loops are skipped and the bound list ends up
    // empty.
    const int rows = grid.FixedRows() > 0 ? grid.RowCount() : 1;
    for (int row = 1; row < rows; ++row)
    {
        // A class the bound list holds is one the file gave (or one taken in
        // before): passing through keeps it, known to the host or not.
        const AnsiString code = grid.Cells(0, row);
        // The bound list comes first; held_ serves only a frame that has none.
        const vcl::TStrings* held = list_ != nullptr ? list_ : held_;
        if (CodeAccepted(code) || (held != nullptr && held->IndexOf(Trim(code)) >= 0))
            continue;
        ShowMessage(Text(TextId::FramesInvalidClassCode) + code);
        WhileSelecting(
            [&]
            {
                if (grid.CanFocus())
                    grid.SetFocus();
                SelectGridCell(grid, 0, row);
            });
        // Leaving at the first bad code keeps the bound list as it was: it is rewritten only after
        // every row has passed.
        return;
    }
    if (list_ == nullptr)
        return;
    // The list is rebuilt whole, in grid order and without blank codes, and the change is marked
    // even if the codes are the same as before.
    list_->Clear();
    for (int row = 1; row < rows; ++row)
        if (const AnsiString code = Trim(grid.Cells(0, row)); !code.empty())
            list_->Add(code);
    MarkChanged();
}

void FillHostClassGrid(TStringGrid& grid, const TStrings* list, const AnsiString& title)
{
    // Only a one-column class frame needs the list for its exit check; a grid with another owner
    // is just filled.
    if (auto* frame = dynamic_cast<TfrmTableClassesOneColumn*>(grid.Owner()))
        frame->SetHeldList(list);
    FillStringsGrid(grid, list, title);
}

// ------------------------------------------------------------ the placements

AnsiString TOneColumnBinding::Caption() const
{
    return BuildLanguageText(captionRu, captionEn);
}

AnsiString TOneColumnBinding::Title() const
{
    return title == kDefaultTitle ? Text(TextId::FramesTitleClasses) : Text(static_cast<TextId>(title));
}

const std::vector<TOneColumnBinding>& OneColumnBindings()
{
    using enum TOneColumnScope;
    // The table is built on the first call and does not change afterwards, so the pointers
    // FindOneColumnBinding returns into it stay valid.
    static const std::vector<TOneColumnBinding> rows = {
#define ONE_COLUMN_BINDING(name, scope, groups, title, captionRu, captionEn, ownHandlers)                              \
    {#name, scope, groups, title, captionRu, captionEn, ownHandlers},
#include "frames/OneColumnBindings.def"
    };
    return rows;
}

const TOneColumnBinding* FindOneColumnBinding(const AnsiString& name)
{
    for (const TOneColumnBinding& row : OneColumnBindings())
        if (name == row.name)
            return &row;
    return nullptr;
}

void BindOneColumnFrame(TfrmTableClassesOneColumn& frame, const TOwnedList<TDEGroupsOfInstrumentsItem>* groups,
                        TStringList* list)
{
    const TOneColumnBinding* row = FindOneColumnBinding(frame.Name());
    if (row == nullptr || row->scope == TOneColumnScope::Host)
        return;
    // A row that does not allow groups passes null even if the caller has some, which also makes
    // the delete question speak of classes only.
    frame.SetDataAndRefill(row->groups ? groups : nullptr, list, row->Title());
}

} // namespace scrivel
