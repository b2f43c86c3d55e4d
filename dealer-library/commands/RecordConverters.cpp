#include "RecordConverters.h"

namespace
{
// Releases what each element holds, then the element block; a list whose
// block is null holds nothing.
template <class E, class Each>
void FreeElements(MDL_Array<E>& list, Each each)
{
    if (list.items == nullptr)
        return;
    for (uint64_t i = 0; i < list.count; ++i)
        each(list.items[i]);
    delete[] list.items;
}

// Releases the string lists each element holds, in the order named, then
// the element block.
template <class E, class... Lists>
void FreeStringLists(MDL_Array<E>& list, Lists E::*... lists)
{
    FreeElements(list, [&](E& e) { (Free_MDL_ArrayStrings(e.*lists), ...); });
}

template <class Texts>
int32_t NewStrings(MDL_Array<char*>& list, const Texts& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](char*& e, std::string_view text)
        {
            // A buffer of its own, of exactly the text's length plus one.
            e = new char[text.size() + 1];
            std::memcpy(e, text.data(), text.size());
            e[text.size()] = '\0';
            return int32_t{MDL_OK};
        },
        Free_MDL_ArrayStrings);
}
} // namespace

int32_t New_MDL_ArrayStrings(MDL_Array<char*>& list, const TextList& source)
{
    return NewStrings(list, source);
}

int32_t New_MDL_ArrayStrings(MDL_Array<char*>& list, const std::vector<std::string>& source)
{
    return NewStrings(list, source);
}

void Free_MDL_ArrayStrings(MDL_Array<char*>& list)
{
    FreeElements(list, [](char*& e) { delete[] e; });
}

int32_t New_MDL_ArrayIntNumbers(MDL_Array<int>& list, const std::vector<int>& source)
{
    list.count = source.size();
    list.items = RecordConvert::NewBlock<int>(source.size());
    std::copy(source.begin(), source.end(), list.items);
    return MDL_OK;
}

void Free_MDL_ArrayIntNumbers(MDL_Array<int>& list)
{
    RecordConvert::FreeBlock(list);
}

void Free_MDL_ArrayClassGroupsWithScale(MDL_Array<MDL_ClassGroupWithScale>& list)
{
    FreeElements(list,
                 [](MDL_ClassGroupWithScale& e)
                 {
                     Free_MDL_ArrayStrings(e.lsClassCodes);
                     Free_MDL_ArrayOfScaleRates(e.scale);
                 });
}

void Free_MDL_ArrayVolumeRestrictionByAvgTurnover(MDL_Array<MDL_VolumeRestrictionByAvgTurnover>& list)
{
    FreeStringLists(list, &MDL_VolumeRestrictionByAvgTurnover::classList,
                    &MDL_VolumeRestrictionByAvgTurnover::instrList);
}

void Free_MDL_ArrayPortfolioRiskConfigTemplateIdentifier(MDL_Array<MDL_PortfolioRiskConfigTemplateIdentifier>& list)
{
    FreeElements(list, [](MDL_PortfolioRiskConfigTemplateIdentifier& e) { delete[] e.templateCode; });
}

void Free_MDL_ArrayMaxPositionLimit(MDL_Array<MDL_MaxPositionLimit>& list)
{
    FreeStringLists(list, &MDL_MaxPositionLimit::lsInstruments);
}

void Free_MDL_ArrayPartnersAndSettleCodesRestrictions(MDL_Array<MDL_PartnersAndSettleCodesRestrictions>& list)
{
    FreeStringLists(list, &MDL_PartnersAndSettleCodesRestrictions::lsSettleCodes,
                    &MDL_PartnersAndSettleCodesRestrictions::lsCP);
}

void Free_MDL_ArrayMinOrderQty(MDL_Array<MDL_MinOrderQty>& list)
{
    FreeStringLists(list, &MDL_MinOrderQty::lsClasses, &MDL_MinOrderQty::lsInstruments);
}

void Free_MDL_ArrayMinOrderValue(MDL_Array<MDL_MinOrderValue>& list)
{
    FreeStringLists(list, &MDL_MinOrderValue::lsClasses, &MDL_MinOrderValue::lsInstruments);
}

void Free_MDL_ArrayClassListForCurrency(MDL_Array<MDL_ClassListForCurrency>& list)
{
    FreeStringLists(list, &MDL_ClassListForCurrency::lsClasses);
}

void Free_PortfolioRiskConfigSettings(MDL_PortfolioRiskConfigSettings& settings)
{
    delete[] settings.interSpread.items;
    delete[] settings.intraSpread.items;
    delete[] settings.volatilitySlope.items;
}
