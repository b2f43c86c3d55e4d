// The ids of the export and the signature check of signed transactions,
// named here once for their code and their rows in resources/transactions.rc.def.
#pragma once

#include "velcore/DlgCatalogIds.h"

namespace korrin::transactions
{
struct DlgTransactionsIds
{
    enum Dialog : unsigned long
    {
        kExportDialog = 202,
        kVerifyDialog = 206,
    };
    enum Control : int
    {
        kNumberGroup = 3222,
        kNumber = 3125,
        kTypeGroup = 3223,
        kTypeText = 3121,
        kTypeXml = 3122,
        kTypeSigned = 3123,
        kTypeSplit = 3124,
        kFileGroup = 3220,
        kFile = 3058,
        kBrowseFile = 3221,
        kExport = IDC_CATALOG_SAVE,
        kTransGroup = 3232,
        kByNumber = 3234,
        kByFile = 3235,
        kTransaction = 3233,
        kBrowseTransaction = 3222,
        kKeyGroup = 3236,
        kCryptoPro = 3237,
        kSignalCom = 3238,
        kOpenSsl = 3607,
        kCertificateFile = 3240,
        kBrowseCertificate = 3241,
        kCertificates = 2192,
        kUseDictionary = 3243,
        kLightCheck = 3242,
        kVerify = 3239,
    };
};
} // namespace korrin::transactions
