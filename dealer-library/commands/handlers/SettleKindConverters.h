// The converters of the settle codes of limit kinds beside those of
// ListConverters.h:
//
//   SettleKinds(list)  the entries of a request as the function layer's
//                      records: the limit kind, its classes and its settle
//                      codes, every code in a 13-byte buffer of its own; a
//                      longer class code is refused as a too-long class
//                      code, a longer settle code as a too-long settle code
//                      (the line still shows them whole)
//   SettleKindCodes    the copy of such a record into a request entry
//
// As in Converters.h, what a converter owns lives until the end of the
// row's call expression.
#pragma once

#include "ListConverters.h"

namespace DLHandlers
{
inline BuiltArray<MDL_LimitKindToSettleCodeListToClassList> SettleKinds(const std::vector<TDL_IntTwoArrayStrings>& list)
{
    BuiltArray<MDL_LimitKindToSettleCodeListToClassList> built;
    built.items.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        built.items[i].limitKind = list[i].intParam;
        built.items[i].lsClasses = KeepCodes(built, list[i].lsClasses, MDL_CLASS_CODE_TOO_LONG);
        built.items[i].lsSettleCodes = KeepCodes(built, list[i].lsSettleCodes, MDL_SETTLE_CODE_TOO_LONG);
    }
    return built;
}

inline void SettleKindCodes(std::vector<TDL_IntTwoArrayStrings>& list,
                            const MDL_LimitKindToSettleCodeListToClassList& item)
{
    TDL_IntTwoArrayStrings entry;
    entry.intParam = item.limitKind;
    Copy_MDL_To_TDL(item.lsClasses, entry.lsClasses);
    Copy_MDL_To_TDL(item.lsSettleCodes, entry.lsSettleCodes);
    list.push_back(std::move(entry));
}
} // namespace DLHandlers
