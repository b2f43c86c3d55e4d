/*
 * Builds a settings file in memory, reads a restriction template's section into one record and
 * checks how its lines are spread over the record's fields and lists. Families that also have a
 * "Soft_" form keep two lists, reached by Ref(0, nullptr) for the plain lines and Ref(1, nullptr)
 * for the soft ones. A line that cannot be read becomes a load-error row, and the rest of the
 * section is still read. The tests therefore check the lists first and then, in most cases, the
 * exact text of Reports().
 */
#include "SectionFixture.h"
#include "model/RestrictionSections.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class RestrictionSectionsTest : public SectionTest
{
};

TEST_F(RestrictionSectionsTest, TheTemplatesKeysAsATable)
{
    auto ini = IniOf({"[clR1_restriction_template]", "QualifiedInvestors=yes", "AllowedISINPrefix=RU*, US*, RU*",
                      "AllowPosClosingForInvalidISINPrefix=1", "Clients=C2, C1", "TemplateDescription=Text",
                      "AccessToComplexInstruments=A1", "SecurityAllowed_SBER=TQBR",
                      "RestrictREPOByFirstPartSide_TQBR,S=X", "RestrictREPOByFirstPartSide_TQBR,S_ACC=Y",
                      "IncludeClientsWithLeverage=2", "MaxOrderQuantity_TQBR=5", "noequals"});
    TOwnedList<TDEClientRestriction> list;
    ReadRestrictionTemplateSection(list, "R1", "clR1_restriction_template", *ini);
    ASSERT_EQ(list.size(), 1u);
    const TDEClientRestriction& r = *list[0];
    EXPECT_EQ(r.Code, "R1");
    // The text "yes" does not switch a flag on, while the "1" of
    // AllowPosClosingForInvalidISINPrefix does.
    EXPECT_FALSE(r.QualifiedInvestors);
    // The second RU* of the line is dropped, and the text is rebuilt with ", " between the
    // prefixes.
    EXPECT_EQ(r.AllowedISINPrefix, "RU*, US*");
    EXPECT_TRUE(r.AllowPosClosingForInvalidISINPrefix);
    // The clients are sorted: the line has C2 before C1.
    EXPECT_EQ(Lines(*r.Clients), "C1|C2");
    EXPECT_EQ(r.TemplateDescription, "Text");
    EXPECT_EQ(r.AccessToComplexInstruments, "A1");
    EXPECT_TRUE(r.HasIncludeClientsWithLeverage);
    ASSERT_EQ(r.SecurityAllowed_.size(), 1u);
    // The rest of the key after "SecurityAllowed_" goes to classCode and the text after "=" to
    // list, whatever kind of code the key holds.
    EXPECT_EQ(r.SecurityAllowed_[0]->classCode, "SBER");
    EXPECT_EQ(r.SecurityAllowed_[0]->list, "TQBR");
    ASSERT_EQ(r.RestrictREPOByFirstPartSide_.size(), 2u);
    // S is side 2 in this family. The key "TQBR,S_ACC" adds an account after the underscore, so it
    // makes a second row next to "TQBR,S" instead of replacing it.
    EXPECT_EQ(r.RestrictREPOByFirstPartSide_[0]->side, 2);
    EXPECT_EQ(r.RestrictREPOByFirstPartSide_[1]->trdAcc, "ACC");
    // The line "noequals" is passed over in silence, unlike a bad line within one of the
    // restriction families.
    EXPECT_EQ(Reports(), "");
    // The file has no section for R2, so the reader adds no record at all, not an empty one.
    TOwnedList<TDEClientRestriction> none;
    ReadRestrictionTemplateSection(none, "R2", "clR2_restriction_template", *ini);
    EXPECT_TRUE(none.empty());
}

// The dealer library holds a template's client codes as written: codes
// that differ in letter case only (Latin or Cyrillic) are two clients, and
// both stay in the list the save writes.
TEST_F(RestrictionSectionsTest, TheTemplatesClientsDifferingInCaseOnlyAreKeptApart)
{
    // The fixture converts the file's lines with Cp1251, so the codes to look up must go through
    // the same conversion to match byte for byte.
    const AnsiString upper = Cp1251("КЛ1");
    const AnsiString lower = Cp1251("кл1");
    auto ini = IniOf({"[clR1_restriction_template]", "Clients=C1,c1,КЛ1,кл1,C1"});
    TOwnedList<TDEClientRestriction> list;
    ReadRestrictionTemplateSection(list, "R1", "clR1_restriction_template", *ini);
    ASSERT_EQ(list.size(), 1u);
    const TStringList& clients = *list[0]->Clients;
    // Five codes are written and the repeated C1 is dropped, which leaves four. The count carries
    // the test: a lookup that ignored case would find c1 even if C1 alone had been kept.
    EXPECT_EQ(clients.Count(), 4) << Lines(clients);
    for (const AnsiString& code : {AnsiString("C1"), AnsiString("c1"), upper, lower})
    {
        EXPECT_GE(clients.IndexOf(code), 0) << code;
    }
}

TEST_F(RestrictionSectionsTest, TheTemplatesRestrictionFamilies)
{
    auto ini =
        IniOf({"[clR1_restriction_template]", "Clients=C1", "SecurityRestricted_SBER,B=TQBR",
               "Soft_SecurityRestricted_GAZP=<ALL>", "ProhibitREPOByFirstPartSideAndTerm_SBER,S,7=EQRP",
               "Soft_ProhibitREPOByFirstPartSideAndTerm_ABCDEFGHIJKLMNOP,S,5=TQBR",
               "ProhibitedCPAndSettlementCurrency_CP_F1_SettlementCurrency_USD_ClassList_CETS=",
               "RestrictREPOWithCPBasedOnTerm_CP_F1_SettlementCurrency_SUR_FaceValueCurrency_USD_ClassList_EQRP=x",
               "Soft_RestrictREPOWithCPBasedOnTerm_CP_F2_SettlementCurrency_SUR_FaceValueCurrency_USD_ClassList_EQRP=3",
               "RestrictMaxValueForSettlementCurrency_SettlementCurrency_USD_ClassList_CETS_Side_<ALL>=100",
               "MaxSettleDateByAssetType_ClassList_CETS_AssetType_SPOT_Side_S=2"});
    TOwnedList<TDEClientRestriction> list;
    ReadRestrictionTemplateSection(list, "R1", "clR1_restriction_template", *ini);
    ASSERT_EQ(list.size(), 1u);
    TDEClientRestriction& r = *list[0];
    ASSERT_EQ(r.SecurityRestricted_.Ref(0, nullptr)->size(), 1u);
    EXPECT_EQ((*r.SecurityRestricted_.Ref(0, nullptr))[0]->side, 'B');
    ASSERT_EQ(r.SecurityRestricted_.Ref(1, nullptr)->size(), 1u);
    EXPECT_EQ((*r.SecurityRestricted_.Ref(1, nullptr))[0]->classes, "<ALL>");
    ASSERT_EQ(r.ProhibitREPOByFirstPartSideAndTerm_.Ref(0, nullptr)->size(), 1u);
    EXPECT_EQ((*r.ProhibitREPOByFirstPartSideAndTerm_.Ref(0, nullptr))[0]->term, 7);
    ASSERT_EQ(r.ProhibitREPOByFirstPartSideAndTerm_.Ref(1, nullptr)->size(), 1u);
    // The 16-character code is cut to its first 12 characters. The row is kept although the line
    // is reported below.
    EXPECT_EQ((*r.ProhibitREPOByFirstPartSideAndTerm_.Ref(1, nullptr))[0]->security, "ABCDEFGHIJKL");
    ASSERT_EQ(r.ProhibitedCPAndSettlementCurrency_.Ref(0, nullptr)->size(), 1u);
    EXPECT_EQ((*r.ProhibitedCPAndSettlementCurrency_.Ref(0, nullptr))[0]->first, "F1");
    // The term x cannot be read, so this line is dropped whole and the plain list stays empty. The
    // soft line of the same family is still read.
    EXPECT_TRUE(r.RestrictREPOWithCPBasedOnTerm_.Ref(0, nullptr)->empty());
    ASSERT_EQ(r.RestrictREPOWithCPBasedOnTerm_.Ref(1, nullptr)->size(), 1u);
    EXPECT_EQ((*r.RestrictREPOWithCPBasedOnTerm_.Ref(1, nullptr))[0]->term, 3);
    ASSERT_EQ(r.RestrictMaxValueForSettlementCurrency_.Ref(0, nullptr)->size(), 1u);
    // Side 2 means <ALL> in this family, while in MaxSettleDateByAssetType_ below the same 2 means
    // S.
    EXPECT_EQ((*r.RestrictMaxValueForSettlementCurrency_.Ref(0, nullptr))[0]->side, 2);
    ASSERT_EQ(r.MaxSettleDateByAssetType_.size(), 1u);
    EXPECT_EQ(r.MaxSettleDateByAssetType_[0]->side, 2);
    EXPECT_EQ(r.MaxSettleDateByAssetType_[0]->days, 2);
    // The reports follow the order in which the reader takes the families, not the order of the
    // file: the cut code stands earlier in the section but is reported second. Its report also
    // shows the line without the family prefix, while the other one shows the whole line.
    EXPECT_EQ(Reports(), LineReport("clR1_restriction_template",
                                    "RestrictREPOWithCPBasedOnTerm_CP_F1_SettlementCurrency_SUR_FaceValueCurrency_USD_"
                                    "ClassList_EQRP=x") +
                             " | " + LineReport("clR1_restriction_template", "ABCDEFGHIJKLMNOP,S,5=TQBR"));
}

TEST_F(RestrictionSectionsTest, TheTemplatesLimitFamilies)
{
    auto ini =
        IniOf({"[clR1_restriction_template]", "Clients=C1", "OrderMaxValue_A_Time_10:00=1", "OrderMaxValue_B_Time_xx=2",
               "OrderMaxValue_C=3", "OrderMinValue_A=4,USD", "MaxOrderQuantity_A_Interval_5=6", "MinOrderQuantity_A=7",
               "MaxPositionLimit_SBER=8,9", "PriceLimitByTime_A=1.5", "RestOrdVolumeByAvgTurnover_A=1,2",
               "Soft_RestOrdVolumeByAvgTurnover_B=3,4"});
    TOwnedList<TDEClientRestriction> list;
    ReadRestrictionTemplateSection(list, "R1", "clR1_restriction_template", *ini);
    ASSERT_EQ(list.size(), 1u);
    TDEClientRestriction& r = *list[0];
    // Three lines are written, but the time "xx" of class B cannot be read, so that line is
    // dropped. A, with a time, and C, without one, remain.
    ASSERT_EQ(r.OrderMaxValue_.size(), 2u);
    EXPECT_EQ(Lines(r.OrderMaxValue_[0]->classes) + Lines(r.OrderMaxValue_[1]->classes), "AC");
    ASSERT_EQ(r.OrderMinValue_.size(), 1u);
    EXPECT_EQ(r.OrderMinValue_[0]->currency, "USD");
    ASSERT_EQ(r.MaxOrderQuantity_.size(), 1u);
    // The interval comes from the key, "A_Interval_5", and the quantity is the value after "=".
    EXPECT_EQ(r.MaxOrderQuantity_[0]->interval, 5);
    ASSERT_EQ(r.MinOrderQuantity_.size(), 1u);
    EXPECT_EQ(r.MinOrderQuantity_[0]->quantity, 7);
    ASSERT_EQ(r.MaxPositionLimit_.size(), 1u);
    // The value "8,9" holds two limits, and the second one is the short limit.
    EXPECT_EQ(r.MaxPositionLimit_[0]->shortLimit, 9);
    ASSERT_EQ(r.PriceLimitByTime_.size(), 1u);
    EXPECT_EQ(r.PriceLimitByTime_[0]->deviation, 1.5);
    // The plain and the soft line share one family name but must land in separate lists, one row
    // in each.
    ASSERT_EQ(r.RestOrdVolumeByAvgTurnover_.Ref(0, nullptr)->size(), 1u);
    ASSERT_EQ(r.RestOrdVolumeByAvgTurnover_.Ref(1, nullptr)->size(), 1u);
    EXPECT_EQ((*r.RestOrdVolumeByAvgTurnover_.Ref(1, nullptr))[0]->second, 4);
    EXPECT_EQ(Reports(), LineReport("clR1_restriction_template", "OrderMaxValue_B_Time_xx=2"));
}

} // namespace
} // namespace scrivel::testing
