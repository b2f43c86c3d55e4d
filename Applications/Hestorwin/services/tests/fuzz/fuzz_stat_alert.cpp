// The statistics alert as a client sends it: any bytes must either read as
// a statistics record (which then writes and reads back the same) or be
// refused, never crash.
#include "ConnectionStats.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CAlert alert(data, static_cast<unsigned>(size));
    SingleStat stat;
    try
    {
        if (!stat.FromAlert(alert))
            return 0;
    }
    catch (const CAlertException&)
    {
        return 0;
    }
    (void)stat.SerializeData(true);
    CAlert written = stat.ToAlert();
    written.set_begin();
    SingleStat again;
    if (!again.FromAlert(written) || again.GetParams() != stat.GetParams())
        std::abort();
    return 0;
}
