// Arbitrary bytes through the line splitter and the section-name decoder:
// every input ends in an answer, never a crash or a read past the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/DealerEditorUtils.h"
#include "text/LineRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string key = "k";
    std::string value = "v";
    if (scrivel::SplitKeyValue(text, key, value) && (key.empty() || key.size() > text.size()))
    {
        __builtin_trap();
    }
    std::string code;
    int kind = 0;
    scrivel::ParseClientSectionName(text, code, kind);
    if (code.size() > text.size())
    {
        __builtin_trap();
    }
    scrivel::LimitKindFromKey(text);
    return 0;
}
