// A class's calendar links saved through the classes catalog's own panel,
// on the connection library's test peer: the peer records what it is sent
// and answers the links save in its modify form, which carries no count of
// new link identifiers, so the panel meets a reply whose count differs
// from the links it added.
#include "classes/DlgMivoClass.h"
#include "classes/tests/ClassRows.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "tests/RefCatTestSupport.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using refcat_test::Rows;
using win32ui::testing::ExpectMessageBox;

namespace
{
using ShownClasses = classes_test::Listed<CCatalogMivoClass>;

class ClassGroupsLinksPeer : public refcat_test::RefCatPeer
{
};
} // namespace

TEST_F(ClassGroupsLinksPeer, AnotherCountReadsTheLinksAgainAndReportsTheError)
{
    auto& classes = Make<ShownClasses>(false);
    ASSERT_TRUE(Show(classes));
    Rows rows;
    rows.Row(21, std::string("TQBR"), std::string("Shares"), std::string(), 3, std::string("Exchange"), 0,
             std::string("n"), std::string("Shares"), 1, 0, std::int64_t{0}, std::int64_t{0});
    ASSERT_TRUE(refcat_test::Load(classes, rows));
    classes.Fill();
    classes.SetSelectedObject(&classes.GetRecords().at(21), 0);
    classes.OnRowEdit(false);
    auto* panel = dynamic_cast<CDlgMivoClass*>(classes.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->ItemText(CDlgMivoClass::IDC_CODE), "TQBR");
    Exchange(0);

    Mivo::Link link;
    link.CalendarId = 5;
    link.LinkPriority = 3;
    panel->EditLinks().ToInsert.push_back(link);
    ExpectMessageBox(IDOK, "Error", "Error saving calendar links");
    HWND save = panel->Item(korrin::edit::IDC_SAVE);
    SendMessageA(GetParent(save), WM_COMMAND, MAKEWPARAM(korrin::edit::IDC_SAVE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(save));
    win32ui::testing::PumpMessages();
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);

    // The class and its links: the four lists and the class. The class is
    // sent without waiting and the links with, so the two may reach the
    // peer in either order (the server takes them apart anyway).
    std::vector<refcat_test::Sent> sent = Exchange(0);
    std::vector<std::string> described;
    for (const auto& request : sent)
        described.push_back(request.function + " " + refcat_test::Describe(request.data));
    ASSERT_EQ(described.size(), 2u) << ::testing::PrintToString(described);
    std::sort(described.begin(), described.end());
    EXPECT_EQ(described[1].rfind("UpdateTable {TABLENAME:\"SECCLASSES\"}", 0), 0u) << described[1];
    // Saved 0, to update 0, to insert 1 (link -1 to calendar 5, priority 3),
    // to delete 0, then the class.
    EXPECT_EQ(described[0], "UpdateTable {TABLENAME:\"CLASSES_LINKS\"},"
                            "{NEWROW:{0,0,1,-1,0,1s,0,1s,5,3s,\"\",0s,0,1s,0,0,21}}");

    // The links are read again (the peer holds none): nothing stays added,
    // and what is shown is what is saved.
    EXPECT_TRUE(panel->GetCurrentLinks().ToInsert.empty());
    EXPECT_EQ(panel->GetCurrentLinks(), panel->GetSavedLinks());
}
