// Settings files of a few lines for the section routines' cases, and the
// load-errors rows their reports become.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "ScrivelFixture.h"
#include "dialogs/Dialogs.h"
#include "model/MemIniFile.h"

namespace scrivel::testing
{

inline std::unique_ptr<TMemIniFileEx> IniOf(std::initializer_list<const char*> lines)
{
    auto ini = std::make_unique<TMemIniFileEx>("");
    vcl::TStringList text;
    for (const char* line : lines)
    {
        text.Add(Cp1251(line));
    }
    ini->ParseLines(text);
    return ini;
}

// The section's lines joined by "|".
inline std::string SectionText(TMemIniFile& ini, const AnsiString& section)
{
    vcl::TStringList lines;
    ini.ReadSectionValues(section, lines);
    return Lines(lines);
}

// Every section of the file, "[name]" and its lines, joined by "|".
inline std::string FileText(TMemIniFile& ini)
{
    vcl::TStringList lines;
    ini.BuildLines(lines);
    for (int i = lines.Count() - 1; i >= 0; --i)
    {
        if (lines.Strings(i).empty())
        {
            lines.Delete(i);
        }
    }
    return Lines(lines);
}

// Reports become load-error rows, read back in order.
class SectionTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        BeginLoadingMode();
    }
    void TearDown() override
    {
        EndLoadingMode();
        EditorTest::TearDown();
    }
    // The rows' texts joined by "|"; the rows are then forgotten.
    std::string Reports()
    {
        std::string joined;
        for (const TLoadErrorRow& row : LoadErrorRows())
        {
            joined += (joined.empty() ? "" : "|") + row.text;
        }
        BeginLoadingMode();
        return joined;
    }
};

} // namespace scrivel::testing
