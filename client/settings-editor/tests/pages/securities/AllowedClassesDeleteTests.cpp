// The allowed securities page's three class panels: a class deleted by the
// Delete button or key after its question (the row selected after, the
// securities shown), what the settings file keeps.
#include "../limits/VolumePagesFixture.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "pages/securities/AllowedSecurityPage.h"

namespace scrivel::testing
{
namespace
{

// Runs one delete scenario over the three class panels of the securities page. For each row of
// kClassPanels a session fills the panel's list, deletes the classes one by one and leaves the
// list empty; the saved text and the settings read back are then checked after the session.
class AllowedClassesDelete : public VolumePagesTest
{
protected:
    static std::vector<std::string> Classes(const TOwnedList<TAllowedSecurity>& list)
    {
        return KeysOf(list, &TAllowedSecurity::classCode);
    }
};

struct ClassPanelCase
{
    // Shown by SCOPED_TRACE, so that a failure inside the loop tells which panel it came from.
    const char* name;
    // A function and not a member pointer: the lambda's return converts the page's frame pointer
    // to the base type TClassesMemoFrame*, which a pointer to member would not do.
    TClassesMemoFrame* (*frame)(TAllowedSecurityPage&);
    TOwnedList<TAllowedSecurity> TOptDealer::*list;
    const char* section;
};

const ClassPanelCase kClassPanels[] = {
    {"allowed", [](TAllowedSecurityPage& p) -> TClassesMemoFrame* { return p.frmAllowedSecur; },
     &TOptDealer::AllowedSecurity, "AllowedSecurity"},
    {"restricted opening", [](TAllowedSecurityPage& p) -> TClassesMemoFrame* { return p.frmRestrictOpenSecur; },
     &TOptDealer::RestrictOpenSecurity, "RestrictOpenSecurity"},
    {"restricted", [](TAllowedSecurityPage& p) -> TClassesMemoFrame* { return p.frmRestrictSecurity; },
     &TOptDealer::RestrictSecurity, "RestrictSecurity"},
};

TEST_F(AllowedClassesDelete, AClassGoesAfterAYesAndTheRowAboveIsShown)
{
    const std::string question = Cp1251("Вы действительно хотите удалить данный класс?");
    for (const ClassPanelCase& c : kClassPanels)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each panel, so that the four questions counted at the end of the case belong
        // to this panel alone.
        win32ui::ClearMessageBoxLog();
        Library({"[GENERAL]"});
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                TOwnedList<TAllowedSecurity>& list = w.OptDealer()->*c.list;
                for (const auto& [classCode, securities] :
                     {std::pair{"EQBR", "GAZP"}, std::pair{"SMAL", "LKOH"}, std::pair{"TQBR", "SBER"}})
                {
                    auto record = std::make_unique<TAllowedSecurity>();
                    record->classCode = classCode;
                    record->list = securities;
                    // 23:59 as a fraction of a day, about 0.9993.
                    record->timeTo = 23.0 / 24 + 59.0 / 1440;
                    list.push_back(std::move(record));
                }
                w.SelectNode(TAllowedSecurityPage::kHardNode);
                auto& page = PageOn<TAllowedSecurityPage>(w.tabAllowedSecurity);
                TClassesMemoFrame& frame = *c.frame(page);
                // Activates each tab sheet that encloses the frame, however deeply nested, so that
                // the grid is on show before it takes the focus.
                for (vcl::TWinControl* parent = frame.Parent(); parent != nullptr; parent = parent->Parent())
                    if (auto* sheet = dynamic_cast<vcl::TTabSheet*>(parent))
                        sheet->PageControl()->SetActivePage(sheet);
                vcl::TStringGrid& grid = *frame.strGrdClasses;
                Focus(grid);
                // Row 0 is the heading, so row 3 is the third record, TQBR, and the memo must show
                // its SBER.
                grid.FocusCell(0, 3);
                win32ui::testing::PumpMessages();
                EXPECT_EQ(frame.memSecurs->Text(), "SBER");

                // The answer is queued before the click, because the question comes up inside it.
                // A No leaves all three classes in place.
                ExpectMessageBox(IDNO, "", question);
                frame.bBtnClassDel->Click();
                win32ui::testing::PumpMessages();
                EXPECT_EQ(Classes(list), (std::vector<std::string>{"EQBR", "SMAL", "TQBR"}));

                Focus(grid);
                ExpectMessageBox(IDYES, "", question);
                Press(grid, VK_DELETE);
                EXPECT_EQ(Classes(list), (std::vector<std::string>{"EQBR", "SMAL"}));
                // The deleted class was in the last row, 3, so the selection moves up to row 2 and
                // the memo follows it to SMAL's LKOH.
                EXPECT_EQ(grid.Row(), 2);
                EXPECT_EQ(frame.memSecurs->Text(), "LKOH");
                EXPECT_TRUE(grid.Focused());

                ExpectMessageBox(IDYES, "", question);
                frame.bBtnClassDel->Click();
                win32ui::testing::PumpMessages();
                EXPECT_EQ(Classes(list), (std::vector<std::string>{"EQBR"}));
                EXPECT_EQ(grid.Row(), 1);
                EXPECT_EQ(frame.memSecurs->Text(), "GAZP");

                ExpectMessageBox(IDYES, "", question);
                frame.bBtnClassDel->Click();
                win32ui::testing::PumpMessages();
                EXPECT_TRUE(list.empty());
                // With the last class gone just the heading row is left, and the memo no longer
                // shows GAZP.
                EXPECT_EQ(grid.RowCount(), 1);
                EXPECT_EQ(frame.memSecurs->Text(), "");
                // Nothing selected: no question.
                frame.bBtnClassDel->Click();
                Away(w);
            }));
        // One No and three Yes make four questions; the fifth click, on the empty list, must add
        // none.
        EXPECT_EQ(Messages(), (std::vector<std::string>(4, question)));
        // A list emptied in the editor leaves no section heading behind in the saved text.
        EXPECT_EQ(host->saved["W1"].find("[" + std::string(c.section) + "]"), std::string::npos) << host->saved["W1"];
        EXPECT_TRUE((ReadBack().get()->*c.list).empty());
    }
}

} // namespace
} // namespace scrivel::testing
