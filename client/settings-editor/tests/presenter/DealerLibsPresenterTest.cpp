// The library chooser with two libraries under the presenter, in both
// languages: a screenshot of each for people to look at, its layout
// checked as drawn.
#include "BuildLanguagePresenter.h"
#include "PresenterFixture.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "resources/Texts.h"
#include "shell/DealerLibs.h"
#include "host/HostCallbacks.h"
#include "shell/ShowEditor.h"
#include "vcl/Controls.h"

namespace scrivel::testing
{
namespace
{

class DealerLibsPresenter : public BuildLanguagePresenterTest
{
};

TEST_F(DealerLibsPresenter, TheChooserWithTwoLibraries)
{
    for (const auto& [build, picture] :
         {std::pair{kRussian, "scrivel-dealer-libs-ru"}, std::pair{kEnglish, "scrivel-dealer-libs-en"}})
    {
        // Copied out of the structured binding because a lambda cannot capture such a name before
        // C++20.
        const LANGID language = build;
        const std::string name = picture;
        RecordingHost host;
        host.libraries = {"A", "B"};
        // The callbacks have to be registered before ShowEditor, which takes no host and reaches
        // it through them.
        host.RegisterAll();
        bool shot = false;
        const INT_PTR result = RunWithSteps([language] { return ShowEditor(language); },
                                            {[&](HWND modal)
                                             {
                                                 Pump();
                                                 // Finds the control behind the modal handle; the
                                                 // cast gives null if some other dialog has come up
                                                 // instead of the chooser.
                                                 auto* chooser =
                                                     dynamic_cast<TformDealerLibs*>(vcl::TControl::FromHandle(modal));
                                                 ASSERT_NE(chooser, nullptr);
                                                 EXPECT_EQ(chooser->listDealers->Items().Count(), 2);
                                                 Shot(modal, name);
                                                 shot = true;
                                                 // Posted, not sent: the step returns first and the
                                                 // modal loop then closes the chooser.
                                                 PostMessageA(modal, WM_CLOSE, 0, 0);
                                             }});
        // Closing the chooser without picking a library makes ShowEditor return -1.
        EXPECT_EQ(result, -1);
        // Guards against a pass in which the step stopped early and no picture was taken.
        EXPECT_TRUE(shot);
        EXPECT_TRUE(host.AllHandedBack());
    }
}

} // namespace
} // namespace scrivel::testing
