// Arbitrary bytes as a settings file: the in-memory file takes any lines,
// answers lookups and writes a text that reads back to the same text; the
// text read whole reads as its lines read one by one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/MemIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vcl::TStringList lines;
    lines.SetText(std::string(reinterpret_cast<const char*>(data), size));
    scrivel::TMemIniFileEx ini("");
    ini.ParseLines(lines);
    vcl::TStringList sections;
    ini.ReadSections(sections);
    vcl::TStringList built;
    ini.BuildLines(built);
    for (int i = 0; i < sections.Count(); ++i)
    {
        vcl::TStringList values;
        ini.ReadSectionValues(sections.Strings(i), values);
        if (values.Count() > 0)
        {
            const std::string line = values.Strings(0);
            ini.ReadString(sections.Strings(i), line.substr(0, line.find('=')), "");
        }
    }
    scrivel::TMemIniFileEx whole("");
    whole.ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
    vcl::TStringList wholeBuilt;
    whole.BuildLines(wholeBuilt);
    if (wholeBuilt.Text() != built.Text() || whole.NulLines().size() != ini.NulLines().size())
    {
        __builtin_trap();
    }
    scrivel::TMemIniFileEx again("");
    again.ParseLines(built);
    vcl::TStringList rebuilt;
    again.BuildLines(rebuilt);
    if (rebuilt.Text() != built.Text())
    {
        __builtin_trap();
    }
    return 0;
}
