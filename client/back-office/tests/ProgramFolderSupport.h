// The program's folder moved into the running test's own "program" folder
// while the object lives (the reports and their settings are written below
// it), and put back as it was after.
#pragma once

#include "velcore/reports/Reports.h"

#include <win32ui/testing/TestKit.h>

#include <filesystem>
#include <string>

namespace korrin_test
{
class ProgramFolder
{
public:
    // fresh: what an earlier run left in the folder goes first.
    explicit ProgramFolder(bool fresh = false)
        : m_previous(PathAndName::str_workingDirectory),
          m_path(std::filesystem::path(win32ui::testing::TestFolder()) / "program")
    {
        if (fresh)
            std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
        PathAndName::str_workingDirectory = m_path.string() + "/";
    }
    ~ProgramFolder() { PathAndName::str_workingDirectory = m_previous; }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::string m_previous;
    std::filesystem::path m_path;
};
} // namespace korrin_test
