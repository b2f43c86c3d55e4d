// The administrative roles catalog window under the presenter: three roles
// with their holders' names in the "Users" column (five and "..." for the
// role of seven), each cell's peer showing the model's text; a right click
// on the sub-broker role's peer selects it and opens the catalog's context
// menu with "Remove" greyed, shown over the window in the screenshot for
// people to look at.
#include "tests/presenter/CatalogPresenterSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "rights/CatalogUsersRoles.h"
#include "rights/tests/UsersRolesTestSupport.h"

#include <rowvane.h>

#include <QTableView>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinAdminRolesFrame";
constexpr const char* FRAME_TITLE = "Administrative roles";

class RolesCatalog : public rights_test::StoredRolesCatalog
{
public:
    explicit RolesCatalog(CGlobalInfo* info) : StoredRolesCatalog(info, std::set<int>{}, false) {}
};

using rights_test::Role;

class AdminRolesCatalogPresenter : public korrin_presenter::CatalogFramePresenter<korrin_test::TestMivo, RolesCatalog>
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenFrame(FRAME_CLASS, FRAME_TITLE));
        StartPlugin();

        // The holders in the local user store, as a first page left them.
        CCatalogMivoUsers* users = plugin_->GetUsersCatalog(1);
        ASSERT_NE(users, nullptr);
        const char* const names[][3] = {
            {"Petrov", "Ivan", "Ilyich"}, {"Sidorova", "Anna", ""}, {"Orlov", "Oleg", ""},   {"Smirnova", "Maria", ""},
            {"Kuznetsov", "Pavel", ""},   {"Popova", "Olga", ""},   {"Vasiliev", "Oleg", ""}};
        for (int i = 0; i < 7; ++i)
        {
            Mivo::CInfoUser user(5001 + i);
            std::strcpy(user.Person.Name.LastName, names[i][0]);
            std::strcpy(user.Person.Name.FirstName, names[i][1]);
            std::strcpy(user.Person.Name.MiddleName, names[i][2]);
            users->Store().Put(user.UserId, i, user);
        }
        users->SetDataLoaded(true);

        catalog_ = std::make_unique<RolesCatalog>(plugin_->GetPluginGlobalInfo());
        plugin_->AddCatalog(catalog_.get());
        ASSERT_TRUE(template_test::ShowInHost(*catalog_, frame_));
        catalog_->Store({Role(11, "Back-office operators", 0, {5001, 5002, 5003, 5004, 5005, 5006, 5007}),
                         Role(12, "Auditors", 0, {5004}), Role(14, "Sub-broker desk", 1, {5006, 5007})});
        LayListUnderFilters(true);
        ShowFrame();
    }
};

TEST_F(AdminRolesCatalogPresenter, TheHoldersShowAndDeleteIsGreyedInTheSubbrokerRolesMenu)
{
    QTableView* view = ListPeer();
    ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(view, List(), 3));
    const int nameColumn = korrin_presenter::ColumnCaptioned(view, "Name");
    const int usersColumn = korrin_presenter::ColumnCaptioned(view, "Users");
    ASSERT_GE(nameColumn, 0);
    ASSERT_GE(usersColumn, 0);
    EXPECT_EQ(view->model()->index(0, usersColumn).data(Qt::DisplayRole).toString().toStdString(),
              "5001 [Petrov Ivan Ilyich], 5002 [Sidorova Anna], 5003 [Orlov Oleg], 5004 [Smirnova Maria], "
              "5005 [Kuznetsov Pavel]...");

    // A right click on the sub-broker role.
    int subbroker = -1;
    for (int row = 0; row < 3; ++row)
        if (view->model()->index(row, nameColumn).data(Qt::DisplayRole).toString() == "Sub-broker desk")
            subbroker = row;
    ASSERT_GE(subbroker, 0);
    const QRect cell = view->visualRect(view->model()->index(subbroker, nameColumn));
    ASSERT_TRUE(cell.isValid());
    korrin_presenter::MenuShot shot(frame_, "admin-roles-context-menu");
    shot.RightClick(view, cell);
    Pump();

    ASSERT_EQ(shot.owners.size(), 1u) << "no context menu opened";
    EXPECT_TRUE(shot.saved) << shot.path;
    const auto* selected = static_cast<const CInfoUsersRole*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->m_roleName, "Sub-broker desk");
    bool sawDelete = false;
    std::string texts;
    for (const korrin_presenter::MenuItemShown& item : shot.items)
        texts += "[" + item.text + (item.greyed ? " (grey)]" : "]");
    for (const korrin_presenter::MenuItemShown& item : shot.items)
        if (item.text == "Remove")
        {
            sawDelete = true;
            EXPECT_TRUE(item.greyed) << "Remove (50097) of a sub-broker role";
        }
    EXPECT_TRUE(sawDelete) << "no \"Remove\" in the menu: " << texts;
}

KORRIN_LAYOUT_CASES(AdminRolesCatalogPresenter, "admin-roles");
} // namespace
