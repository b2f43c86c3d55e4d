// The fixture of the section readers' tests: a settings file built from the
// lines of the case, read in the loading mode, so that every report is a
// row of the load-errors list. The readers check classes against the
// recording host's.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScrivelFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "text/MemIniFile.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"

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

class SectionTest : public EditorTest
{
protected:
    // The readers' reports are rows of the load-errors window, as during a
    // load of the editor.
    void SetUp() override
    {
        EditorTest::SetUp();
        KnownClasses({"TQBR", "TQTF", "SPBFUT"});
        errors_ = std::make_unique<TformErrorsOnLoading>(vcl::Application);
        BeginLoadingMode();
    }
    void TearDown() override
    {
        EndLoadingMode();
        errors_.reset();
        host_.reset();
        EditorTest::TearDown();
    }
    // The host's classes, loaded as an opening of a library loads them.
    void KnownClasses(std::initializer_list<const char*> codes)
    {
        host_ = std::make_unique<RecordingHost>();
        host_->AddClasses(codes);
        ASSERT_TRUE(host_->RegisterAndLoadClasses());
    }
    // The report of a line with unknown classes, as a row shows it.
    static std::string ClassReport(const std::string& line, const std::string& classes)
    {
        return Cp1251("Неверное значение: ") + line + " " + Cp1251("Недопустимый класс: ") + classes;
    }
    // A row keeps the line feeds of its message (its carriage returns are
    // blanks): the reports are compared on one line.
    static std::string WithoutLineFeeds(std::string text)
    {
        std::erase(text, '\n');
        return text;
    }
    // The reports so far, one per row, joined by " | ".
    static std::string Reports()
    {
        std::string joined;
        for (const TLoadErrorRow& row : LoadErrorRows())
        {
            joined += (joined.empty() ? "" : " | ") + WithoutLineFeeds(row.text);
        }
        return joined;
    }
    // The report of a bad line, as a row shows it.
    static std::string LineReport(const std::string& section, const std::string& line)
    {
        return Cp1251("Ошибка при чтении секции ") + section + " " + Cp1251("в строке: ") + line;
    }

private:
    std::unique_ptr<TformErrorsOnLoading> errors_;
    std::unique_ptr<RecordingHost> host_;
};

// The section routines' cases: reports become load-error rows, read back
// in order and then forgotten.
class SectionRoutineTest : public SectionTest
{
protected:
    // The rows' texts joined by "|"; the rows are then forgotten.
    std::string Reports()
    {
        std::string joined;
        for (const TLoadErrorRow& row : LoadErrorRows())
        {
            joined += (joined.empty() ? "" : "|") + WithoutLineFeeds(row.text);
        }
        BeginLoadingMode();
        return joined;
    }
};

} // namespace scrivel::testing
