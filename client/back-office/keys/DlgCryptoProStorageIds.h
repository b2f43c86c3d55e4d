// The ids of the server's certificate store window, named here once for its
// code and its rows in resources/certstore.rc.def.
#pragma once

namespace korrin::certstore
{
struct DlgCryptoProStorageIds
{
    enum Dialog : unsigned long
    {
        kDialogId = 209,
    };
    enum Control : int
    {
        kStoreGroup = 3291,
        kFilterLabel = 3286,
        kFilter = 3259,
        kClear = 3255,
        kStoreList = 3253,
        kDelete = 3258,
        kFileGroup = 3292,
        kFileLabel = 3289,
        kPath = 3262,
        kChooseFile = 3260,
        kFileList = 3252,
        kAddOne = 3254,
        kAddAll = 3257,
    };
};
} // namespace korrin::certstore
