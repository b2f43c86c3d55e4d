// The ids of the login and password dialog, named here once for its code and
// its rows in resources/password.rc.def.
#pragma once

namespace korrin::enterpassword
{
struct DlgEnterChangePasswordIds
{
    enum Dialog : unsigned long
    {
        kDialogId = 2009,
    };
    enum Control : int
    {
        kLogin = 2206,
        kDeleteLogin = 8,
        kTypeLabel = 3849,
        kPasswordType = 3850,
        kCreated = 2046,
        kExpire = 2037,
        kDays = 2028,
        kDaysLabel = 2061,
        kDaysUnit = 3851,
        kRequirements = 40261,
        kPassword = 2203,
        kShow = 40260,
        kWarning = 3842,
        kMustChange = 3519,
    };
};
} // namespace korrin::enterpassword
