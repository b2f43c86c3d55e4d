// Arbitrary bytes as a dealer library's settings file, read whole into the
// model as the editor reads it: every input ends in a model and load-error
// rows, never a crash or an exception out of the reader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "text/MemIniFile.h"
#include "reader/ReadOptDealer.h"
#include "text/MessageSink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace scrivel;
    vcl::TStringList lines;
    lines.SetText(std::string(reinterpret_cast<const char*>(data), size));
    TMemIniFileEx ini("");
    ini.ParseLines(lines);
    auto dealer = std::make_unique<TOptDealer>();
    AnsiString limitKinds;
    // The rows are recorded, as the reader collects them; no form is made.
    TRecordedMessages rows;
    TMessageSinkScope scope(rows);
    // Every step but the users' look-up, which needs the host.
    ReadGeneralSection(ini, *dealer);
    ReadFirmSectionsBeforeWalk(ini, *dealer);
    ReadClientAndUserSections(ini, *dealer, limitKinds);
    ReadFirmSectionsAfterWalk(ini, *dealer);
    if (limitKinds.empty())
    {
        // The library's kinds always hold 0, 1 and 2.
        __builtin_trap();
    }
    return 0;
}
