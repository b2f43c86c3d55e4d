// The events of one partners-and-settle-codes frame on a page, bound to
// the shared frame routines. A page says which list the frame edits now,
// which changed flag it marks, its option-tree node and what a refused
// term does; the clients page and the REPO operations page bind theirs
// alike.
#pragma once

#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "vcl/Classes.h"

namespace scrivel
{

class TPartnersFrameBinding
{
public:
    explicit TPartnersFrameBinding(TfrmPartnersAndSettleCodes& frame);
    virtual ~TPartnersFrameBinding() = default;
    TPartnersFrameBinding(const TPartnersFrameBinding&) = delete;
    TPartnersFrameBinding& operator=(const TPartnersFrameBinding&) = delete;

protected:
    // The list the frame edits now; null: none to edit.
    virtual TPartnersList* List() const = 0;
    virtual bool& Changed() = 0;
    virtual int Node() const = 0;
    // While the page fills itself, a row entered is not checked.
    virtual bool Filling() const { return false; }
    // A term refused: the page's node shown again.
    virtual void TermRefused() = 0;

    TfrmPartnersAndSettleCodes& frame_;

private:
    void GridKeyPress(vcl::TObject*, char& key);
    void GridSelectCell(vcl::TObject*, int, int row, bool& canSelect);
    void GridSetEditText(vcl::TObject*, int col, int row, const AnsiString& value);
    void AddClick(vcl::TObject*);
    void DeleteClick(vcl::TObject*);
    void RadioClick(vcl::TObject*);
    void RadioExit(vcl::TObject*);
    void MarkChanged(vcl::TObject*);
    void SideExit(vcl::TObject*);
    void TermExit(vcl::TObject*);
    void MemoEnter(vcl::TObject*);
    void MemoExit(vcl::TObject*);
    void MemoKeyPress(vcl::TObject*, char& key);
    void FrameExit(vcl::TObject*);
};

} // namespace scrivel
