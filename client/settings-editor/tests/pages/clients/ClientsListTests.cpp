// The client list of the clients page: adding, typing and committing
// codes, deleting, the template link, renaming and the import of
// client-to-template assignments.
#include <fstream>

#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "PageSteps.h"
#include "model/ClientIndex.h"
#include "model/Indexes.h"
#include "win32ui/Input.h"

using win32ui::testing::ExpectFileDialog;

namespace scrivel::testing
{
namespace
{

// Each test fills the model with clients and templates before Mount, so the page starts from those
// records, and then works the page's own controls. Results are compared in up to three places: the
// rows of the grid, the records of the model and the text of the settings sections. A message box
// or dialog is announced before the action that opens it, and messages are pumped after a click so
// that the checks see the finished state.
class ClientsListTest : public ClientsPageTest
{
protected:
    void AddThroughButton(const std::string& code)
    {
        // The click opens a modal dialog, so the steps that fill and close it go in with the
        // click; nothing after this line could reach the dialog while it is open.
        ClickModal(*page->bBtnClientsAdd, {TypeInto("edtValue", code), Click("btnOk")});
        win32ui::testing::PumpMessages();
    }
};

// The cases share one page and run in order: both repeats of ABC are refused, then abc is added
// beside it. Codes therefore differ by case alone, and the grid ends with the title, ABC and abc.
TEST_F(ClientsListTest, AddRefusesACodeShownAlreadyAndTakesAnotherCase)
{
    AddClient("ABC");
    Mount();
    struct Case
    {
        const char* name;
        LANGID language;
        const char* code;
        const char* message; // empty: added
    };
    const Case cases[] = {
        {"repeat", kRussian, "ABC", "Клиент с кодом ABC уже существует!"},
        {"repeat, English", kEnglish, "ABC", "Client with a code ABC already exists!"},
        {"other case", kRussian, "abc", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLanguage(c.language);
        // The empty message of the added case goes through the same call, so refusal and success
        // share one path.
        ExpectRefusal(c.message);
        AddThroughButton(c.code);
    }
    // The title row and the caption below are compared with Russian texts, so the language is set
    // here whichever case ran last.
    UseLanguage(kRussian);
    EXPECT_EQ(Rows(*page->strGrdClients), (std::vector<std::string>{Cp1251("Коды клиентов"), "ABC", "abc"}));
    // A client just added becomes the current one, without a selection by the test.
    EXPECT_EQ(page->CurrentClientCode(), "abc");
    EXPECT_EQ(page->lblClientInfoTitle->Caption(), Cp1251("Данные по клиенту с кодом: abc"));
    EXPECT_NE(model->FastClientGeneral->FindByCode("abc"), nullptr);
}

// Characters are refused while they are typed, before any commit. The last case is the
// counterproof: "c" after "AB" gives "ABc", so the other cases do not pass merely because typing
// fails to arrive. Twelve characters are still kept whole.
TEST_F(ClientsListTest, ACodeCellRefusesWhatWouldNotNameAClient)
{
    AddClient("A");
    Mount();
    vcl::TStringGrid& grid = *page->strGrdClients;
    struct Case
    {
        const char* name;
        const char* start;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"a 13th character", "ABCDEFGHIJKL", "M", "ABCDEFGHIJKL"},
        {"a blank", "AB", " ", "AB"},
        {"the host's delimiter", "AB", "|", "AB"},
        {"the value separator", "AB", ";", "AB"},
        {"a key sign", "AB", "=", "AB"},
        {"a letter", "AB", "c", "ABc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EditCell(grid, 0, 1, c.start);
        // The caret goes behind the last character, so the typed one is appended: for "AB" it
        // stands at 2. With the whole text selected, an accepted character would replace it
        // instead.
        grid.InplaceEditor()->SetSelStart(static_cast<int>(std::string(c.start).size()));
        win32ui::input::Type(grid.InplaceEditor()->Handle(), c.typed);
        win32ui::testing::PumpMessages();
        EXPECT_EQ(grid.InplaceEditor()->Text(), c.kept);
        // Each case commits the client's own code again, so the next one starts from the same
        // single row and the final check can expect just "A".
        grid.InplaceEditor()->SetText("A");
        Press(grid, VK_RETURN);
    }
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("Коды клиентов"), "A"}));
}

// An emptied code means deletion, and the key decides whether it is asked about: Enter deletes
// without a question, Escape asks first.
TEST_F(ClientsListTest, AnEmptiedCodeGoesOnEnterAtOnceAndOnEscapeAfterTheQuestion)
{
    AddClient("A");
    AddClient("B");
    AddClient("C");
    Mount();
    vcl::TStringGrid& grid = *page->strGrdClients;
    // Row 0 is the title, so row 2 is B. Once it is gone the selection stands on row 1, which is
    // A.
    EditCell(grid, 0, 2, "");
    Press(grid, VK_RETURN);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("Коды клиентов"), "A", "C"}));
    EXPECT_EQ(model->FastClientGeneral->FindByCode("B"), nullptr);
    EXPECT_EQ(grid.Row(), 1);

    // Row 2 is now C. Answering No must keep C's code in the grid, although the cell was emptied,
    // and must close the editor.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данные по этому клиенту?"));
    EditCell(grid, 0, 2, "");
    Press(grid, VK_ESCAPE);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("Коды клиентов"), "A", "C"}));
    EXPECT_FALSE(grid.EditorMode());

    // The last rows go one by one; an empty list keeps its title row only.
    for (int i = 0; i < 2; ++i)
    {
        ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данные по этому клиенту?"));
        // Row 1 is the first client in both passes: A goes first, then C moves up into its place.
        // Each deletion asks its own question, so the answer is announced inside the loop.
        grid.FocusCell(0, 1);
        page->bBtnClientsDel->Click();
        win32ui::testing::PumpMessages();
    }
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("Коды клиентов")}));
    // With no client left the grid can only stand on the title row, which must not be taken for a
    // client: the current index is -1 and the caption says that none is chosen.
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(page->CurrentClientIndex(), -1);
    EXPECT_EQ(page->lblClientInfoTitle->Caption(), Cp1251("Код клиента не выбран"));
    EXPECT_EQ(model->FastClientGeneral->GetCount(), 0);
}

// B, in row 2, is renamed to the code that row 1 already has. The refusal leaves the model
// untouched and the editor open, so the user can correct the text.
TEST_F(ClientsListTest, ARepeatedRenameKeepsTheEditOpen)
{
    AddClient("A");
    AddClient("B");
    Mount();
    vcl::TStringGrid& grid = *page->strGrdClients;
    EditCell(grid, 0, 2, "A");
    // The second pass presses Enter without opening the cell again; it works only because the
    // first refusal left the edit open with "A" still in it.
    for (LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        ExpectMessageBox(
            IDOK, "", language == kRussian ? Cp1251("Код клиента A уже существует!") : "Client code A already exists!");
        Press(grid, VK_RETURN);
        EXPECT_TRUE(grid.EditorMode());
        EXPECT_EQ(model->FastClientGeneral->FindByCode("B")->Code.str(), "B");
    }
    // The client's own code is no repeat, so this commit expects no message.
    grid.InplaceEditor()->SetText("B");
    Press(grid, VK_RETURN);
}

TEST_F(ClientsListTest, LinkingToATemplateShowsItsValuesReadOnlyAndUnlinkingGivesDefaults)
{
    // The client's 3 and the template's 7 differ, so the "7" shown after linking can only come
    // from the template.
    AddClient("ABC").BrokerCommission = 3;
    AddTemplate("T1").BrokerCommission = 7;
    Mount();
    Select("ABC");
    vcl::TComboBox& combo = *page->cBoxTemplateGeneral;
    EXPECT_EQ(combo.Items().Strings(0), Cp1251("  без шаблона  "));
    EXPECT_EQ(combo.ItemIndex(), 0);
    combo.SetItemIndex(combo.Items().IndexOf("T1"));
    // The change handler is called by hand, as the test sets the index itself instead of choosing
    // from the list.
    page->cBoxTemplateGeneralChange(&combo);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(page->edtClientBrokerComis->Text(), "7");
    EXPECT_FALSE(page->edtClientBrokerComis->Enabled());
    EXPECT_FALSE(page->cBoxClientComisType->Enabled());
    EXPECT_FALSE(page->pnlClientAllowedSec->Enabled());
    // A linked client has no section of its own; the link is written in the template's section as
    // Clients=ABC.
    EXPECT_FALSE(HasSection("clABC"));
    EXPECT_EQ(model->FastTemplateGeneral->FindByCode("T1")->Clients->Strings(0), "ABC");
    EXPECT_NE(Section("clT1_Client_Template").find("Clients=ABC"), std::string::npos);

    combo.SetItemIndex(0);
    page->cBoxTemplateGeneralChange(&combo);
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(page->edtClientBrokerComis->Enabled());
    // Unlinking does not bring back the 3 the client had before. The record starts from defaults,
    // where the commission is -1 and the edit shows it as empty text.
    EXPECT_EQ(page->edtClientBrokerComis->Text(), "");
    EXPECT_EQ(model->FastClientGeneral->FindByCode("ABC")->BrokerCommission, -1);
    EXPECT_EQ(model->FastTemplateGeneral->FindByCode("T1")->Clients->Count(), 0);
}

// B1 is in the grid only because the template lists it. Its code is also part of a margin
// section's name, so a rename has to rewrite the template's list and move that section as well.
TEST_F(ClientsListTest, ARenameReachesTheTemplateListsAndTheMarginRecordsOfEveryKind)
{
    AddTemplate("T1", {"B1"});
    model->FastClientMarginLimitKind = std::make_unique<TFastDEClientMarginLimitKind>(16);
    // The margin entry is found by client code and limit kind together; here B1 and kind 1, which
    // become the section clB1_Margin_LimitKind_1.
    TMarginLimitKindEntry* kinds = model->FastClientMarginLimitKind->FindOrAdd("B1", 1);
    TDEClientMargin* margin = NewClientMargin("B1", 1);
    margin->MinMargin = 5;
    kinds->rows.Add(margin);
    Mount();
    vcl::TStringGrid& grid = *page->strGrdClients;
    EditCell(grid, 0, 1, "Z9");
    Press(grid, VK_RETURN);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("Коды клиентов"), "Z9"}));
    EXPECT_NE(Section("clT1_Client_Template").find("Clients=Z9"), std::string::npos);
    EXPECT_EQ(Section("clZ9_Margin_LimitKind_1"), "MinMargin=5");
    // The old section must go too, otherwise the settings would keep a margin for a code that no
    // client has.
    EXPECT_FALSE(HasSection("clB1_Margin_LimitKind_1"));
}

// Import files are written to the test folder and handed to the page through the expected file
// dialog. The report box is announced by each test before it calls Import, because its text
// depends on the case.
class ClientsImportTest : public ClientsListTest
{
protected:
    std::string WriteFile(const std::string& text)
    {
        const std::string path = win32ui::testing::TestFolder() + "/import.txt";
        // Binary mode keeps "\r\n" as written; text mode on Windows would make it "\r\r\n". The
        // stream is a temporary that closes at the end of the statement, so the file is complete
        // before the page opens it. Each call overwrites the previous file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void Import(const std::string& path)
    {
        // The answer to the file dialog must be in place before the click that opens it.
        ExpectFileDialog(path);
        page->bBtnClientTemplateImport->Click();
        win32ui::testing::PumpMessages();
    }
};

// All 25 lines name a template that does not exist, so every line is counted as handled and as
// skipped. The report names the first 19 codes and ends with ", ...".
TEST_F(ClientsImportTest, LinesNamingMissingTemplatesAreCountedAndListed)
{
    AddTemplate("T1");
    Mount();
    std::string text;
    for (int i = 1; i <= 25; ++i)
        text += "C" + std::to_string(i) + "=NOPE\r\n";
    std::string listed;
    // Builds "C1, C2" and so on up to C19; the separator goes before each code but the first.
    for (int i = 1; i <= 19; ++i)
        listed += (i > 1 ? ", C" : "C") + std::to_string(i);
    for (LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        const std::string expected =
            language == kRussian
                ? Cp1251("Всего обработано 25 клиентов.\rВключены в шаблоны 0 клиентов.\rПереведены в "
                         "другие шаблоны 0 клиентов.\rПропущено 25 клиентов, так как не найденны "
                         "указанные для них шаблоны\rИтого были пропущены следующие клиенты: ") +
                      listed + ", ..."
                : "Totally handled 25 clients.\rIncluded in templates 0 clients.\rTransferred to other "
                  "templates 0 clients.\r25 clients skipped as templates indicated for them have not "
                  "been found\rTotally, the following clients have been missed: " +
                      listed + ", ...";
        // The log is emptied for each language, so the size of 1 and the entry at index 0 belong
        // to this import.
        win32ui::ClearMessageBoxLog();
        ExpectMessageBox(IDOK);
        Import(WriteFile(text));
        ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
        // The box breaks its long line where it needs.
        std::string shown = win32ui::MessageBoxLog()[0].text;
        // Only the pair "\r\n" is taken out. The single "\r" between the sentences belongs to the
        // message and is part of the expected text.
        for (std::size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n"))
            shown.erase(at, 2);
        EXPECT_EQ(shown, expected);
    }
    // Only the title row is left: a skipped line does not create its client.
    EXPECT_EQ(Rows(*page->strGrdClients).size(), 1u);
}

// Both cases work on the same model, so the second starts with A still in T1, as the first leaves
// it.
TEST_F(ClientsImportTest, LinesLinkTheirClientsAndCountWhatMoved)
{
    AddTemplate("T1", {"A"});
    AddTemplate("T2");
    Mount();
    struct Case
    {
        const char* name;
        const char* file;
        const char* report;
        const char* t1;
        const char* t2;
    };
    // In the second file "B = T1" loses the blanks around the sign and adds the new client B.
    // "=T2" has no code and "nothing" has no sign, so neither is counted. A moves from T1 to T2.
    // That makes 2 handled, 1 included and 1 transferred.
    const Case cases[] = {
        {"a code that cannot name a client is skipped", "X;Y=T1\r\n",
         "Всего обработано 1 клиентов.\rВключены в шаблоны 0 клиентов.\rПереведены в другие шаблоны 0 "
         "клиентов.\rПропущено 1 клиентов, так как не найденны указанные для них шаблоны\rИтого были пропущены "
         "следующие клиенты: X;Y",
         "A", ""},
        {"a new and a moved client; lines without a code are no lines", "B = T1\r\n=T2\r\nA=T2\r\nnothing\r\n",
         "Всего обработано 2 клиентов.\rВключены в шаблоны 1 клиентов.\rПереведены в другие шаблоны 1 клиентов.", "B",
         "A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectMessageBox(IDOK, "", Cp1251(c.report));
        Import(WriteFile(c.file));
        EXPECT_EQ(Lines(*model->FastTemplateGeneral->FindByCode("T1")->Clients), c.t1);
        EXPECT_EQ(Lines(ClientListOf(*model->FastTemplateGeneral->FindByCode("T2"))), c.t2);
    }
    // The skipped code must not turn up as the name of a settings section either.
    EXPECT_FALSE(HasSection("clX;Y"));
    EXPECT_EQ(Rows(*page->strGrdClients), (std::vector<std::string>{Cp1251("Коды клиентов"), "A", "B"}));
}

// An unreadable file is told in one message box, while a cancelled dialog is expected to pass
// without one. T1 keeps its client through both.
TEST_F(ClientsImportTest, AFileThatCannotBeReadChangesNothingAndCancelDoesNothing)
{
    AddTemplate("T1", {"A"});
    Mount();
    ExpectMessageBox(IDOK);
    Import(win32ui::testing::TestFolder() + "/missing/none.txt");
    win32ui::testing::ExpectCancelledDialog();
    page->bBtnClientTemplateImport->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Lines(*model->FastTemplateGeneral->FindByCode("T1")->Clients), "A");
}

// The old codes are deleted only once the file has proved to hold a usable line; a file without
// one must not empty the lists.
TEST_F(ClientsImportTest, DeletingFirstNeedsOneGoodLine)
{
    AddTemplate("T1", {"A", "B"});
    Mount();
    page->cDeleteClientCodeBeforeImport->SetChecked(true);
    ExpectMessageBox(IDOK, "", Cp1251("Файл импорта не содержит корректных данных!"));
    // The line is well formed, but its template does not exist, so it does not count as correct
    // data, and A and B both stay.
    Import(WriteFile("A=NOPE\r\n"));
    EXPECT_EQ(Lines(*model->FastTemplateGeneral->FindByCode("T1")->Clients), "A|B");
    // A counts as transferred although it was in T1 already, and the one deletion is B, which the
    // file does not name.
    ExpectMessageBox(IDOK, "",
                     Cp1251("Всего обработано 1 клиентов.\rВключены в шаблоны 0 клиентов.\rПереведены в другие "
                            "шаблоны 1 клиентов.\rБыло удалено 1 клиентов."));
    Import(WriteFile("A=T1\r\n"));
    EXPECT_EQ(Lines(*model->FastTemplateGeneral->FindByCode("T1")->Clients), "A");
}

} // namespace
} // namespace scrivel::testing
