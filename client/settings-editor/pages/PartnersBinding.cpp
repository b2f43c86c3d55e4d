#include "pages/PartnersBinding.h"

#include "pages/VolumePageKeys.h"
#include "grids/EditorWindow.h"
#include "frames/PartnersHelpers.h"
#include "vcl/SysUtils.h"
#include "vcl/StdCtrls.h"
#include "windows.h"

namespace scrivel
{

using namespace vcl;

namespace
{
TTreeView* WindowTree()
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    return window != nullptr ? window->treeOptions : nullptr;
}
} // namespace

TPartnersFrameBinding::TPartnersFrameBinding(TfrmPartnersAndSettleCodes& frame) : frame_(frame)
{
    frame_.strGrdClasses->OnKeyPress = TKeyPressEvent(this, &TPartnersFrameBinding::GridKeyPress);
    frame_.strGrdClasses->OnSelectCell = TSelectCellEvent(this, &TPartnersFrameBinding::GridSelectCell);
    frame_.strGrdClasses->OnSetEditText = TSetEditEvent(this, &TPartnersFrameBinding::GridSetEditText);
    frame_.bBtnClassAdd->OnClick = TNotifyEvent(this, &TPartnersFrameBinding::AddClick);
    frame_.bBtnClassDel->OnClick = TNotifyEvent(this, &TPartnersFrameBinding::DeleteClick);
    frame_.rGrpSecType->OnClick = TNotifyEvent(this, &TPartnersFrameBinding::RadioClick);
    frame_.rGrpSecType->OnExit = TNotifyEvent(this, &TPartnersFrameBinding::RadioExit);
    frame_.cmbSide->OnClick = TNotifyEvent(this, &TPartnersFrameBinding::MarkChanged);
    frame_.cmbSide->OnExit = TNotifyEvent(this, &TPartnersFrameBinding::SideExit);
    frame_.editMaxRepoTerm->OnClick = TNotifyEvent(this, &TPartnersFrameBinding::MarkChanged);
    frame_.editMaxRepoTerm->OnExit = TNotifyEvent(this, &TPartnersFrameBinding::TermExit);
    frame_.memSecurs->OnEnter = TNotifyEvent(this, &TPartnersFrameBinding::MemoEnter);
    frame_.memSecurs->OnExit = TNotifyEvent(this, &TPartnersFrameBinding::MemoExit);
    frame_.memSecurs->OnKeyPress = TKeyPressEvent(this, &TPartnersFrameBinding::MemoKeyPress);
    frame_.OnExit = TNotifyEvent(this, &TPartnersFrameBinding::FrameExit);
}

void TPartnersFrameBinding::GridKeyPress(TObject*, char& key)
{
    PartnersAndSettleCodesKeyPress(frame_, Changed(), key);
}

void TPartnersFrameBinding::GridSelectCell(TObject*, int, int row, bool& canSelect)
{
    if (TPartnersList* list = List(); list != nullptr && !Filling())
        canSelect = PartnersAndSettleCodesSelectRow(frame_, *list, row);
}

void TPartnersFrameBinding::GridSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    if (TPartnersList* list = List())
        PartnersAndSettleCodesSetCell(frame_, *list, col, row, value);
}

void TPartnersFrameBinding::AddClick(TObject*)
{
    if (TPartnersList* list = List())
        PartnersAndSettleCodesAdd(frame_, *list, Changed());
}

void TPartnersFrameBinding::DeleteClick(TObject*)
{
    if (TPartnersList* list = List())
        PartnersAndSettleCodesDelete(frame_, *list, Changed());
}

void TPartnersFrameBinding::RadioClick(TObject*)
{
    PartnersAndSettleCodesRadioClick(frame_, Changed());
}

void TPartnersFrameBinding::RadioExit(TObject*)
{
    if (TPartnersList* list = List())
        PartnersAndSettleCodesStoreRadio(frame_, *list, Changed());
}

void TPartnersFrameBinding::MarkChanged(TObject*)
{
    PartnersAndSettleCodesMarkChanged(frame_, Changed());
}

void TPartnersFrameBinding::SideExit(TObject*)
{
    if (TPartnersList* list = List())
        PartnersAndSettleCodesStoreSide(frame_, *list, Changed());
}

void TPartnersFrameBinding::TermExit(TObject*)
{
    TPartnersList* list = List();
    if (list != nullptr && !PartnersAndSettleCodesStoreTerm(frame_, *list, Changed()))
        TermRefused();
}

void TPartnersFrameBinding::MemoEnter(TObject*)
{
    if (TPartnersList* list = List())
        PartnersAndSettleCodesCheckRow(frame_, *list);
}

void TPartnersFrameBinding::MemoExit(TObject*)
{
    TPartnersList* list = List();
    if (list == nullptr)
        return;
    // The settings file cannot hold ";" in a value: a pasted one separates
    // the counterparties, as "," does.
    TMemo& memo = *frame_.memSecurs;
    if (memo.Text().find(';') != AnsiString::npos)
        memo.SetText(StringReplace(memo.Text(), ";", ",", rfReplaceAll));
    if (!PartnersAndSettleCodesStorePartners(frame_, *list, Changed()) && memo.CanFocus())
        memo.SetFocus();
}

void TPartnersFrameBinding::MemoKeyPress(TObject*, char& key)
{
    RefuseSemicolon(key);
}

void TPartnersFrameBinding::FrameExit(TObject*)
{
    if (TPartnersList* list = List())
        PartnersAndSettleCodesExit(frame_, *list, WindowTree(), Node());
}

} // namespace scrivel
