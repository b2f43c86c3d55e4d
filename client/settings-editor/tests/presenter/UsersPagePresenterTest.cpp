// The users page under the presenter, in both builds: two users, the first
// selected with his prefix, accounts, voice commission and order value
// limit, and his two board lists on the first page of the lower tabs.
#include <memory>
#include <string>

#include "FramePresenterFixture.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/Instances.h"
#include "model/CodeLists.h"
#include "pages/clients/UsersPage.h"

namespace
{

using vcl::testing::Cp1251;

// Shows the users page on a model with two users and photographs it, once as it opens and once
// with the voice commission tab in front. The first user gets all the settings, and the board rows
// come from a small helper. The frame classes are registered first, then each build fills its own
// model, mounts the page on it, shows the form and checks the selection before shooting. The form
// is reset before the model goes.
class UsersPagePresenterTest : public scrivel::testing::FramePresenterTest
{
};

// Makes one board row for either of the user's two lists; the tag lands in trdAcc, and an empty
// tag or list is stored as it is.
std::unique_ptr<scrivel::TAllowedSecurity> Board(const char* code, const char* tag, const char* list)
{
    auto board = std::make_unique<scrivel::TAllowedSecurity>();
    board->classCode = code;
    board->trdAcc = tag;
    board->list = list;
    return board;
}

TEST_F(UsersPagePresenterTest, TheSelectedUserWithHisSettings)
{
    // Done once, ahead of both builds, because the page and its frames are only created inside the
    // lambda.
    scrivel::RegisterFrameClasses();
    InEachBuild("scrivel-users-page",
                [&](LANGID build, const std::string& picture)
                {
                    scrivel::TOptDealer model;
                    model.SetDefaults();
                    model.Users.push_back(scrivel::NewUserDE(5, "Petrov Ivan I"));
                    model.Users.push_back(scrivel::NewUserDE(7, "Sidorova Anna A"));
                    // The reference is taken after both users are in, as another push_back could
                    // move the elements and leave it dangling.
                    scrivel::TUserDE& user = model.Users[0];
                    user.LimitPrefix = "DEAL-";
                    user.AllowedTrdAcc = "L01-00000F00,L01-00000F01";
                    user.ProhibedTrdAcc = "L01-00000F99";
                    user.Commission = 0.05;
                    user.OblCommission = 0.02;
                    user.OrderMaxValue = 1000000;
                    user.OrderMaxValueCurrency = "SUR";
                    user.IgnoreTransferCheck = true;
                    user.Security.push_back(Board("TQBR", "Y0", "GAZP, LKOH, SBER"));
                    // The same class as the row above with another tag and an empty list, so the
                    // class code alone does not tell the two rows apart.
                    user.Security.push_back(Board("TQBR", "Y1", ""));
                    user.RestSecurity.push_back(Board("SPBFUT", "", "SiH7"));
                    auto rate = std::make_unique<scrivel::TClassCommissionRate>();
                    rate->classCode = "TQBR";
                    rate->type = "TRADE_MAX";
                    rate->value = 0.1;
                    rate->value2 = 3;
                    user.CommissionByClassInstr.push_back(std::move(rate));

                    auto form = std::make_unique<vcl::TForm>(vcl::Application);
                    form->SetCaption(build == scrivel::kRussian ? Cp1251("Пользователи") : "Users");
                    SizeForm(*form, 1208, 644, 1208, 644);
                    scrivel::TUsersPage* page = scrivel::MountUsersPage(form.get(), model);
                    form->Show();
                    Pump();
                    // Stops this build's run here on null, since the next line dereferences the
                    // result.
                    ASSERT_NE(page->CurrentUser(), nullptr);
                    // Id 5 belongs to the user added first, so the page must open on him and not
                    // on 7.
                    EXPECT_EQ(page->CurrentUser()->UserId, 5);
                    Shot(form->Handle(), picture);
                    // The voice-trade commission by class, on its own tab.
                    page->pcUserSettings->SetActivePage(page->tsVoiceCommByClasses);
                    Pump();
                    // Guards the access to the frame's grid on the next line, after the tab has
                    // been brought to the front.
                    ASSERT_NE(page->frmVoiceCommByClasses, nullptr);
                    EXPECT_EQ(page->frmVoiceCommByClasses->strGrdComisTypeOnClasses->Cells(0, 1), "TQBR");
                    Shot(form->Handle(), std::string(picture) + "-voice");
                    form.reset();
                });
}

} // namespace
