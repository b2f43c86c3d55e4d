// The settings file the writer makes of a model, whole or one section, for
// cases to compare as text.
#pragma once

#include <string>

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"
#include "vcl/Classes.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{

// The whole file, each line ended by CR LF; the classes are the codes
// the writer is given (none when null).
inline std::string WrittenFile(const TOptDealer& model, const vcl::TStrings* classes = nullptr)
{
    TMemIniFileEx file("");
    vcl::TStringList none;
    WriteOptDealer(file, model, classes ? *classes : none);
    vcl::TStringList lines;
    file.BuildLines(lines);
    std::string text;
    for (int i = 0; i < lines.Count(); ++i)
    {
        text += lines.Strings(i) + "\r\n";
    }
    return text;
}

// One section of the file the writer makes of the model, its lines joined
// by "|"; empty when the section is not written.
inline std::string WrittenSection(const TOptDealer& model, const std::string& section)
{
    TMemIniFileEx file("");
    vcl::TStringList none;
    WriteOptDealer(file, model, none);
    vcl::TStringList lines;
    file.ReadSectionValues(section, lines);
    std::string joined;
    for (int i = 0; i < lines.Count(); ++i)
    {
        joined += (i ? "|" : "") + lines.Strings(i);
    }
    return joined;
}

} // namespace scrivel::testing
