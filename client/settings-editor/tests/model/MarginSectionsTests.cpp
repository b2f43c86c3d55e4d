/*
 * Reads margin sections from in-memory ini text into records, going from single keys through the
 * keyed lists to whole sections. A base section is read first, with a null base and limit kind 0;
 * a limit-kind section is then read into the same list with the base record passed in, since it
 * starts from that record's values. Records share empty lists and unset base settings until a line
 * fills them, and two tests pin when a record makes its own. Several tests also write a record
 * back and compare the text with the input, so reader and writer must change together.
 */
#include <functional>
#include <string>
#include <vector>

#include "model/ClassDirectory.h"
#include "model/CodeLists.h"
#include "model/LimitKinds.h"
#include "model/margin/MarginLimitKinds.h"
#include "model/margin/MarginLists.h"

#include "SectionFixture.h"
#include "model/ClientIndex.h"
#include "model/margin/MarginSections.h"
#include "model/margin/MarginWriter.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class MarginSectionsTest : public SectionTest
{
};

// One line of a margin section read into a fresh record of limit kind 0.
struct KeyCase
{
    const char* line;
    // Returns double for every key, so that integer fields and one held in the base settings fit
    // the same table.
    std::function<double(const TDEClientMargin&)> field;
    double expected;
};

TEST_F(MarginSectionsTest, SettingsByKeyAsATable)
{
    const auto rstr = [](const TDEClientMargin& m) { return m.RstrNMBuy; };
    const auto gross = [](const TDEClientMargin& m) { return m.GrossLimit; };
    const auto curr = [](const TDEClientMargin& m) { return m.CurrPricePercent; };
    const auto discounts = [](const TDEClientMargin& m) { return m.UseSecurityDiscounts; };
    const auto netting = [](const TDEClientMargin& m) { return m.BaseSettings().MDPlusDefaultNettingType; };
    // Each key has its own way with odd input. RstrNMBuy keeps 0 and turns -1, 5 and unreadable
    // text into 2. GrossLimit turns -2 into -1, and UseSecurityDiscounts turns 7 and -3 into 2.
    // CurrPricePercent turns -300 into -500 and -50 into -1 but keeps -200 and 5.
    // MDPlusDefaultNettingType takes even -7 as it stands.
    for (const KeyCase& c :
         {KeyCase{"RstrNMBuy=-1", rstr, 2}, KeyCase{"RstrNMBuy=0", rstr, 0}, KeyCase{"RstrNMBuy=5", rstr, 2},
          KeyCase{"RstrNMBuy=x", rstr, 2}, KeyCase{"GrossLimit=-2", gross, -1}, KeyCase{"GrossLimit=0", gross, 0},
          KeyCase{"GrossLimit=7", gross, 7}, KeyCase{"UseSecurityDiscounts=7", discounts, 2},
          KeyCase{"UseSecurityDiscounts=1", discounts, 1}, KeyCase{"UseSecurityDiscounts=-3", discounts, 2},
          KeyCase{"CurrPricePercent=-300", curr, -500}, KeyCase{"CurrPricePercent=-50", curr, -1},
          KeyCase{"CurrPricePercent=-200", curr, -200}, KeyCase{"CurrPricePercent=5", curr, 5},
          KeyCase{"MDPlusDefaultNettingType=-7", netting, -7}})
    {
        auto ini = IniOf({"[clC1_margin]", c.line});
        // A new record for each row, so that no value is left over from the row before.
        std::unique_ptr<TDEClientMargin> margin(NewClientMargin("C1", 0));
        ReadMarginSettingsByKey(*margin, "clC1_margin", *ini, true);
        EXPECT_DOUBLE_EQ(c.field(*margin), c.expected) << c.line;
    }
}

TEST_F(MarginSectionsTest, ALimitKindRecordKeepsItsBasesValuesAndSkipsBaseKeys)
{
    auto ini = IniOf({"[clC1_margin_limitkind_3]", "RstrNMBuy=5", "CalcNegDeal=1", "UseGlobalSets=1",
                      "NegDealClasses=A", "PrevPricePercent=2.5", "ClassesWithT0WritingOff=b, A,a"});
    TDEClientMargin base;
    base.RstrNMBuy = 1;
    std::unique_ptr<TDEClientMargin> kind(NewClientMargin("C1", 3));
    // The base's values go in first; the read that follows lays the section's own keys over them.
    CopyMarginKindSettings(base, *kind);
    // With false as the last argument the base keys are passed over: RstrNMBuy=5 does not replace
    // the copied 1, and CalcNegDeal=1 leaves -1 in place. Keys that a limit kind may set, such as
    // PrevPricePercent, are still read.
    ReadMarginSettingsByKey(*kind, "clC1_margin_limitkind_3", *ini, false);
    EXPECT_EQ(kind->RstrNMBuy, 1);
    EXPECT_EQ(kind->BaseSettings().CalcNegDeal, -1);
    EXPECT_FALSE(kind->BaseSettings().UseGlobalSets);
    EXPECT_TRUE(kind->Lists().NegDealClassesAbsent);
    EXPECT_DOUBLE_EQ(kind->PrevPricePercent, 2.5);
    // The three items become two: a repeats A when case is ignored, the first spelling stays, and
    // the list comes out sorted.
    EXPECT_EQ(Lines(kind->Lists().ClassesWithT0WritingOff), "A|b");
}

TEST_F(MarginSectionsTest, AnEmptyNegDealClassesClearsTheAbsentMark)
{
    auto ini = IniOf({"[m]", "NegDealClasses=", "Clients=c2, c1", "IncludeClientsWithLeverage=x"});
    TDEClientMargin margin;
    ReadMarginSettingsByKey(margin, "m", *ini, true);
    // A key with an empty value still counts as given, so the mark goes while the list stays
    // empty. The writer needs that difference to put out a bare NegDealClasses= line.
    EXPECT_FALSE(margin.Lists().NegDealClassesAbsent);
    EXPECT_EQ(margin.Lists().NegDealClasses.Count(), 0);
    EXPECT_EQ(Lines(margin.Clients()), "c1|c2");
    // The value x can't be read as a number, yet the key's presence alone sets this flag.
    EXPECT_TRUE(margin.HasIncludeClientsWithLeverage);
}

TEST_F(MarginSectionsTest, PrefixedLines)
{
    auto ini =
        IniOf({"[m]", "instrumentswithoutcurrencyrisk_SBER = TQBR, TQTF", "DiscountsTypeByClasses_TQBR=2", "Other=1"});
    TOwnedList<TAllowedSecurity> securities;
    ReadPrefixedSecurityLines("m", "InstrumentsWithoutCurrencyRisk_", securities, *ini);
    // The prefix matches in another case, and the rest of the key becomes the class code with the
    // blanks around the equals sign removed. The other two lines don't carry the prefix and are
    // passed over without a report.
    ASSERT_EQ(RecordCount(securities), 1);
    EXPECT_EQ(securities[0]->classCode, "SBER");
    EXPECT_EQ(securities[0]->list, "TQBR, TQTF");
    TOwnedList<TBoardTag> tags;
    ReadPrefixedTagLines("m", "DiscountsTypeByClasses_", tags, *ini);
    ASSERT_EQ(RecordCount(tags), 1);
    EXPECT_EQ(tags[0]->key, "TQBR");
    EXPECT_EQ(tags[0]->value, "2");
    EXPECT_EQ(Reports(), "");
}

TEST_F(MarginSectionsTest, AssetLinesAndTheKeyedListsOfASection)
{
    // One section mixes the line shapes that the walks must tell apart: a code before a suffix, a
    // code after a prefix, a bare class code as the key, and ordinary settings. The limit-kind
    // section at the end repeats one base key and adds one class line.
    auto ini =
        IniOf({"[clC1_margin]", "TQBR_ASSET=SBER,GAZP", "security_SBER_RESTSHORT=TQBR", "TQTF=LKOH",
               "security_GAZP=TQBR", "XXXX_ASSET=A", "SBER_coef=0.5", "SBER_disc=0.1,0.2", "sectoboard_C1=TQBR",
               "ClassToLimitKind_2=TQBR", "DiscountsTypeByClasses_TQBR=1", "RstrNMBuy=1", "NegativeMoneyToShort=2,TQBR",
               "BaseDiscCoeff=,0.5", "Clients=C2", "[clC1_margin_limitkind_3]", "CalcNegDeal=1", "TQBR=X"});
    TOwnedList<TDEClientMargin> list;
    ReadMarginSection(list, "C1", "clC1_margin", *ini, nullptr, 0);
    ASSERT_EQ(list.size(), 1u);
    const TDEClientMargin& base = *list[0];
    // Only TQBR_ASSET is kept. XXXX is not a known class, so its line is dropped and turns up in
    // the report checked below.
    ASSERT_EQ(base.Lists().classAssets.size(), 1u);
    EXPECT_EQ(base.Lists().classAssets[0]->classCode, "TQBR");
    EXPECT_EQ(base.Lists().classAssets[0]->list, "SBER, GAZP");
    // The ending decides between two lists that share a prefix: security_SBER_RESTSHORT lands here
    // under SBER, while security_GAZP goes to securityValues.
    ASSERT_EQ(base.Lists().securityRestShort.size(), 1u);
    EXPECT_EQ(base.Lists().securityRestShort[0]->classCode, "SBER");
    ASSERT_EQ(base.Lists().classValues.size(), 1u);
    EXPECT_EQ(base.Lists().classValues[0]->classCode, "TQTF");
    ASSERT_EQ(base.Lists().securityValues.size(), 1u);
    EXPECT_EQ(base.Lists().weights.size(), 1u);
    EXPECT_EQ(base.Lists().discounts.size(), 1u);
    EXPECT_EQ(base.Lists().secToBoard.size(), 1u);
    EXPECT_EQ(base.Lists().classToLimitKind.size(), 1u);
    EXPECT_EQ(base.Lists().discountsTypeByClasses.size(), 1u);
    EXPECT_EQ(base.RstrNMBuy, 1);
    EXPECT_EQ(base.NegativeMoneyToShort, 2);
    EXPECT_EQ(base.NegativeMoneyToShortClasses, "TQBR");
    // The value ",0.5" leaves the first coefficient blank, so 0.5 must land in the second and not
    // move up.
    EXPECT_DOUBLE_EQ(base.BaseDiscCoeff2, 0.5);
    EXPECT_EQ(Lines(base.Clients()), "C2");
    EXPECT_EQ(Reports(), ClassReport("XXXX_ASSET=A", "XXXX"));

    // A limit-kind record starts from its base and reads no base key.
    ReadMarginSection(list, "C1", "clC1_margin_limitkind_3", *ini, list[0].get(), 3);
    ASSERT_EQ(list.size(), 2u);
    const TDEClientMargin& kind = *list[1];
    EXPECT_EQ(kind.LimitKind, 3);
    EXPECT_EQ(kind.RstrNMBuy, 1);
    EXPECT_EQ(kind.BaseSettings().CalcNegDeal, -1);
    // The one entry is this section's own TQBR=X. The base's TQTF line is not carried over, so
    // starting from the base doesn't bring this list along.
    ASSERT_EQ(kind.Lists().classValues.size(), 1u);
    EXPECT_EQ(kind.Lists().classValues[0]->list, "X");
    ReadMarginSection(list, "C9", "clC9_margin", *ini, nullptr, 0);
    // A section that the ini doesn't hold adds no record.
    EXPECT_EQ(list.size(), 2u);
}

// The keyed lists of a margin record, one line per item.
std::string KeyedLists(const TDEClientMargin& m)
{
    std::string text;
    for (const auto& t : m.Lists().tags)
        text += "tag " + t->key + "=" + t->value + "\n";
    // Both lists hold the same item type and are walked through pointers, which avoids copying
    // lists that own their items.
    for (const auto* codes : {&m.Lists().secToBoard, &m.Lists().addCommonTrdAcc})
        for (const auto& c : *codes)
            text += "codes " + c->code + "=" + Lines(c->list) + "\n";
    // These numbers are compared as the text std::to_string gives, so a difference too small to
    // show in that text goes unnoticed.
    for (const auto& c : m.Lists().correlations)
        text += "correlation " + c->first + "/" + c->second + "/" + c->currency + "/" + std::to_string(c->spread) +
                "/" + std::to_string(c->discount) + "/" + std::to_string(c->mode) + "\n";
    for (const auto* kinds : {&m.Lists().classToLimitKind, &m.Lists().securityToLimitKind})
        for (const auto& k : *kinds)
            text += "kind " + std::to_string(k->limitKind) + "=" + Lines(k->classes) + "\n";
    for (const auto& k : m.Lists().settleCodeToLimitKind)
        text += "settle " + std::to_string(k->limitKind) + "=" + Lines(k->classes) + "/" + Lines(k->settleCodes) + "\n";
    for (const auto& a : m.Lists().instrumentsWithoutCurrencyRisk)
        text += "risk " + a->classCode + "=" + a->list + "\n";
    for (const auto& t : m.Lists().discountsTypeByClasses)
        text += "type " + t->key + "=" + t->value + "\n";
    return text;
}

// The section reader finds each keyed list's lines in any case and spelling
// each list's own reader takes them in, and tells what that reader tells:
// the same lists and reports as every list reader run over the section.
TEST_F(MarginSectionsTest, KeyedListsReadAsTheirOwnReadersReadThem)
{
    // Each row is a section body with spellings that could part the two ways of reading: blanks
    // before a key, a line without an equals sign, an empty key, mixed case, a suffix with one
    // letter too many (x_correlationy) and an unknown class (XXXX).
    const std::vector<std::vector<const char*>> sections = {
        {"RstrNMBuy=1", "MinMargin=0.25"},
        {"SBER_TAG=TQBR, TQTF", "gazp_Tag = TQBR", "WithinAvailableCurrencyBalance_tag=1"},
        {"no key here"},
        {"=1"},
        {"  =2"},
        {"SECTOBOARD_C1=TQBR,TQTF", "AddCommonTrdAcc_X = A, B", "UseTotalBalance=1"},
        {"SBER_Correlation=GAZP,1.5,SUR,0.2,1", "lkoh_CORRELATION = ", "x_correlationy=SBER"},
        {"classtolimitkind_2=TQBR,XXXX", "  SecurityToLimitKind_1 = SBER", "SETTLECODETOLIMITKIND_3,TQBR=T0,T1"},
        {"INSTRUMENTSWITHOUTCURRENCYRISK_SBER=TQBR", "discountstypebyclasses_TQBR=2",
         "DiscountsTypeByClasses_ no equals"},
    };
    for (const std::vector<const char*>& lines : sections)
    {
        // A plain setting comes first, so that rows such as "no key here" don't stand alone in
        // their section.
        std::vector<const char*> text = {"[clC1_margin]", "MinMargin=0.5"};
        text.insert(text.end(), lines.begin(), lines.end());
        auto ini = std::make_unique<TMemIniFileEx>("");
        {
            TStringList all;
            for (const char* line : text)
                all.Add(line);
            ini->ParseLines(all);
        }
        const AnsiString section = "clC1_margin";
        const std::string context = lines.front();

        TOwnedList<TDEClientMargin> list;
        ReadMarginSection(list, "C1", section, *ini, nullptr, 0);
        ASSERT_EQ(list.size(), 1u) << context;
        const std::string read = KeyedLists(*list[0]);
        // Taken before the second pass starts, so that it holds only what the section reader told.
        const std::string told = Reports();
        BeginLoadingMode();

        std::unique_ptr<TDEClientMargin> each(NewClientMargin("C1", 0));
        // Kept in a named variable because the readers below take its address.
        const TClassCheck check = [](const AnsiString& code) { return ClassDirectory().ClassExists(code); };
        // From here each list goes through its own reader over the same section, into a second
        // record that serves as the reference. A keyed list added to the section reader needs a
        // call here and a loop in KeyedLists, or this test will not see it.
        ReadBoardTagSection(each->MutableLists().tags, section, "_tag", true, false, *ini, nullptr, TAllSpelling::Told);
        ReadCodeListSection(section, each->MutableLists().secToBoard, *ini, "sectoboard_", 12);
        ReadCodeListSection(section, each->MutableLists().addCommonTrdAcc, *ini, "addcommontrdacc_", 12);
        ReadCorrelations(section, "_CORRELATION", each->MutableLists().correlations, *ini);
        ReadLimitKindClassMap(*ini, section, "ClassToLimitKind_", each->MutableLists().classToLimitKind, &check);
        // No class check is passed here, as these lines name securities such as SBER; the two
        // neighbours name classes and get the check.
        ReadLimitKindClassMap(*ini, section, "SecurityToLimitKind_", each->MutableLists().securityToLimitKind, nullptr);
        ReadSettleCodeLimitKinds(*ini, section, "SettleCodeToLimitKind_", each->MutableLists().settleCodeToLimitKind,
                                 &check);
        ReadPrefixedSecurityLines(section, "InstrumentsWithoutCurrencyRisk_",
                                  each->MutableLists().instrumentsWithoutCurrencyRisk, *ini);
        ReadPrefixedTagLines(section, "DiscountsTypeByClasses_", each->MutableLists().discountsTypeByClasses, *ini);
        EXPECT_EQ(read, KeyedLists(*each)) << context;
        // The section reader's other walks tell nothing of these lines but
        // the unknown classes of lines the asset reader takes.
        const std::string alone = Reports();
        // Looks for the text inside the other instead of asking for equality, because the section
        // reader may tell more. An empty text is found at position 0, so rows without list reports
        // pass as well.
        EXPECT_NE(told.find(alone), std::string::npos) << context << "\n" << told << "\n" << alone;
    }
}

// What the reader read, the margin writer writes back.
TEST_F(MarginSectionsTest, ASectionReadIsWrittenBackInFullForm)
{
    // The lines are already spelled as the writer spells them, with a comma and a blank in the
    // asset list and SECURITY_ in capitals. Otherwise a text comparison with the input would fail
    // on form alone.
    auto ini = IniOf({"[clC1_margin]", "RstrNMBuy=0", "GrossLimit=5", "CurrPricePercent=5", "TQBR_ASSET=SBER, GAZP",
                      "SECURITY_SBER=TQBR", "NegativeMoneyToShort=1,TQBR", "LimitKinds=1,2", "MinMargin=3"});
    TOwnedList<TDEClientMargin> list;
    ReadMarginSection(list, "C1", "clC1_margin", *ini, nullptr, 0);
    ASSERT_EQ(list.size(), 1u);
    TMemIniFileEx out("");
    // The record serves as its own base: in full form, being equal to the base holds no value
    // back.
    WriteMarginSection(out, "clC1_margin", true, *list[0], *list[0]);
    EXPECT_EQ(SectionText(out, "clC1_margin"), SectionText(*ini, "clC1_margin"));
    // A fresh record writes nothing: its negative-money rule is not set.
    TDEClientMargin fresh;
    TMemIniFileEx empty("");
    WriteMarginSection(empty, "m", true, fresh, fresh);
    EXPECT_EQ(SectionText(empty, "m"), "");
}

// Most sections give no list: their records keep reading the shared empty
// lists and make their own on the first line that fills one.
TEST_F(MarginSectionsTest, ARecordMakesItsListsOnlyForALineThatFillsOne)
{
    struct Case
    {
        std::vector<const char*> lines;
        bool made;
    };
    // The first row shows that LimitKinds and the classes after NegativeMoneyToShort are kept as
    // settings: they name several codes but make no lists. In the second row MinMargin comes
    // first, and it is the SECURITY_ line that makes them.
    const Case cases[] = {
        {{"RstrNMBuy=0", "MinMargin=0.5", "LimitKinds=1,2", "NegativeMoneyToShort=1,TQBR"}, false},
        {{"MinMargin=0.5", "SECURITY_SBER=TQBR"}, true},
        {{"TQBR_ASSET=SBER, GAZP"}, true},
        {{"ClassesWithT0WritingOff=TQBR"}, true},
        {{"NegDealClasses=TQBR"}, true},
        {{"SecToBoard_TA=SBER"}, true},
    };
    for (const Case& c : cases)
    {
        auto ini = std::make_unique<TMemIniFileEx>("");
        {
            TStringList text;
            text.Add("[clC1_margin]");
            for (const char* line : c.lines)
                text.Add(line);
            ini->ParseLines(text);
        }
        TOwnedList<TDEClientMargin> list;
        ReadMarginSection(list, "C1", "clC1_margin", *ini, nullptr, 0);
        ASSERT_EQ(list.size(), 1u) << c.lines.back();
        const TDEClientMargin& read = *list[0];
        EXPECT_EQ(read.ListsMade(), c.made) << c.lines.back();
        TMemIniFileEx out("");
        WriteMarginSection(out, "clC1_margin", true, read, read);
        // Sharing must not change the output: a record that still reads the empty lists writes the
        // same text as it was read from.
        EXPECT_EQ(SectionText(out, "clC1_margin"), SectionText(*ini, "clC1_margin")) << c.lines.back();
        // What one record read into its own lists no other record reads:
        // a fresh one still writes nothing.
        const TDEClientMargin fresh;
        TMemIniFileEx empty("");
        WriteMarginSection(empty, "m", true, fresh, fresh);
        EXPECT_EQ(SectionText(empty, "m"), "") << c.lines.back();
    }
}

// The keys only a base section reads are kept in a part of the record that
// a limit-kind record (most of a library's) never makes: a record makes it
// only for such a key that sets a value, and a limit-kind record makes its
// own only for a shared value its base holds.
TEST_F(MarginSectionsTest, ARecordMakesItsBaseSettingsOnlyForABaseKeyThatSetsOne)
{
    struct Case
    {
        std::vector<const char*> baseLines; // as the full form writes them
        std::vector<const char*> kindLines;
        bool baseMade;
        bool kindMade;
    };
    // In the first row the limit-kind section holds nothing but base keys, which it passes over,
    // so neither record makes the part. CalcNegDeal in the second row makes the base's part only,
    // as that value is not shared. RstrCashDebtForComplexReport in the last row is shared, so both
    // records make one.
    const Case cases[] = {
        {{"LimitKinds=1", "RstrNMBuy=0", "GrossLimit=3", "MinMargin=0.5"},
         {"CalcNegDeal=1", "UseGlobalSets=1", "MainMarginClasses=TQBR", "TemplateDescription=T"},
         false,
         false},
        {{"CalcNegDeal=1"}, {"RstrNMBuy=1"}, true, false},
        {{"UseGlobalSets=1", "ClassesWithIgnoreRstrNMBuy=TQBR"}, {}, true, false},
        {{"MDPlusDefaultNettingType=0", "MainMarginClasses=TQBR,SPBFUT"}, {}, true, false},
        {{"RstrCashDebtForComplexReport=1"}, {"GrossLimit=2"}, true, true},
    };
    for (const Case& c : cases)
    {
        std::vector<const char*> lines = {"[clC1_margin]"};
        lines.insert(lines.end(), c.baseLines.begin(), c.baseLines.end());
        lines.push_back("[clC1_margin_limitkind_1]");
        lines.insert(lines.end(), c.kindLines.begin(), c.kindLines.end());
        // Goes to the limit-kind section, which is the last one opened. It gives that section a
        // line even where kindLines is empty, and a value that differs from the base's 0.5 in the
        // first row.
        lines.push_back("MinMargin=0.25");
        auto ini = std::make_unique<TMemIniFileEx>("");
        {
            TStringList text;
            for (const char* line : lines)
                text.Add(line);
            ini->ParseLines(text);
        }
        TOwnedList<TDEClientMargin> list;
        ReadMarginSection(list, "C1", "clC1_margin", *ini, nullptr, 0);
        ASSERT_EQ(list.size(), 1u) << c.baseLines.back();
        // The base must be in the list before this call, which takes a pointer to it and adds the
        // second record to the same list.
        ReadMarginSection(list, "C1", "clC1_margin_limitkind_1", *ini, list[0].get(), 1);
        ASSERT_EQ(list.size(), 2u) << c.baseLines.back();
        const TDEClientMargin& base = *FindMarginIn(list, "C1", 0);
        const TDEClientMargin& kind = *FindMarginIn(list, "C1", 1);
        EXPECT_EQ(base.BaseSettingsMade(), c.baseMade) << c.baseLines.back();
        EXPECT_EQ(kind.BaseSettingsMade(), c.kindMade) << c.baseLines.back();
        // The limit-kind record reads no base key and takes its base's shared
        // value; the base record writes back what it read.
        EXPECT_EQ(kind.BaseSettings().CalcNegDeal, -1) << c.baseLines.back();
        EXPECT_FALSE(kind.BaseSettings().UseGlobalSets) << c.baseLines.back();
        EXPECT_EQ(kind.BaseSettings().MainMarginClasses, "") << c.baseLines.back();
        // Compares with the base rather than with a constant, so it covers both the last row,
        // where the value is set, and the others, where both records read the unset one.
        EXPECT_EQ(kind.BaseSettings().RstrCashDebtForComplexReport, base.BaseSettings().RstrCashDebtForComplexReport)
            << c.baseLines.back();
        EXPECT_DOUBLE_EQ(kind.MinMargin, 0.25) << c.baseLines.back();
        TMemIniFileEx out("");
        WriteMarginSection(out, "clC1_margin", true, base, base);
        EXPECT_EQ(SectionText(out, "clC1_margin"), SectionText(*ini, "clC1_margin")) << c.baseLines.back();
    }
    // A fresh record reads the shared unset values and writes none of them.
    const TDEClientMargin fresh;
    EXPECT_FALSE(fresh.BaseSettingsMade());
    // The unset value is -1 and not 0, since 0 is a value the third-but-one row gives and expects
    // to be written back.
    EXPECT_EQ(fresh.BaseSettings().MDPlusDefaultNettingType, -1);
    TMemIniFileEx empty("");
    WriteMarginSection(empty, "m", true, fresh, fresh);
    EXPECT_EQ(SectionText(empty, "m"), "");
}

} // namespace
} // namespace scrivel::testing
