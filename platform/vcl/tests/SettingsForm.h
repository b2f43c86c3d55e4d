// The test form of the library's tests and of the presenter's: its events
// are kept as a log of "Component.Event" lines.
#pragma once

#include <string>
#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace vcltest
{

class TSettingsForm : public vcl::TForm
{
public:
    explicit TSettingsForm(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TImageList* Images = nullptr;
    vcl::TTreeView* Tree = nullptr;
    vcl::TPageControl* Pages = nullptr;
    vcl::TTabSheet* GeneralSheet = nullptr;
    vcl::TTabSheet* OtherSheet = nullptr;
    vcl::TPanel* EditPanel = nullptr;
    vcl::TLabel* NameLabel = nullptr;
    vcl::TEdit* NameEdit = nullptr;
    vcl::TStringGrid* Grid = nullptr;
    vcl::TCheckBox* Repo = nullptr;
    vcl::TButton* CheckButton = nullptr;
    vcl::TButton* OkButton = nullptr;
    vcl::TButton* CancelButton = nullptr;

    void FormCreate(vcl::TObject* sender);
    void TreeEnter(vcl::TObject* sender);
    void TreeClick(vcl::TObject* sender);
    void TreeChange(vcl::TObject* sender, vcl::TTreeNode* node);
    void SheetExit(vcl::TObject* sender);
    void PanelExit(vcl::TObject* sender);
    void EditExit(vcl::TObject* sender);
    void EditKeyPress(vcl::TObject* sender, char& key);
    void GridSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void GridSetEditText(vcl::TObject* sender, int col, int row, const vcl::AnsiString& value);
    void GridDrawCell(vcl::TObject* sender, int col, int row, vcl::TRect rect, vcl::TGridDrawState state);
    void RepoClick(vcl::TObject* sender);
    void CheckClick(vcl::TObject* sender);

    std::vector<std::string> log;
    // PanelExit sends the focus back to the edit.
    bool keepFocusInPanel = false;
    // GridSelectCell refuses this cell, and selects the second instead of
    // the first.
    int refuseCol = -1, refuseRow = -1;
    int redirectFromCol = -1, redirectFromRow = -1, redirectToCol = -1, redirectToRow = -1;
};

} // namespace vcltest
