// Values of the templates page's margin record: the classes of the OTC
// limit calculation (the global setting, or a list of the template's own)
// and the key filter of the loss-limit value.
#include <algorithm>

#include "grids/GridUtils.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/VolumePageKeys.h"
#include "pages/templates/TemplatesPage.h"
#include "text/DealerEditorUtils.h"
#include "grids/FilteredKey.h"

using namespace vcl;

namespace scrivel
{

void TTemplatesPage::ShowNegDealClasses(const TDEClientMargin* m)
{
    const bool own = m != nullptr && !m->Lists().NegDealClassesAbsent;
    cBoxTemplateNegDealClasses->SetItemIndex(m == nullptr ? -1 : own ? 1 : 0);
    memTemplateNegDealClasses->SetText(own ? JoinedList(m->Lists().NegDealClasses, ",") : AnsiString());
    SetControlEnabled(*memTemplateNegDealClasses, own, true);
}

void TTemplatesPage::cBoxTemplateNegDealClassesChange(TObject*)
{
    if (filling_ || Margin() == nullptr)
        return;
    const bool own = cBoxTemplateNegDealClasses->ItemIndex() == 1;
    if (!own)
        memTemplateNegDealClasses->SetText("");
    SetControlEnabled(*memTemplateNegDealClasses, own, true);
}

void TTemplatesPage::pnlTemplateNegDealClassesExit(TObject*)
{
    TDEClientMargin* m = Margin();
    if (m == nullptr || filling_)
        return;
    TMarginRecordLists& lists = m->MutableLists();
    lists.NegDealClassesAbsent = cBoxTemplateNegDealClasses->ItemIndex() != 1;
    lists.NegDealClasses.Clear();
    if (lists.NegDealClassesAbsent)
        return;
    // One class a line or a comma between them: each line ends an item.
    AnsiString text = memTemplateNegDealClasses->Text();
    std::replace(text.begin(), text.end(), '\r', ',');
    std::replace(text.begin(), text.end(), '\n', ',');
    CommaItems(NormalizeList(text, false), lists.NegDealClasses);
}

void TTemplatesPage::memTemplateNegDealClassesKeyPress(TObject*, char& key)
{
    // A ";" would end the value in the saved file.
    RefuseSemicolon(key);
}

void TTemplatesPage::edtTemplateLossLimitValueKeyPress(TObject*, char& key)
{
    // An amount of money: two decimals at most.
    const TEdit& edit = *edtTemplateLossLimitValue;
    TakeFilteredKey(key, FilterEditNumberKey(key, edit.Text(), edit.SelStart(), edit.SelLength(), 2, false, false));
}

} // namespace scrivel
