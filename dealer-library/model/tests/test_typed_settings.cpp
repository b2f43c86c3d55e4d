/*
 * Follows typed settings from raw text to answers about a client. Primitives and bounded lists are
 * converted first, then the parser matches sections and lines against its schema, then typed
 * sections check and hold the values, and the model resolves which template, instrument sets and
 * flags apply. Refused values come back as error codes, and the tests check what the target holds
 * afterwards: primitives are reset, while section fields keep their old value. Several tests
 * change one object step by step, so their lines cannot be reordered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SettingTypes.h"
#include "TIniParser.h"

namespace
{
std::unique_ptr<TIniParser> readerOf(const std::string& text)
{
    auto reader = std::make_unique<TIniParser>();
    reader->InitFromText(text, ';');
    return reader;
}

// The reader dies when this returns, so the model has to take what it needs while it is being
// built.
std::unique_ptr<DL::Storage> modelOf(const std::string& text)
{
    auto reader = readerOf(text);
    return std::make_unique<DL::Storage>(reader.get());
}

// The map hands out its keys sorted, so expected lists are written in alphabetical order whatever
// the order of the sections.
std::vector<std::string> names(const std::map<std::string, DLTypes::SetOfInstruments>& sets)
{
    std::vector<std::string> result;
    for (const auto& [name, set] : sets)
    {
        result.push_back(name);
    }
    return result;
}
} // namespace

TEST(TypedBaseTypes, Conversions)
{
    int i = 5;
    // Empty text is not an error: it gives 0 and overwrites the 5.
    EXPECT_EQ(ConvertStringToPrimitive("", i), teOk);
    EXPECT_EQ(i, 0);
    unsigned u = 9;
    // A negative number for an unsigned target is refused, not wrapped round, and the target is
    // reset to 0.
    EXPECT_EQ(ConvertStringToPrimitive("-3", u), teOutOfRange);
    EXPECT_EQ(u, 0u);
    EXPECT_EQ(ConvertStringToPrimitive("7", u), teOk);
    EXPECT_EQ(u, 7u);

    const struct
    {
        const char* text;
        TypeErrorCode code;
        // Only 1 and -1 are trends; anything else reports out of range and leaves trendSame. A
        // leading space is tolerated.
        Enum_TrendToBaseBoard expected;
    } trends[] = {
        {"0", teOutOfRange, trendSame}, {"abc", teOutOfRange, trendSame}, {"2", teOutOfRange, trendSame},
        {"-1", teOk, trendOpposite},    {" 1", teOk, trendSame},
    };
    for (const auto& c : trends)
    {
        Enum_TrendToBaseBoard t = c.expected == trendOpposite ? trendSame : trendSame;
        EXPECT_EQ(ConvertStringToPrimitive(c.text, t), c.code) << c.text;
        EXPECT_EQ(t, c.expected) << c.text;
    }

    // Numbers are written with up to 13 significant digits, which turns 0.1 + 0.2 back into 0.3
    // and cuts the last digit of 12345678901234. Very small and very large values switch to an
    // upper-case exponent of two digits.
    const std::pair<double, const char*> doubles[] = {
        {0.5, "0.5"},
        {100, "100"},
        {0.00001, "1E-05"},
        {2.5e13, "2.5E+13"},
        {0.1 + 0.2, "0.3"},
        {0, "0"},
        {12345678901234.0, "1.234567890123E+13"},
    };
    for (const auto& [value, text] : doubles)
    {
        EXPECT_EQ(ConvertPrimitiveToString(value), text);
    }
}

TEST(TypedBaseTypes, RecordOrders)
{
    const SettingArgs ab{{"A", SettingParameterID::Instrument}, {"B", SettingParameterID::Leverage}};
    const SettingArgs ba{{"B", SettingParameterID::Leverage}, {"A", SettingParameterID::Instrument}};
    const SettingArgs lower{{"a", SettingParameterID::Instrument}, {"B", SettingParameterID::Leverage}};
    // Equality of argument lists takes both order and letter case into account.
    EXPECT_NE(ab, ba);
    EXPECT_NE(ab, lower);
    // Values are filled in by position, and an argument without one is written as <DF>.
    EXPECT_EQ(ab.AsString({"X"}), "A<X>B<<DF>>");

    ComplexSettingSyntax one{{{"x", SettingParameterID::Instrument}}, {}};
    ComplexSettingSyntax otherOne{{{"y", SettingParameterID::Leverage}}, {}};
    ComplexSettingSyntax none;
    // Two syntaxes with one key argument each are equivalent in this order although name and id
    // differ, so an ordered map keyed by syntax would treat them as the same key.
    EXPECT_FALSE(one < otherOne);
    EXPECT_FALSE(otherOne < one);
    EXPECT_TRUE(none < one);

    // The value takes no part in comparing arguments, which is what lets a repeated argument be
    // recognised by name and id.
    EXPECT_EQ((Argument{"n", "1", SettingParameterID::Instrument}),
              (Argument{"n", "2", SettingParameterID::Instrument}));
    // Template keys compare without regard to case, and the last argument does not matter either.
    EXPECT_EQ(TemplateKey(TemplateSectionNamePart::Name, "abc", true),
              TemplateKey(TemplateSectionNamePart::Name, "ABC", false));

    // Spaces and commas are both skipped as separators. With nothing left, or a start beyond the
    // end, the answer is npos.
    EXPECT_EQ(FindNextWord(", ,A", 0), 3u);
    EXPECT_EQ(FindNextWord(" ,", 0), std::string::npos);
    EXPECT_EQ(FindNextWord("A", 5), std::string::npos);

    BT::LeverageComparer less;
    // Leverages within 0.001 of each other count as one key: 2.0 and 2.001 are equivalent, 2.01 is
    // greater.
    EXPECT_FALSE(less(2.0, 2.0005));
    EXPECT_FALSE(less(2.0, 2.001));
    EXPECT_TRUE(less(2.0, 2.01));
}

TEST(TypedParser, ArgumentSyntax)
{
    // One malformed part voids the whole text: a stray x, or an empty DEF<>, also loses the good
    // argument before it. AB is too short for a name while ABC passes, and a name may not contain
    // a space. A value runs to the first closing bracket, so it may contain an opening one.
    // Trailing commas do no harm.
    const struct
    {
        const char* text;
        std::vector<std::pair<std::string, std::string>> expected;
    } cases[] = {
        {"ABC<1>DEF<2>", {{"ABC", "1"}, {"DEF", "2"}}},
        {"AB<1>", {}},
        {"ABC<1>", {{"ABC", "1"}}},
        {"Instrument<SBER> x", {}},
        {"Instrument<SBER>,,", {{"Instrument", "SBER"}}},
        {"RelativeRiskRate<0.5>, DependencyTrend<1>", {{"RelativeRiskRate", "0.5"}, {"DependencyTrend", "1"}}},
        {"Name<a<b>", {{"Name", "a<b"}}},
        {"Na me<1>", {}},
        {"", {}},
        {"plain", {}},
        {"ABC<1> DEF<>", {}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<std::string, std::string>> got;
        for (const Argument& a : TOOLS::GetSettingArgs(c.text, 0))
        {
            got.emplace_back(a.name, a.value);
        }
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(TypedParser, SchemaLookups)
{
    DL::Parser parser;
    parser.InitParser();
    // A second call must leave the schema as it was, since the lookups below run after both.
    parser.InitParser();
    EXPECT_EQ(parser.IsSectionGlobal("gEnErAl"), GlobalNameID::General);
    // Section names ignore case but are not trimmed, so a trailing space makes the name unknown.
    EXPECT_EQ(parser.IsSectionGlobal("General "), GlobalNameID::Undefined);
    EXPECT_EQ(parser.GetParamIdByName("instrument"), SettingParameterID::Instrument);
    EXPECT_EQ(parser.GetParamIdByName("Leverage"), SettingParameterID::Undefined);
    const SectionDescription& general = parser.GetGlobalSectionDescription(GlobalNameID::General);
    EXPECT_EQ(parser.IsFlagSetting("usesetsfornontemplateclients", general.flags), SettingTypeFlag::Undefined);
    // The same setting name is judged against the section description passed in: BaseIndicator
    // means nothing in General but is known in an instrument set.
    EXPECT_EQ(parser.IsOldSimpleSetting("BaseIndicator", general.oldSimple), DL::Parser::OLD_SIMPLE_SETTING_EMPTY);
    const SectionDescription& sets = parser.GetTemplateSectionDescription(tsnSetOfInstruments);
    EXPECT_EQ(parser.IsOldSimpleSetting("BaseIndicator", sets.oldSimple).first, SettingTypeSimple::BaseIndicator);
    EXPECT_TRUE(parser.GetTemplateSectionDescription(tsnClientSection).oldSimple.empty());
    EXPECT_TRUE(parser.GetTemplateSectionDescription(tsnNotTemplate).flags.empty());
    // The fixed parts of the section name match in any case, and what stands between them, here a,
    // becomes the owner name.
    EXPECT_EQ(parser.IsSectionTemplate("CLa_margin_template").params, (TemplateSectionParams{{tspOwnerName, "a"}}));
}

TEST(TypedParser, SetLinesAndTextOutput)
{
    auto reader = readerOf("[SetOfInstruments_S1]\n"
                           "SBER=RelativeRiskRate<0.5>, DependencyTrend<1>\n"
                           "GAZP=dependencytrend<1> relativeriskrate<0.5>\n"
                           "LKOH=1\n"
                           "MTSS=RelativeRiskRate<1> RelativeRiskRate<2>\n"
                           "BaseIndicator=IDX\n"
                           "[clT_Margin_Template]\n"
                           "UseGlobalSets=1\n"
                           "Junk=RelativeRiskRate<1>\n"
                           "[clEmpty_Margin_Template]\n"
                           "Nothing=here\n");
    DL::Parser parser;
    parser.InitParser();
    parser.ParseIniFile(reader.get());

    const TemplateSectionParams s1{{tspSetName, "S1"}};
    const auto complex = parser.GetTemplateComplexSettingText(tsnSetOfInstruments, s1);
    const auto& lines = COMPLEX_TXT_FIND(SettingTypeComplex::DependedInstrument, complex);
    // The two lines left are SBER and GAZP. BaseIndicator is a simple setting and does not appear
    // among the complex ones.
    ASSERT_EQ(lines.size(), 2u); // LKOH has no values, MTSS repeats an argument
    const ComplexSettingParams& gazp = *lines.begin();
    EXPECT_EQ(gazp.keyParams, (SimpleParams{{SettingParameterID::Instrument, "GAZP"}}));
    // Values are assigned by position, not by the name written next to them: the first value on
    // GAZP's line, 1, goes to RelativeRiskRate and the second, 0.5, to DependencyTrend.
    EXPECT_EQ(gazp.valueParams, (SimpleParams{{SettingParameterID::RelativeRiskRate, "1"},
                                              {SettingParameterID::DependencyTrend, "0.5"}}));

    const auto flags = parser.GetTemplateFlagSettingText(tsnMarginTemplate, {{tspOwnerName, "T"}});
    // Once a template has a recognised line, its other flags are reported too, as false.
    EXPECT_EQ(flags,
              (std::map<SettingTypeFlag, bool>{{SettingTypeFlag::TemplateFuturesDiscountFromCollateralAmount, false},
                                               {SettingTypeFlag::UseGlobalSets, true},
                                               {SettingTypeFlag::HighRiskLevelClients, false}}));
    // A template whose lines hold nothing recognised leaves no instance.
    EXPECT_EQ(parser.GetTemplateTypeExamples(tsnMarginTemplate),
              (std::set<TemplateSectionParams>{{{tspOwnerName, "T"}}}));
    // The text has no General section, and then the map is empty rather than full of false flags.
    EXPECT_TRUE(parser.GetGlobalFlagSettingText(GlobalNameID::General).empty());
}

TEST(BoundedValues, ListTexts)
{
    // One empty item refuses the whole list, so leading, trailing and double commas all fail.
    // Codes may have 13 characters, and 14 gives an error that names the kind of list. NONE is
    // reserved for boards only, and only in upper case. Spaces are trimmed but a tab stays part of
    // the code.
    const struct
    {
        const char* text;
        TypeErrorCode board;
        TypeErrorCode client;
        std::vector<std::string> boards;
    } cases[] = {
        {" A , B ", teOk, teOk, {"A", "B"}},
        {"B,A,B", teOk, teOk, {"A", "B"}},
        {"A,,B", teOutOfRange, teOutOfRange, {}},
        {"A,", teOutOfRange, teOutOfRange, {}},
        {",A", teOutOfRange, teOutOfRange, {}},
        {"", teOutOfRange, teOutOfRange, {}},
        {"   ", teOutOfRange, teOutOfRange, {}},
        {"ABCDEFGHIJKLM", teOk, teOk, {"ABCDEFGHIJKLM"}},
        {"ABCDEFGHIJKLMN", teBoardTooLong, teClientTooLong, {}},
        {"NONE", teOutOfRange, teOk, {}},
        {"none", teOk, teOk, {"none"}},
        {"\tA", teOk, teOk, {"\tA"}},
    };
    for (const auto& c : cases)
    {
        const auto [boardCode, boards] = BoardList().StringToList(c.text);
        EXPECT_EQ(boardCode, c.board) << c.text;
        std::vector<std::string> got;
        for (const BoardText& b : boards)
        {
            got.push_back(b.Get());
        }
        EXPECT_EQ(got, c.boards) << c.text;
        EXPECT_EQ(ClientList().StringToList(c.text).first, c.client) << c.text;
    }

    // Text that is not a number reads as 0 and is accepted, while nan and inf are refused. The
    // largest leverage taken is 999999999, and the result is sorted by number.
    const struct
    {
        const char* text;
        TypeErrorCode code;
        std::vector<double> leverages;
    } leverageCases[] = {
        {"10, 2.5", teOk, {2.5, 10}},     {"-1", teOutOfRange, {}}, {"999999999", teOk, {999999999}},
        {"1000000000", teOutOfRange, {}}, {"abc", teOk, {0}},       {"nan", teOutOfRange, {}},
        {"inf", teOutOfRange, {}},
    };
    for (const auto& c : leverageCases)
    {
        const auto [code, list] = LeverageList().StringToList(c.text);
        EXPECT_EQ(code, c.code) << c.text;
        std::vector<double> got;
        for (const BTLeverageNum& l : list)
        {
            got.push_back(l.Get());
        }
        EXPECT_EQ(got, c.leverages) << c.text;
    }
}

TEST(BoundedValues, DependedInstrumentsFromTexts)
{
    using Texts = std::vector<std::string>;
    // The rows feed one list in turn, so the second ABC1 meets the first and the order of rows
    // matters. A row needs exactly one key and two values. Risk may reach 1 but not 1.01, and x is
    // read as 0, which is allowed. The trend has to be 1 or -1.
    const struct
    {
        Texts keys;
        Texts values;
        TypeErrorCode code;
    } cases[] = {
        {{"ABC1"}, {"0.5", "-1"}, teOk},
        {{"ABC1"}, {"0.5", "-1"}, teKeyExists},
        {{"A", "B"}, {"0.5", "1"}, teOutOfRange},
        {{"X"}, {"0.5"}, teOutOfRange},
        {{"X"}, {"0.5", "1", "1"}, teOutOfRange},
        {{"ABCDEFGHIJKLMN"}, {"0.5", "1"}, teInstrumentTooLong},
        {{"NONE"}, {"0.5", "1"}, teOutOfRange},
        {{"none"}, {"0.5", "1"}, teOk},
        {{"R1"}, {"1", "1"}, teOk},
        {{"R2"}, {"1.01", "1"}, teOutOfRange},
        {{"R3"}, {"x", "1"}, teOk},
        {{"R4"}, {"0.5", "0"}, teOutOfRange},
        {{"R5"}, {"nan", "1"}, teOutOfRange},
    };
    DependedInstrumentList list;
    for (const auto& c : cases)
    {
        EXPECT_EQ(DLTypes::IComplexSettingSection::SetKeyValueByText(list, c.keys, c.values), c.code)
            << c.keys.front() << " " << c.values.size();
    }
    // The accepted rows are ABC1, none, R1 and R3.
    EXPECT_EQ(list.size(), 4u);

    auto entry = [](const char* code, const char* risk)
    {
        return ComplexSettingParams{
            {{SettingParameterID::Instrument, code}},
            {{SettingParameterID::RelativeRiskRate, risk}, {SettingParameterID::DependencyTrend, "1"}}};
    };
    const std::set<ComplexSettingParams> three = {entry("A", "0.1"), entry("B", "2"), entry("C", "0.3")};
    DependedInstrumentList strict;
    // B has a risk of 2, above the limit of 1. In strict mode that one entry leaves the list
    // empty, though A before it is valid.
    EXPECT_EQ(DLTypes::IComplexSettingSection::SetAllSettings(strict, three, false), teOutOfRange);
    EXPECT_TRUE(strict.empty());
    DependedInstrumentList lenient;
    // Lenient mode skips B, keeps A and C, and still reports success.
    EXPECT_EQ(DLTypes::IComplexSettingSection::SetAllSettings(lenient, three, true), teOk);
    EXPECT_EQ(lenient.size(), 2u);
}

TEST(TypedSections, GeneralAndSets)
{
    DLTypes::General general;
    EXPECT_EQ(general.GetCreditLag(), 1u);
    EXPECT_EQ(general.GetMainCurr(), "RUB");
    EXPECT_EQ(general.GetMDPlusMinMarginCalcRate(), 0.5);
    general.SetFlag(SettingTypeFlag::UseSetsForNonTemplateClients, true);
    // General has no such flag, so setting it has no effect and raises no error.
    EXPECT_FALSE(general.GetFlag(SettingTypeFlag::UseSetsForNonTemplateClients));
    // A refused value leaves the old one in place: after 6 and -1 the lag is still 1.
    EXPECT_EQ(general.SetCreditLag(6), teOutOfRange);
    EXPECT_EQ(general.SetCreditLag(-1), teOutOfRange);
    EXPECT_EQ(general.GetCreditLag(), 1u);
    // Given as text, the number is read from its leading digits, so 3abc sets 3.
    EXPECT_EQ(general.SetCreditLag(SimpleParams{{SettingParameterID::CreditLag, "3abc"}}), teOk);
    EXPECT_EQ(general.GetCreditLag(), 3u);
    EXPECT_EQ(general.SetMainCurr(std::string(14, 'C')), teCurrencyTooLong);
    // A parameter set that lacks the currency is refused and does not clear it.
    EXPECT_EQ(general.SetMainCurr(SimpleParams{}), teOutOfRange);
    EXPECT_EQ(general.SetMDPlusMinMarginCalcRate(std::nan("")), teOutOfRange);
    EXPECT_EQ(general.SetBoardsWithVMCalc(" A, B "), teOk);
    // Empty text is refused while an empty set, further down, is the way to clear the list. The
    // refused calls in between leave A and B in place.
    EXPECT_EQ(general.SetBoardsWithVMCalc(""), teOutOfRange);
    EXPECT_EQ(general.SetBoardsWithVMCalc("A,NONE"), teOutOfRange);
    EXPECT_EQ(general.GetBoardsWithVMCalc(), (std::set<std::string>{"A", "B"}));
    EXPECT_FALSE(general.IsClassInBoardsWithVMCalc("a"));
    EXPECT_EQ(general.SetBoardsWithVMCalc(std::set<std::string>{"NONE"}), teOutOfRange);
    EXPECT_EQ(general.SetBoardsWithVMCalc(std::set<std::string>{}), teOk);
    EXPECT_TRUE(general.GetBoardsWithVMCalc().empty());

    DLTypes::SetOfInstruments set("IDX");
    // The base indicator counts as a depended instrument of its own set without being added.
    EXPECT_TRUE(set.IsDependedInstr("IDX"));
    EXPECT_EQ(set.GetThresMarginCoeff(), -1);
    EXPECT_EQ(set.SetThresMarginCoeff(std::nan("")), teOutOfRange);
    // -1 is what an unset coefficient reads as, but it cannot be set explicitly.
    EXPECT_EQ(set.SetThresMarginCoeff(-1), teOutOfRange);
    EXPECT_EQ(set.SetThresMarginCoeff(100), teOk);
    EXPECT_EQ(set.SetRiskAndTrendByInstrument("IDX", 0.5, trendOpposite), teOk);
    EXPECT_EQ(set.SetRiskAndTrendByInstrument("IDX", 0.5, trendOpposite), teKeyExists);
    EXPECT_EQ(set.SetRiskAndTrendByInstrument("Y", 1.5, trendSame), teOutOfRange);
    const DLTypes::RiskAndTrend base = set.GetRiskAndTrendByInstrument("IDX");
    EXPECT_TRUE(base.found);
    // While IDX is the base indicator its risk is reported as 1, whatever was stored. The stored
    // 0.5 is kept and appears in the text output at the end, once the copy has another base.
    EXPECT_EQ(base.relativeRisk, 1.0);
    EXPECT_FALSE(set.GetRiskAndTrendByInstrument("ZZZ").found);

    DLTypes::SetOfInstruments copy = set;
    EXPECT_EQ(copy.SetBaseIndicator("OTHER"), teOk);
    // Copies are independent: changing the base in one leaves the other alone.
    EXPECT_EQ(set.GetBaseIndicator(), "IDX");
    SectionDescription description;
    // The description decides what gets written. It names only the instrument lines, so the
    // coefficient of 100 set before does not appear in the text.
    description.complex[ComplexSettingSyntax{{{"Instrument", SettingParameterID::Instrument}},
                                             {{"RelativeRiskRate", SettingParameterID::RelativeRiskRate},
                                              {"DependencyTrend", SettingParameterID::DependencyTrend}}}] =
        SettingTypeComplex::DependedInstrument;
    EXPECT_EQ(copy.GetSectionAsText(description), "Instrument<IDX>=RelativeRiskRate<0.5>DependencyTrend<-1>\n");
}

TEST(TypedModel, LoadsAndResolvesClients)
{
    // The sections are laid out to collide: A and B share SBER, templates a and b share client C2
    // and nearly the same leverage, and the template's own set has the same base indicator as A.
    // Bad values such as nan and a netting type of 5 are mixed in to show that they fall back to
    // defaults without stopping the load.
    const auto model = modelOf("[General]\n"
                               "BaseCurrency=SUR\n"
                               "CreditLag=2\n"
                               "ClassesWithVarMarginCalc=TQBR,SPBFUT\n"
                               "UseSetsForNonTemplateClients=1\n"
                               "FuturesDiscountFromCollateralAmount=1\n"
                               "[SetOfInstruments_A]\n"
                               "BaseIndicator=IDXA\n"
                               "ThresMarginCoeff=nan\n"
                               "NettingType=5\n"
                               "SBER=RelativeRiskRate<0.5>, DependencyTrend<1>\n"
                               "[SetOfInstruments_B]\n"
                               "BaseIndicator=IDXB\n"
                               "SBER=RelativeRiskRate<0.4>, DependencyTrend<1>\n"
                               "[SetOfInstruments_C]\n"
                               "GAZP=RelativeRiskRate<0.4>, DependencyTrend<-1>\n"
                               "[SetOfInstruments_D]\n"
                               "ThresMarginCoeff=5\n"
                               "[CLa_margin_template]\n"
                               "Clients=C1,C2\n"
                               "IncludeClientsWithLeverage=2,2.0005\n"
                               "UseGlobalSets=1\n"
                               "[clb_Margin_Template]\n"
                               "Clients=C2,C3\n"
                               "IncludeClientsWithLeverage=2.0009,5\n"
                               "TemplateDescription=x\n"
                               "[cl123_Margin_Template]\n"
                               "TemplateDescription=numbered\n"
                               "Clients=C4\n"
                               "FuturesDiscountFromCollateralAmount=0\n"
                               "[cla_SetOfInstruments_Own_Template]\n"
                               "BaseIndicator=IDXA\n"
                               "LKOH=RelativeRiskRate<1>, DependencyTrend<1>\n");
    const DLTypes::General& general = model->GetGeneralSection();
    EXPECT_EQ(general.GetMainCurr(), "SUR");
    EXPECT_EQ(general.GetCreditLag(), 2u);
    EXPECT_EQ(general.GetBoardsWithVMCalc(), (std::set<std::string>{"SPBFUT", "TQBR"}));

    // B shares SBER with A and is dropped; D has no base indicator.
    EXPECT_EQ(names(model->GetSetOfInstruments()), (std::vector<std::string>{"A", "C"}));
    const DLTypes::SetOfInstruments* a = model->GetSetOfInstruments("A");
    ASSERT_NE(a, nullptr);
    // The nan in the text was refused, so the default of -1 stands; the netting type below
    // likewise stays 0.
    EXPECT_EQ(a->GetThresMarginCoeff(), -1);
    EXPECT_EQ(a->GetNettingType(), 0u);
    EXPECT_EQ(a->GetVolatilityChangeScenariosSettings(), std::make_pair(-1.0, -1.0));
    // C has an instrument but no base indicator and is kept with NONE, unlike D, which has
    // neither.
    EXPECT_EQ(model->GetSetOfInstruments("C")->GetBaseIndicator(), "NONE");

    ASSERT_NE(model->GetMarginTemplateByName("a"), nullptr);
    const unsigned short* noId = nullptr;
    // Leverages 2 and 2.0005 are one key; template b's 2.0009 does not take it.
    EXPECT_EQ(model->GetMarginTemplate("", 2.0009, noId), model->GetMarginTemplateByName("a"));
    EXPECT_EQ(model->GetMarginTemplate("", 5, noId), model->GetMarginTemplateByName("b"));
    // C2 is listed in both templates, and the one that comes first in the text keeps it.
    EXPECT_EQ(model->GetMarginTemplate("C2", -1, noId), model->GetMarginTemplateByName("a"));
    // With a negative leverage the client code alone finds the template; an unlisted client then
    // gets none.
    EXPECT_EQ(model->GetMarginTemplate("C3", -1.05, noId), model->GetMarginTemplateByName("b"));
    EXPECT_EQ(model->GetMarginTemplate("C9", -0.5, noId), nullptr);
    const unsigned short id123 = 123;
    const unsigned short id0 = 0;
    // An id is matched against templates whose name is that number. Once given, it decides alone:
    // id 0 finds nothing even though C1 belongs to template a.
    EXPECT_EQ(model->GetMarginTemplate("", -1, &id123), model->GetMarginTemplateByName("123"));
    EXPECT_EQ(model->GetMarginTemplate("C1", -1, &id0), nullptr);

    // Template a: its own set plus global sets without its base indicator.
    EXPECT_EQ(names(model->GetEffectiveSetOfInstruments("C1", -1, noId)), (std::vector<std::string>{"C", "Own"}));
    // A client without a template gets the global sets, including A, which template a leaves out.
    EXPECT_EQ(names(model->GetEffectiveSetOfInstruments("nobody", -1, noId)), (std::vector<std::string>{"A", "C"}));

    // The template's 0 overrides the 1 in General, which is used only for clients that have no
    // template.
    EXPECT_FALSE(model->GetEffectiveFuturesDiscountFromCollateralAmount("C4", -1, noId));
    EXPECT_TRUE(model->GetEffectiveFuturesDiscountFromCollateralAmount("nobody", -1, noId));
}

TEST(TypedModel, RemovedTemplatesAndEdits)
{
    auto model = modelOf("[General]\nFuturesDiscountFromCollateralAmount=1\n"
                         "[clT_Margin_Template]\nClients=C1\nFuturesDiscountFromCollateralAmount=0\n"
                         "[clT_SetOfInstruments_S_Template]\nBaseIndicator=I\n");
    const unsigned short* noId = nullptr;
    EXPECT_FALSE(model->GetEffectiveFuturesDiscountFromCollateralAmount("C1", -1, noId));
    EXPECT_EQ(names(model->GetEffectiveSetOfInstruments("C1", -1, noId)), (std::vector<std::string>{"S"}));
    model->RemoveMarginTemplateToMapOfMarginTemplates("T");
    EXPECT_EQ(model->GetMarginTemplate("C1", -1, noId), nullptr);
    // The set S went with its template, and this model has no global set to take its place.
    EXPECT_TRUE(model->GetEffectiveSetOfInstruments("C1", -1, noId).empty());
    // The registration stays but names no template: the General flag answers.
    EXPECT_TRUE(model->GetEffectiveFuturesDiscountFromCollateralAmount("C1", -1, noId));

    model->AddSetOfInstruments("N");
    ASSERT_NE(model->GetSetOfInstruments("N"), nullptr);
    // A set added by name alone stays in the model with base NONE, though a loaded section without
    // base or instruments is dropped.
    EXPECT_EQ(model->GetSetOfInstruments("N")->GetBaseIndicator(), "NONE");
    model->RemoveSetOfInstruments("N");
    EXPECT_EQ(model->GetSetOfInstruments("N"), nullptr);
}

TEST(TypedModel, VolatilityScenarioTexts)
{
    // A single number counts for both scenarios. With a comma, the side left empty becomes -1, and
    // spaces around the comma are ignored.
    const struct
    {
        const char* text;
        std::pair<double, double> expected;
    } cases[] = {
        {"3", {3, 3}},
        {"3,", {3, -1}},
        {",4", {-1, 4}},
        {"1 , 2", {1, 2}},
    };
    for (const auto& c : cases)
    {
        const auto model =
            modelOf(std::string("[SetOfInstruments_S]\nBaseIndicator=I\nVolatilityChangeScenarios=") + c.text + "\n");
        const DLTypes::SetOfInstruments* set = model->GetSetOfInstruments("S");
        ASSERT_NE(set, nullptr) << c.text;
        EXPECT_EQ(set->GetVolatilityChangeScenariosSettings(), c.expected) << c.text;
    }
}

TEST(TypedModel, ReadsFilesDirectly)
{
    // The process id in the name keeps test runs in parallel from writing to the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("typed_" + std::to_string(::getpid()) + ".ini")).string();
    {
        // The inner block closes the stream, so the text is on disk before it is read back; binary
        // mode keeps the line ends as written.
        std::ofstream out(path, std::ios::binary);
        out << "junk=1\n  [General] ; note\nCreditLag=4\n;Key=1\n[SetOfInstruments_S]\nBaseIndicator=I\n";
    }
    const auto sections = DL::Parser::ReadIniFile(path.c_str());
    // The junk line before the first header belongs to no section and is dropped. The indented
    // header with a trailing comment is still recognised.
    ASSERT_EQ(sections.size(), 2u);
    // The raw reader keeps the line starting with a semicolon; it is not filtered at this stage.
    EXPECT_EQ(sections[0].lines, (std::vector<std::string>{"CreditLag=4", ";Key=1"}));
    DL::Storage model(path.c_str(), true);
    EXPECT_EQ(model.GetGeneralSection().GetCreditLag(), 4u);
    EXPECT_NE(model.GetSetOfInstruments("S"), nullptr);
    std::filesystem::remove(path);
    // For a file that is not there, the reader still returns a first section, without lines, and
    // the call to front() depends on that.
    EXPECT_TRUE(DL::Parser::ReadIniFile(path.c_str()).front().lines.empty());
}
