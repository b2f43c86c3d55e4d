// Defines ClassRows of ROWS_CLASS from the rows of ROWS_FILE (its .def,
// by its path), inside namespace scrivel, before the class's constructor:
//
//   #define ROWS_CLASS TformAskChoice
//   #define ROWS_FILE "dialogs/AskChoice.def"
//   #include "grids/ClassRowsOf.h"
//
// The macros are undefined at the end. No include guard.

template <>
::vcl::FormDefinition ClassRows<ROWS_CLASS>()
{
    static const ::vcl::FormRow rows[] = {
#include ROWS_FILE
    };
    // The rows' file name alone, for the loader's error texts.
    constexpr std::string_view path = ROWS_FILE;
    return ::vcl::Definition(path.substr(path.rfind('/') + 1).data(), rows);
}

#undef ROWS_CLASS
#undef ROWS_FILE
