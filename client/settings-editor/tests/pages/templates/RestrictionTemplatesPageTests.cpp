// The restriction templates page on the editing window: the template list
// with its Add, Delete and client list, the template's single values, the
// sub-pages bound to the selected template, and what the host is handed,
// read back.
#include "PageSteps.h"
#include "dialogs/Searching.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/restrictions/RestrictionFrames.h"
#include "text/DealerEditorDefs.h"
#include "pages/templates/RestrictionTemplatesPage.h"
#include "tests/pages/limits/VolumePagesFixture.h"
#include "grids/OptionControls.h"
#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

// A test runs in three steps: Library gives the lines of the settings, Session opens the editing
// window and runs the test's function on it, and SavedSection or ReadBack look at the result
// afterwards. Checks inside the function see the model being edited, those after it what was
// saved.
class RestrictionTemplatesTest : public VolumePagesTest
{
protected:
    // Two templates: R1 (client C1, one hard restricted security) and R2
    // (client C2).
    void TwoTemplates(bool checkSoft = true)
    {
        // A template's section is named "cl" + code + "_Restriction_Template". The REPO key
        // "GAZP,B," holds security, side and term; the term is left empty, so tests that read it
        // start from -1.
        Library({"[GENERAL]", checkSoft ? "CheckSoftRestrictions=1" : "CheckSoftRestrictions=0",
                 "[clR1_Restriction_Template]", "Clients=C1", "TemplateDescription=First",
                 "SecurityRestricted_SBER=TQBR", "ProhibitREPOByFirstPartSideAndTerm_GAZP,B,=EQBR",
                 "[clR2_Restriction_Template]", "Clients=C2"});
    }
    static TRestrictionTemplatesPage& ShowPage(TformDealerEditor& w)
    {
        // The node is selected before the page is looked up on its tab. The returned reference
        // belongs to the window and must not be used after the session.
        w.SelectNode(TRestrictionTemplatesPage::kNode);
        return PageOn<TRestrictionTemplatesPage>(w.tabTemplateRestrictions);
    }
    // A code that is refused brings up a message box, so a caller expecting one has to announce it
    // first. The pump lets the messages posted by the dialog's end be handled before the caller
    // checks the page.
    static void AddTemplate(TRestrictionTemplatesPage& page, const std::string& code, const std::string& description)
    {
        ClickModal(*page.bBtnTemplateRestrictionsAdd,
                   {TypeInto("edtCode", code), TypeInto("edtDescription", description), Click("bAdd")});
        win32ui::testing::PumpMessages();
    }
    // The lines of the section in the file the host was handed.
    std::vector<std::string> SavedSection(const std::string& section) const
    {
        std::vector<std::string> lines;
        // at() throws when nothing was saved under W1, so a missing save fails the test and is not
        // taken for an empty section.
        const std::string& text = host->saved.at("W1");
        bool inside = false;
        std::size_t start = 0;
        while (start < text.size())
        {
            // The last line may lack its line break: it is then taken up to the end of the text,
            // and start lands past the end, which stops the loop.
            std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            // Any line opening with "[" switches the state, so a section ends where the next one
            // starts. An absent section and one without lines both give an empty result.
            if (!line.empty() && line[0] == '[')
                inside = line == "[" + section + "]";
            else if (inside && !line.empty())
                lines.push_back(line);
            start = end + 2;
        }
        return lines;
    }
};

TEST_F(RestrictionTemplatesTest, TheFirstTemplateIsSelectedWithItsClientsAndLists)
{
    TwoTemplates();
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            EXPECT_EQ(GridRowTexts(*page.strGrdTemplateRestrictions),
                      (std::vector<std::string>{Cp1251("[Код|Описание]"), "R1|First", "R2|"}));
            EXPECT_EQ(page.CurrentTemplateCode(), "R1");
            EXPECT_EQ(page.memTemplateRestrictions->Text(), "C1");
            EXPECT_EQ(GridRowTexts(*page.frmTRSecurityRestricted->strGrdClasses),
                      (std::vector<std::string>{Cp1251("[Инструменты]"), "SBER"}));
            EXPECT_EQ(page.frmTRSecurityRestricted->memSecurs->Text(), "TQBR");
            EXPECT_TRUE(page.frmTRSecurityRestricted->Enabled());
            // Another row binds that template's lists.
            page.strGrdTemplateRestrictions->FocusCell(0, 2);
            EXPECT_EQ(page.CurrentTemplateCode(), "R2");
            EXPECT_EQ(page.memTemplateRestrictions->Text(), "C2");
            // R2 has no restricted securities: SBER of R1 has to go from the grid when the
            // template changes, or it would be shown as R2's.
            EXPECT_EQ(GridRowTexts(*page.frmTRSecurityRestricted->strGrdClasses),
                      (std::vector<std::string>{Cp1251("(<нет классов>)")}));
        }));
}

TEST_F(RestrictionTemplatesTest, WithoutTemplatesEveryControlIsEmptiedAndDisabled)
{
    Library({"[GENERAL]", "CheckSoftRestrictions=1"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            EXPECT_EQ(page.CurrentEntryIndex(), -1);
            EXPECT_FALSE(page.memTemplateRestrictions->Enabled());
            EXPECT_FALSE(page.edtIncludeClientWithLeverageRestrTempl->Enabled());
            EXPECT_FALSE(page.cBoxCValUnvestorsTemplate->Enabled());
            EXPECT_FALSE(page.edtAccessToComplexInstrumentsTemplate->Enabled());
            EXPECT_FALSE(page.pnlAllowedISINPrefixTemplate->Enabled());
            for (vcl::TControl* frame : {static_cast<vcl::TControl*>(page.frmTRSecurityAllowed),
                                         static_cast<vcl::TControl*>(page.frmTRAddProhibitREPOByFirstPartSideAndTerm),
                                         static_cast<vcl::TControl*>(page.frmTemplateRestrictionsBySettlementCurrency)})
                EXPECT_FALSE(frame->Enabled());
        }));
}

TEST_F(RestrictionTemplatesTest, AddingAnExistingCodeSelectsItAndANewOneIsSortedInAndSaved)
{
    TwoTemplates();
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            ExpectMessageBox(IDOK, "", Cp1251("Такой код шаблона уже используется"));
            AddTemplate(page, "R2", "Again");
            // The existing R2 is selected, and the description typed with the repeated code is
            // thrown away: R2 is still without one below.
            EXPECT_EQ(page.strGrdTemplateRestrictions->Row(), 2);
            EXPECT_EQ(page.CurrentTemplateCode(), "R2");
            EXPECT_EQ(w.OptDealer()->RestrictionTemplates.size(), 2u);
            AddTemplate(page, "R0", "Zero");
            // R0 sorts before R1, so the new row lands first, is selected, and its frames can be
            // used at once.
            EXPECT_EQ(GridRowTexts(*page.strGrdTemplateRestrictions),
                      (std::vector<std::string>{Cp1251("[Код|Описание]"), "R0|Zero", "R1|First", "R2|"}));
            EXPECT_EQ(page.CurrentTemplateCode(), "R0");
            EXPECT_TRUE(page.frmTRSecurityAllowed->Enabled());
        }));
    // A new template is written with an empty Clients line although no client was given.
    EXPECT_EQ(SavedSection("clR0_Restriction_Template"),
              (std::vector<std::string>{"Clients=", "TemplateDescription=Zero"}));
}

TEST_F(RestrictionTemplatesTest, DeletingATemplateAfterYesSelectsTheRowAbove)
{
    TwoTemplates();
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            page.strGrdTemplateRestrictions->FocusCell(0, 2);
            const char* question = "Вы действительно хотите удалить данные по этому шаблону?";
            // The question is answered with No first: the template must still be there, so
            // deletion depends on the answer, not on the button.
            ExpectMessageBox(IDNO, "", Cp1251(question));
            page.bBtnTemplateRestrictionsDel->Click();
            EXPECT_EQ(w.OptDealer()->RestrictionTemplates.size(), 2u);
            ExpectMessageBox(IDYES, "", Cp1251(question));
            page.bBtnTemplateRestrictionsDel->Click();
            EXPECT_EQ(GridRowTexts(*page.strGrdTemplateRestrictions),
                      (std::vector<std::string>{Cp1251("[Код|Описание]"), "R1|First"}));
            EXPECT_EQ(page.CurrentTemplateCode(), "R1");
        }));
    EXPECT_TRUE(SavedSection("clR2_Restriction_Template").empty());
    EXPECT_FALSE(SavedSection("clR1_Restriction_Template").empty());
}

TEST_F(RestrictionTemplatesTest, AClientOfAnotherTemplateIsRefusedAndTheListKeptWhole)
{
    TwoTemplates();
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            ExpectMessageBox(IDOK, "", Cp1251("Клиент C2 уже используется в другом шаблоне!"));
            // C2 belongs to R2, so the whole entry is refused, C3 included, and R1 keeps C1.
            PutAndLeave(w, *page.memTemplateRestrictions, "C3, C2");
            EXPECT_EQ(Messages().size(), 1u);
            EXPECT_EQ(page.CurrentTemplate()->Clients->CommaText(), "C1");
            // C1 is R1's own client and so no clash. Line break and ";" separate the codes here,
            // and the list is stored sorted.
            PutAndLeave(w, *page.memTemplateRestrictions, "C3\r\nC1;C4");
        }));
    EXPECT_EQ(ReadBack()->RestrictionTemplates[0]->Clients->CommaText(), "C1,C3,C4");
}

// A template's client codes are held as written: codes that differ in
// letter case only (Latin or Cyrillic) are two clients, in a list kept as
// it was read and in one typed, on a template read and on one added; a
// code written twice as it stands is still one client, and a code another
// template holds in another letter case is no client of that template.
TEST_F(RestrictionTemplatesTest, EditedClientCodesDifferingInCaseOnlyStayTwoClients)
{
    const std::string upper = Cp1251("КЛ1");
    const std::string lower = Cp1251("кл1");
    Library({"[GENERAL]", "CheckSoftRestrictions=1", "[clR1_Restriction_Template]", "Clients=C1,c1",
             "[clR2_Restriction_Template]", "Clients=C2"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            // The list as read, left as it is.
            PutAndLeave(w, *page.memTemplateRestrictions, page.memTemplateRestrictions->Text());
            // Leaving the memo without a change must not merge C1 and c1 either.
            EXPECT_EQ(page.CurrentTemplate()->Clients->Count(), 2) << page.CurrentTemplate()->Clients->CommaText();
            page.strGrdTemplateRestrictions->FocusCell(0, 2);
            PutAndLeave(w, *page.memTemplateRestrictions, "C2,КЛ1,кл1,КЛ1");
            AddTemplate(page, "R3", "");
            ASSERT_EQ(page.CurrentTemplateCode(), "R3");
            // c2 is accepted although R2 holds C2, and no message is expected in the whole
            // session.
            PutAndLeave(w, *page.memTemplateRestrictions, "D1;d1;c2");
            EXPECT_TRUE(Messages().empty());
        }));
    const auto saved = ReadBack();
    ASSERT_EQ(saved->RestrictionTemplates.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {{"C1", "c1"}, {"C2", upper, lower}, {"D1", "d1", "c2"}};
    for (std::size_t t = 0; t < expected.size(); ++t)
    {
        const vcl::TStringList& clients = *saved->RestrictionTemplates[t]->Clients;
        SCOPED_TRACE(saved->RestrictionTemplates[t]->Code.str());
        // Count and IndexOf together show that no code is lost and none is added; the order of the
        // codes is left open.
        EXPECT_EQ(clients.Count(), static_cast<int>(expected[t].size())) << clients.CommaText();
        for (const std::string& code : expected[t])
            EXPECT_GE(clients.IndexOf(code), 0) << code;
    }
}

TEST_F(RestrictionTemplatesTest, TheComplexInstrumentGroupsAreUpperCasedSortedAndChecked)
{
    struct Case
    {
        const char* typed;
        const char* message; // empty: stored
        const char* stored;
    };
    // Upper-casing comes before repeats are dropped, so "ABC,abc" is one group. "ABCDEFGHIJKLM"
    // has 13 characters, one above the limit, and the valid ABC beside it is not stored either.
    const Case cases[] = {
        {"ABC,abc", "", "ABC"},
        {"b2, a1 ,B2", "", "A1, B2"},
        {"", "", ""},
        {"ABC,ABCDEFGHIJKLM",
         "Наименование группы ABCDEFGHIJKLM не соответствует формату. Наименование может состоять только из латинских "
         "букв и цифр и не должно превышать 12 символов",
         "OLD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Library({"[GENERAL]", "[clR1_Restriction_Template]", "AccessToComplexInstruments=OLD"});
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                auto& page = ShowPage(w);
                ExpectRefusal(c.message);
                PutAndLeave(w, *page.edtAccessToComplexInstrumentsTemplate, c.typed);
                EXPECT_EQ(page.CurrentTemplate()->AccessToComplexInstruments, c.stored);
                if (*c.message != 0)
                {
                    // The name at fault is selected within the text, so the user can type over it.
                    EXPECT_EQ(page.edtAccessToComplexInstrumentsTemplate->SelText(), "ABCDEFGHIJKLM");
                    // A valid value is put back so that closing the session does not bring the
                    // refusal up again; OLD is also what the file must hold.
                    PutAndLeave(w, *page.edtAccessToComplexInstrumentsTemplate, "OLD");
                }
                else
                    EXPECT_EQ(page.edtAccessToComplexInstrumentsTemplate->Text(), c.stored);
            }));
        EXPECT_EQ(ReadBack()->RestrictionTemplates[0]->AccessToComplexInstruments, c.stored);
    }
    // Keys: lower-case letters become capitals, "." a comma, others beep.
    Library({"[GENERAL]", "[clR1_Restriction_Template]", "Clients=C1"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            win32ui::ClearBeepLog();
            TypeKeys(*page.edtAccessToComplexInstrumentsTemplate, "a.b;");
            EXPECT_EQ(page.edtAccessToComplexInstrumentsTemplate->Text(), "A,B");
            EXPECT_EQ(win32ui::BeepLog().size(), 1u);
            Away(w);
        }));
}

TEST_F(RestrictionTemplatesTest, TheAllowedIsinCodesAreCheckedAndTheirBoxFollowsTheMemo)
{
    struct Case
    {
        const char* typed;
        bool refused;
        const char* stored;
        bool boxEnabled;
    };
    // Up to 12 letters and digits are taken, with a star allowed at the end: "RU*00A" has it in
    // the middle, and "RU0001234567X" is 13 long. Several values are sorted, so "US*" goes behind
    // the RU code. An empty entry is valid here and stores an empty string.
    const Case cases[] = {
        {"RU000A*", false, "RU000A*", true},   {"US*, RU0001234567", false, "RU0001234567, US*", true},
        {"RU*00A", true, "OLD*", true},        {"RU-00A", true, "OLD*", true},
        {"RU0001234567X", true, "OLD*", true}, {"", false, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Library({"[GENERAL]", "[clR1_Restriction_Template]", "AllowedISINPrefix=OLD*"});
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                auto& page = ShowPage(w);
                if (c.refused)
                    ExpectMessageBox(IDOK, "",
                                     Cp1251("В настройке \"Разрешенные коды ISIN\" указаны недопустимые значения:"));
                PutAndLeave(w, *page.edtAllowedISINPrefixTemplate, c.typed);
                EXPECT_EQ(page.CurrentTemplate()->AllowedISINPrefix, c.stored);
                // The box goes with a list that is not empty. It stays enabled after a refusal
                // too, and an empty entry disables it.
                EXPECT_EQ(page.cBoxAllowPosClosingForInvalidISINPrefixTemplate->Enabled(), c.boxEnabled);
                if (c.refused)
                    PutAndLeave(w, *page.edtAllowedISINPrefixTemplate, "OLD*");
            }));
        EXPECT_EQ(ReadBack()->RestrictionTemplates[0]->AllowedISINPrefix, c.stored);
    }
}

TEST_F(RestrictionTemplatesTest, TheHardGridTakesASlashTheSoftOneRefusesIt)
{
    TwoTemplates();
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            struct Case
            {
                TClassesMemoFrame* frame;
                char key;
                bool taken;
            };
            // The slash is taken by the hard restricted list but refused by the soft one and by
            // the allowed list. The semicolon and, in the REPO list, the hyphen are refused.
            const Case cases[] = {
                {page.frmTRSecurityRestricted, '/', true},
                {page.frmTRAddSecurityRestricted, '/', false},
                {page.frmTRSecurityRestricted, 'q', true},
                {page.frmTRAddSecurityRestricted, '7', true},
                {page.frmTRSecurityAllowed, '/', false},
                {page.frmTRSecurityRestricted, ';', false},
                {page.frmTRProhibitREPOByFirstPartSideAndTerm, '-', false},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(std::string(c.frame->Name()) + " " + c.key);
                win32ui::ClearBeepLog();
                char key = c.key;
                vcl::TStringGrid& grid = *c.frame->strGrdClasses;
                // The handler gets the key by reference and refuses it by setting it to 0, with a
                // beep. It is called directly, so the frame's tab need not be active, and on a
                // copy because the table is constant.
                grid.OnKeyPress(&grid, key);
                EXPECT_EQ(key != 0, c.taken);
                EXPECT_EQ(win32ui::BeepLog().size(), c.taken ? 0u : 1u);
            }
        }));
}

TEST_F(RestrictionTemplatesTest, ASoftRowIsSavedUnderItsOwnKeyAndTheHardListStays)
{
    TwoTemplates();
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            TClassesMemoFrame& soft = *page.frmTRAddSecurityRestricted;
            // The soft grid is on a tab of its own, which must be active for its controls to take
            // the focus.
            page.pcTemplateRestrictSomeSecurities->SetActivePage(page.tsTRAddSecurityRestricted);
            ClickModal(*soft.bBtnClassAdd, {TypeInto("edtValue", "GAZP"), Click("btnOk")});
            win32ui::testing::PumpMessages();
            EXPECT_TRUE(page.RestrictionFrameChanged);
            PutAndLeave(w, *soft.memSecurs, "TQBR;EQBR");
            // The group is focused first so that Away is a real leaving of it, after which the
            // side is expected in the file. Item 2 is written as "S".
            Focus(*page.rGrpTRAddSecurityRestrictedSide);
            page.rGrpTRAddSecurityRestrictedSide->SetItemIndex(2);
            Away(w);
        }));
    // The soft row has the prefix "Soft_" and the side in its key, and the classes typed as
    // "TQBR;EQBR" are sorted. The lines of the section come out in the order of their keys, so a
    // new key is expected at its place, not at the end.
    EXPECT_EQ(SavedSection("clR1_Restriction_Template"),
              (std::vector<std::string>{"Clients=C1", "ProhibitREPOByFirstPartSideAndTerm_GAZP,B,=EQBR",
                                        "SecurityRestricted_SBER=TQBR", "Soft_SecurityRestricted_GAZP,S=EQBR, TQBR",
                                        "TemplateDescription=First"}));
}

TEST_F(RestrictionTemplatesTest, ATermOutsideZeroTo32767IsReportedAndTheRowKeepsItsTerm)
{
    struct Case
    {
        const char* typed;
        const char* message; // empty: stored
        int term;
    };
    // The row starts without a term, which is held as -1, so a refused entry leaves -1 as well.
    // "1e3" is no whole number to this check and gets the message without the line on non-negative
    // values.
    const Case cases[] = {
        {"7", "", 7},
        {" ", "", -1},
        {"-5", "Неверное значение: -5\r\nДопускаются только неотрицательные значения!", -1},
        {"40000", "Неверное значение: 40000\r\nДопускаются только неотрицательные значения!", -1},
        {"1e3", "Неверное значение: 1e3", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        TwoTemplates();
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                auto& page = ShowPage(w);
                page.pcTemplateRestrictSomeSecurities->SetActivePage(page.tsTRSecurityRestricted);
                // The cast is not checked: it relies on the page creating this frame as
                // TfrmClassesSideTermWithAllSecurs, the class that has edtTerm.
                auto& frame =
                    static_cast<TfrmClassesSideTermWithAllSecurs&>(*page.frmTRProhibitREPOByFirstPartSideAndTerm);
                ExpectRefusal(c.message);
                PutAndLeave(w, *frame.edtTerm, c.typed);
                const auto& rows = *page.CurrentTemplate()->ProhibitREPOByFirstPartSideAndTerm_.Ref(0, nullptr);
                EXPECT_EQ(rows[0]->term, c.term);
                // An empty edit can be left without a message and stores -1, so the expected term
                // holds for the file too.
                if (*c.message != 0)
                    PutAndLeave(w, *frame.edtTerm, "");
            }));
        const auto back = ReadBack();
        EXPECT_EQ((*back->RestrictionTemplates[0]->ProhibitREPOByFirstPartSideAndTerm_.Ref(0, nullptr))[0]->term,
                  c.term);
    }
}

TEST_F(RestrictionTemplatesTest, TheThreeConditionedSoftPanelsFollowCheckSoftRestrictions)
{
    for (const bool checkSoft : {false, true})
    {
        SCOPED_TRACE(checkSoft);
        TwoTemplates(checkSoft);
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                auto& page = ShowPage(w);
                EXPECT_EQ(page.pnlTRAddSecurityRestricted->Enabled(), checkSoft);
                EXPECT_EQ(page.pnlTRAddProhibitREPOByFirstPartSideAndTerm->Enabled(), checkSoft);
                EXPECT_EQ(page.pnlTRAddRestOrdVolumeByAvgTurnover->Enabled(), checkSoft);
                // The other additional frames stay enabled.
                EXPECT_TRUE(page.frmTemplateAddRestrictionsBySettlementCurrency->Enabled());
                EXPECT_TRUE(page.frmAddRestrictREPOOperationsBasedOnTerm->Enabled());
                EXPECT_TRUE(page.frmTemplateAddRestrictMaximumOrderValueForSettlementCurrency->Enabled());
                EXPECT_TRUE(page.pnlTRSecurityRestricted->Enabled());
            }));
    }
}

TEST_F(RestrictionTemplatesTest, EnterInTheCodeCellRenamesTheTemplateAndARepeatIsRefused)
{
    TwoTemplates();
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            vcl::TStringGrid& grid = *page.strGrdTemplateRestrictions;
            // The function types a code as the user would and presses Enter. ASSERT_NE requires it
            // to return nothing, and a failure there leaves just this function, not the test.
            const auto typeCode = [&](int row, const std::string& code)
            {
                grid.FocusCell(0, row);
                grid.SetEditorMode(true);
                ASSERT_NE(grid.InplaceEditor(), nullptr);
                grid.InplaceEditor()->SetText(code);
                WORD key = VK_RETURN;
                grid.OnKeyDown(&grid, key, 0);
                EXPECT_EQ(key, 0);
            };
            ExpectMessageBox(IDOK, "", Cp1251("Такой код шаблона уже используется"));
            typeCode(2, "R1");
            EXPECT_EQ(grid.Cells(0, 2), "R2");
            typeCode(2, "R0");
            EXPECT_EQ(GridRowTexts(grid), (std::vector<std::string>{Cp1251("[Код|Описание]"), "R0|", "R1|First"}));
            EXPECT_EQ(page.CurrentTemplateCode(), "R0");
            // The renamed template moves from row 2 to row 1; selection and memo follow it, C2
            // being the client of the former R2.
            EXPECT_EQ(page.memTemplateRestrictions->Text(), "C2");
            // Escape with the code emptied deletes the row after its question.
            grid.FocusCell(0, 1);
            grid.SetEditorMode(true);
            grid.InplaceEditor()->SetText(" ");
            ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данные по этому шаблону?"));
            WORD key = VK_ESCAPE;
            // Escape is handed to the handler with a blank in the editor: row 1 is R0, the renamed
            // R2, so neither code may be left in the file.
            grid.OnKeyDown(&grid, key, 0);
            EXPECT_EQ(GridRowTexts(grid), (std::vector<std::string>{Cp1251("[Код|Описание]"), "R1|First"}));
        }));
    EXPECT_FALSE(SavedSection("clR1_Restriction_Template").empty());
    EXPECT_TRUE(SavedSection("clR0_Restriction_Template").empty());
    EXPECT_TRUE(SavedSection("clR2_Restriction_Template").empty());
}

// A restriction template whose name holds "_Margin" is no restriction
// template to the server: such a name is refused when the template is added
// or renamed, in any letter case.
TEST_F(RestrictionTemplatesTest, ANameHoldingMarginIsRefusedWhenAddedOrRenamed)
{
    TwoTemplates();
    const std::string refusal =
        Cp1251("Код шаблона не должен содержать \"_Margin\": сервер прочтёт такой шаблон как шаблон плечей");
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            ExpectMessageBox(IDOK, "", refusal);
            // The add has to be refused before anything is inserted: the count of templates stays
            // at 2.
            AddTemplate(page, "R3_Margin", "Third");
            EXPECT_EQ(w.OptDealer()->RestrictionTemplates.size(), 2u);
            vcl::TStringGrid& grid = *page.strGrdTemplateRestrictions;
            grid.FocusCell(0, 2);
            grid.SetEditorMode(true);
            ASSERT_NE(grid.InplaceEditor(), nullptr);
            grid.InplaceEditor()->SetText("R2_margin");
            ExpectMessageBox(IDOK, "", refusal);
            WORD key = VK_RETURN;
            grid.OnKeyDown(&grid, key, 0);
            EXPECT_EQ(GridRowTexts(grid), (std::vector<std::string>{Cp1251("[Код|Описание]"), "R1|First", "R2|"}));
        }));
    EXPECT_FALSE(SavedSection("clR2_Restriction_Template").empty());
    EXPECT_TRUE(SavedSection("clR3_Margin_Restriction_Template").empty());
    EXPECT_TRUE(SavedSection("clR2_margin_Restriction_Template").empty());
}

TEST_F(RestrictionTemplatesTest, CtrlSSelectsTheRowOfEachMatch)
{
    TwoTemplates();
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            // A search dialog is made when there is none yet; own destroys it at the end of the
            // session's function and stays empty if there already is one.
            std::unique_ptr<TformSearching> own;
            if (SearchingDialog() == nullptr)
                own = std::make_unique<TformSearching>(nullptr);
            auto& page = ShowPage(w);
            vcl::TStringGrid& grid = *page.strGrdTemplateRestrictions;
            // An impossible row, so the check fails if the step that reads the row is not reached.
            int rowShown = -1;
            // The first function opens the dialog and the steps run while it is up. The row is
            // read between the search and the closing, so it shows that the match is selected
            // while the dialog is still open.
            RunModal(
                [&]
                {
                    WORD key = 'S';
                    grid.OnKeyDown(&grid, key, vcl::ssCtrl);
                    return INT_PTR(0);
                },
                {TypeInto("edtValue", "2"), Click("bBtnSearch"), [&](HWND) { rowShown = grid.Row(); },
                 Click("bBtnClose")});
            EXPECT_EQ(rowShown, 2);
            EXPECT_EQ(page.CurrentTemplateCode(), "R2");
        }));
}

TEST_F(RestrictionTemplatesTest, TheLeverageValuesOfTheTemplateAreCheckedAndStored)
{
    Library({"[GENERAL]", "[clR1_Restriction_Template]", "IncludeClientsWithLeverage=1,2"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            vcl::TEdit& edit = *page.edtIncludeClientWithLeverageRestrTempl;
            EXPECT_EQ(edit.Text(), "1, 2");
            ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: 2"));
            PutAndLeave(w, edit, "2, 2");
            EXPECT_EQ(edit.Tag(), 1);
            // The model keeps "1,2" as written in the file, while the edit shows it as "1, 2": the
            // refused entry has stored nothing.
            EXPECT_EQ(page.CurrentTemplate()->IncludeClientsWithLeverage, "1,2");
            PutAndLeave(w, edit, "3, 1.5");
            EXPECT_EQ(edit.Tag(), 0);
            EXPECT_EQ(page.LeverageEditor().Values(), (std::vector<vcl::AnsiString>{"1.5", "3"}));
            EXPECT_TRUE(page.CurrentTemplate()->HasIncludeClientsWithLeverage);
        }));
    const auto back = ReadBack();
    EXPECT_TRUE(back->RestrictionTemplates[0]->HasIncludeClientsWithLeverage);
    EXPECT_EQ(back->RestrictionTemplates[0]->IncludeClientsWithLeverage, "1.5, 3");
}

TEST_F(RestrictionTemplatesTest, PositionLimitsGoToTheSelectedTemplateAndARepeatKeepsTheRowsAsTyped)
{
    // Gives "instruments|long|short" for a limit; an empty cell is stored as -1, so "SBER", "100",
    // "" reads "SBER|100|-1".
    const auto limits = [](const TOwnedList<TMaxPositionLimit>& list)
    {
        std::vector<std::string> rows;
        for (const auto& item : list)
            rows.push_back(JoinStringsWith(item->instruments, ",") + "|" + std::to_string(item->longLimit) + "|" +
                           std::to_string(item->shortLimit));
        return rows;
    };
    TwoTemplates();
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            page.pcTemplateRestrictSomeSecurities->SetActivePage(page.tsTRMaxPositionLimit);
            vcl::TStringGrid& grid = *page.frmTRMaxPositionLimit->strGrid;
            Focus(grid);
            SetRows(grid, {{"SBER", "100", ""}, {"GAZP,SBER", "", "5"}});
            // An instrument may be in one row only: SBER of row 1 is again in "GAZP,SBER" of row
            // 2. Nothing is stored then, not even the first row, which is right by itself.
            ExpectMessageBox(IDOK, "", Cp1251("Ограничения на данные инструменты уже существуют: \"SBER\""));
            Away(w);
            EXPECT_TRUE(page.CurrentTemplate()->MaxPositionLimit_.empty());
            EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), TRestrictionTemplatesPage::kNode);
            EXPECT_EQ(grid.Cells(0, 2), "GAZP,SBER") << "the rows stay as typed";
            // Editing is ended before the rows are replaced, so that an open cell editor does not
            // hold on to old text.
            grid.SetEditorMode(false);
            SetRows(grid, {{"SBER", "100", ""}, {"GAZP", "", "5"}});
            Away(w);
            EXPECT_EQ(limits(page.CurrentTemplate()->MaxPositionLimit_),
                      (std::vector<std::string>{"GAZP|-1|5", "SBER|100|-1"}));
        }));
    const auto back = ReadBack();
    EXPECT_EQ(limits(back->RestrictionTemplates[0]->MaxPositionLimit_),
              (std::vector<std::string>{"GAZP|-1|5", "SBER|100|-1"}));
    // The rows went to the template that was selected, R1, and not to R2.
    EXPECT_TRUE(back->RestrictionTemplates[1]->MaxPositionLimit_.empty());
}

TEST_F(RestrictionTemplatesTest, WithProfilesATemplateWithADescriptionTakesOnlyDigitsInItsCode)
{
    // Template 7 has a description and R2 has none; with the profiles switched on, that is what
    // makes row 1 take digits alone.
    Library({"[GENERAL]", "UseClientSettingsProfiles=1", "[cl7_Restriction_Template]", "TemplateDescription=Profile",
             "[clR2_Restriction_Template]", "Clients=C2"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            vcl::TStringGrid& grid = *page.strGrdTemplateRestrictions;
            struct Case
            {
                int row;
                const char* text;
                char key;
                bool taken;
            };
            // In row 1 a letter is refused, and so is a 0 in an empty code, while 5 after 7
            // passes. Row 2 takes letters but no ";". At 12 characters a further letter is
            // refused, yet the backspace has to pass, or a full code could not be shortened.
            const Case cases[] = {
                {1, "7", '5', true},
                {1, "7", 'A', false},
                {1, "", '0', false},
                {2, "R2", 'A', true},
                {2, "R2", ';', false},
                {2, "ABCDEFGHIJKL", 'M', false},
                {2, "ABCDEFGHIJKL", '\b', true},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(std::string(c.text) + " " + c.key);
                grid.FocusCell(0, c.row);
                grid.SetEditorMode(true);
                ASSERT_NE(grid.InplaceEditor(), nullptr);
                grid.InplaceEditor()->SetText(c.text);
                // The caret is put behind the text with nothing selected, so that the key adds a
                // character and does not replace any; the length check depends on that.
                grid.InplaceEditor()->SetSelStart(static_cast<int>(std::string(c.text).size()));
                win32ui::ClearBeepLog();
                char key = c.key;
                grid.OnKeyPress(&grid, key);
                EXPECT_EQ(key != 0, c.taken);
                EXPECT_EQ(win32ui::BeepLog().size(), c.taken ? 0u : 1u);
                grid.SetEditorMode(false);
            }
        }));
}

TEST_F(RestrictionTemplatesTest, AReposideClassComesFromThePickerAndStartsAsBuy)
{
    TwoTemplates();
    // The host answers the class picker with this class, so no dialog has to be driven after the
    // click.
    host->classChoice = "TQBR";
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            auto& page = ShowPage(w);
            TClassesMemoFrame& frame = *page.frmTRRestrictREPOByFirstPartSide;
            frame.bBtnClassAdd->Click();
            win32ui::testing::PumpMessages();
            EXPECT_EQ(GridRowTexts(*frame.strGrdClasses), (std::vector<std::string>{Cp1251("[Классы]"), "TQBR"}));
            EXPECT_TRUE(page.rGrpTRRRbFPS->Enabled());
            EXPECT_EQ(page.rGrpTRRRbFPS->ItemIndex(), 0);
            // The first item of the group is held as side 1. The second, chosen below, is written
            // as "S" in the key.
            EXPECT_EQ(page.CurrentTemplate()->RestrictREPOByFirstPartSide_[0]->side, 1);
            PutAndLeave(w, *frame.memSecurs, "SBER;GAZP");
            Focus(*page.rGrpTRRRbFPS);
            page.rGrpTRRRbFPS->SetItemIndex(1);
            Away(w);
        }));
    const auto lines = SavedSection("clR1_Restriction_Template");
    // The line is searched for, not the section compared, so the other lines of R1 do not matter
    // here. The instruments come out sorted.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RestrictREPOByFirstPartSide_TQBR,S=GAZP, SBER"), lines.end())
        << ::testing::PrintToString(lines);
}

// A star may come once and at the end, small letters pass, and 12 characters is the most. Bytes
// outside ASCII are no Latin letters. The empty string is no valid code, so an emptied edit, which
// the page accepts, must not be judged by this rule.
TEST(IsinPrefixRule, LatinLettersAndDigitsWithOneStarAtTheEnd)
{
    const std::pair<const char*, bool> cases[] = {
        {"RU000A*", true}, {"RU0001234567", true},   {"us*", true}, {"RU*00A", false}, {"RU-00A", false},
        {"RU**", false},   {"RU0001234567X", false}, {"", false},   {"RU 1", false},   {"\xD0\xA0U1", false},
    };
    for (const auto& [text, valid] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(IsIsinPrefixOrCode(text), valid);
    }
}

} // namespace
} // namespace scrivel::testing
