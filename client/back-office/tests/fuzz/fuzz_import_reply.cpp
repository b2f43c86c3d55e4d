// The server's answer to one rights-import request, read by the import
// dialog between requests: any alert either reads as an import reply or is
// refused, without a crash and without reading past the alert.
#include "rights/RightsImport.h"

#include "Alert.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CAlert alert(data, static_cast<unsigned>(size));
    korrin::rightsimport::ImportReply reply;
    try
    {
        (void)korrin::rightsimport::ReadImportReply(alert, reply);
    }
    catch (const CAlertException&)
    {
        // The alert's own header did not read: the caller's catch.
    }
    return 0;
}
