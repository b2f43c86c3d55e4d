/*
 * Checks which characters the editor's prompts take and what they hand back on OK and on Cancel.
 * The key filters are called directly, one character at a time; the prompts run modally with
 * typed, pasted or cancelled input. A refused character shows as a beep, so the beep log is
 * counted next to the result. The client code delimiter and the clipboard are global and are set
 * by the cases that need them.
 */
#include "DialogFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/EditIQ.h"
#include "dialogs/SmallDialogs.h"
#include "vcl/Clipbrd.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class PromptsTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The log outlives a case; emptied here, the counts below start from zero.
        win32ui::ClearBeepLog();
    }
};

// Empties the input box's edit.
Step ClearValue()
{
    return Inspect<TformInputQuery>([](TformInputQuery& form) { form.edtValue->SetText(""); });
}

TEST_F(PromptsTest, KeyFiltersTakeTheirCharactersAndBeepForTheRest)
{
    // The first filter in the table refuses whatever delimiter is set at the moment, so it is
    // fixed before the filters run.
    SetClientCodeDelimiter(';');
    struct Case
    {
        void (*filter)(char&);
        const char* name;
        const char* typed; // UTF-8
        const char* kept;  // what each typed character becomes, '~' for refused
    };
    // A filter may change a character as well as refuse it: the upper list turns "a." into "A,".
    // Since '~' marks a refusal, it cannot be used as a kept character here.
    const Case cases[] = {
        {&FilterDelimitedCodeKey, "delimited", "aЖ#1 ;=,[]", "aЖ#1~~~~~~"},
        {&FilterSettleTagKey, "settle tag", "ab1-Ж", "AB1~~"},
        {&FilterUpperGroupKey, "upper group", "a-1_", "A-1~"},
        {&FilterUpperCaseListKey, "upper list", "a. ,-б", "A, ,-~"},
        {&FilterGroupKey, "group", "aZ-_", "aZ-~"},
        {&FilterCurrencyKey, "currency", "rU1<>", "RU~<>"},
        {&FilterUpperSecurityKey, "upper security", "a<>*./_+", "A<>*./_~"},
        {&FilterSecurityKey, "security", "aB<+", "aB<~"},
        {&FilterSignedDigitsKey, "signed digits", "-1+a", "-1~~"},
        {&FilterAccountKey, "account", "aZ*+-_/", "aZ*+-_~"},
    };
    for (const Case& c : cases)
    {
        // Typed and kept are compared byte by byte. In UTF-8 a Cyrillic letter takes two bytes and
        // would shift the positions; in code page 1251 each character is one byte.
        const std::string typed = Cp1251(c.typed);
        const std::string kept = Cp1251(c.kept);
        ASSERT_EQ(typed.size(), kept.size()) << c.name;
        std::size_t refused = 0;
        win32ui::ClearBeepLog();
        for (std::size_t i = 0; i < typed.size(); ++i)
        {
            // The filter writes its answer into the key, '\0' for a refusal, so it works on a
            // copy.
            char key = typed[i];
            c.filter(key);
            const char expected = kept[i] == '~' ? '\0' : kept[i];
            EXPECT_EQ(key, expected) << c.name << " at " << i;
            refused += expected == '\0' ? 1 : 0;
        }
        // One beep for each refusal: "ab1-Ж" for the settle tag loses two characters and beeps
        // twice.
        EXPECT_EQ(win32ui::BeepLog().size(), refused) << c.name;
        // The control keys always pass.
        for (const int control : {3, 8, 13, 22, 24})
        {
            char key = static_cast<char>(control);
            c.filter(key);
            EXPECT_EQ(key, static_cast<char>(control)) << c.name;
        }
    }
}

TEST_F(PromptsTest, SettleTagIsUpperCasedAndTheHyphenBeeps)
{
    AnsiString result;
    // The prompt answers through its last argument. The comma drops the call's own value and gives
    // RunModal the INT_PTR it expects.
    RunModal([&] { return InputSettleTag("Tag", "Enter tag", "", result), INT_PTR(0); },
             {TypeInto("edtValue", "ab1-"), Click("btnOk")});
    EXPECT_EQ(result, "AB1");
    EXPECT_EQ(win32ui::BeepLog().size(), 1u);
}

TEST_F(PromptsTest, ClientCodeRefusesTheDelimiterAndTheBlankAndTheTemplateCodeAfterIt)
{
    AnsiString result;
    RunModal([&] { return InputClientCode("Client", "Code", "", ';', result), INT_PTR(0); },
             {TypeInto("edtValue", Cp1251("Ж; 1")), Click("btnOk")});
    // Of "Ж; 1" the semicolon and the blank are refused, one beep each.
    EXPECT_EQ(result, Cp1251("Ж1"));
    EXPECT_EQ(win32ui::BeepLog().size(), 2u);
    // The delimiter passed to the prompt stays set after it closes. The template dialog below is
    // given none and still refuses the semicolon.
    EXPECT_EQ(ClientCodeDelimiter(), ';');

    AnsiString code;
    AnsiString description;
    RunModal([&] { return INT_PTR(InputNewTemplate(false, code, description)); },
             {TypeInto("edtCode", "T;1"), Click("bAdd")});
    EXPECT_EQ(code, "T1");
}

TEST_F(PromptsTest, APasteTakesOnlyWhatTypingWould)
{
    // Ж, 1 and 2 are kept; the semicolon, the blank and the equals sign beep. The line break at
    // the end is dropped without a beep, hence three and not five.
    Clipboard()->SetAsText(Cp1251("Ж;1 =2\r\n"));
    AnsiString result;
    RunModal([&] { return InputClientCode("Client", "Code", "", ';', result), INT_PTR(0); },
             {[](HWND modal)
              {
                  auto* form = dynamic_cast<TformInputQuery*>(TControl::FromHandle(modal));
                  ASSERT_NE(form, nullptr);
                  form->edtValue->SetFocus();
                  // Ctrl+V reaches an edit as the character 22. Posting it takes the way of a real
                  // key press instead of calling a paste method.
                  PostMessageA(form->edtValue->Handle(), WM_CHAR, 22, 0);
              },
              Click("btnOk")});
    EXPECT_EQ(result, Cp1251("Ж12"));
    EXPECT_EQ(win32ui::BeepLog().size(), 3u);
}

TEST_F(PromptsTest, CancelledPromptsKeepWhatTheyStartedFrom)
{
    AnsiString security;
    RunModal([&] { return InputSecurityCode("Security", "Code", "  SBER ", false, security), INT_PTR(0); },
             {Click("btnCancel")});
    // Even a cancelled prompt hands back the start text trimmed.
    EXPECT_EQ(security, "SBER");

    AnsiString group = "OLD";
    RunModal([&] { return InputGroupCode("Group", "Name", "G1", true, group), INT_PTR(0); }, {Click("btnCancel")});
    // Here Cancel leaves an empty code, neither the G1 it was given nor the former OLD.
    EXPECT_EQ(group, "");

    // The currency starts from the result, not from the default.
    AnsiString currency = "usd";
    RunModal([&] { return InputCurrencyCode("Currency", "Code", "EUR", false, currency), INT_PTR(0); },
             {Inspect<TformInputQuery>([](TformInputQuery& f) { EXPECT_EQ(f.edtValue->Text(), "usd"); }),
              Click("btnCancel")});
    EXPECT_EQ(currency, "usd");
}

TEST_F(PromptsTest, AnAnswerIsTrimmedAndCutToTheCodesLength)
{
    AnsiString account;
    // The start text is shown with its blanks and trimmed only in the result.
    RunModal([&] { return InputTradingAccount("Account", "Code", " L01 ", account), INT_PTR(0); },
             {Inspect<TformInputQuery>(
                  [](TformInputQuery& f)
                  {
                      EXPECT_EQ(f.edtValue->Text(), " L01 ");
                      EXPECT_EQ(f.edtValue->MaxLength(), 12);
                      EXPECT_EQ(f.Caption(), "Account");
                      EXPECT_EQ(f.lblPrompt->Caption(), "Code");
                  }),
              Click("btnOk")});
    EXPECT_EQ(account, "L01");
}

TEST_F(PromptsTest, RangedIntegerAsksAgainUntilTheNumberFits)
{
    struct Case
    {
        LANGID language;
        const char* message;
        const char* answer;
    };
    // Both passes type 007, but the result depends on the language: Russian gives the number, 7,
    // English the text as typed.
    for (const Case& c : {Case{kRussian, "Неверное значение:  300 (значение должно быть в диапазоне от 0 до 255)!", "7"},
                          Case{kEnglish, "Invalid value:  300 (value must be in the range 0 to 255)!", "007"}})
    {
        UseLanguage(c.language);
        win32ui::ClearMessageBoxLog();
        ExpectMessageBox(IDOK, "", Cp1251(c.message));
        AnsiString result = "old";
        // All the steps belong to one call: 300 exceeds 255, the message comes, and the prompt
        // asks again with 300 still in it. That fills the three characters allowed, so the edit is
        // emptied before 007 is typed.
        RunModal([&] { return InputRangedInteger("Kind", "Number", 0, 255, result), INT_PTR(0); },
                 {Inspect<TformInputQuery>([](TformInputQuery& f) { EXPECT_EQ(f.edtValue->MaxLength(), 3); }),
                  TypeInto("edtValue", "300"), Click("btnOk"),
                  Inspect<TformInputQuery>([](TformInputQuery& f) { EXPECT_EQ(f.edtValue->Text(), "300"); }),
                  ClearValue(), TypeInto("edtValue", "007"), Click("btnOk")});
        EXPECT_EQ(result, c.answer);
        ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
        EXPECT_EQ(win32ui::MessageBoxLog()[0].text, Cp1251(c.message));
    }
}

TEST_F(PromptsTest, RangedIntegerEndsEmptyOnAnEmptyAnswerOrCancel)
{
    AnsiString result = "old";
    // An empty answer ends the prompt although it is no number within the bounds; no message box
    // comes.
    RunModal([&] { return InputRangedInteger("Kind", "Number", 0, 255, result), INT_PTR(0); }, {Click("btnOk")});
    EXPECT_EQ(result, "");
    result = "old";
    RunModal([&] { return InputRangedInteger("Kind", "Number", 0, 255, result), INT_PTR(0); },
             {TypeInto("edtValue", "5"), Click("btnCancel")});
    EXPECT_EQ(result, "");
    // Without bounds any integer of up to 12 characters passes.
    RunModal([&] { return InputRangedInteger("Kind", "Number", -1, -1, result), INT_PTR(0); },
             {Inspect<TformInputQuery>([](TformInputQuery& f) { EXPECT_EQ(f.edtValue->MaxLength(), 12); }),
              TypeInto("edtValue", "-2147483648"), Click("btnOk")});
    EXPECT_EQ(result, "-2147483648");
}

TEST_F(PromptsTest, RadioChoiceOffersTheItemsWithTheFirstChosen)
{
    // The carriage return parts the items, so this text makes two radio buttons.
    const AnsiString items = Cp1251("Класс\rГруппа");
    // 99 is no possible answer for two items, so the values checked below must come from the call.
    int chosen = 99;
    RunModal([&] { return INT_PTR(chosen = SelectRadioChoice("Add", "Type", items, nullptr)); },
             {Inspect<TformRadioChoice>(
                  [](TformRadioChoice& f)
                  {
                      ASSERT_EQ(f.rGrpChoice->Items().Count(), 2);
                      EXPECT_EQ(f.rGrpChoice->Items().Strings(1), Cp1251("Группа"));
                      EXPECT_EQ(f.rGrpChoice->ItemIndex(), 0);
                      // The buttons lie below the group and inside the form.
                      EXPECT_GE(f.btnOk->Top(), f.rGrpChoice->Top() + f.rGrpChoice->Height() + 16);
                      EXPECT_LE(f.btnCancel->Left() + f.btnCancel->Width(), f.ClientWidth());
                      EXPECT_LE(f.btnCancel->Top() + f.btnCancel->Height(), f.ClientHeight());
                  }),
              Click("btnCancel")});
    // Cancel gives -1 although the first item was chosen when the form closed.
    EXPECT_EQ(chosen, -1);
    RunModal([&] { return INT_PTR(chosen = SelectRadioChoice("Add", "Type", items, nullptr)); },
             {Inspect<TformRadioChoice>([](TformRadioChoice& f) { f.rGrpChoice->SetItemIndex(1); }),
              Click("btnOk")});
    EXPECT_EQ(chosen, 1);
}

} // namespace
} // namespace scrivel::testing
