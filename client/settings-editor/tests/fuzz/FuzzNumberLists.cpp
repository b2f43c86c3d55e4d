// Arbitrary bytes as a comma list of numbers: the answer is -1 or a place
// inside the text, and the count never passes the array.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/DealerEditorUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const int decimals : {-1, 0, 2})
    {
        scrivel::TArrayOfDouble values;
        int count = 0;
        std::string bad;
        const int at = scrivel::ParseFloatList(text, values, count, bad, decimals);
        if (at < -1 || at > static_cast<int>(text.size()) || count < 0 ||
            static_cast<std::size_t>(count) > values.size())
        {
            __builtin_trap();
        }
    }
    return 0;
}
