// The screenshots' folder of the presenter test program this is compiled
// into (QTPRESENTER_SCREENSHOTS, set on this source by its program).
#include "PresenterFixture.h"

namespace qtpresenter::testing
{
std::string ScreenshotsFolder()
{
    return QTPRESENTER_SCREENSHOTS;
}
} // namespace qtpresenter::testing
