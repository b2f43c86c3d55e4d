/*
 * Checks how code-list sections are read into records and written back. The round-trip tests build
 * an INI object in memory with IniOf, run a reader, write the records to an empty object and
 * compare the whole text, so that cutting, sorting and merging show up in one string. Messages
 * about bad lines come from Reports(), which gives only what was reported since the previous call,
 * so it has to be asked after the read it belongs to and before the next one. The last test covers
 * lookups that need no file.
 */
#include "SectionFixture.h"
#include "model/CodeLists.h"
#include "model/ListOrderings.h"
#include "model/margin/MarginLists.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class CodeListsTest : public SectionRoutineTest
{
};

TEST_F(CodeListsTest, CodeListSectionsByPrefixAndCodeLength)
{
    struct Case
    {
        const char* section;
        std::initializer_list<const char*> lines;
        const char* prefix;
        int length;
        std::string written; // with the same prefix
    };
    // The length limits the code and not the prefix: with 4, NonMarginTrdAcc_ABCDEF comes back as
    // NonMarginTrdAcc_ABCD. In the first row TQBR= is lost for its empty value, and
    // UseTotalBalance is not taken for a code.
    const Case cases[] = {
        {"AddLimitBoards", {"TQBR=", "C1=TQBS, EQBR", "UseTotalBalance=1"}, "", 12, "C1=TQBS, EQBR"},
        {"SpecialTradingAccounts",
         {"NonMarginTrdAcc_ABCDEF=A1", "TrdAccsWithCashSettlementOnly=X"},
         "NonMarginTrdAcc_",
         4,
         "NonMarginTrdAcc_ABCD=A1"},
        {"AddMarketMarginalZadolg", {"ABCDEFG=1,2"}, "", 4, "ABCD=1, 2"},
    };
    for (const Case& c : cases)
    {
        auto ini = IniOf({});
        for (const char* line : c.lines)
        {
            const AnsiString text = line;
            // The split is at the first '=', so "TQBR=" gives the key TQBR with an empty value. A
            // table line must contain '=' for the two halves to make sense.
            ini->AddValue(c.section, text.substr(0, text.find('=')), text.substr(text.find('=') + 1));
        }
        TOwnedList<TCodeList> list;
        ReadCodeListSection(c.section, list, *ini, c.prefix, c.length);
        auto out = IniOf({});
        if (*c.prefix)
        {
            WriteCodeListValues(*out, c.section, c.prefix, true, true, nullptr, list);
        }
        else
        {
            WriteCodeListSection(*out, c.section, list);
        }
        EXPECT_EQ(SectionText(*out, c.section), c.written) << c.section;
    }
}

TEST_F(CodeListsTest, KeyValueAndDerivativesCodeSections)
{
    // The value v2, v1, v1 has to come back sorted and without its duplicate, as v1,v2, and the
    // line with an empty key has to vanish.
    auto ini = IniOf({"[ComplexFIApprovedClients]", "C1=A", "C1=B", "=x", "[ChangeFutClientCodes]", "Firm=X",
                      "B1=v2, v1, v1", "a1=q", "[InfoGlobals]", "K1=1", "k1=2", "K2=3"});
    std::vector<TClientToString> approved;
    ReadClientToStringSection(approved, "ComplexFIApprovedClients", *ini);
    TFastDEClientFutTrdAcc firm(1009);
    ReadFutClientCodes("ChangeFutClientCodes", firm, *ini);
    // Firm shares the section with the client codes but is not one of them, so three lines give a
    // count of 2.
    EXPECT_EQ(firm.GetCount(), 2);
    EXPECT_EQ(firm.FindByCode("firm"), nullptr);
    TOwnedList<TRTSClientCode> globals;
    ReadFutClientCodeList("InfoGlobals", globals, *ini);
    // K1 and k1 count as the same key here, which leaves two records from three lines.
    EXPECT_EQ(globals.size(), 2u);

    auto out = IniOf({});
    // The compared text lists sections by name and not in the order of writing: this one is
    // written first and comes out second.
    WriteClientToStringList(approved, "ComplexFIApprovedClients", *out);
    WriteFutClientCodesIndex(*out, "ChangeFutClientCodes", firm);
    // A key met again keeps its first value, as the dealer library reads it.
    EXPECT_EQ(FileText(*out), "[ChangeFutClientCodes]|a1=q|B1=v1,v2|[ComplexFIApprovedClients]|C1=A");
}

TEST_F(CodeListsTest, SmallSectionsReadAndWrite)
{
    auto ini = IniOf({"[MinClientAssets]", "C1=abc", "C2=5", "[pretrade_1]", "x=1", "floodcontrol,100=1",
                      "[pretrade_2]", "FloodControl,7=0", "[BoardTag]", "T1=TQBR XXXX", "AllowPositionClosing=1",
                      "[AddCommonSecTrdacc]", "S1,A1=T1", "S2=T2"});
    TOwnedList<TMinClientAssets> assets;
    ReadMinClientAssets("MinClientAssets", assets, *ini);
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0]->code, "C1");
    // A value that is not a number is reported, but its record stays in the list with 0.
    EXPECT_EQ(assets[0]->value, 0);
    EXPECT_EQ(Reports(), Cp1251("Ошибка при чтении секции MinClientAssets в строке: C1=abc"));

    TFloodControl on;
    // The count stands in the key after the comma and the switch in the value: floodcontrol,100=1
    // gives 100 and on. The key is found in any letter case, and x=1 is passed over.
    ReadFloodControl("pretrade_1", on, *ini);
    EXPECT_EQ(on.count, 100);
    EXPECT_TRUE(on.on);
    TFloodControl off;
    ReadFloodControl("pretrade_2", off, *ini);
    EXPECT_EQ(off.count, 7);
    EXPECT_FALSE(off.on);
    TFloodControl none;
    ReadFloodControl("missing", none, *ini);
    // A count of -1 tells that no flood control line was found.
    EXPECT_EQ(none.count, -1);

    // Returns true for a class that may stay. The reader drops XXXX from the T1 line, keeps TQBR
    // and names the removed class in its report.
    const TClassCheck check = [](const AnsiString& code) { return code != "XXXX"; };
    TOwnedList<TBoardTag> tags;
    ReadBoardTagSection(tags, "BoardTag", "", true, true, *ini, &check, TAllSpelling::Folded);
    EXPECT_EQ(Reports(), Cp1251("Ошибка при чтении секции BoardTag в строке: T1=TQBR XXXX Удалены классы: XXXX"));
    TOwnedList<TThreeCodes> common;
    ReadCommonSecTrdAccSection("AddCommonSecTrdacc", common, *ini);
    // The key must hold two codes with a comma between them; S2 has only one, so the line is
    // reported and does not reach the output.
    EXPECT_EQ(Reports(), Cp1251("Ошибка при чтении секции AddCommonSecTrdacc в строке: S2=T2"));

    auto out = IniOf({});
    WriteFloodControl("pretrade_1", on, *out);
    // A control that is off writes nothing, so pretrade_2 and its count of 7 are missing from the
    // expected text.
    WriteFloodControl("pretrade_2", off, *out);
    WriteBoardTagList(tags, nullptr, "BoardTag", true, *out, true, "");
    WriteCommonSecTrdAccSection(*out, "AddCommonSecTrdacc", common);
    EXPECT_EQ(FileText(*out), "[AddCommonSecTrdacc]|S1,A1=T1|[BoardTag]|T1=TQBR|[pretrade_1]|FloodControl,100=1");
}

TEST_F(CodeListsTest, AllowedSecurityLinesWithSidesAccountsAndSuffixes)
{
    TOwnedList<TAllowedSecurity> byClass;
    const auto add = [](TOwnedList<TAllowedSecurity>& list, const char* code, const char* account, std::uint8_t side,
                        const char* items)
    {
        list.push_back(std::make_unique<TAllowedSecurity>());
        list.back()->classCode = code;
        list.back()->trdAcc = account;
        list.back()->side = side;
        list.back()->list = items;
    };
    add(byClass, "TQBR", "ACC", 2, "SBER, gazp, SBER");
    add(byClass, "TQBR", "", 1, "A");
    add(byClass, "EQBR", "", 0, " ");
    // Here the record is turned round: classCode holds a security and the list holds classes. The
    // writer marks such keys with SECURITY_ in front.
    TOwnedList<TAllowedSecurity> bySecurity;
    add(bySecurity, "SBER", "ACC", 0, "TQBR");
    auto ini = IniOf({});
    WriteAllowedSecurityLists(byClass, nullptr, "clR_Restriction_Template", true, *ini, "",
                              "RestrictREPOByFirstPartSide_");
    // With false the side is left out of the key, while the call above writes side 1 as ",B" and
    // side 2 as ",S". The EQBR record has only a blank list and gives no line in either call.
    WriteAllowedSecurityLists(byClass, &bySecurity, "clC1", false, *ini, "_SECURITY", "");
    EXPECT_EQ(FileText(*ini), "[clC1]|SECURITY_SBER_SECURITY_ACC=TQBR|TQBR_SECURITY=A|TQBR_SECURITY_ACC=gazp, SBER|"
                              "[clR_Restriction_Template]|RestrictREPOByFirstPartSide_TQBR,B=A|"
                              "RestrictREPOByFirstPartSide_TQBR,S_ACC=gazp, SBER");
}

TEST_F(CodeListsTest, PerCodeLookupsAndUsers)
{
    TFastDEClientGeneral general(17);
    TDEClient* client = NewGeneralClient();
    client->Code = "C1";
    client->CommissionType = 5;
    client->TPName = "P";
    general.Add(client);
    EXPECT_EQ(CommissionTypeOfCode("C1", false, general), 5);
    // A code without a record falls back on the flag: 2 when it is true, 1 when it is false.
    EXPECT_EQ(CommissionTypeOfCode("C2", true, general), 2);
    EXPECT_EQ(CommissionTypeOfCode("C2", false, general), 1);
    AnsiString plan;
    TariffPlanOfCode("C1", general, plan);
    EXPECT_EQ(plan, "P");
    ClearTariffPlanEverywhere(general, "P");
    TariffPlanOfCode("C1", general, plan);
    // The variable still held "P" from the lookup before, so the empty text shows that the lookup
    // overwrites its output.
    EXPECT_EQ(plan, "");

    std::vector<TUserDE> users;
    users.push_back(NewUserDE(5, "Five"));
    // User 5 is already there and must not be added twice; only 6 is new, and it starts with a
    // FloodControl of -1.
    AddMissingUsers(users, {5, 6});
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(FindUserById(users, 6)->FloodControl, -1);
    EXPECT_EQ(FindUserById(users, 7), nullptr);

    TOwnedList<TSubBrokerData> brokers;
    for (const char* code : {"SB1", "sb2"})
    {
        brokers.push_back(std::make_unique<TSubBrokerData>());
        brokers.back()->code = code;
    }
    EXPECT_EQ(FindSubBrokerByName(brokers, "sb2"), brokers[1].get());
    EXPECT_EQ(FindSubBrokerByName(brokers, "SB2"), nullptr);

    TStringList edited;
    for (const char* line : {" TQBR ", "", "A=B", "EQBR"})
    {
        edited.Add(line);
    }
    // Lines are trimmed, and empty ones and those with '=' are removed. The rest keep their order:
    // TQBR stays ahead of EQBR.
    CleanCodeListLines(edited);
    EXPECT_EQ(Lines(edited), "TQBR|EQBR");
}

} // namespace
} // namespace scrivel::testing
