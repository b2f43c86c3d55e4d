// The ids of the second-factor settings per platform, named here once for
// their code and their rows in resources/twofactorproviders.rc.def.
#pragma once

namespace korrin::providers
{
struct DlgMivo2AuthProvidersIds
{
    enum Dialog : unsigned long
    {
        kDialogId = 3634,
    };
    enum Control : int
    {
        kKindLabel = 3811,
        kScenarioLabel = 3812,
        kCaption = 3813,
        kList = 3828,
        kKinds = 3830,
        kScenarios = 3831,
    };
};
} // namespace korrin::providers
