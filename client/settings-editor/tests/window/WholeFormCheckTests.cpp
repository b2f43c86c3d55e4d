/*
 * Checks CheckWholeForm, which goes over a settings library and returns nothing when it passes, or
 * a failure with a message and a place in the form. Most tests are tables: a case fills a library
 * through the Fill builders, Run hands it to the check with the node the user is on, and
 * ExpectOutcome compares the result. Where turns the place into one line of text, so a case can
 * state it as a plain string. Two tests work on one library step by step instead, each step
 * relying on what the earlier ones left, and another takes its libraries from settings file lines
 * through Read.
 */
#include <functional>
#include <optional>
#include <string>

#include "WindowLogicFixture.h"
#include "window/WholeFormCheck.h"

namespace scrivel::testing
{
namespace
{

// Where a failure sends the user, its fields at their defaults left out.
std::string Where(const TWholeFormFailure& f)
{
    // The node is always printed. "kept" means the check leaves the user on the current node,
    // "shown" that it switches to the named one.
    std::string text = "node " + std::to_string(f.node) + (f.showNode ? " shown" : " kept");
    // The page number has no unset value of its own to test, so it is printed only along with a
    // page control: page 0 of pgCommonOptions gives "pgCommonOptions:0".
    if (!f.pageControl.empty())
        text += " " + f.pageControl + ":" + std::to_string(f.page);
    // The row is named by its text, not its index, so a case can tell which of two templates is
    // meant, such as strGrdTemplates[007] against strGrdTemplates[7].
    if (!f.rowGrid.empty())
        text += " " + f.rowGrid + "[" + f.rowText + "]";
    if (!f.control.empty())
        text += " focus " + f.control;
    // A negative number means no row. Zero is a real value here and would be printed, and the same
    // holds for the edit column below.
    if (f.row >= 0)
        text += " row " + std::to_string(f.row);
    if (f.editColumn >= 0)
        text += " edit " + std::to_string(f.editColumn);
    if (!f.leverageValue.empty())
        text += " leverage " + f.leverageValue;
    return text;
}

// Common ending of the messages about a client, template or board group scale that doesn't start
// at 0. The \r is part of the expected text, which is compared whole.
const std::string kTail = "отсутствует начальное значение:\rпервой позицией должно идти нулевое значение суммы";

// One row of a test table. The text pointers are not owned, so the strings behind them must live
// until Run returns.
struct Case
{
    const char* name;
    // Gets the fixture as well as the library, because clients and templates are added through the
    // fixture while the other settings are set on the library itself.
    std::function<void(WindowLogicTest&, TOptDealer&)> fill;
    // The node the user is on when the check starts. It can change the expected place while the
    // message stays the same.
    int selectedNode;
    const char* message; // UTF-8; null when the check passes
    // Expected output of Where, compared byte for byte with no conversion. Not read when the
    // message is null.
    const char* where;
};

class WholeFormCheckTest : public WindowLogicTest
{
protected:
    // Cases share no data: each fills the library it gets from Fresh. They rely on that, as the
    // passing board group cases come after ones that added failing groups.
    void Run(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
        {
            // Adds the case name to a failure report. Without it a failure would point only at the
            // shared lines of ExpectOutcome.
            SCOPED_TRACE(c.name);
            TOptDealer& model = Fresh();
            c.fill(*this, model);
            // An ASSERT that fails in ExpectOutcome leaves only that function, so the loop still
            // goes on to the next case.
            ExpectOutcome(CheckWholeForm(model, c.selectedNode), c.message, c.where);
        }
    }
    // No failure when the message is null, else the failure with the
    // message (UTF-8) at the place.
    static void ExpectOutcome(const std::optional<TWholeFormFailure>& failure, const char* message, const char* where)
    {
        if (message == nullptr)
        {
            // The streamed text is evaluated only when the expectation fails, which is just when a
            // failure is present, so the empty optional is not dereferenced.
            EXPECT_FALSE(failure.has_value()) << failure->message;
            return;
        }
        // Must be an ASSERT: the lines below dereference the optional, so the function has to stop
        // here when it is empty.
        ASSERT_TRUE(failure.has_value());
        // The case text is UTF-8 and the check answers in code page 1251, so the expected side is
        // converted first.
        EXPECT_EQ(failure->message, Cp1251(message));
        EXPECT_EQ(Where(*failure), where);
    }
};

// The builders the cases use.
struct Fill
{
    // Adds the general entry of a client, which carries the commission mode. A client given only a
    // ClientScale has no such entry, and the cases use that difference.
    static TDEClient& Client(WindowLogicTest& t, const std::string& code, int commissionType)
    {
        TDEClient& c = t.AddClient(code);
        c.CommissionType = commissionType;
        return c;
    }
    static void ClientScale(WindowLogicTest& t, TOptDealer& m, const std::string& code,
                            std::initializer_list<double> amounts)
    {
        // The amounts become the rows of the scale stored under the code; the first one decides
        // whether the scale starts at zero. The fixture isn't needed here, and the cast below
        // keeps the compiler from warning about it.
        WholeFormCheckTest::AddScale(*m.FastClientComisScale, code, amounts);
        (void)t;
    }
    // Returns the stored entry by reference, so a case can go on to set further fields, such as
    // CommissionType, on the template in the library.
    static TDEClient& Template(WindowLogicTest& t, const std::string& code, const std::string& description = "",
                               const std::string& leverage = "")
    {
        TDEClient& c = t.AddTemplate(code);
        c.TemplateDescription = Cp1251(description.c_str());
        // The flag follows from the list: passing leverage values turns it on, passing none leaves
        // it off. A case that wants a list with the flag off has to reset the flag afterwards.
        c.HasIncludeClientsWithLeverage = !leverage.empty();
        c.IncludeClientsWithLeverage = leverage;
        return c;
    }
    // Adds a template of the second kind, whose failures are shown on node 13. The flag is set
    // unconditionally, unlike in Template.
    static void LeverageTemplate(TOptDealer& m, const std::string& code, const std::string& leverage)
    {
        auto margin = std::make_unique<TDEClientMargin>();
        margin->Code = code;
        margin->HasIncludeClientsWithLeverage = true;
        margin->IncludeClientsWithLeverage = leverage;
        // The library takes ownership; the local pointer is empty from here on.
        m.TemplateMargins.push_back(std::move(margin));
    }
    // Adds a template of the third kind, kept in a list of its own, so its leverage values are
    // compared apart from those of the other two kinds.
    static void RestrictionTemplate(TOptDealer& m, const std::string& code, const std::string& leverage)
    {
        std::unique_ptr<TDEClientRestriction> restriction(NewClientRestriction());
        restriction->Code = code;
        restriction->HasIncludeClientsWithLeverage = true;
        restriction->IncludeClientsWithLeverage = leverage;
        m.RestrictionTemplates.push_back(std::move(restriction));
    }
    // An empty amount list makes a group with no rows, which is a failure for an ordinary group
    // and accepted for the default one.
    static void BoardGroup(TOptDealer& m, const std::string& name, std::initializer_list<double> amounts,
                           bool isDefault = false)
    {
        auto group = std::make_unique<TBoardCommissionGroup>();
        group->name = Cp1251(name.c_str());
        group->isDefault = isDefault ? 1 : 0;
        WholeFormCheckTest::SetRows(group->rows, amounts);
        m.CommissionScaleBoards.push_back(std::move(group));
    }
};

void Nothing(WindowLogicTest&, TOptDealer&)
{
}

TEST_F(WholeFormCheckTest, AnEmptyLibraryPasses)
{
    // Baseline for the other tests: a library nobody has filled breaks no rule, so a failure
    // elsewhere comes from what the case put in.
    Run({{"defaults", Nothing, 0, nullptr, ""}});
}

TEST_F(WholeFormCheckTest, ShareOfSecuritiesInAssets)
{
    // The inner lambda copies the value, since it runs later inside Run, when the parameter of the
    // outer one is gone.
    auto percent = [](double value)
    { return [value](WindowLogicTest&, TOptDealer& m) { m.MaxSecurityAssetPercent = value; }; };
    const char* message = "Недопустимое значение доли бумаг в обеспечении!\rДопустимые значения: 50% - 100%";
    const char* where = "node 22 shown focus edtMaxSecurityAssetPercent";
    // Both bounds are allowed: 50 and 100 pass, while a hundredth outside fails. The failing cases
    // start from nodes 0 and 5 and still lead to the same place.
    Run({{"49.99", percent(49.99), 0, message, where},
         {"100.01", percent(100.01), 5, message, where},
         {"50", percent(50), 0, nullptr, ""},
         {"100", percent(100), 0, nullptr, ""}});
}

TEST_F(WholeFormCheckTest, DefaultCommissionScale)
{
    // The switch makes the library's scale mandatory, and a missing scale and one with a wrong
    // start have different messages and places. For amounts 100 and 200 the place is row 1, the
    // row of the first amount.
    Run({{"switch on, no rows", [](WindowLogicTest&, TOptDealer& m) { m.UseCommissionScale = true; }, 3,
          "Вы установили флажок \"Использовать шкалу комиссии\", но\rне установили шкалу комиссии. Или уберите флажок "
          "или установите шкалу",
          "node 0 shown pgCommonOptions:0 focus cBoxUseCommissionScale"},
         {"first amount 100",
          [](WindowLogicTest&, TOptDealer& m)
          {
              m.UseCommissionScale = true;
              WholeFormCheckTest::SetRows(m.CommissionScale, {100, 200});
          },
          0, "В шкале комиссии отсутствует начальное значение:\rпервой позицией должно идти нулевое значение суммы",
          "node 0 shown focus strGrdComisScale row 1"},
         {"starts at 0",
          [](WindowLogicTest&, TOptDealer& m)
          {
              m.UseCommissionScale = true;
              WholeFormCheckTest::SetRows(m.CommissionScale, {0, 200});
          },
          0, nullptr, ""},
         // Off, the library's own scale is not looked at.
         {"switch off", [](WindowLogicTest&, TOptDealer& m) { WholeFormCheckTest::SetRows(m.CommissionScale, {100}); },
          0, nullptr, ""}});
}

TEST_F(WholeFormCheckTest, ClientScalesOfModeTwoStartAtZero)
{
    // Builds a fill for client K1 with a scale from 100, so the cases differ only in the
    // commission mode and the node the user is on.
    auto clientAt100 = [](int mode)
    {
        return [mode](WindowLogicTest& t, TOptDealer& m)
        {
            Fill::Client(t, "K1", mode);
            Fill::ClientScale(t, m, "K1", {100, 500});
        };
    };
    const std::string message = "В шкале комиссии для клиента с кодом K1 " + kTail;
    // One failing scale has three expected places. From node 5 the user is taken to node 7 and no
    // control is named; on node 0 the user stays, with the focus in strGrdComisScale; on node 7
    // the user stays, and K1's row is picked as well.
    Run({{"mode 2 from node 5", clientAt100(2), 5, message.c_str(), "node 7 shown"},
         {"mode 2 on node 0", clientAt100(2), 0, message.c_str(), "node 0 kept focus strGrdComisScale row 1"},
         {"mode 2 on node 7", clientAt100(2), 7, message.c_str(),
          "node 7 kept strGrdClients[K1] focus strGrdClientComisScale row 1"},
         {"mode 1", clientAt100(1), 7, nullptr, ""},
         // Without a general entry the client follows the library's switch.
         {"no entry, switch on",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              m.UseCommissionScale = true;
              // The library's own scale must start at 0 here. Otherwise the switch would make that
              // scale fail and K1's would not be the one reported.
              WholeFormCheckTest::SetRows(m.CommissionScale, {0});
              Fill::ClientScale(t, m, "K1", {100});
          },
          5, message.c_str(), "node 7 shown"},
         {"no entry, switch off", [](WindowLogicTest& t, TOptDealer& m) { Fill::ClientScale(t, m, "K1", {100}); }, 5,
          nullptr, ""},
         {"mode 2 from 0",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              Fill::Client(t, "K1", 2);
              Fill::ClientScale(t, m, "K1", {0, 100});
          },
          5, nullptr, ""}});
}

TEST_F(WholeFormCheckTest, TemplateScales)
{
    // Turns the switch on together with a valid library scale, so that what fails afterwards can
    // only be the template. The cases from 5 don't use it and fail in mode 2 all the same, so that
    // rule doesn't depend on the switch.
    auto scaleSwitch = [](WindowLogicTest&, TOptDealer& m)
    {
        m.UseCommissionScale = true;
        WholeFormCheckTest::SetRows(m.CommissionScale, {0});
    };
    // The texts built with + in this table are temporaries. They last until the end of the whole
    // Run statement, so the c_str() pointers are valid while the cases run.
    Run({{"mode 2 without rows",
          [&](WindowLogicTest& t, TOptDealer& m)
          {
              scaleSwitch(t, m);
              Fill::Template(t, "P1").CommissionType = 2;
              WholeFormCheckTest::AddScale(*m.FastTemplateComisScale, "P1", {});
          },
          0, "Вы не установили шкалу комиссии для шаблона P1!",
          "node 12 shown strGrdTemplates[P1] focus strGrdTemplateComisScale"},
         // A tariff plan stands for the scale.
         {"tariff plan",
          [&](WindowLogicTest& t, TOptDealer& m)
          {
              scaleSwitch(t, m);
              TDEClient& p = Fill::Template(t, "P1");
              p.CommissionType = 2;
              p.TPName = "Plan";
              WholeFormCheckTest::AddScale(*m.FastTemplateComisScale, "P1", {});
          },
          0, nullptr, ""},
         {"starts at 5, node 12 in view",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              // The expected message has two spaces before P1, and the comparison is exact, so
              // both must stay. With node 12 in view the place includes the template row and the
              // scale row; from another node only the node is given.
              Fill::Template(t, "P1").CommissionType = 2;
              WholeFormCheckTest::AddScale(*m.FastTemplateComisScale, "P1", {5});
          },
          12, ("В шкале комиссии для шаблона  P1 " + kTail).c_str(),
          "node 12 kept strGrdTemplates[P1] focus strGrdTemplateComisScale row 1"},
         {"starts at 5, elsewhere",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              Fill::Template(t, "P1").CommissionType = 2;
              WholeFormCheckTest::AddScale(*m.FastTemplateComisScale, "P1", {5});
          },
          3, ("В шкале комиссии для шаблона  P1 " + kTail).c_str(), "node 12 shown"},
         {"mode 1 starts at 5",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              Fill::Template(t, "P1").CommissionType = 1;
              WholeFormCheckTest::AddScale(*m.FastTemplateComisScale, "P1", {5});
          },
          3, nullptr, ""}});
}

TEST_F(WholeFormCheckTest, BoardGroupScalesExceptTheDefaultGroup)
{
    // Expected for an empty scale and for one from 10 alike: unlike templates, board groups have
    // no separate message for missing rows.
    const std::string noRows = "В шкале комиссии для группы с кодом Группа 01 " + kTail;
    // The group name in the place is written as code page 1251 bytes, because only the message is
    // converted before comparing. The space after \xe0 also ends that escape; a digit right behind
    // it would be read as part of the number.
    Run({{"no rows", [](WindowLogicTest&, TOptDealer& m) { Fill::BoardGroup(m, "Группа 01", {}); }, 0, noRows.c_str(),
          "node 2 shown lbBrokerComisClassGroup[\xc3\xf0\xf3\xef\xef\xe0 01]"},
         {"from 10 on node 2", [](WindowLogicTest&, TOptDealer& m) { Fill::BoardGroup(m, "Группа 01", {10}); }, 2,
          noRows.c_str(), "node 2 kept lbBrokerComisClassGroup[\xc3\xf0\xf3\xef\xef\xe0 01]"},
         {"default group without rows", [](WindowLogicTest&, TOptDealer& m) { Fill::BoardGroup(m, "D", {}, true); }, 0,
          nullptr, ""},
         {"from 0",
          [](WindowLogicTest&, TOptDealer& m) {
              Fill::BoardGroup(m, "G", {0, 5});
          },
          0, nullptr, ""}});
}

TEST_F(WholeFormCheckTest, TemplateCodesAndDescriptions)
{
    // The longest description allowed, and below it one character more. The letters are ASCII, so
    // the conversion in Template doesn't change the length.
    const std::string fifty(50, 'x');
    const std::string fiftyOne(51, 'x');
    // Names the code as 7 although the second template is written 007: under profiles the two are
    // equal as numbers.
    const char* duplicate7 =
        "Дублирование кода 7 в шаблонах. Значение кода должно быть уникальным среди всех шаблонов одного типа.";
    // The lambdas capture the two strings by reference, which works because Run calls them before
    // it returns.
    Run({{"description of 51", [&](WindowLogicTest& t, TOptDealer&) { Fill::Template(t, "P1", fiftyOne); }, 0,
          "Описание шаблона не должно быть длиннее 50 символов",
          "node 12 shown strGrdTemplates[P1] focus strGrdTemplates edit 1"},
         {"description of 50", [&](WindowLogicTest& t, TOptDealer&) { Fill::Template(t, "P1", fifty); }, 0, nullptr,
          ""},
         {"7 and 007 under profiles",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              // Numeric comparison of codes depends on this switch; without it, two cases further
              // on, 7 and 007 count as different. The row shown is the later of the two, here 007.
              m.UseClientSettingsProfiles = true;
              Fill::Template(t, "7", "first");
              Fill::Template(t, "007", "second");
          },
          0, duplicate7, "node 12 shown strGrdTemplates[007]"},
         {"7 and 007 without profiles",
          [](WindowLogicTest& t, TOptDealer&)
          {
              Fill::Template(t, "7", "first");
              Fill::Template(t, "007", "second");
          },
          0, nullptr, ""},
         {"code out of range under profiles",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              // 65536 is one above the upper bound. The template needs its description, since the
              // range is not applied to a code without one.
              m.UseClientSettingsProfiles = true;
              Fill::Template(t, "65536", "big");
          },
          0, "Код шаблона может быть только целым числом в диапазоне [1; 65535]",
          "node 12 shown strGrdTemplates[65536]"},
         // Without a description the code is free text.
         {"text code without description",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              m.UseClientSettingsProfiles = true;
              Fill::Template(t, "ABC");
          },
          0, nullptr, ""},
         {"restriction codes repeat",
          [](WindowLogicTest&, TOptDealer& m)
          {
              m.UseClientSettingsProfiles = true;
              // The codes differ only in case and still count as duplicates. As with 7 and 007,
              // the second is the one named and shown.
              for (const char* code : {"R1", "r1"})
              {
                  std::unique_ptr<TDEClientRestriction> r(NewClientRestriction());
                  r->Code = code;
                  m.RestrictionTemplates.push_back(std::move(r));
              }
          },
          0, "Дублирование кода r1 в шаблонах. Значение кода должно быть уникальным среди всех шаблонов одного типа.",
          "node 14 shown strGrdTemplateRestrictions[r1]"}});
}

TEST_F(WholeFormCheckTest, LeverageValuesOfTemplates)
{
    // The list is split at commas and blanks around a value are dropped: "2, 1.234" gives 2, which
    // is accepted, and 1.234, which has too many decimals and is reported without the blank.
    Run({{"three decimals", [](WindowLogicTest& t, TOptDealer&) { Fill::Template(t, "T1", "", "2, 1.234"); }, 0,
          "Некорректное значение плеча: 1.234", "node 12 shown strGrdTemplates[T1] leverage 1.234"},
         {"not a number", [](WindowLogicTest& t, TOptDealer&) { Fill::Template(t, "T1", "", "2,x"); }, 0,
          "Некорректное значение плеча: x", "node 12 shown strGrdTemplates[T1] leverage x"},
         {"2 and 2.00 in two templates",
          [](WindowLogicTest& t, TOptDealer&)
          {
              // Values are compared as numbers, so 2 equals the 2.00 in the second list. The
              // message names both templates, but the place is the first of them.
              Fill::Template(t, "T1", "", "2");
              Fill::Template(t, "T2", "", "3, 2.00");
          },
          0, "Дублирование значения плеча 2 в шаблонах T1, T2. Удалите дубликаты для продолжения работы.",
          "node 12 shown strGrdTemplates[T1] leverage 2"},
         {"leverage templates repeat",
          [](WindowLogicTest&, TOptDealer& m)
          {
              // M2 stands between the two equal values to show that the message lists only the
              // templates sharing the value, and that they needn't be neighbours.
              Fill::LeverageTemplate(m, "M1", "1.5");
              Fill::LeverageTemplate(m, "M2", "4");
              Fill::LeverageTemplate(m, "M3", "1.50");
          },
          0, "Дублирование значения плеча 1.5 в шаблонах M1, M3. Удалите дубликаты для продолжения работы.",
          "node 13 shown strGrdTemplates[M1] leverage 1.5"},
         // The same value in templates of different kinds.
         {"one value, three kinds",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              Fill::Template(t, "T1", "", "2");
              Fill::LeverageTemplate(m, "M1", "2");
              Fill::RestrictionTemplate(m, "R1", "2");
          },
          0, nullptr, ""},
         // A list is read only with its flag.
         {"flag off",
          [](WindowLogicTest& t, TOptDealer&)
          {
              // Template has just turned the flag on because a list was passed, so it is reset
              // through the returned reference. The list itself stays, which leaves T2 as the only
              // one counted with 2.
              Fill::Template(t, "T1", "", "2").HasIncludeClientsWithLeverage = false;
              Fill::Template(t, "T2", "", "2");
          },
          0, nullptr, ""}});
}

TEST_F(WholeFormCheckTest, TheFirstFailingRuleIsTheOneShown)
{
    // Each library breaks several rules at once, and the expected result is the one that comes
    // first. Reordering the rules in the check would change what these cases report.
    Run({{"asset share before the scale",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              // Three rules are broken: the switch is on without a scale, the share is 10, and the
              // description has 60 characters. Only the share is reported.
              m.UseCommissionScale = true;
              m.MaxSecurityAssetPercent = 10;
              Fill::Template(t, "T1", std::string(60, 'x'));
          },
          0, "Недопустимое значение доли бумаг в обеспечении!\rДопустимые значения: 50% - 100%",
          "node 22 shown focus edtMaxSecurityAssetPercent"},
         {"client scale before the templates",
          [](WindowLogicTest& t, TOptDealer& m)
          {
              Fill::Client(t, "K1", 2);
              Fill::ClientScale(t, m, "K1", {1});
              Fill::Template(t, "T1", std::string(60, 'x'));
          },
          3, ("В шкале комиссии для клиента с кодом K1 " + kTail).c_str(), "node 7 shown"}});
}

// The credit types against the complex-instrument bitmask: a question
// whose OK lets the save go on.
TEST_F(WholeFormCheckTest, ComplexInstrumentsQuestion)
{
    // The steps below change this one library in turn, so their order matters.
    TOptDealer& model = Model();
    model.ComplexInstrumentsAccessControl = true;
    model.ComplexInstrAccessByBitmaskInLeverage = true;
    // The library-wide type is 4, which is accepted, so the question is caused by client K1 alone
    // with its type 1.
    model.CreditLag = 4;
    auto lag = std::make_unique<TClientValue>();
    lag->code = "K1";
    lag->value = 1;
    model.ClientLag.push_back(std::move(lag));

    const std::string question =
        Cp1251("Использование настройки \"Использовать битовую маску для сложных финансовых инструментов\"\r"
               "не гарантирует корректность расчетов для клиентов с типами кредитования,\r"
               "отличными от \"По дисконтам\" и \"МД+\", если для них задается плечо.\r\r"
               "В этом случае необходимо отключить настройку \"Использовать битовую маску для сложных финансовых "
               "инструментов\"\r"
               "или использовать типы кредитования клиентов \"По дисконтам\" или \"МД+\".\r\r"
               "Продолжить сохранение настроек?");
    // The answer has to be set up before the check that asks. With OK the check goes on and finds
    // nothing else.
    ExpectMessageBox(IDOK, "", question);
    EXPECT_FALSE(CheckWholeForm(model, 0).has_value());

    // The same library with Cancel: the refusal comes back as a failure, so the caller needs no
    // separate path to stop the save.
    ExpectMessageBox(IDCANCEL, "", question);
    auto failure = CheckWholeForm(model, 0);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, "");
    EXPECT_EQ(Where(*failure), "node 23 shown pControlCValInvestors:1 focus cBoxComplexInstrAccessByBitmaskInLeverage");

    // On the credit types' own page the user stays.
    ExpectMessageBox(IDCANCEL);
    failure = CheckWholeForm(model, 22);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(Where(*failure), "node 22 kept");

    // Credit types 4 and 5 everywhere (3.6 rounds to 4): no question.
    model.ClientLag[0]->value = 3.6;
    // Both accepted types are covered at once: 5 for the library and 3.6, taken as 4, for the
    // client. Cutting off the decimals would give 3 and raise the question.
    model.CreditLag = 5;
    EXPECT_FALSE(CheckWholeForm(model, 0).has_value());
    // A library-wide type other than 4 and 5 asks.
    model.CreditLag = 1;
    // K1 still has 3.6, which counts as 4, so this time only the library-wide type can be the
    // cause.
    ExpectMessageBox(IDOK);
    EXPECT_FALSE(CheckWholeForm(model, 0).has_value());
    // Without both switches nothing is asked.
    model.ComplexInstrAccessByBitmaskInLeverage = false;
    // The access control switch is still on and the library-wide type is still 1, which raised the
    // question a step earlier. Turning off the bitmask switch alone is enough to silence it.
    EXPECT_FALSE(CheckWholeForm(model, 0).has_value());
}

// The rules over what the reader makes of a settings file.
TEST_F(WholeFormCheckTest, OverALibraryAsRead)
{
    // Like Case, but the library is given as lines of a settings file. The code is part of the
    // section name: [clK1] holds client K1's general entry and [clK1_CommissionScale] its scale,
    // with the amounts as keys.
    struct FileCase
    {
        const char* name;
        std::vector<std::string> lines;
        const char* message;
        const char* where;
    };
    const std::string clientScale = "В шкале комиссии для клиента с кодом K1 " + kTail;
    // Since 007 is read first, the later duplicate is now 7, and the row shown is 7, not 007 as in
    // the table filled by hand. The message is the same in both.
    for (const FileCase& c : std::vector<FileCase>{
             // The reader keeps the templates in code order: 007 comes first.
             {"template codes 7 and 007",
              {"[GENERAL]", "UseClientSettingsProfiles=1", "[cl7_Client_Template]", "TemplateDescription=First",
               "[cl007_Client_Template]", "TemplateDescription=Second"},
              "Дублирование кода 7 в шаблонах. Значение кода должно быть уникальным среди всех шаблонов одного "
              "типа.",
              "node 12 shown strGrdTemplates[7]"},
             {"leverage 2 and 2.00",
              {"[clT1_Client_Template]", "IncludeClientsWithLeverage=2", "[clT2_Client_Template]",
               "IncludeClientsWithLeverage=3,2.00"},
              "Дублирование значения плеча 2 в шаблонах T1, T2. Удалите дубликаты для продолжения работы.",
              "node 12 shown strGrdTemplates[T1] leverage 2"},
             {"client scale of mode 2 from 100",
              {"[clK1]", "CommissionType=2", "[clK1_CommissionScale]", "100=1", "1000=0.5"},
              clientScale.c_str(),
              "node 7 shown"},
             {"client scale of mode 1 from 100",
              {"[clK1]", "CommissionType=1", "[clK1_CommissionScale]", "100=1"},
              nullptr,
              ""},
             {"library scale from 0",
              {"[GENERAL]", "UseCommissionScale=1", "[CommissionScale]", "0=0.2", "1000=0.1"},
              nullptr,
              ""},
             {"asset share 49.99",
              {"[GENERAL]", "MaxSecurityAssetPercent=49.99"},
              "Недопустимое значение доли бумаг в обеспечении!\rДопустимые значения: 50% - 100%",
              "node 22 shown focus edtMaxSecurityAssetPercent"},
         })
    {
        SCOPED_TRACE(c.name);
        // Node 5 is not a place where any of these failures belong, so the expected places all say
        // "shown".
        ExpectOutcome(CheckWholeForm(Read(c.lines), 5), c.message, c.where);
    }
    Fresh();
}

TEST_F(WholeFormCheckTest, EnglishBuildTexts)
{
    // Set before the checks run, so that they produce the English messages.
    SetBuildLanguage(kEnglish);
    TOptDealer& model = Model();
    model.MaxSecurityAssetPercent = 101;
    EXPECT_EQ(CheckWholeForm(model, 0)->message,
              "Inadmissible share of securities in assets!\rAllowable values: 50% - 100%");
    // Brings the share back into range. As long as it fails, it hides the client scale set up
    // next.
    model.MaxSecurityAssetPercent = 60;
    Fill::Client(*this, "K1", 2);
    Fill::ClientScale(*this, model, "K1", {100});
    EXPECT_EQ(CheckWholeForm(model, 0)->message, "in the commission scale for a client with codeK1 Missing initial "
                                                 "value:\rthe first position is for the sum's zero value");
    // Removes K1's scale so that the check gets as far as the leverage values. K1 itself stays in
    // mode 2, which without a scale is no failure.
    model.FastClientComisScale->Clear();
    Fill::Template(*this, "T1", "", "2");
    Fill::Template(*this, "T2", "", "2");
    EXPECT_EQ(CheckWholeForm(model, 0)->message, "The leverage 2 is duplicated in templates T1, T2.\r"
                                                 "Please delete duplicates to continue.");
    model.ComplexInstrumentsAccessControl = true;
    model.ComplexInstrAccessByBitmaskInLeverage = true;
    // Takes out T1 and T2, whose shared leverage would otherwise be returned as a failure where
    // the last line expects none.
    model.FastTemplateGeneral->Clear();
    ExpectMessageBox(IDOK, "", "If the \"Use bitmask for complex financial instruments\" is enabled for clients\r");
    EXPECT_FALSE(CheckWholeForm(model, 0).has_value());
}

} // namespace
} // namespace scrivel::testing
