// Arbitrary bytes as a message: wrapping loses no character and only adds
// line breaks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogs/Dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string wrapped = scrivel::WrapMessageText(text);
    std::string without;
    std::size_t t = 0;
    for (std::size_t w = 0; w < wrapped.size(); ++w)
    {
        // A break the wrap added is CR LF where the text has neither.
        if (wrapped.compare(w, 2, "\r\n") == 0 && text.compare(t, 2, "\r\n") != 0)
        {
            ++w;
            continue;
        }
        without += wrapped[w];
        ++t;
    }
    if (without != text)
    {
        __builtin_trap();
    }
    return 0;
}
