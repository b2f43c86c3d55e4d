// The fixture of the editor's tests: the VCL surface's (a clean window
// model, the process-wide format settings following it again) with the
// Russian build language unless a case chooses the other.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "VclFixture.h"
#include "resources/Texts.h"
#include "vcl/Classes.h"
#include "win32ui/SystemSettings.h"

namespace scrivel::testing
{

using vcl::testing::Cp1251;

class EditorTest : public vcl::testing::VclTest
{
protected:
    void SetUp() override
    {
        vcl::testing::VclTest::SetUp();
        SetBuildLanguage(kRussian);
    }
    void TearDown() override
    {
        SetBuildLanguage(kRussian);
        vcl::testing::VclTest::TearDown();
    }
};

// The file's bytes as they are (none when it cannot be read).
inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A list's lines joined by the separator.
inline std::string JoinedWith(const vcl::TStrings& list, const char* separator)
{
    std::string joined;
    for (int i = 0; i < list.Count(); ++i)
    {
        joined += (i ? separator : "") + list.Strings(i);
    }
    return joined;
}
// A list's lines joined by "|".
inline std::string Lines(const vcl::TStrings& list)
{
    return JoinedWith(list, "|");
}
// A list's lines joined by ",".
inline std::string Joined(const vcl::TStrings& list)
{
    return JoinedWith(list, ",");
}

} // namespace scrivel::testing
