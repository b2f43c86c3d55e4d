// The records whose change-log text is their own audit text rather than
// a template: each goes through the writer that the library save's audit
// uses for the same record, so a line and a saved audit never disagree.
#include "ChangeLine.h"

#include "ExecDealerAPI.h"
#include "RecordConverters.h"
#include "Records.h"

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

std::string DiscountsText(const TDL_Discounts& discounts)
{
    MDL_Discounts d{};
    d.KLong = discounts.KLong;
    d.KShort = discounts.KShort;
    d.DLong = discounts.DLong;
    d.DShort = discounts.DShort;
    d.DLong_min = discounts.DLong_min;
    d.DShort_min = discounts.DShort_min;
    // The record's start value stands for "no risk currency", as the
    // setter passes it.
    std::string currency = discounts.riskCurrency;
    d.riskCurrency = discounts.riskCurrency == INVALID_VALUE ? nullptr : currency.data();
    d.isCollateral = discounts.isCollateral;
    d.isShortPosAllowed = discounts.isShortPosAllowed;
    return CExecDealerAPI::MDL_Discounts_To_Audit(d);
}

std::string OptionOrderText(const TDL_RestrictOptionOrders& restriction)
{
    MDL_RestrictOptionOrders o{};
    std::string asset = restriction.base_asset;
    o.base_asset = asset.data();
    o.restrBody.day = restriction.restrBody.day;
    o.restrBody.month = restriction.restrBody.month;
    o.restrBody.year = restriction.restrBody.year;
    o.restrBody.minTerm = restriction.restrBody.minTerm;
    o.restrBody.maxTerm = restriction.restrBody.maxTerm;
    o.restrBody.max_dev_strike = restriction.restrBody.max_dev_strike;
    return CExecDealerAPI::MDL_RestrictOptionOrders_To_Audit(o);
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
