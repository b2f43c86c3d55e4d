// The records whose change-log text is their own audit text rather than
// a template: each goes through the writer that the library save's audit
// uses for the same record, so a line and a saved audit never disagree.
#include "ChangeLine.h"

#include "ExecDealerAPI.h"
#include "RecordConverters.h"
#include "Records.h"
#include "RiskConverters.h"

#include <stdexcept>

namespace DLHandlers
{
namespace
{
template <class R>
bool Is(const DLRecords::RecordLayout& layout)
{
    return &layout == &DLRecords::LayoutOf<R>();
}

// The converters of the setters build the function layer's record; they
// point into the record's texts, so each works on a copy of its own.
std::string DiscountsText(TDL_Discounts discounts)
{
    return CExecDealerAPI::MDL_Discounts_To_Audit(Discounts(discounts).value);
}

std::string OptionOrderText(TDL_RestrictOptionOrders restriction)
{
    return CExecDealerAPI::MDL_RestrictOptionOrders_To_Audit(OptionOrder(restriction).value);
}
} // namespace

std::string RecordAuditText(const void* record, const DLRecords::RecordLayout& layout)
{
    if (Is<TDL_PortfolioRiskConfigSettings>(layout))
        return store_PortfolioRiskConfigSettings(static_cast<const TDL_PortfolioRiskConfigSettings*>(record));
    if (Is<TDL_Discounts>(layout))
        return DiscountsText(*static_cast<const TDL_Discounts*>(record));
    if (Is<TDL_RestrictOptionOrders>(layout))
        return OptionOrderText(*static_cast<const TDL_RestrictOptionOrders*>(record));
    throw std::logic_error("change-log template: audit over a record without an audit text");
}
} // namespace DLHandlers
