/*
 * Shows and edits the lists of one leverage template's margin record, together with the template's
 * sets of instruments. The templates page hands the record over in ShowTemplate; the shared
 * TMarginListSheets then fills and stores the list sheets and asks this page for model, record and
 * limit kind through the TPageMarginListsHost specialisations. The sets take another path: the
 * frame edits a private copy, which is written into the model when the frame is left. Bind has to
 * come first, since the host dereferences page_, and filling_ keeps a fill from being stored as an
 * edit.
 */
#include "pages/templates/TemplatesOtherPage.h"

#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/LimitKindFrames.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "frames/lists/SetsOfInstruments.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/lists/TagFrames.h"
#include "grids/GridUtils.h"
#include "model/Indexes.h"
#include "model/InstrumentSets.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageFrames.h"
#include "pages/VolumePageKeys.h"
#include "pages/templates/TemplatesPage.h"
#include "text/DealerEditorUtils.h"
#include "grids/OptionControls.h"

// These names have to be defined before PageParts.h is included, because that shared header works
// on whatever page they name at that point.
#define PAGE_CLASS TTemplatesOtherPage
#define PAGE_ROWS "pages/templates/TemplatesOtherPage.def"
#define PAGE_HANDLERS "pages/templates/TemplatesOtherPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/templates/TemplatesOtherPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

constexpr std::uint32_t kSetsIndexBuckets = 300000;

// Sets pass through here both when they are shown and when they are written back, so a field added
// to TSetsOfInstruments but not copied here would be lost as soon as the frame is left. Rows are
// copied into new objects; copy and source share none.
std::unique_ptr<TSetsOfInstruments> CopySet(const TSetsOfInstruments& set)
{
    auto copy = std::make_unique<TSetsOfInstruments>();
    copy->name = set.name;
    copy->readSection = set.readSection;
    copy->BaseIndicator = set.BaseIndicator;
    copy->NettingType = set.NettingType;
    copy->DerivativesAutoInclusion = set.DerivativesAutoInclusion;
    copy->ThresMarginCoeff = set.ThresMarginCoeff;
    copy->VolatilityChangeScenarios1 = set.VolatilityChangeScenarios1;
    copy->VolatilityChangeScenarios2 = set.VolatilityChangeScenarios2;
    for (const auto& row : set.rows)
        copy->rows.push_back(std::make_unique<TSetsOfInstrumentsSettings>(*row));
    return copy;
}

// Moves a control up by the height its frame gives up.
void Raise(TControl& control, int by)
{
    control.SetTop(control.Top() - by);
}

} // namespace

// ------------------------------------------------------------ the host

template <>
TDEClientMargin* TPageMarginListsHost<TTemplatesOtherPage>::EditedMargin()
{
    // Null here means that nothing may be stored now. ShownMargin differs: it gives the record
    // during a fill as well.
    return page.EditedMargin();
}

template <>
TDEClientMargin* TPageMarginListsHost<TTemplatesOtherPage>::ShownMargin() const
{
    return page.shown_;
}

template <>
const TOptDealer& TPageMarginListsHost<TTemplatesOtherPage>::Model() const
{
    return *page.page_->Model();
}

template <>
int TPageMarginListsHost<TTemplatesOtherPage>::Node() const
{
    return TTemplatesPage::kLeverageNode;
}

template <>
bool& TPageMarginListsHost<TTemplatesOtherPage>::Filling()
{
    return page.filling_;
}

template <>
int TPageMarginListsHost<TTemplatesOtherPage>::LimitKind() const
{
    return page.page_ != nullptr ? page.page_->TemplateLimitKindNumber() : 0;
}

template <>
AnsiString TPageMarginListsHost<TTemplatesOtherPage>::InstrumentLimitKinds(const TDEClientMargin& margin) const
{
    // The template's own limit kinds, else the library's.
    return !Trim(margin.LimitKinds).empty() ? margin.LimitKinds : page.page_->Model()->LimitKinds;
}

template <>
void TPageMarginListsHost<TTemplatesOtherPage>::ReloadAfterList()
{
    page.page_->ReloadTemplate();
}

TTemplatesOtherPage::TTemplatesOtherPage(TComponent* owner) : TFrame(owner)
{
    LoadParts();
    // The sheets are lower than the discount and set frames are drawn:
    // their grids give up the difference, what is below them moves up.
    if (TTFrameSecurityDiscounts* d = frmTemplateSecurityDiscounts)
    {
        const int by = 56;
        d->strGrdSecurityDiscounts->SetHeight(d->strGrdSecurityDiscounts->Height() - by);
        Raise(*d->bBtnSecurityDiscountsAdd, by);
        Raise(*d->bBtnSecurityDiscountsDel, by);
    }
    if (TfrmSetsOfInstruments* s = frmTemplateSetsOfInstruments)
    {
        const int by = 100;
        for (TPanel* panel : {s->PanelSets, s->PanelInstruments})
            panel->SetHeight(panel->Height() - by);
        s->strGrdSets->SetHeight(s->strGrdSets->Height() - by);
        s->strGrdInstruments->SetHeight(s->strGrdInstruments->Height() - by);
        for (TControl* c : std::initializer_list<TControl*>{s->bBtnSetsAdd, s->bBtnSetsDel, s->bBtnInstrumentsAdd,
                                                             s->bBtnInstrumentsDel, s->cBoxDerivativesAutoInclusion,
                                                             s->lblThresMarginCoeff, s->edtThresMarginCoeff,
                                                             s->gBoxVolatilityChangeScenarios})
            Raise(*c, by);
        s->OnExit = TNotifyEvent(this, &TTemplatesOtherPage::frmTemplateSetsOfInstrumentsExit);
    }
    TMarginListControls lists;
#define MARGIN_LIST_CONTROL(field, clientControl, templateControl) lists.field = templateControl;
#include "pages/MarginListControls.def"
#undef MARGIN_LIST_CONTROL
    lists.greyBaseOnlyLists = true;
    listsHost_ = std::make_unique<TListsHost>(*this);
    // The sheets hold on to the host, so the host is made first; the member order in the class
    // also destroys it last.
    lists_ = std::make_unique<TMarginListSheets>(lists, *listsHost_);
    pcTemplateOther->SetActivePage(tsTemplateSW);
}

TTemplatesOtherPage::~TTemplatesOtherPage() = default;

void TTemplatesOtherPage::Bind(TTemplatesPage& page)
{
    page_ = &page;
}

TDEClientMargin* TTemplatesOtherPage::EditedMargin()
{
    // One gate for storing: it is shut during this page's own fill, during a fill of the templates
    // page, and before a model is bound. Handlers that get null leave without touching the record.
    if (filling_ || page_ == nullptr || page_->FillingPage() || page_->Model() == nullptr)
        return nullptr;
    return page_->TemplateMargin();
}

// ------------------------------------------------------------- showing

void TTemplatesOtherPage::ShowTemplate(TDEClientMargin* margin)
{
    shown_ = margin;
    filling_ = true;
    lists_->ClearTagMemoChanges();
    lists_->Show(margin);
    SetControlEnabled(*pcTemplateOther, margin != nullptr, true);
    // The order matters: the whole page control is opened or greyed first, then Enable narrows
    // that for single lists. Turned round, the broad call would open lists that have to stay grey.
    lists_->Enable(margin != nullptr, margin);
    ShowSets(margin != nullptr);
    filling_ = false;
}

void TTemplatesOtherPage::EnableByUse()
{
    lists_->EnableByUse(shown_ != nullptr, shown_);
}

bool TTemplatesOtherPage::CheckingTags() const
{
    return lists_->CheckingTags();
}

void TTemplatesOtherPage::ShowSets(bool editable)
{
    sets_.clear();
    // An empty code marks the copy as belonging to no template, and WriteSetsBack then stores
    // nothing.
    setsCode_ = editable && page_ != nullptr ? page_->CurrentTemplateCode() : AnsiString();
    TOptDealer* model = page_ != nullptr ? page_->Model() : nullptr;
    if (model != nullptr && model->FastTemplateSetsOfInstruments && !setsCode_.empty())
        if (const TCodeRowsEntry* entry = model->FastTemplateSetsOfInstruments->FindByCode(setsCode_))
            for (int i = 0; i < entry->rows.Count(); ++i)
                sets_.push_back(CopySet(*SetAt(*entry, i)));
    if (TfrmSetsOfInstruments* frame = frmTemplateSetsOfInstruments)
    {
        // The frame gets the address of sets_ and edits that list itself, so the member has to
        // stay in place as long as the frame is in use.
        frame->SetDataAndRefill(shown_ != nullptr ? &shown_->Life : nullptr, &sets_, !editable, lists_->PageNode());
        SetControlEnabled(*frame, editable, true);
    }
}

void TTemplatesOtherPage::WriteSetsBack()
{
    TOptDealer* model = page_ != nullptr ? page_->Model() : nullptr;
    if (model == nullptr || setsCode_.empty() || EditedMargin() == nullptr)
        return;
    // The index is made only when there is something to put into it. Emptying the list of a
    // template that had sets deletes its entry instead of leaving an entry without rows.
    if (!model->FastTemplateSetsOfInstruments)
    {
        if (sets_.empty())
            return;
        model->FastTemplateSetsOfInstruments = std::make_unique<TFastDEClientSetsOfInstruments>(kSetsIndexBuckets);
    }
    TFastDEClientSetsOfInstruments& index = *model->FastTemplateSetsOfInstruments;
    if (sets_.empty())
    {
        if (index.FindByCode(setsCode_) != nullptr)
            index.Delete(setsCode_);
        return;
    }
    TCodeRowsEntry* entry = index.FindOrAdd(setsCode_);
    // The rows are replaced as a whole. The entry receives fresh copies and owns them through
    // release(), while sets_ stays with the page for further editing.
    entry->ClearRows();
    for (const auto& set : sets_)
        entry->rows.Add(static_cast<TObject*>(CopySet(*set).release()));
}

// ------------------------------------------------------------ handlers

void TTemplatesOtherPage::memMainMarginClassesTemplateExit(TObject*)
{
    TDEClientMargin* m = EditedMargin();
    // A list the memo still shows as the page filled it stays as the file
    // gave it (its blanks).
    if (m == nullptr || ShowsHeld(*memMainMarginClassesTemplate, m->BaseSettings().MainMarginClasses))
        return;
    // Semicolons become commas before the list is normalised, so "A;B" is taken as the two classes
    // A and B.
    m->MutableBaseSettings().MainMarginClasses =
        NormalizeList(StringReplace(memMainMarginClassesTemplate->Text(), ";", ",", rfReplaceAll), false);
}

void TTemplatesOtherPage::memMainMarginClassesTemplateKeyPress(TObject*, char& key)
{
    // A ";" would end the value in the saved file.
    RefuseSemicolon(key);
}

void TTemplatesOtherPage::frmTemplateSetsOfInstrumentsExit(TObject* sender)
{
    if (frmTemplateSetsOfInstruments == nullptr)
        return;
    // The frame's own exit work has to run first: OnExit was taken over in the constructor, and
    // WriteSetsBack copies whatever sets_ holds at that moment.
    frmTemplateSetsOfInstruments->FrameExit(sender);
    WriteSetsBack();
}

} // namespace scrivel
