#include "RecordConverters.h"

int32_t New_MDL_ArrayStrings(MDL_Array<char*>& list, const std::vector<std::string>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](char*& e, const std::string& text) {
            // A buffer of its own, of exactly the text's length plus one.
            e = new char[text.size() + 1];
            std::memcpy(e, text.c_str(), text.size() + 1);
            return int32_t{MDL_OK};
        },
        Free_MDL_ArrayStrings);
}

void Free_MDL_ArrayStrings(MDL_Array<char*>& list)
{
    if (list.items == nullptr)
        return;
    for (uint64_t i = 0; i < list.count; ++i)
        delete[] list.items[i];
    delete[] list.items;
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
    if (list.items == nullptr)
        return;
    for (uint64_t i = 0; i < list.count; ++i)
    {
        Free_MDL_ArrayStrings(list.items[i].lsClassCodes);
        Free_MDL_ArrayOfScaleRates(list.items[i].scale);
    }
    delete[] list.items;
}

void Free_MDL_ArrayVolumeRestrictionByAvgTurnover(MDL_Array<MDL_VolumeRestrictionByAvgTurnover>& list)
{
    if (list.items == nullptr)
        return;
    for (uint64_t i = 0; i < list.count; ++i)
    {
        Free_MDL_ArrayStrings(list.items[i].classList);
        Free_MDL_ArrayStrings(list.items[i].instrList);
    }
    delete[] list.items;
}

void Free_MDL_ArrayPortfolioRiskConfigTemplateIdentifier(MDL_Array<MDL_PortfolioRiskConfigTemplateIdentifier>& list)
{
    if (list.items == nullptr)
        return;
    for (uint64_t i = 0; i < list.count; ++i)
        delete[] list.items[i].templateCode;
    delete[] list.items;
}

void Free_MDL_ArrayMaxPositionLimit(MDL_Array<MDL_MaxPositionLimit>& list)
{
    if (list.items == nullptr)
        return;
    for (uint64_t i = 0; i < list.count; ++i)
        Free_MDL_ArrayStrings(list.items[i].lsInstruments);
    delete[] list.items;
}

void Free_MDL_ArrayPartnersAndSettleCodesRestrictions(MDL_Array<MDL_PartnersAndSettleCodesRestrictions>& list)
{
    if (list.items == nullptr)
        return;
    for (uint64_t i = 0; i < list.count; ++i)
    {
        Free_MDL_ArrayStrings(list.items[i].lsSettleCodes);
        Free_MDL_ArrayStrings(list.items[i].lsCP);
    }
    delete[] list.items;
}

void Free_MDL_ArrayMinOrderQty(MDL_Array<MDL_MinOrderQty>& list)
{
    if (list.items == nullptr)
        return;
    for (uint64_t i = 0; i < list.count; ++i)
    {
        Free_MDL_ArrayStrings(list.items[i].lsClasses);
        Free_MDL_ArrayStrings(list.items[i].lsInstruments);
    }
    delete[] list.items;
}

void Free_MDL_ArrayMinOrderValue(MDL_Array<MDL_MinOrderValue>& list)
{
    if (list.items == nullptr)
        return;
    for (uint64_t i = 0; i < list.count; ++i)
    {
        Free_MDL_ArrayStrings(list.items[i].lsClasses);
        Free_MDL_ArrayStrings(list.items[i].lsInstruments);
    }
    delete[] list.items;
}

void Free_MDL_ArrayClassListForCurrency(MDL_Array<MDL_ClassListForCurrency>& list)
{
    if (list.items == nullptr)
        return;
    for (uint64_t i = 0; i < list.count; ++i)
        Free_MDL_ArrayStrings(list.items[i].lsClasses);
    delete[] list.items;
}

void Free_PortfolioRiskConfigSettings(MDL_PortfolioRiskConfigSettings& settings)
{
    delete[] settings.interSpread.items;
    delete[] settings.intraSpread.items;
    delete[] settings.volatilitySlope.items;
}
