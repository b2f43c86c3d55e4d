// The fixture of the section readers' tests: a settings file built from the
// lines of the case, read in the loading mode, so that every report is a
// row of the load-errors list.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "ScrivelFixture.h"
#include "dialogs/Dialogs.h"
#include "model/MemIniFile.h"

namespace scrivel::testing
{

// The file's lines, "[name]" lines starting sections.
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
    // The reports so far, one per row, joined by " | ".
    static std::string Reports()
    {
        std::string joined;
        for (const TLoadErrorRow& row : LoadErrorRows())
        {
            joined += (joined.empty() ? "" : " | ") + row.text;
        }
        return joined;
    }
    // The report of a bad line, as a row shows it.
    static std::string LineReport(const std::string& section, const std::string& line)
    {
        return Cp1251("Ошибка при чтении секции ") + section + " " + Cp1251("в строке: ") + line;
    }
};

} // namespace scrivel::testing
