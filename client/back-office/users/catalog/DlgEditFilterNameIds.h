// The ids of the dialog that names a saved user filter, named here once for
// its code and its rows in resources/filtername.rc.def.
#pragma once

namespace korrin::filtername
{
struct DlgEditFilterNameIds
{
    enum Dialog : unsigned long
    {
        kDialogId = 220,
    };
    enum Control : int
    {
        kNameField = 3056,
    };
};
} // namespace korrin::filtername
