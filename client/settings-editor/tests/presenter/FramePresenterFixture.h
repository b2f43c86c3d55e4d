// Frames under the presenter: decimals written with a point whatever the
// regional settings, a case free to switch to the English build, both the
// build's and the texts' language back to Russian after it, and frames
// placed on a plain form.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "PresenterFixture.h"
#include "VclFixture.h"
#include "resources/Texts.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "win32ui/SystemSettings.h"

namespace scrivel::testing
{

class FramePresenterTest : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        win32ui::SetRegionalSetting("sDecimal", ".");
    }
    void TearDown() override
    {
        SetBuildLanguage(kRussian);
        vcl::SetTextLanguage(1049);
        PresenterTest::TearDown();
    }

    // The build and the texts in the one language.
    static void UseLanguage(LANGID language)
    {
        SetBuildLanguage(language);
        vcl::SetTextLanguage(language);
    }
    // The body run in each build, Russian first, with the build and the
    // texts in its language and the name of its picture: the name given
    // and "-ru" or "-en".
    template <class Body>
    static void InEachBuild(const std::string& picture, Body body)
    {
        for (const auto& [build, suffix] : {std::pair{kRussian, "-ru"}, std::pair{kEnglish, "-en"}})
        {
            const std::string name = picture + suffix;
            SCOPED_TRACE(name);
            UseLanguage(build);
            body(build, name);
        }
    }
    // The form at the screen's corner, its outer and client sizes given.
    static void SizeForm(vcl::TForm& form, int width, int height, int clientWidth, int clientHeight)
    {
        form.SetBounds(60, 60, width, height);
        form.SetClientWidth(clientWidth);
        form.SetClientHeight(clientHeight);
    }
    // The editor window gives its option pages 1200 x 640: the form sized so,
    // and a sheet filling it for a page to be mounted on.
    static vcl::TPanel* OptionPageSheet(vcl::TForm& form)
    {
        SizeForm(form, 1216, 660, 1200, 640);
        auto* sheet = new vcl::TPanel(&form);
        sheet->SetParent(&form);
        sheet->SetBounds(0, 0, 1200, 640);
        return sheet;
    }
    // A new form captioned in the build's language (the Russian caption
    // given in UTF-8), the page the mount makes on its option-page sheet,
    // the form shown.
    template <class Mount>
    static auto ShowOnPageForm(std::unique_ptr<vcl::TForm>& form, LANGID build, const char* russian,
                               const char* english, Mount mount)
    {
        form = std::make_unique<vcl::TForm>(vcl::Application);
        form->SetCaption(build == kRussian ? vcl::testing::Cp1251(russian) : english);
        auto* page = mount(OptionPageSheet(*form));
        form->Show();
        Pump();
        return page;
    }
    // The sheet brought to the front of its page control, then the form's
    // screenshot under the name.
    static void ShotOfSheet(vcl::TForm& form, vcl::TPageControl& pages, vcl::TTabSheet* sheet, const std::string& name)
    {
        pages.SetActivePage(sheet);
        Pump();
        Shot(form.Handle(), name);
    }
    // A new frame of the class on the form, at the place given.
    template <class Frame>
    static Frame* Place(vcl::TForm& form, int left, int top, int width, int height)
    {
        auto* frame = new Frame(&form);
        frame->SetParent(&form);
        frame->SetBounds(left, top, width, height);
        return frame;
    }
};

} // namespace scrivel::testing
