// What the MD+ portfolio margin model reads of a firm's settings. The firm
// facade implements it over its storage hub and typed settings model; the
// model never reaches past it. Calls are made by the one thread that uses
// the portfolio at the time; the storage outlives every record that holds
// a reference to it.
#pragma once

#include "HubServices.h"

namespace DL
{
class IMDPlusStorage : public IHubServices
{
public:
    // Whether a security is marginal is read from the bC and bS flags of its
    // discounts rather than from the discounts themselves.
    virtual bool IsUseMarginalSignsFromDiscSettings() const = 0;
};
} // namespace DL
