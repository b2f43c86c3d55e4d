// The ids of the users window's filter panel, named here once for its code
// and its rows in resources/userfilters.rc.def.
#pragma once

#include "velcore/DlgFiltersIds.h"

namespace korrin::userfilters
{
struct DlgUserFiltersIds
{
    enum Dialog : unsigned long
    {
        kDialogId = 218,
    };
    // Controls (the substring edit IDC_FILTER_TEXT and Clear IDC_FILTER_CLEAR
    // are the base's).
    enum Control : int
    {
        kExactMatch = 3016,
        kAllColumns = 2390,
        kBlocked = 2201,
        kBetaTester = 3090,
        kAccessServer = 3052,
        kTerminalApi = 2211,
        kReceiveMessages = 2213,
        kSendMessages = 2217,
        kArchives = 2219,
        kViewNews = 2284,
        kWebAccess = 3835,
        kTechnological = 40259,
        kDigitalSignature = 3015,
        kCryptoCombo = 2278,
        kTwoFactor = 2275,
        kTwoFactorCombo = 2276,
        kEffectiveOp = 3356,
        kEffectiveDate = 2198,
        kExpirationOp = 3357,
        kExpirationDate = 2200,
        kClientCode = 3034,
        kCodeExact = 3565,
        kCodeFirstLetters = 3566,
        kLastLoginDays = 3891,
        kTradeRoles = 3035,
        kPresetList = 3355,
        kApply = 3834,
        kDelete = 3354,
        kSaveAs = 50027,
        // The group boxes and labels, their texts set when the panel opens.
        kSubstringGroup = 3804,
        kClientCodeGroup = 3893,
        kTradeRolesGroup = 3899,
        kParametersGroup = 3894,
        kAttorneyGroup = 3895,
        kEffectiveLabel = 3896,
        kExpirationLabel = 3897,
        kLastLoginLabel = 3890,
        kLastLoginUnit = 3892,
        kPresetGroup = 3898,
    };
};
} // namespace korrin::userfilters
