// The client-templates page on the tests' form: template codes and
// descriptions, the client lists and the personal-settings questions, the
// commission and leverage values, and the leverage-list editor.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "TemplatesFixture.h"
#include "dialogs/SmallDialogs.h"
#include "win32ui/Input.h"
#include "win32ui/SystemState.h"

namespace scrivel::testing
{
namespace
{

// Commission templates T1 (client C1) and T2, a client P1 with settings of
// its own, a leverage template M1 (client C1) and a client P1 with an own
// margin record.
const std::vector<std::string> kLibrary = {
    "[GENERAL]",
    "UseCommissionScale=0",
    "[clT1_Client_Template]",
    "Clients=C1",
    "TemplateDescription=First",
    "[clT2_Client_Template]",
    "TemplateDescription=Second",
    "[clP1]",
    "BrokerCommission=1",
    "[clM1_Margin_Template]",
    "Clients=C1",
    "[clM2_Margin_Template]",
    "MinMargin=2",
    "[clP1_Margin]",
    "MinMargin=3",
};

class TemplatesPageTest : public TemplatesTest
{
protected:
    // Column 0 holds the code and column 1 the description. Row 0 is the title row, so the first
    // template is at row 1.
    std::string Cell(int col, int row) const { return page->strGrdTemplates->Cells(col, row); }
    // The code cell of the selected row edited to the text and committed
    // by Enter, as a person types it.
    void EditCode(const std::string& text)
    {
        vcl::TStringGrid& grid = *page->strGrdTemplates;
        grid.SetFocus();
        grid.SetCol(0);
        win32ui::testing::PumpMessages();
        grid.SetEditorMode(true);
        // A failed ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_NE(grid.InplaceEditor(), nullptr);
        grid.InplaceEditor()->SetText(Cp1251(text.c_str()));
        win32ui::input::PressKey(grid.InplaceEditor()->Handle(), VK_RETURN);
        win32ui::testing::PumpMessages();
    }
};

TEST_F(TemplatesPageTest, TheListShowsTheTemplatesOfTheKind)
{
    Load(kLibrary, 0);
    // Three rows are the titles and two templates. P1 has sections of its own in the library, but
    // they are not template sections, so it gets no row under either kind.
    ASSERT_EQ(page->strGrdTemplates->RowCount(), 3);
    // The grid holds code page 1251 text while the literals here are UTF-8, so Russian text is
    // converted before it is compared. Plain ASCII codes such as T1 need no conversion.
    EXPECT_EQ(Cell(0, 0), Cp1251("Код"));
    EXPECT_EQ(Cell(1, 0), Cp1251("Описание"));
    EXPECT_EQ(Cell(0, 1) + "=" + Cell(1, 1), "T1=First");
    EXPECT_EQ(Cell(0, 2) + "=" + Cell(1, 2), "T2=Second");
    EXPECT_EQ(page->CurrentTemplateCode(), "T1");
    EXPECT_EQ(page->memTemplateClientList->Text(), "C1");
    EXPECT_TRUE(page->sBoxTemplateComisGeneral->Visible());
    EXPECT_FALSE(page->pnlTemplateMargin->Visible());

    // Kind 1 lists the leverage templates of the same library. Load has deleted the old page by
    // now, so controls have to be reached through page again and no reference taken before it may
    // be used.
    Load(kLibrary, 1);
    ASSERT_EQ(page->strGrdTemplates->RowCount(), 3);
    EXPECT_EQ(Cell(0, 1), "M1");
    EXPECT_EQ(Cell(0, 2), "M2");
    EXPECT_FALSE(page->sBoxTemplateComisGeneral->Visible());
    EXPECT_TRUE(page->pnlTemplateMargin->Visible());
    Select("M2");
    EXPECT_EQ(page->edtTemplateLASMinMargin->Text(), "2");

    // No template: the header row, nothing to edit.
    Load({"[GENERAL]"}, 0);
    EXPECT_EQ(page->strGrdTemplates->RowCount(), 1);
    EXPECT_EQ(page->CurrentEntryIndex(), -1);
    EXPECT_FALSE(page->memTemplateClientList->Enabled());
}

TEST_F(TemplatesPageTest, ACodeKeyThatWouldChangeTheFileIsRefused)
{
    Load(kLibrary, 0);
    vcl::TStringGrid& grid = *page->strGrdTemplates;
    for (const char key : {' ', '|', ';', '=', ',', '[', ']', '\x01'})
    {
        SCOPED_TRACE(static_cast<int>(key));
        // The log is cleared for each key, so the count of one below belongs to this key alone and
        // not to the sum of the earlier refusals.
        win32ui::ClearBeepLog();
        char typed = key;
        grid.SetCol(0);
        // The handler takes the character by reference and refuses it by setting it to zero, which
        // is why a copy of the loop's constant is passed. An accepted character, like the x
        // further down, comes back unchanged.
        page->strGrdTemplatesKeyPress(&grid, typed);
        EXPECT_EQ(typed, 0);
        EXPECT_EQ(win32ui::BeepLog().size(), 1u);
    }
    char letter = 'x';
    page->strGrdTemplatesKeyPress(&grid, letter);
    EXPECT_EQ(letter, 'x');
    // A thirteenth character is refused too.
    grid.SetCells(0, 1, "ABCDEFGHIJKL");
    char more = 'M';
    page->strGrdTemplatesKeyPress(&grid, more);
    EXPECT_EQ(more, 0);
}

TEST_F(TemplatesPageTest, RenamingTakesACleanNewCodeOnly)
{
    struct Case
    {
        const char* typed;
        const char* message; // empty: taken
        const char* code;    // of row 1 after it
    };
    const Case cases[] = {
        {"T9", "", "T2"}, // T9 sorts after T2
        {"T2", "Такой код шаблона уже используется", "T1"},
        {"A;B", "Код шаблона не должен содержать пробелов и разделителей", "T1"},
        {"A|B", "Код шаблона не должен содержать пробелов и разделителей", "T1"},
        {"A B", "Код шаблона не должен содержать пробелов и разделителей", "T1"},
        {"   ", "Код шаблона не должен содержать пробелов и разделителей", "T1"},
        // The server would read the template as a leverage template.
        {"T1_Margin", "Код шаблона не должен содержать \"_Margin\": сервер прочтёт такой шаблон как шаблон плечей",
         "T1"},
        {"a_mARGINb", "Код шаблона не должен содержать \"_Margin\": сервер прочтёт такой шаблон как шаблон плечей",
         "T1"},
        {"T1", "", "T1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Load(kLibrary, 0);
        ExpectRefusal(c.message);
        // The expected result is derived from the message: an empty one means the code is taken
        // and the call returns true. For "T2" the message is set, so false is expected and row 1
        // still shows T1.
        EXPECT_EQ(page->CommitTemplateCode(*page->strGrdTemplates, c.typed), !*c.message);
        EXPECT_EQ(Cell(0, 1), c.code);
        // T1 renamed to itself is also accepted, and is not taken for a duplicate, but its section
        // keeps its name. So the check for a moved section applies to T9 alone, and the other
        // cases expect the T1 section untouched.
        if (!*c.message && std::string(c.typed) == "T9")
        {
            EXPECT_EQ(page->CurrentTemplateCode(), "T9");
            EXPECT_EQ(Section("clT1_Client_Template"), "-");
            // The whole section moves to the new name with its clients and description.
            // CommissionType=1 is not in the library's lines; the writer adds it.
            EXPECT_EQ(Section("clT9_Client_Template"), "Clients=C1|CommissionType=1|TemplateDescription=First");
        }
        else
            EXPECT_EQ(Section("clT1_Client_Template"), "Clients=C1|CommissionType=1|TemplateDescription=First");
    }
}

TEST_F(TemplatesPageTest, NumericCodesAreStoredInTheirPlainForm)
{
    std::vector<std::string> lines = kLibrary;
    // Position 1 is just after the [GENERAL] line, so the key lands in that section. With it set,
    // new codes have to be whole numbers, while T1 and T2 from the library are still listed under
    // their old codes.
    lines.insert(lines.begin() + 1, "UseClientSettingsProfiles=1");
    Load(lines, 0);
    // A new template with a description: the dialog refuses 0 and 65536.
    const std::string range = Cp1251("Код шаблона может быть только целым числом в диапазоне [1; 65535]");
    // The range message is queued twice, once for 0 and once for 65536. Both are queued before the
    // dialog opens, because RunModal returns only after all its steps have run.
    ExpectMessageBox(IDOK, "", range);
    ExpectMessageBox(IDOK, "", range);
    const auto clear = [](HWND modal)
    {
        // The dialog is created inside the click handler, so the test has no pointer to it and
        // finds the form from its window handle. Emptying the edit lets the next code be typed
        // from the start instead of next to the refused one.
        auto* form = dynamic_cast<vcl::TForm*>(vcl::TControl::FromHandle(modal));
        ASSERT_NE(form, nullptr);
        vcl::testing::ComponentOf<vcl::TCustomEdit>(*form, "edtCode")->SetText("");
    };
    // The steps run in order inside one dialog: 0 is refused and cleared, 65536 is refused and
    // cleared, and 007 is added. The description is typed once, after the first code, and survives
    // both refusals, as the stored "Numbered" shows.
    RunModal([&] { page->bBtnTemplateAddClick(page->bBtnTemplateAdd); return INT_PTR(0); },
             {TypeInto("edtCode", "0"), TypeInto("edtDescription", "Numbered"), Click("bAdd"), clear,
              TypeInto("edtCode", "65536"), Click("bAdd"), clear, TypeInto("edtCode", "007"), Click("bAdd")});
    EXPECT_EQ(page->CurrentTemplateCode(), "7");
    EXPECT_EQ(Section("cl7_Client_Template"), "Clients=|CommissionType=1|TemplateDescription=Numbered");
    // Renaming a described template: "007" becomes "7", a taken code.
    Select("T1");
    ExpectMessageBox(IDOK, "", Cp1251("Такой код шаблона уже используется"));
    EXPECT_FALSE(page->CommitTemplateCode(*page->strGrdTemplates, "007"));
    // The refused rename left T1 selected, so this one acts on the same template. "0042" loses its
    // leading zeros and becomes 42, which no template has.
    EXPECT_TRUE(page->CommitTemplateCode(*page->strGrdTemplates, "0042"));
    EXPECT_EQ(page->CurrentTemplateCode(), "42");
}

TEST_F(TemplatesPageTest, TheDescriptionRefusesTheLineSeparator)
{
    Load(kLibrary, 0);
    vcl::TStringGrid& grid = *page->strGrdTemplates;
    // The key handler decides by the grid's current column. Here it is the description column,
    // where the semicolon is refused as well.
    grid.SetCol(1);
    win32ui::ClearBeepLog();
    char key = ';';
    page->strGrdTemplatesKeyPress(&grid, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(win32ui::BeepLog().size(), 1u);
    // Pasted text: the message, the rest kept.
    ExpectMessageBox(IDOK, "", Cp1251("Символ \";\" не может быть сохранён в настройках."));
    // Pasted text does not pass the key handler, so the semicolon is caught a second time here. It
    // is dropped and the rest stored at once, "New;text" giving "Newtext", with no need to leave
    // the cell.
    page->strGrdTemplatesSetEditText(&grid, 1, 1, "New;text");
    EXPECT_EQ(Section("clT1_Client_Template"), "Clients=C1|CommissionType=1|TemplateDescription=Newtext");
    page->strGrdTemplatesSetEditText(&grid, 1, 1, "Plain");
    EXPECT_EQ(Section("clT1_Client_Template"), "Clients=C1|CommissionType=1|TemplateDescription=Plain");
}

TEST_F(TemplatesPageTest, TheClientListIsCheckedWholeBeforeAnythingIsDeleted)
{
    struct Answer
    {
        const char* question; // the client asked about
        int answer;
    };
    struct Case
    {
        const char* name;
        int kind;
        const char* templ;
        const char* typed;
        // When set, the template is made a user template before the list is typed. C1 may then be
        // in T2 while it is still in T1, with no message.
        bool userTemplate;
        const char* refusal; // the client named in another template, or empty
        std::vector<Answer> answers;
        // True when the written list is not empty. T2 and M2 start without clients, so an empty
        // list afterwards means that nothing typed was taken.
        bool stored;
        // Whether P1's own section is still in the written file. It is true also in the cases that
        // never name P1, as nothing may delete it there.
        bool personalKept;
    };
    const Case cases[] = {
        {"a client of T1 refused before any question", 0, "T2", "P1, C1", false, "C1", {}, false, true},
        {"a personal client deleted on Yes", 0, "T2", "P1\r\nC2", false, "", {{"P1", IDYES}}, true, false},
        // No: the client keeps its own settings and stays out of the list,
        // which is taken without it.
        {"No leaves the client out with its own settings", 0, "T2", "P1\r\nC2", false, "", {{"P1", IDNO}}, true,
         true},
        {"a user template takes a client of T1", 0, "T2", "C1", true, "", {}, true, true},
        {"a leverage client of M1 refused", 1, "M2", "C1,P1", false, "C1", {}, false, true},
        {"a leverage personal record deleted on Yes", 1, "M2", "P1", false, "", {{"P1", IDYES}}, true, false},
        {"the same client in a commission and a leverage template", 1, "M2", "C2", false, "", {}, true, true},
        // The dealer library compares template client codes as written.
        {"a client of T1's in another letter case", 0, "T2", "c1", false, "", {}, true, true},
        {"a leverage client of M1's in another letter case", 1, "M2", "c1", false, "", {}, true, true},
    };
    for (const Case& c : cases)
    {
        // In the first case P1 comes before C1 in the typed text, yet no question about P1 is
        // queued: the whole list is searched for clients of other templates first. Asking on the
        // way would let a Yes delete P1's settings for a list that is then refused.
        SCOPED_TRACE(c.name);
        Load(kLibrary, c.kind);
        Select(c.templ);
        if (c.userTemplate)
        {
            page->CBoxVoiceCommissionTemplate->SetChecked(true);
            win32ui::testing::PumpMessages();
        }
        if (*c.refusal)
            ExpectMessageBox(IDOK, "",
                             Cp1251((std::string("Клиент ") + c.refusal + " уже используется в другом шаблоне!").c_str()));
        for (const Answer& a : c.answers)
            ExpectMessageBox(a.answer, "",
                             Cp1251((std::string("Клиент ") + a.question +
                                     " имеет персональные настройки.\rУдалить их и использовать настройки из шаблона?")
                                        .c_str()));
        TypeAndLeave(*page->memTemplateClientList, c.typed);
        // A queued answer that is still pending means its message never appeared. The check
        // catches a refusal or question that was skipped even when the stored result happens to be
        // right.
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
        const std::string section = c.kind == 0 ? "clT2_Client_Template" : "clM2_Margin_Template";
        const std::string clients = Section(section);
        // The writer writes a template's empty list as an empty key.
        EXPECT_EQ(clients.rfind("Clients=|", 0) != 0, c.stored) << clients;
        // P1 has a commission section and a margin section. The one that belongs to the kind being
        // edited is checked, and "-" is what Section returns once it has been deleted.
        EXPECT_EQ(Section(c.kind == 0 ? "clP1" : "clP1_Margin") != "-", c.personalKept);
        for (const Answer& a : c.answers)
        {
            if (a.answer == IDNO)
            {
                EXPECT_EQ(page->memTemplateClientList->Text().find(a.question), std::string::npos)
                    << "the list shows the client answered No left out";
            }
        }
        // A refused list keeps the focus in the memo. The next Load begins by moving the focus
        // away, which would check the same text again and show a message that nobody has queued,
        // hence the emptying below.
        if (!c.stored)
        {
            EXPECT_TRUE(page->memTemplateClientList->Focused());
            // The list as stored, so that the focus may leave.
            page->memTemplateClientList->SetText("");
        }
    }
}

// The dealer library holds a client or leverage template's codes as
// written: codes that differ in letter case only (Latin or Cyrillic) are
// two clients, on opening, when the list is left as it is and when it is
// typed; a code written twice as it stands is one client.
TEST_F(TemplatesPageTest, ClientCodesDifferingInCaseOnlyStayTwoClients)
{
    // The codes of a stored "Clients" line, in byte order.
    const auto storedCodes = [this](const std::string& name)
    {
        // Section joins the lines of the section with "|", so splitting at that character gives
        // them back one by one. A missing section comes as "-", matches no key and leaves the set
        // empty.
        std::stringstream lines(Section(name));
        std::set<std::string> codes;
        for (std::string line; std::getline(lines, line, '|');)
            if (line.rfind("Clients=", 0) == 0)
            {
                // "Clients=" is eight characters long, so the codes start at position 8. They are
                // split at commas and lose their leading spaces: "Clients=C1, c1" gives C1 and c1.
                // With nothing after the equals sign the inner loop does not run.
                std::stringstream items(line.substr(8));
                for (std::string item; std::getline(items, item, ',');)
                    codes.insert(item.substr(item.find_first_not_of(' ')));
            }
        return codes;
    };
    const std::vector<std::string> plain = {"[GENERAL]", "UseCommissionScale=0", "[clT1_Client_Template]",
                                            "Clients=C1,c1", "TemplateDescription=First"};
    // The template's general section and its commission scale each give
    // one case of C1: the template holds both clients.
    const std::vector<std::string> scaled = {"[GENERAL]", "UseCommissionScale=1", "[clT1_Client_Template]",
                                             "Clients=C1", "[clT1_CommissionScale_Template]", "Clients=c1", "10=1"};
    // A leverage template can repeat its client list in a section for a limit kind. The page shows
    // one list for both, and the last two cases check that a typed list reaches each of the
    // sections.
    const std::vector<std::string> leverage = {"[GENERAL]", "[clT1_Margin_Template]", "Clients=C1,c1",
                                               "[clT1_Margin_Template_LimitKind_1]", "Clients=C1,c1"};
    struct Case
    {
        const char* name;
        // A reference, not a copy: the three libraries above have to stay alive for as long as the
        // cases do.
        const std::vector<std::string>& library;
        int kind;
        const char* typed; // nullptr: the list left as shown
        const char* section;
        std::set<std::string> stored;
    };
    // The typed text has five items, but D1 comes twice, so four codes remain. The Cyrillic ones
    // are converted because the model's text is in code page 1251, and the set compares them byte
    // by byte, which keeps the two letter cases apart.
    const std::set<std::string> typed = {"D1", "d1", Cp1251("КЛ1"), Cp1251("кл1")};
    const Case cases[] = {
        {"the list as read", plain, 0, nullptr, "clT1_Client_Template", {"C1", "c1"}},
        {"the list typed", plain, 0, "D1, d1,КЛ1,кл1,D1", "clT1_Client_Template", typed},
        {"a scale's list as read", scaled, 0, nullptr, "clT1_CommissionScale_Template", {"C1", "c1"}},
        {"a scale's list typed", scaled, 0, "D1, d1,КЛ1,кл1,D1", "clT1_CommissionScale_Template", typed},
        {"a leverage list as read", leverage, 1, nullptr, "clT1_Margin_Template", {"C1", "c1"}},
        {"a leverage list typed", leverage, 1, "D1, d1,КЛ1,кл1,D1", "clT1_Margin_Template", typed},
        {"a leverage list typed, its other limit kind", leverage, 1, "D1, d1,КЛ1,кл1,D1",
         "clT1_Margin_Template_LimitKind_1", typed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(c.library, c.kind);
        Select("T1");
        // The memo has one client to a line. In the scaled library each section names one of them,
        // so two lines show that the lists were joined without folding C1 and c1 together.
        EXPECT_EQ(page->memTemplateClientList->Lines().Count(), 2) << page->memTemplateClientList->Text();
        // With no typed text the memo's own text is set again, so leaving it still runs the check
        // and the store on an unchanged list. That text goes through the UTF-8 conversion in
        // TypeAndLeave, which leaves the ASCII codes C1 and c1 as they are.
        TypeAndLeave(*page->memTemplateClientList,
                     c.typed != nullptr ? c.typed : page->memTemplateClientList->Text());
        EXPECT_EQ(storedCodes(c.section), c.stored) << Section(c.section);
    }
}

TEST_F(TemplatesPageTest, TheOtherTemplateMessageKeepsItsRussianRestInEnglish)
{
    // The language is chosen before Load, so the page is built and its messages made under it.
    UseLanguage(kEnglish);
    Load(kLibrary, 0);
    Select("T2");
    ExpectMessageBox(IDOK, "", std::string("Client C1") + Cp1251(" уже используется в другом шаблоне!"));
    TypeAndLeave(*page->memTemplateClientList, "C1");
    EXPECT_EQ(Section("clT2_Client_Template"), "Clients=|CommissionType=1|TemplateDescription=Second");
    // The refused C1 is still in the memo although the model has an empty list. Emptying the memo
    // makes the two agree, so the focus can leave without another message.
    page->memTemplateClientList->SetText("");
}

TEST_F(TemplatesPageTest, CommissionValuesAreStoredWhenTheirEditIsLeft)
{
    struct Case
    {
        const char* edit;
        const char* typed;
        // A pointer to a member lets one loop check a different amount in each case, by applying
        // it to T2's record with ->*.
        double TDEClient::*field;
        // -1 stands for an amount that is not set, which differs from a commission of 0: an empty
        // edit gives -1 and "0" gives 0. T2 has no amounts in the library, so a refused text such
        // as "1,5x" leaves -1 as well.
        double stored;
        const char* message; // empty: stored
    };
    const Case cases[] = {
        {"edtTemplateFlatComis", "", &TDEClient::BrokerCommission, -1, ""},
        {"edtTemplateFlatComis", "0", &TDEClient::BrokerCommission, 0, ""},
        {"edtTemplateFlatComis", "1,5x", &TDEClient::BrokerCommission, -1,
         "Недопустимый формат размера комиссии брокера"},
        {"edtTemplateComisOnTrade", "2.5", &TDEClient::TradeCommission, 2.5, ""},
        {"edtTemplateComisOnTrade", "x", &TDEClient::TradeCommission, -1,
         "Недопустимый формат размера комиссии за сделку"},
        {"edtTemplateComisOn1Sec", "0.01", &TDEClient::OneSecCommission, 0.01, ""},
        {"edtTemplateRepoBrokerComis", "0.3", &TDEClient::RepoBroker, 0.3, ""},
        {"edtTemplateOrderMaxValueOrder", "-", &TDEClient::OrderMaxValue, -1,
         "Недопустимый формат размера максимального объема заявки клиента"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        Load(kLibrary, 0);
        Select("T2");
        auto* edit = vcl::testing::ComponentOf<vcl::TEdit>(*page, c.edit);
        ASSERT_NE(edit, nullptr);
        // The fields a type shows are enabled by it; every type stores.
        edit->SetEnabled(true);
        // Called for accepted texts too, with an empty message. It has to come before the edit is
        // left, because the refusal appears while the focus is moving.
        ExpectRefusal(c.message);
        TypeAndLeave(*edit, c.typed);
        TDEClient* t2 = model->FastTemplateGeneral->FindByCode("T2");
        ASSERT_NE(t2, nullptr);
        EXPECT_DOUBLE_EQ(t2->*c.field, c.stored);
        if (*c.message)
        {
            EXPECT_TRUE(edit->Focused());
            // A valid text, so that the focus may leave.
            edit->SetText("");
        }
    }
    // What type 1 writes: a set amount, none when not set.
    Load(kLibrary, 0);
    Select("T2");
    // The zero is written as BrokerCommission=0, a real amount. Emptying the edit afterwards
    // removes the key, which shows that a value once stored can be taken back to not set.
    TypeAndLeave(*page->edtTemplateFlatComis, "0");
    EXPECT_EQ(Section("clT2_Client_Template"), "BrokerCommission=0|Clients=|CommissionType=1|TemplateDescription=Second");
    TypeAndLeave(*page->edtTemplateFlatComis, "");
    EXPECT_EQ(Section("clT2_Client_Template"), "Clients=|CommissionType=1|TemplateDescription=Second");
}

TEST_F(TemplatesPageTest, TheTypeComboAndTheUserTemplateSwitchStore)
{
    Load(kLibrary, 0);
    Select("T2");
    // An amount is stored first, so that the change of type has something to clear. Without it the
    // checks for an empty edit and a missing BrokerCommission would pass whatever the handler did.
    TypeAndLeave(*page->edtTemplateFlatComis, "0.5");
    // The combo counts from 0 and the stored type from 1, so item 2 is written as
    // CommissionType=3. The change handler is then called directly.
    page->cBoxTemplateComisType->SetItemIndex(2);
    page->cBoxTemplateComisTypeChange(page->cBoxTemplateComisType);
    EXPECT_NE(Section("clT2_Client_Template").find("CommissionType=3"), std::string::npos);
    EXPECT_TRUE(page->edtTemplateComisOnTrade->Enabled());
    EXPECT_FALSE(page->edtTemplateFlatComis->Enabled());
    // The fixed commission type 3 does not charge is gone, in sight too: a
    // save would keep it and the dealer library charge it.
    EXPECT_EQ(page->edtTemplateFlatComis->Text(), "");
    EXPECT_EQ(Section("clT2_Client_Template").find("BrokerCommission"), std::string::npos);

    vcl::TCheckBox& user = *page->CBoxVoiceCommissionTemplate;
    user.SetChecked(true);
    win32ui::testing::PumpMessages();
    EXPECT_NE(Section("clT2_Client_Template").find("UserTemplate=1"), std::string::npos);
    EXPECT_EQ(page->Label31->Caption(), Cp1251("Перечень пользователей"));
    // A user template cannot itself be linked to one, so the choice is disabled while T2 is
    // selected.
    EXPECT_FALSE(page->ListBoxLinkedUserTemplate->Enabled());
    // T1 now offers T2 as its linked user template.
    Select("T1");
    ASSERT_EQ(page->ListBoxLinkedUserTemplate->Items().Count(), 2);
    page->ListBoxLinkedUserTemplate->SetItemIndex(1);
    page->ListBoxLinkedUserTemplateChange(page->ListBoxLinkedUserTemplate);
    EXPECT_NE(Section("clT1_Client_Template").find("LinkedUserTemplate=T2"), std::string::npos);
}

TEST_F(TemplatesPageTest, TheVisibleScaleByPriceBoxIsStored)
{
    Load(kLibrary, 0);
    Select("T2");
    // The library has the scale switched off, so the test enables the group, the panel and the box
    // itself. The box is stored by the panel's exit handler, called directly here instead of
    // moving the focus.
    page->sBoxTemplateComisScale->SetEnabled(true);
    page->pnlTemplateComisScale->SetEnabled(true);
    page->cBoxTemplateCommissionScaleFromPrice->SetEnabled(true);
    page->cBoxTemplateCommissionScaleFromPrice->SetChecked(true);
    page->pnlTemplateComisScaleExit(page->pnlTemplateComisScale);
    // T2 has no scale section in the library, yet a record for it is found here. The pointer is
    // used again after the second exit, so storing has to change this record in place; a replaced
    // record would leave the pointer dangling.
    TClientCommissionScale* scale = model->FastTemplateComisScale->FindByCode("T2");
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE(scale->settings.CommissionScaleFromPrice);
    page->cBoxTemplateCommissionScaleFromPrice->SetChecked(false);
    page->pnlTemplateComisScaleExit(page->pnlTemplateComisScale);
    EXPECT_FALSE(scale->settings.CommissionScaleFromPrice);
}

TEST_F(TemplatesPageTest, LeverageValuesFollowTheirRules)
{
    struct Case
    {
        const char* edit;
        const char* typed;
        // The value for not set differs by field: an empty edit gives -1 for the margin and the
        // closing price deviation but -500 for the last trade deviation. A negative closing price
        // deviation, "-5", also becomes -1, without a message. Refused texts keep the old value,
        // as "abc" keeps M2's margin of 2.
        double stored; // the record's value after it
        const char* message;
    };
    const Case cases[] = {
        {"edtTemplateLASPrevPricePercent", "-5", -1, ""},
        {"edtTemplateLASPrevPricePercent", "100.5", -1, "Недопустимый формат отклонения от цены закрытия"},
        {"edtTemplateLASPrevPricePercent", "40", 40, ""},
        {"edtTemplateLASPrevPricePercent", "", -1, ""},
        {"edtTemplateLASLastPricePercent", "", -500, ""},
        {"edtTemplateLASLastPricePercent", "101", -500, "Недопустимый формат отклонения от цены последней сделки"},
        {"edtTemplateLASLastPricePercent", "7", 7, ""},
        {"edtTemplateLASMinMargin", "abc", 2, "Недопустимый формат минимального уровня маржи"},
        {"edtTemplateLASMinMargin", "", -1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        Load(kLibrary, 1);
        Select("M2");
        auto* edit = vcl::testing::ComponentOf<vcl::TEdit>(*page, c.edit);
        ASSERT_NE(edit, nullptr);
        ExpectRefusal(c.message);
        TypeAndLeave(*edit, c.typed);
        // M1 and M2 are stored in that order, so M2 is at index 1. The check of the code below
        // stops the test if the order ever changes, before another template's values are compared.
        TDEClientMargin& m = *model->TemplateMargins[1];
        ASSERT_EQ(m.Code.str(), "M2");
        const std::string name = c.edit;
        // The last branch serves every name the first two do not match. A case for a further edit
        // needs a branch of its own, or it would be compared with PrevPricePercent.
        const double value = name == "edtTemplateLASMinMargin"          ? m.MinMargin
                             : name == "edtTemplateLASLastPricePercent" ? m.LastPricePercent
                                                                         : m.PrevPricePercent;
        EXPECT_DOUBLE_EQ(value, c.stored);
        if (*c.message)
        {
            EXPECT_TRUE(edit->Focused());
            // A valid text, so that the focus may leave.
            edit->SetText("");
        }
    }
}

TEST_F(TemplatesPageTest, TheLossLimitIsStoredWhenItsPanelIsLeft)
{
    struct Case
    {
        const char* value;
        // Style 0 is a percentage and is stored with the unit "%". Style 1 is an amount of money,
        // and its unit is the typed currency.
        int style;
        const char* currency;
        const char* message;
        double limit;
        const char* unit;
    };
    // The currency is demanded only when there is a value: an empty value in style 1 passes and
    // stores -1, while "5" without a currency is refused. After a refusal both the limit and the
    // unit stay as they were, -1 and empty.
    const Case cases[] = {
        {"", 1, "", "", -1, ""},
        {"5", 0, "", "", 5, "%"},
        {"5", 1, "", "Не указана валюта!", -1, ""},
        {"5", 1, "USD", "", 5, "USD"},
        {"5x", 0, "", "Недопустимый формат размера дневного убытка!", -1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.value) + "/" + c.currency);
        Load(kLibrary, 1);
        Select("M2");
        page->cBoxTemplateLossLimitStyle->SetItemIndex(c.style);
        page->cBoxTemplateLossLimitStyleChange(page->cBoxTemplateLossLimitStyle);
        EXPECT_EQ(page->edtTemplateLossLimitCurrency->Enabled(), c.style == 1);
        // Value and currency are both set before the panel is left, because they are checked
        // together. Leaving in between would refuse the 5 for its missing currency even in the USD
        // case.
        page->edtTemplateLossLimitValue->SetText(c.value);
        page->edtTemplateLossLimitCurrency->SetText(c.currency);
        ExpectRefusal(c.message);
        Leave(*page->edtTemplateLossLimitValue);
        TDEClientMargin& m = *model->TemplateMargins[1];
        EXPECT_DOUBLE_EQ(m.LossLimit, c.limit);
        EXPECT_EQ(m.LossLimitUnit, c.unit);
        // An empty value is accepted in either style and with any currency text used here, so the
        // next Load can move the focus away after a refusal.
        page->edtTemplateLossLimitValue->SetText("");
    }
}

TEST_F(TemplatesPageTest, TheLeverageListShowsAWindowThatFitsTheEdit)
{
    std::vector<std::string> lines = kLibrary;
    std::string list = "IncludeClientsWithLeverage=";
    // Builds "1,2,3" and so on up to 40, with a comma before each number but the first. The value
    // at index i is therefore i + 1, which the width check below relies on.
    for (int i = 1; i <= 40; ++i)
        list += (i > 1 ? "," : "") + std::to_string(i);
    lines.insert(lines.begin() + 6, list); // into T2's section
    Load(lines, 0);
    Select("T2");
    ASSERT_EQ(page->LeverageValues().size(), 40u);
    vcl::TEdit& edit = *page->edtTemplateIncludeClientsWithLeverage;
    EXPECT_EQ(page->LeverageWindowFirst(), 0);
    // First and last are indexes into the whole list, counted from 0. With 40 values the final
    // index is 39, so a last below 39 means that the edit shows only a part of them.
    const int last = page->LeverageWindowLast();
    EXPECT_GT(last, 0);
    EXPECT_LT(last, 39);
    EXPECT_TRUE(page->UpDownLeverageTemplates->Enabled());
    // The window's text fits the edit, one more value would not.
    vcl::TCanvas canvas;
    // The text is measured in the edit's own font; with the canvas's default font the widths would
    // say nothing about what fits.
    canvas.Font().Assign(edit.Font());
    EXPECT_LE(canvas.TextWidth(edit.Text()), edit.ClientWidth() - 5);
    // The next value has index last + 1 and so is the number last + 2. If the window ended at
    // index 9 it would show 1 to 10, and adding 11 would have to make it too wide.
    EXPECT_GT(canvas.TextWidth(edit.Text() + ", " + std::to_string(last + 2)), edit.ClientWidth() - 5);

    // The up-down's arrows page, as Left at the start of the text does.
    vcl::TUpDown& upDown = *page->UpDownLeverageTemplates;
    // A click near the top hits the upper arrow, which pages forward: the new window starts right
    // after the old one's last value. The lower arrow below pages back to the same first window.
    win32ui::input::ClickAt(upDown.Handle(), POINT{upDown.Width() / 2, 3});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(page->LeverageWindowFirst(), last + 1);
    win32ui::input::ClickAt(upDown.Handle(), POINT{upDown.Width() / 2, upDown.Height() - 3});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(page->LeverageWindowFirst(), 0);
    EXPECT_EQ(page->LeverageWindowLast(), last);
    // Moves to the second window, so that Left has something to go back to. The caret is then put
    // at the start with nothing selected, the place where Left turns the page instead of moving
    // within the text.
    page->PageLeverageWindow(true);
    edit.SetFocus();
    win32ui::testing::PumpMessages();
    edit.SetSelStart(0);
    edit.SetSelLength(0);
    win32ui::input::PressKey(edit.Handle(), VK_LEFT);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(page->LeverageWindowLast(), last);
    // Ctrl+Right: the last window.
    win32ui::input::PressKey(edit.Handle(), VK_RIGHT, false, true);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(page->LeverageWindowLast(), 39);
    win32ui::input::PressKey(edit.Handle(), VK_LEFT, false, true);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(page->LeverageWindowFirst(), 0);

    // An edited window goes back into the whole list, sorted.
    edit.SetFocus();
    win32ui::testing::PumpMessages();
    // Only the shown values are replaced by the edited text, and the ones outside the window stay:
    // 40 values and the new one make 41. The list is put in order again, so 0.5 comes first
    // although it was typed last.
    edit.SetText(edit.Text() + ", 0.5");
    Leave(edit);
    EXPECT_EQ(page->LeverageValues().size(), 41u);
    EXPECT_EQ(page->LeverageValues().front(), "0.5");
    // A repeated value is refused and nothing stored.
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: 40"));
    edit.SetFocus();
    win32ui::testing::PumpMessages();
    // 40 is not in the window shown but further on in the list, so the repetition is found only by
    // checking against the values outside it. The 1 is no repetition, as it belongs to the window
    // being replaced.
    edit.SetText("1, 40");
    Leave(edit);
    EXPECT_EQ(edit.Tag(), 1);
    EXPECT_EQ(page->LeverageValues().size(), 41u);
    EXPECT_TRUE(edit.Focused());
}

// A commission template named with "_Margin" would be read by the server
// as a leverage template too: refused when added; a leverage template of
// such a name is read as named, and taken.
TEST_F(TemplatesPageTest, ANameHoldingMarginIsRefusedForACommissionTemplateOnly)
{
    Load(kLibrary, 0);
    ExpectRefusal("Код шаблона не должен содержать \"_Margin\": сервер прочтёт такой шаблон как шаблон плечей");
    RunModal([&] { page->bBtnTemplateAddClick(page->bBtnTemplateAdd); return INT_PTR(0); },
             {TypeInto("edtCode", "N_Margin"), TypeInto("edtDescription", "New"), Click("bAdd")});
    EXPECT_EQ(page->CurrentTemplateCode(), "T1");
    EXPECT_EQ(Section("clN_Margin_Client_Template"), "-");
    // The same name and the same steps, now for a leverage template, with no refusal queued.
    Load(kLibrary, 1);
    RunModal([&] { page->bBtnTemplateAddClick(page->bBtnTemplateAdd); return INT_PTR(0); },
             {TypeInto("edtCode", "N_Margin"), TypeInto("edtDescription", "New"), Click("bAdd")});
    EXPECT_EQ(page->CurrentTemplateCode(), "N_Margin");
    // The section name is the code followed by the kind's own suffix, so _Margin stands in it
    // twice: once from the code N_Margin and once from _Margin_Template.
    EXPECT_EQ(Section("clN_Margin_Margin_Template"), "Clients=|TemplateDescription=New");
}

TEST_F(TemplatesPageTest, AddingAndDeletingTemplates)
{
    Load(kLibrary, 1);
    RunModal([&] { page->bBtnTemplateAddClick(page->bBtnTemplateAdd); return INT_PTR(0); },
             {TypeInto("edtCode", "M0"), TypeInto("edtDescription", "Zero"), Click("bAdd")});
    EXPECT_EQ(page->CurrentTemplateCode(), "M0");
    // M0 sorts before M1 and takes row 1, which moves M1 to row 2 and M2 to row 3. The row numbers
    // below depend on that.
    EXPECT_EQ(Cell(0, 1), "M0");
    EXPECT_EQ(Section("clM0_Margin_Template"), "Clients=|TemplateDescription=Zero");
    // A taken code selects its row.
    ExpectMessageBox(IDOK, "", Cp1251("Такой код шаблона уже используется"));
    RunModal([&] { page->bBtnTemplateAddClick(page->bBtnTemplateAdd); return INT_PTR(0); },
             {TypeInto("edtCode", "M2"), Click("bAdd")});
    EXPECT_EQ(page->strGrdTemplates->Row(), 3);
    // Deleting asks; the row above is selected.
    Select("M2");
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данные по этому шаблону?"));
    page->bBtnTemplateDelClick(page->bBtnTemplateDel);
    EXPECT_NE(Section("clM2_Margin_Template"), "-");
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данные по этому шаблону?"));
    // The No above deleted nothing and left M2 selected, so the second click asks about the same
    // template. M2 was at row 3, and the selection goes to M1 at row 2.
    page->bBtnTemplateDelClick(page->bBtnTemplateDel);
    EXPECT_EQ(Section("clM2_Margin_Template"), "-");
    EXPECT_EQ(page->CurrentTemplateCode(), "M1");
}

} // namespace
} // namespace scrivel::testing

namespace scrivel::testing
{
namespace
{

class TemplateAccountsTest : public TemplatesTest
{
protected:
    void SetUp() override
    {
        TemplatesTest::SetUp();
        std::vector<std::string> lines = kLibrary;
        // Position 5 is the header of T2's section, so a line inserted there becomes the last of
        // T1's. The second insert uses the same position and puts B2 before A1; the grid still
        // lists A1 first, so its order does not come from the file.
        lines.insert(lines.begin() + 5, "A1_TRDACC=SBER,GAZP"); // into T1's section
        lines.insert(lines.begin() + 5, "B2_TRDACC=<ALL>");
        library = lines;
    }
    std::vector<std::string> library;
};

TEST_F(TemplateAccountsTest, TheAccountsGridIsTitledTradingAccountsInBothBuilds)
{
    struct Case
    {
        LANGID language;
        const char* title;
        const char* none;
    };
    for (const Case& c : {Case{kRussian, "Торговые счета", "<нет счетов>"},
                          Case{kEnglish, "Trading accounts", "<no accounts>"}})
    {
        SCOPED_TRACE(c.title);
        UseLanguage(c.language);
        Load(library, 0);
        // Taken anew in each round, after Load, because Load deletes the page the previous grid
        // belonged to. Selecting another template keeps the page, so the reference stays good for
        // the checks on T2.
        vcl::TStringGrid& grid = *page->strGrdTemplateCTA;
        ASSERT_EQ(grid.RowCount(), 3);
        EXPECT_EQ(grid.Cells(0, 0), Cp1251(c.title));
        EXPECT_EQ(grid.Cells(0, 1), "A1");
        EXPECT_EQ(grid.Cells(0, 2), "B2");
        EXPECT_NE(page->memTemplateCTA->Text().find("SBER"), std::string::npos);
        // T2 has no accounts. The title cell then carries the notice, and the memo is disabled
        // because there is no account whose securities it could edit.
        Select("T2");
        EXPECT_EQ(grid.Cells(0, 0), Cp1251(c.none));
        EXPECT_FALSE(page->memTemplateCTA->Enabled());
    }
}

TEST_F(TemplateAccountsTest, AccountsAreAddedAskedForAndDeletedAfterTheQuestion)
{
    Load(library, 0);
    // The accounts sheet as a person opens it: the memo takes the focus.
    page->pcTemplateSomeSecurities->SetActivePage(page->tsTemplateCTA);
    win32ui::testing::PumpMessages();
    vcl::TStringGrid& grid = *page->strGrdTemplateCTA;
    RunModal([&] { page->bBtnTemplateCTAAddClick(page->bBtnTemplateCTAAdd); return INT_PTR(0); },
             {TypeInto("edtValue", "A0"), Click("btnOk")});
    ASSERT_EQ(grid.RowCount(), 4);
    // The new account is sorted in before A1 and selected, and the memo gets the focus, so the
    // securities typed next belong to A0.
    EXPECT_EQ(grid.Cells(0, 1), "A0");
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_TRUE(page->memTemplateCTA->Focused());
    // Securities are written in sorted order with the letter case as typed: "lkoh, gazp" becomes
    // "gazp, lkoh". A1's "SBER,GAZP" is reordered in the same way, although this test never edits
    // it.
    TypeAndLeave(*page->memTemplateCTA, "lkoh, gazp");
    Leave(grid);
    EXPECT_EQ(Section("clT1_Client_Template"), "A0_TRDACC=gazp, lkoh|A1_TRDACC=GAZP, SBER|B2_TRDACC=<ALL>|Clients=C1|"
                                               "CommissionType=1|TemplateDescription=First");
    // Deleting row 3 of 3 selects row 2; No keeps it.
    grid.SetRow(3);
    win32ui::testing::PumpMessages();
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный торговый счёт?"));
    page->bBtnTemplateCTADelClick(page->bBtnTemplateCTADel);
    EXPECT_EQ(grid.RowCount(), 4);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный торговый счёт?"));
    page->bBtnTemplateCTADelClick(page->bBtnTemplateCTADel);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(Section("clT1_Client_Template").find("B2_TRDACC"), std::string::npos);
}

} // namespace
} // namespace scrivel::testing

namespace scrivel::testing
{
namespace
{

class TemplateSwitchesTest : public TemplatesTest
{
};

TEST_F(TemplateSwitchesTest, AThreeWaySwitchShowsAndStoresItsForm)
{
    struct Case
    {
        const char* line; // in M2's section
        const char* combo;
        // Item 0 stands for no key at all, 1 for the value 1 and 2 for the value 0, so the item
        // number is not the stored value. "UseCorrelation=0" is shown as item 2, and choosing item
        // 0 then removes the key.
        int shown;        // item
        int chosen;       // item then chosen
        const char* key;  // the key written after it, with its value, or "" for none
    };
    const Case cases[] = {
        {"", "cBoxTemplatesUseCorrelation", 0, 1, "UseCorrelation=1"},
        {"UseCorrelation=0", "cBoxTemplatesUseCorrelation", 2, 0, ""},
        {"UseCorrelation=1", "cBoxTemplatesUseCorrelation", 1, 2, "UseCorrelation=0"},
        {"", "cBoxTemplateRstrTransfer", 0, 1, "RstrTransfer=1"},
        {"RstrTransfer=0", "cBoxTemplateRstrTransfer", 2, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.combo) + " " + c.line);
        std::vector<std::string> lines = kLibrary;
        // Without a line the section has no key for the switch, which is the global setting, item
        // 0. Inserting an empty string instead would put a blank line into the file.
        if (*c.line)
            lines.insert(lines.begin() + 13, c.line); // after MinMargin=2
        Load(lines, 1);
        Select("M2");
        auto* combo = vcl::testing::ComponentOf<vcl::TComboBox>(*page, c.combo);
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->Items().Count(), 3);
        EXPECT_EQ(combo->Items().Strings(0), Cp1251("Глобальная настройка"));
        EXPECT_EQ(combo->ItemIndex(), c.shown);
        // No handler is called and no focus moved: setting the item has to be enough for the
        // section written next to show the choice.
        combo->SetItemIndex(c.chosen);
        const std::string section = Section("clM2_Margin_Template");
        // A chosen value is looked for inside the section. For the global setting the whole
        // section is compared, so a key left behind with any value would fail the case.
        if (*c.key)
            EXPECT_NE(section.find(c.key), std::string::npos) << section;
        else
            EXPECT_EQ(section, "Clients=|MinMargin=2") << section;
    }
}

} // namespace
} // namespace scrivel::testing
