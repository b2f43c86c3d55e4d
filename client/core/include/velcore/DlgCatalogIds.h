// The ids of the catalog edit forms: the buttons every form has and the
// empty form of a catalog without one (its rows in
// resources/catalog.rc.def), named here once.
#pragma once

inline constexpr int IDC_CATALOG_SAVE = 50027;
inline constexpr int IDC_CATALOG_CANCEL_CHANGES = 50030;
inline constexpr unsigned long IDD_CATALOG_EDIT_NULL = 50200;
