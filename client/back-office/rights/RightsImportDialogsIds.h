// The ids of the rights-import tool window and of its report of the codes
// the server could not process, named here once for their code and their
// rows in resources/rightsimport.rc.def.
#pragma once

namespace korrin::rightsimport
{
struct RightsImportIds
{
    static constexpr unsigned IDD = 203;
    static constexpr unsigned IDD_REPORT = 3637;
    enum Control : int
    {
        // The tool window.
        IDC_FILE_LABEL = 3499,
        IDC_PATH = 3056,
        IDC_BROWSE = 3218,
        IDC_START = 3097,
        IDC_RESULTS = 3215,
        IDC_PROGRESS = 3217,
        // The report.
        IDC_REPORT = 3950,
    };
};
} // namespace korrin::rightsimport
