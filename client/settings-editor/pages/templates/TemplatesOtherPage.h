// The list sheets of a leverage template (pcTemplateOther): the security
// weights, discounts and market-risk levels, the settlement tags of
// trading modes and by instrument, the correlations, the accounts of one
// securities position, the limit-kind bindings, the T0 writing-off, REPO,
// valuation and debt-tag classes, the sets of instruments and the
// instruments without currency risk of the template's margin record for
// the limit kind shown. A frame the templates page places under the
// template's values; the sheets shared with the client leverage page are
// bound through TMarginListSheets.
//
// Threads: the window thread only.
#pragma once

#include <memory>

#include "model/DealerEditorTypes.h"
#include "pages/MarginListSheets.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TTemplatesPage;
struct TSetsOfInstruments;

class TTemplatesOtherPage : public vcl::TFrame
{
public:
    explicit TTemplatesOtherPage(vcl::TComponent* owner);
    ~TTemplatesOtherPage() override;

    // The templates page whose selected template the sheets edit.
    void Bind(TTemplatesPage& page);
    // The sheets written from the template's record (null: none selected)
    // and opened for editing; the lists only the base section holds are
    // greyed while another limit kind is shown.
    void ShowTemplate(TDEClientMargin* margin);
    // The correlation panel and the common accounts after the record's
    // switches changed.
    void EnableByUse();
    // While the board tags are checked the page is not refilled.
    bool CheckingTags() const;

#include "pages/PageRowsAsFields.h"
#include "pages/templates/TemplatesOtherPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/templates/TemplatesOtherPageHandlers.def"
#include "pages/PageHandlersEnd.h"
    // The frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/templates/TemplatesOtherPageFrames.def"

private:
    // The record's lists ask the page through this.
    using TListsHost = TPageMarginListsHost<TTemplatesOtherPage>;
    friend TListsHost;

    TDEClientMargin* EditedMargin();
    // The sets of the template shown: a working copy the frame edits,
    // written back into the template's entry whenever the frame is left.
    void ShowSets(bool editable);
    void WriteSetsBack();

    TTemplatesPage* page_ = nullptr;
    TDEClientMargin* shown_ = nullptr;
    AnsiString setsCode_;
    bool filling_ = false;
    TOwnedList<TSetsOfInstruments> sets_;
    std::unique_ptr<TListsHost> listsHost_;
    std::unique_ptr<TMarginListSheets> lists_;
};

} // namespace scrivel
