// The ids of the named form: written here once, named by its rows in
// CoreTests.rc.def and by the test that opens it.
#pragma once

struct CoreFormIds
{
    static constexpr unsigned IDD = 211;
    static constexpr unsigned TEXT_TITLE = 310;
    enum : int
    {
        ID_LABEL = 1010,
        ID_EDIT = 1011,
        ID_HIDDEN = 1012
    };
};
