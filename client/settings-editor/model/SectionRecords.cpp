/*
 * Sets up the string lists inside the section records so that they are sorted and free of repeats
 * from construction on. Code that fills a record can then simply add strings in any order.
 */
#include "model/SectionRecords.h"

using namespace vcl;

namespace scrivel
{
namespace
{

void MakeSorted(TStringList& list, bool caseSensitive)
{
    list.SetCaseSensitive(caseSensitive);
    // Repeats are ignored only while a list is sorted, so this needs the sorted flag below;
    // without case, "abc" after "ABC" is dropped.
    list.SetDuplicates(dupIgnore);
    list.SetSorted(true);
}

} // namespace

std::unique_ptr<TStringList> NewSortedList(bool caseSensitive)
{
    auto list = std::make_unique<TStringList>();
    MakeSorted(*list, caseSensitive);
    return list;
}

void CopyStrings(TStringList& target, const TStrings& source)
{
    // The target keeps its own sorting and repeat rules, so it may end up shorter than the source.
    // The two must be different lists, as this empties the target first.
    target.Clear();
    for (int i = 0; i < source.Count(); ++i)
    {
        target.Add(source.Strings(i));
    }
}

TVolumeCommissionGroup::TVolumeCommissionGroup()
{
    MakeSorted(classes, false);
}

TRepoPerDayRate::TRepoPerDayRate()
{
    MakeSorted(classes, false);
}

TRepoScaleGroup::TRepoScaleGroup()
{
    MakeSorted(classes, false);
}

TDECommissionWriteOffCurrencyItem::TDECommissionWriteOffCurrencyItem()
{
    MakeSorted(currencies, false);
}

TDEPositionPriceCurrencyItem::TDEPositionPriceCurrencyItem()
{
    MakeSorted(instruments, true);
}

TProhibitedCPAndSettlementCurrency::TProhibitedCPAndSettlementCurrency()
{
    MakeSorted(list, false);
    MakeSorted(values, false);
}

TRestrictREPOOperationsBasedOnTerm::TRestrictREPOOperationsBasedOnTerm()
{
    MakeSorted(list, false);
}

TRestrictMaxValueForSettlementCurrency::TRestrictMaxValueForSettlementCurrency()
{
    MakeSorted(list, false);
}

} // namespace scrivel
