// The fixture of the editor's tests: a clean window model, the process-wide
// format settings following it again, and the Russian build language unless
// a case chooses the other.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/Texts.h"
#include "vcl/SysUtils.h"
#include "win32ui/SystemSettings.h"
#include "win32ui/testing/TestKit.h"
#include "windows.h"

namespace scrivel::testing
{

class EditorTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        win32ui::testing::ModelTest::SetUp();
        vcl::ResetFormatSettings();
        SetBuildLanguage(kRussian);
    }
    void TearDown() override
    {
        SetBuildLanguage(kRussian);
        vcl::ResetFormatSettings();
        win32ui::testing::ModelTest::TearDown();
    }
};

// The code page 1251 bytes of a UTF-8 text, so tests can be written in the
// letters they are about.
inline std::string Cp1251(const char* utf8)
{
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::vector<WCHAR> units(static_cast<std::size_t>(wide));
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, units.data(), wide);
    const int size = WideCharToMultiByte(1251, 0, units.data(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(1251, 0, units.data(), -1, bytes.data(), size, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(size) - 1);
    return bytes;
}

} // namespace scrivel::testing
