// A signed transaction as the server's XML holds it, read into the files
// the export writes (the text, the signed data, the description): any text
// either reads as a transaction or is refused, and what was read describes
// itself without a crash.
#include "common/export/ExportTrans.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    korrin::exporttrans::TransactionFiles files;
    if (korrin::exporttrans::ReadTransactionFiles(xml, files))
        (void)korrin::exporttrans::DescriptionText(files);
    return 0;
}
