// Per class, the counterparties and settle codes allowed or prohibited for
// REPO and negotiated deals, with a side and a longest REPO term. The frame
// fills its grid from the bound list and finds repeated and empty rows; the
// main window forwards every other event of an instance to the routines of
// frames/PartnersHelpers.h.
#pragma once

#include "frames/GridFrame.h"
#include "model/DealerEditorTypes.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

namespace scrivel
{

using TPartnersList = TOwnedList<TPartnersAndSettleCodes>;

class TfrmPartnersAndSettleCodes : public TGridFrame
{
public:
    explicit TfrmPartnersAndSettleCodes(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/PartnersAndSettleCodes.def"
#include "frames/RowsEnd.h"

    // Keeps the list (may be absent) and shows it: the titles in row 0
    // always, one row per record; the side, term and radio group enabled
    // only with records, the memo only on "as per list".
    void FillClassAndSettleCodes(TPartnersList* list);
    TPartnersList* BoundList() const { return list_; }

    // The later item of the first repeated pair, -1 when none.
    static int FindDuplicatePartnersAndSettleCodes(const TPartnersList* list);
    // Same class, the same side and term, and, when either has settle
    // codes, one in common; the counterparties are not compared.
    static bool IsDuplicatePartnersAndSettleCodes(const TPartnersAndSettleCodes& a, const TPartnersAndSettleCodes& b);
    // The first item without counterparties, -1 when none.
    static int CheckPartnersSCListForEmpty(const TPartnersList* list);
    // Moves the rows below up one; fixed rows stay as they are.
    void deleteRow(int row);

    // Digits and control keys only: a term is never negative.
    void editMaxRepoTermKeyPress(vcl::TObject* sender, char& key);

    void SetInstanceRadioTexts(const AnsiString& texts) override;

private:
    TPartnersList* list_ = nullptr;
};

} // namespace scrivel
