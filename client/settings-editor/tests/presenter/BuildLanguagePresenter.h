// A presenter test free to switch the build and its texts to the English
// build: after it, both languages and the format settings are Russian again.
#pragma once

#include "PresenterFixture.h"
#include "resources/Texts.h"
#include "vcl/Controls.h"
#include "vcl/SysUtils.h"

namespace scrivel::testing
{

class BuildLanguagePresenterTest : public qtpresenter::testing::PresenterTest
{
protected:
    void TearDown() override
    {
        vcl::SetTextLanguage(1049);
        vcl::ResetFormatSettings();
        SetBuildLanguage(kRussian);
        PresenterTest::TearDown();
    }
};

} // namespace scrivel::testing
