/*
 * Builds a form from definition rows and records the events it receives, in the order its handlers
 * run, so that a test can check sequences of focus moves, clicks and cell selections. The
 * constructor passes the rows and the table of published names to LoadForm. After that the
 * handlers fill the grid, filter typed keys and shade cells. Public fields set by a test decide
 * whether the panel takes the focus back and which cells the grid refuses or redirects.
 */
#include "SettingsForm.h"

#include "VclFixture.h"
#include "vcl/Dialogs.h"

namespace vcltest
{
namespace
{
// The definition is included as text between the braces, so it must expand to FormRow initialisers
// and nothing else.
const vcl::FormRow kSettingsRows[] = {
#include "SettingsForm.def"
};
} // namespace

// Fields stand above VCL_HANDLER_LIST and handlers below it; a new member goes into the matching
// half.
VCL_PUBLISH_BEGIN(TSettingsForm)
VCL_FIELD(Images)
VCL_FIELD(Tree)
VCL_FIELD(Pages)
VCL_FIELD(GeneralSheet)
VCL_FIELD(OtherSheet)
VCL_FIELD(EditPanel)
VCL_FIELD(NameLabel)
VCL_FIELD(NameEdit)
VCL_FIELD(Grid)
VCL_FIELD(Repo)
VCL_FIELD(CheckButton)
VCL_FIELD(OkButton)
VCL_FIELD(CancelButton)
VCL_HANDLER_LIST
VCL_HANDLER(FormCreate)
VCL_HANDLER(TreeEnter)
VCL_HANDLER(TreeClick)
VCL_HANDLER(TreeChange)
VCL_HANDLER(SheetExit)
VCL_HANDLER(PanelExit)
VCL_HANDLER(EditExit)
VCL_HANDLER(EditKeyPress)
VCL_HANDLER(GridSelectCell)
VCL_HANDLER(GridSetEditText)
VCL_HANDLER(GridDrawCell)
VCL_HANDLER(RepoClick)
VCL_HANDLER(CheckClick)
VCL_PUBLISH_END()

TSettingsForm::TSettingsForm(vcl::TComponent* owner) : vcl::TForm(owner)
{
    // The header's nullptr initialisers have run before this body, so they cannot wipe the
    // component pointers set while loading.
    LoadForm(vcl::Definition("SettingsForm.def", kSettingsRows), Published());
}

void TSettingsForm::FormCreate(vcl::TObject*)
{
    log.push_back("Form.OnCreate");
    const char* heads[] = {"", "Инструмент", "Ставка"};
    for (int c = 0; c < 3; ++c)
        Grid->SetCells(c, 0, vcl::testing::Cp1251(heads[c]));
    const char* codes[] = {"SBER", "GAZP", "REPO", "LKOH", "ROSN", "VTBR", "MOEX"};
    // The bound is tied to the seven codes: row r takes codes[r - 1], so row 3 gets "3", "REPO"
    // and "15,5".
    for (int r = 1; r < 8; ++r)
    {
        Grid->SetCells(0, r, std::to_string(r));
        Grid->SetCells(1, r, codes[r - 1]);
        Grid->SetCells(2, r, std::to_string(r * 5) + ",5");
    }
    Tree->FullExpand();
}

void TSettingsForm::TreeEnter(vcl::TObject*)
{
    log.push_back("Tree.OnEnter");
}

void TSettingsForm::TreeClick(vcl::TObject*)
{
    log.push_back("Tree.OnClick");
}

void TSettingsForm::TreeChange(vcl::TObject*, vcl::TTreeNode* node)
{
    // A change to no node is logged as "-" instead of an index.
    log.push_back("Tree.OnChange " + (node != nullptr ? std::to_string(node->AbsoluteIndex()) : std::string("-")));
}

void TSettingsForm::SheetExit(vcl::TObject*)
{
    log.push_back("GeneralSheet.OnExit");
}

void TSettingsForm::PanelExit(vcl::TObject*)
{
    // Logged before the focus moves, so that any events SetFocus sets off come later in the log.
    log.push_back("EditPanel.OnExit");
    if (keepFocusInPanel)
        NameEdit->SetFocus();
}

void TSettingsForm::EditExit(vcl::TObject*)
{
    log.push_back("NameEdit.OnExit");
}

void TSettingsForm::EditKeyPress(vcl::TObject*, char& key)
{
    // Digits and the decimal point only; a comma is taken as the point.
    if (key == ',')
        key = '.';
    else if (key != '.' && key != '\b' && (key < '0' || key > '9'))
    {
        // Backspace arrives as a character too and is let through above. A letter beeps and is
        // zeroed, which is how a VCL key handler drops a key.
        MessageBeep(MB_ICONWARNING);
        key = 0;
    }
}

void TSettingsForm::GridSelectCell(vcl::TObject*, int col, int row, bool& canSelect)
{
    log.push_back("Grid.OnSelectCell " + std::to_string(col) + "," + std::to_string(row));
    if (col == refuseCol && row == refuseRow)
        canSelect = false;
    // At the default of -1 no real cell matches. The target must differ from the source cell,
    // since FocusCell can raise this event again.
    if (col == redirectFromCol && row == redirectFromRow)
        Grid->FocusCell(redirectToCol, redirectToRow);
}

void TSettingsForm::GridSetEditText(vcl::TObject*, int col, int row, const vcl::AnsiString& value)
{
    log.push_back("Grid.OnSetEditText " + std::to_string(col) + "," + std::to_string(row) + " " + value);
}

void TSettingsForm::GridDrawCell(vcl::TObject*, int col, int row, vcl::TRect rect, vcl::TGridDrawState state)
{
    if (row == 0 || col == 0)
        return;
    // REPO rows are shaded, as the editor shades them.
    if (Grid->Cells(1, row) == "REPO" && !(state & vcl::gdFocused))
    {
        // The code is read from column 1 whatever column is drawn, so the row is shaded across.
        // The fill comes before the text, which it would otherwise cover.
        vcl::TCanvas& canvas = Grid->Canvas();
        canvas.Brush().SetColor(vcl::clSilver);
        canvas.FillRect(rect);
        canvas.Font().SetColor(vcl::clGrayText);
        canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, Grid->Cells(col, row));
    }
}

void TSettingsForm::RepoClick(vcl::TObject*)
{
    log.push_back("Repo.OnClick");
}

void TSettingsForm::CheckClick(vcl::TObject*)
{
    log.push_back("CheckButton.OnClick");
    // ShowMessage returns only when its box is closed, so the click is logged first and can be
    // seen while the box is open.
    vcl::ShowMessage(vcl::testing::Cp1251("Настройки проверены"));
}

} // namespace vcltest
