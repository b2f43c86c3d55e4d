// A rights-import file is whatever a person picked: the reader either
// takes it or refuses it with a message, and then the caller drops what it
// read. The first byte picks the kind of import (client codes or news
// agencies), the rest is the file. The catalogs answer from a small table.
#include "rights/RightsImport.h"

#include "ClientFuzz.h"

#include <cstddef>
#include <cstdint>

namespace
{
using namespace korrin::rightsimport;

class Lookups : public ImportLookups
{
public:
    bool HasClasses() override { return true; }
    bool LoadUsers(const std::vector<int>&) override { return true; }
    bool UserKnown(int userId) override { return userId > 0 && userId != 99; }
    int ClassIdByCode(const std::string& code) override { return code == "CLS1" ? 7 : code == "K2" ? 8 : -1; }
    bool NewsAgencyKnown(const std::string& code) override { return code == "NA1" || code == "NA2"; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const ImportKind kind = data[0] % 2 == 0 ? ImportKind::ClientCodes : ImportKind::NewsAgencies;
    const std::string path = clientfuzz::WriteFile("import.txt", data + 1, size - 1);
    const std::string before = clientfuzz::ReadFile(path);
    Lookups lookups;
    ImportData read;
    ImportError error;
    const bool taken = ReadImportFile(kind, path, lookups, read, error);
    clientfuzz::Require(taken == error.text.empty(), "a refusal without its message, or a message with success");
    clientfuzz::Require(!taken || !read.Empty(), "a file taken without a record");
    clientfuzz::Require(clientfuzz::ReadFile(path) == before, "the import file changed by reading it");
    if (taken)
    {
        // What the import then sends, batch by batch, until the lists are empty.
        bool first = true;
        for (int batches = 0; !read.Empty(); ++batches)
        {
            clientfuzz::Require(batches < 1000000, "the batches never empty the lists");
            CAlert out;
            const int written = WriteBatch(kind, read, 1, first, out);
            clientfuzz::Require(written > 0 || read.Empty(), "a batch that takes no code");
            first = false;
        }
    }
    return 0;
}
