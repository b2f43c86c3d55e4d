// The margin-body switches, "DoNotUseGlobalDiscounts", "BaseDiscCoeff" and
// "MDPlusDefaultNettingType" as the library writer renders them into client
// margin sections and margin templates: edits reach the saved section,
// values come out in their canonical form, settings a limit kind takes from
// limit kind 0 or leaves unset are not written, and the saved text loads
// back to the same answers and the same bytes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "HubSaved.h"
#include "ParsedRecords.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"

namespace
{
using DL::TStorageHub;

// Saves with the records parsed and checks that the text loads and saves
// back to itself.
std::string SavedStable(const std::string& library)
{
    // Both hubs have their margin records parsed before Saved is called, so the two texts compared
    // further down come out of the same steps: load, parse, save.
    TStorageHub hub{library};
    ParseMarginRecords(hub);
    const std::string saved = Saved(hub);
    TStorageHub reloaded{saved};
    ParseMarginRecords(reloaded);
    // This has to be an EXPECT: the ASSERT macros return without a value and so do not compile in
    // a function that returns a string. After a mismatch the caller still gets the first saved
    // text and compares its section too.
    EXPECT_EQ(Saved(reloaded), saved);
    return saved;
}

// One row of the table test: a library text without its General section, the section to look at
// after saving, and the whole content that section must then have.
struct RenderCase
{
    const char* what;
    // Appended to kHead, so it starts with a section header and does not repeat the limit kinds.
    const char* library;
    const char* section;
    // Compared as a vector, so the order of the lines counts and an extra line in the section
    // fails the row just as a lost one does.
    std::vector<std::string> lines;
};

// Declares limit kinds 0 and 2, the two that the rows and the tests below give sections to. The
// blank line at the end puts the header that follows on a line of its own.
const std::string kHead = "[General]\nLimitKinds=0,2\n\n";

// Every row is saved through SavedStable, so besides the listed lines it also checks that the
// canonical form is a fixed point: "BaseDiscCoeff=12.50,-1,30.000" is written as "12.5,,30", and
// loading "12.5,,30" must give "12.5,,30" again.
TEST(StorageHubMarginRender, SectionsAreWrittenInCanonicalForm)
{
    // The value -1 is treated by setting. In BaseDiscCoeff it means unset: kind 2 with ",-1,3"
    // over kind 0's "0.5,0.6,0.7" comes out as "0.5,0.6,3". In UseDiscountsType of kind 2 it is a
    // value of its own and stays in the text. Lists differ as well: NegDealClasses is sorted and
    // loses its duplicates, while ClassToLimitKind keeps the order read and SecurityToLimitKind
    // keeps even an empty item.
    const std::vector<RenderCase> cases = {
        {"keys take their keyword's spelling, values their decimal form",
         "[clM1_Margin_Template]\nClients=C1\nusecorrelation=01\ncalcnegdeal= 1\nINFORMCLIENTSABOUTSHORTPOS=7\n",
         "clM1_Margin_Template",
         {"Clients=C1", "CalcNegDeal=1", "UseCorrelation=1", "InformClientsAboutShortPos=7"}},
        {"coefficients in their shortest exact form, unset ones empty",
         "[clM1_Margin_Template]\nClients=\nBaseDiscCoeff=12.50,-1,30.000\n",
         "clM1_Margin_Template",
         {"Clients=", "BaseDiscCoeff=12.5,,30"}},
        {"a coefficient beyond 13 digits is kept",
         "[clM1_Margin_Template]\nClients=\nBaseDiscCoeff=1.00000000000004\n",
         "clM1_Margin_Template",
         {"Clients=", "BaseDiscCoeff=1.00000000000004,,"}},
        {"a limit kind's coefficient within the tolerance of zero is kept, not left to limit kind 0",
         "[clM1_Margin_Template]\nClients=\nBaseDiscCoeff=0.5,0.6,0.7\n\n"
         "[clM1_Margin_Template_LimitKind_2]\nBaseDiscCoeff=1e-12,0,3\n",
         "clM1_Margin_Template_LimitKind_2",
         {"Clients=", "BaseDiscCoeff=0.000000000001,0,3"}},
        {"a limit kind's empty coefficient is the one of limit kind 0",
         "[clM1_Margin_Template]\nClients=\nBaseDiscCoeff=0.5,0.6,0.7\n\n"
         "[clM1_Margin_Template_LimitKind_2]\nBaseDiscCoeff=,-1,3\n",
         "clM1_Margin_Template_LimitKind_2",
         {"Clients=", "BaseDiscCoeff=0.5,0.6,3"}},
        {"limit kind 0's coefficients of zero are kept",
         "[clM1_Margin_Template]\nClients=\nBaseDiscCoeff=0,0,0\n",
         "clM1_Margin_Template",
         {"Clients=", "BaseDiscCoeff=0,0,0"}},
        {"the template's netting type keeps its value",
         "[clM1_Margin_Template]\nClients=\nMDPlusDefaultNettingType=1\nDoNotUseGlobalDiscounts=1\n",
         "clM1_Margin_Template",
         {"Clients=", "DoNotUseGlobalDiscounts=1", "MDPlusDefaultNettingType=1"}},
        {"a client's netting type is not modelled and stays as read",
         "[clC1_Margin]\nmdplusdefaultnettingtype=1\nRstrTransfer=1\n",
         "clC1_Margin",
         {"RstrTransfer=1", "mdplusdefaultnettingtype=1"}},
        {"a limit kind writes what differs from limit kind 0",
         "[clM1_Margin_Template]\nClients=\nUseSecurityDiscounts=1\nRstrDerivatives=1\n\n"
         "[clM1_Margin_Template_LimitKind_2]\nUseSecurityDiscounts=0\nRstrDerivatives=0\n",
         "clM1_Margin_Template_LimitKind_2",
         {"Clients=", "RstrDerivatives=0", "UseSecurityDiscounts=0"}},
        {"negotiated-deal classes in ascending order, each once, in upper case",
         "[clC1_Margin]\nNegDealClasses=TQBR,eqbr,TQBR\n",
         "clC1_Margin",
         {"NegDealClasses=EQBR,TQBR"}},
        {"lists assigned to limit kinds by kind, class codes in upper case (a key the reader took under another "
         "spelling stays as read)",
         "[clC1_Margin]\nClassToLimitKind_02=tqbr,EQBR\nSecurityToLimitKind_1=SBER,,GAZP\n"
         "SettleCodeToLimitKind_2,tqob,TQCB=Y0, Y1\n",
         "clC1_Margin",
         {"ClassToLimitKind_02=tqbr,EQBR", "ClassToLimitKind_2=TQBR,EQBR", "SecurityToLimitKind_1=SBER,,GAZP",
          "SettleCodeToLimitKind_2,TQOB,TQCB=Y0,Y1"}},
        {"a settle-code key without classes is not read and stays as read",
         "[clM1_Margin_Template]\nClients=\nSettleCodeToLimitKind_3=Y0\n",
         "clM1_Margin_Template",
         {"Clients=", "SettleCodeToLimitKind_3=Y0"}},
        {"board tags in upper case with their classes in ascending order",
         "[clM1_Margin_Template]\nClients=\nt1_tag=TQBR,SMAL,TQBR\nT2_TAG=\n",
         "clM1_Margin_Template",
         {"Clients=", "T1_TAG=SMAL,TQBR", "T2_TAG="}},
        {"discount entries in their numbers' canonical form, prefixes marked",
         "[clM1_Margin_Template]\nClients=\nsber_DISC=0.50,0.5,0.2\nAB*_disc=,,0.3,,,|USD|1|\n*_DISC=1,1,1,1,1,1\n",
         "clM1_Margin_Template",
         {"Clients=", "*_DISC=1,1,1,1,1,1", "AB*_DISC=,,0.3,,,|USD|1|", "sber_DISC=0.5,0.5,0.2,,,"}},
        {"global lists assigned to limit kinds",
         "[ClassToLimitKind]\n01=tqbr\n2=TQTF,EQBR\n[SecurityToLimitKind]\n1=SBER\n"
         "[SettleCodeToLimitKind]\n1,tqbr=y0,Y1\n",
         "ClassToLimitKind",
         {"1=TQBR", "2=TQTF,EQBR"}},
        {"global settle codes keyed by kind and classes",
         "[SettleCodeToLimitKind]\n1,tqbr=y0,Y1\n2,EQ,FX=\n",
         "SettleCodeToLimitKind",
         {"1,TQBR=y0,Y1", "2,EQ,FX="}},
        {"global board tags keep their prefixes and empty lists",
         "[BoardTag]\nT1=TQBR,SM*,TQBR\nT2=\n",
         "BoardTag",
         {"T1=TQBR,SM*", "T2="}},
        {"a limit kind of a template read without a client list gets none",
         "[clM1_Margin_Template]\nUseSecurityDiscounts=1\n\n[clM1_Margin_Template_LimitKind_2]\nk=1\n",
         "clM1_Margin_Template_LimitKind_2",
         {"k=1"}},
        {"nor one without the limit-kind-0 section",
         "[clM1_Margin_Template_LimitKind_2]\nk=1\n",
         "clM1_Margin_Template_LimitKind_2",
         {"k=1"}},
        {"nor one of a setting alone",
         "[clM1_Margin_Template_LimitKind_2]\nUseSecurityDiscounts=1\n",
         "clM1_Margin_Template_LimitKind_2",
         {"UseSecurityDiscounts=1"}},
        {"a limit kind of a template read with a client list takes one",
         "[clM1_Margin_Template]\nClients=C1\n\n[clM1_Margin_Template_LimitKind_2]\nk=1\n",
         "clM1_Margin_Template_LimitKind_2",
         {"Clients=", "k=1"}},
        {"an explicit -1 of a further limit kind points at the firm's value and is kept",
         "[clM1_Margin_Template]\nClients=\nUseDiscountsType=2\n\n"
         "[clM1_Margin_Template_LimitKind_2]\nUseDiscountsType=-1\n",
         "clM1_Margin_Template_LimitKind_2",
         {"Clients=", "UseDiscountsType=-1"}},
    };
    for (const RenderCase& row : cases)
    {
        // The rows share the same two checks, so the trace is what tells which row failed, also
        // for a failure raised inside SavedStable.
        SCOPED_TRACE(row.what);
        const std::string saved = SavedStable(kHead + row.library);
        // Just the named section is compared. Where a row loads several sections, the others are
        // covered by the save and reload comparison in SavedStable. The whole text is printed on
        // failure, as a line may have ended up in another section.
        EXPECT_EQ(SectionLines(saved, row.section), row.lines) << saved;
    }
}

TEST(StorageHubMarginRender, WhatALimitKindInheritsOrLeavesUnsetIsNotWritten)
{
    // Limit kind 2 has a section of its own but none of these keys: it takes
    // every switch from limit kind 0, and the writer adds no line for any.
    const std::string saved =
        SavedStable(kHead + "[clM1_Margin_Template]\nClients=\n"
                            "UseSecurityDiscounts=1\nUseCHSecurityDiscounts=1\nUseDiscountsType=3\n"
                            "RstrDerivatives=1\nUseCorrelation=1\nRstrTransfer=1\n"
                            "UseDiscCoeffForCHRates=1\nCalcNegDeal=0\nRstrCashDebtForComplexReport=0\n"
                            "MDPlusDefaultNettingType=0\nBaseDiscCoeff=5,,\n\n"
                            "[clM1_Margin_Template_LimitKind_2]\nOwnKey=x\n");
    // OwnKey is there so that the section has a line of its own. The empty "Clients=" was not in
    // the input: a limit kind of a template that was read with a client list is written with one.
    EXPECT_EQ(SectionLines(saved, "clM1_Margin_Template_LimitKind_2"),
              (std::vector<std::string>{"Clients=", "OwnKey=x"}))
        << saved;
    // Twelve is "Clients=" plus the eleven settings given to limit kind 0. Settings given as 0,
    // such as CalcNegDeal=0, count among them: for limit kind 0 an explicit zero is a set value
    // and keeps its line.
    EXPECT_EQ(SectionLines(saved, "clM1_Margin_Template").size(), 12u) << saved;
}

// Follows setter calls into the saved text and from there back through the getters of a second
// hub, for a template's limit kinds 0 and 2 and for a client's own section.
TEST(StorageHubMarginRender, EditsReachTheRenderedMarginSection)
{
    // The start values are chosen so that each edit is visible: kind 0 has 1 and loses it, kind 2
    // has 0 and gets 1, and the client's single line is removed and replaced by another setting.
    TStorageHub hub{kHead + "[clM1_Margin_Template]\nClients=C1\nUseSecurityDiscounts=1\n\n"
                            "[clM1_Margin_Template_LimitKind_2]\nUseSecurityDiscounts=0\n\n"
                            "[clC1_Margin]\nCalcNegDeal=1\n"};
    ParseMarginRecords(hub);
    // Limit kind 0 drops its value first, so limit kind 2 no longer inherits 1.
    ASSERT_EQ(hub.SetUseSecurityDiscountsToMarginTemplate("M1", 0, -1), MDL_OK);
    // The order of these two edits matters for what the test shows. With kind 0 already unset, a 1
    // in kind 2 differs from what it would inherit and needs a line; while kind 0 still held 1,
    // the same value would equal the inherited one.
    ASSERT_EQ(hub.SetUseSecurityDiscountsToMarginTemplate("M1", 2, 1), MDL_OK);
    ASSERT_EQ(hub.SetCalcNegDealToMarginTemplate("M1", 1), MDL_OK);
    ASSERT_EQ(hub.SetCalcNegDealToClientSettings("C1", -1), MDL_OK);
    // The -1 in the middle leaves the second coefficient unset, which the saved line shows as an
    // empty field between two commas.
    ASSERT_EQ(hub.SetBaseDiscCoeffToClientSettings("C1", MDL_BaseDiscCoeff{12.5, -1, 30}), MDL_OK);
    const std::string saved = Saved(hub);
    // UseSecurityDiscounts is gone from this section, since -1 unsets it, and the new CalcNegDeal
    // takes a line after the client list.
    EXPECT_EQ(SectionLines(saved, "clM1_Margin_Template"), (std::vector<std::string>{"Clients=C1", "CalcNegDeal=1"}))
        << saved;
    EXPECT_EQ(SectionLines(saved, "clM1_Margin_Template_LimitKind_2"),
              (std::vector<std::string>{"Clients=", "UseSecurityDiscounts=1"}))
        << saved;
    EXPECT_EQ(SectionLines(saved, "clC1_Margin"), (std::vector<std::string>{"BaseDiscCoeff=12.5,,30"})) << saved;

    // The getters are asked before ParseMarginRecords runs on this hub, so they have to answer
    // right after a plain load.
    TStorageHub reloaded{saved};
    // Starts at 0, so the -1 expected from the first getter cannot be a leftover of the initial
    // value.
    int value = 0;
    ASSERT_EQ(reloaded.GetUseSecurityDiscountsFromMarginTemplate("M1", 0, &value), MDL_OK);
    EXPECT_EQ(value, -1);
    ASSERT_EQ(reloaded.GetUseSecurityDiscountsFromMarginTemplate("M1", 2, &value), MDL_OK);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(reloaded.GetCalcNegDealFromClientSettings("C1", &value), MDL_OK);
    EXPECT_EQ(value, -1);
    MDL_BaseDiscCoeff coeffs{};
    ASSERT_EQ(reloaded.GetBaseDiscCoeffFromClientSettings("C1", &coeffs), MDL_OK);
    EXPECT_DOUBLE_EQ(coeffs.coeff1, 12.5);
    // The empty field of "12.5,,30" reads back as -1, the same value that was handed to the
    // setter.
    EXPECT_DOUBLE_EQ(coeffs.coeff2, -1);
    EXPECT_DOUBLE_EQ(coeffs.coeff3, 30);
    // Parsing comes before the second save for the same reason as in SavedStable: both texts have
    // to be rendered from parsed records.
    ParseMarginRecords(reloaded);
    EXPECT_EQ(Saved(reloaded), saved);
}
} // namespace
