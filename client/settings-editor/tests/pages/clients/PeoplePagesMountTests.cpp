// The three pages on the editing window itself: each made on its sheet when
// its option-tree node is first chosen, showing the library that was read.
#include "../../window/EditorWindowFixture.h"
#include "pages/clients/ClientSubstPage.h"
#include "pages/clients/SubBrokersPage.h"
#include "pages/clients/UsersPage.h"

namespace scrivel::testing
{
namespace
{

class PeoplePagesOnTheWindow : public EditorWindowTest
{
};

template <class Page>
Page* PageOn(vcl::TTabSheet& sheet)
{
    for (int i = 0; i < sheet.ControlCount(); ++i)
        if (auto* page = dynamic_cast<Page*>(sheet.Controls(i)))
            return page;
    return nullptr;
}

TEST_F(PeoplePagesOnTheWindow, EachPageShowsTheLibraryOnItsSheet)
{
    host->libraryFiles["W1"] = "[GENERAL]\r\nCheckUser=1\r\nCheckClient=1\r\nCrossTradeRetry=1\r\n"
                               "[ChangeClientCodes]\r\nC1=B1\r\n[SubBrokers]\r\nSB1=B, A\r\n";
    Open("W1", false,
         {Look(
              [](TformDealerEditor& w)
              {
                  w.SelectNode(TClientSubstPage::kNode);
                  auto* subst = PageOn<TClientSubstPage>(*w.tabClientSubst);
                  ASSERT_NE(subst, nullptr);
                  EXPECT_EQ(subst->strGrdClCodesChange->Cells(0, 1), "C1");
                  EXPECT_EQ(subst->strGrdClCodesChange->Cells(2, 1), "B1");
                  EXPECT_TRUE(subst->cBoxCrossTradeRetry->Checked());

                  w.SelectNode(TSubBrokersPage::kNode);
                  auto* subBrokers = PageOn<TSubBrokersPage>(*w.tabSubBrokers);
                  ASSERT_NE(subBrokers, nullptr);
                  EXPECT_EQ(subBrokers->strGrdSubBrokers->Cells(0, 1), "SB1");
                  // As read: the list is put in order only after a change.
                  EXPECT_EQ(subBrokers->memSubClients->Text(), "B, A");

                  w.SelectNode(TUsersPage::kNode);
                  auto* users = PageOn<TUsersPage>(*w.tabUsers);
                  ASSERT_NE(users, nullptr);
                  EXPECT_EQ(users->lblUserInfoTitle->Caption(), Cp1251("Пользователь не выбран"));
                  // A second showing fills the same page again.
                  w.OptDealer()->SubBrokers.clear();
                  w.SelectNode(TSubBrokersPage::kNode);
                  EXPECT_EQ(PageOn<TSubBrokersPage>(*w.tabSubBrokers), subBrokers);
                  EXPECT_EQ(subBrokers->strGrdSubBrokers->RowCount(), 1);
              }),
          Click("bBtnCancel")});
}

} // namespace
} // namespace scrivel::testing
