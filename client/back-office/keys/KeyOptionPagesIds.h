// The ids of the key pages of the program's options window (the power of
// attorney page and the providers page), named here once for their code and
// their rows in resources/keyoptions.rc.def.
#pragma once

namespace korrin::keys
{
struct KeyOptionPagesIds
{
    enum Dialog : unsigned long
    {
        IDD_AUTHORITY_PAGE = 216,
        IDD_PROVIDERS_PAGE = 236,
    };
    enum Control : int
    {
        IDC_AUTHORITY_DATE = 3321,
        IDC_KEY_RULE = 3310,
        IDC_KEY_PERIOD_LABEL = 3496,
        IDC_KEY_PERIOD = 3312,
        IDC_KEY_IN_DAYS = 3313,
        IDC_KEY_IN_YEARS = 3314,
        IDC_CERT_RULE = 3311,
        IDC_CERT_PERIOD_LABEL = 3497,
        IDC_CERT_PERIOD = 3315,
        IDC_CERT_IN_DAYS = 3316,
        IDC_CERT_IN_YEARS = 3317,
        IDC_PROVIDER_CRYPTOPRO = 3491,
        IDC_PROVIDER_SIGNALCOM = 3492,
        IDC_PROVIDER_CSP_SSPI = 3533,
        IDC_PROVIDER_OPENSSL = 3614,
    };
};
} // namespace korrin::keys
