// A firm's library loaded from its text, with the typed model, and the MD+
// view the portfolio model reads it through: every setting a test wants is
// a line of the library, read by the real reader and hub.
#pragma once

#include <string>

#include "FirmManager.h"
#include "MDPlusAsset.h"
#include "MDPlusFacade.h"

struct MDPlusFirm
{
    explicit MDPlusFirm(const std::string& libraryText = "[General]\nBaseCurrency=SUR\n")
        : storage(libraryText, true), view(storage)
    {
    }

    DL::TInfoStorage storage;
    DL::TMDPlusFacade view;
};

namespace mdplus_test
{
// Discounts in roubles, long and short, with the ratios and limit the
// portfolios here leave as they start.
inline DL::TDiscountsEx Discs(double dLong, double dShort, bool bC = false, bool bS = false)
{
    return DL::TDiscountsEx(dLong, dShort, 1, 1e50, "SUR", bC, bS);
}

// An asset of a type, quantity and price with its own discounts.
inline DL::MDPLUS::TAsset Asset(DL::MDPLUS::EAssetType type, double qty, double price,
                                const DL::TDiscountsEx& discounts = DL::NM_Discs)
{
    DL::MDPLUS::TAsset a;
    a.type = type;
    a.qty = qty;
    a.price = price;
    a.discounts = discounts;
    return a;
}
} // namespace mdplus_test
