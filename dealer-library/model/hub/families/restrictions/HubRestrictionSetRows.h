// What the members of the restriction sets' settings share: the renderer of
// a set's setting, and the code the entries of the counterparty,
// settlement-currency and maximum-value storages are filed, replaced and
// read by.
#pragma once

#include <string>

#include "RestrictionStorages.h"

// A renderer of a setting of a restriction set: the text cleared, then, for
// a set, written by the body (which reads type, set and text).
#define HUB_SET_SETTING_RENDERER(renderer, ...)                                                                        \
    void TStorageHub::renderer(std::string* text, TIniParser::ESectType type, const TRestrictions*,                    \
                               const TRestrictions* set, bool) const                                                   \
    {                                                                                                                  \
        text->clear();                                                                                                 \
        if (set != nullptr)                                                                                            \
        {                                                                                                              \
            __VA_ARGS__                                                                                                \
        }                                                                                                              \
    }

namespace DL
{
inline const std::string& KeyOf(const TProhibitedCPAndSettlementCurrency& entry)
{
    return entry.counterparty;
}
inline const std::string& KeyOf(const TRestrictREPOWithCPBasedOnTerm& entry)
{
    return entry.counterparty;
}
inline const std::string& KeyOf(const TRestrictMaxValueForSettlementCurrency& entry)
{
    return entry.currency;
}
} // namespace DL
