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
    EXPECT_FALSE(r.QualifiedInvestors);
    EXPECT_EQ(r.AllowedISINPrefix, "RU*, US*");
    EXPECT_TRUE(r.AllowPosClosingForInvalidISINPrefix);
    EXPECT_EQ(Lines(*r.Clients), "C1|C2");
    EXPECT_EQ(r.TemplateDescription, "Text");
    EXPECT_EQ(r.AccessToComplexInstruments, "A1");
    EXPECT_TRUE(r.HasIncludeClientsWithLeverage);
    ASSERT_EQ(r.SecurityAllowed_.size(), 1u);
    EXPECT_EQ(r.SecurityAllowed_[0]->classCode, "SBER");
    EXPECT_EQ(r.SecurityAllowed_[0]->list, "TQBR");
    ASSERT_EQ(r.RestrictREPOByFirstPartSide_.size(), 2u);
    EXPECT_EQ(r.RestrictREPOByFirstPartSide_[0]->side, 2);
    EXPECT_EQ(r.RestrictREPOByFirstPartSide_[1]->trdAcc, "ACC");
    EXPECT_EQ(Reports(), "");
    TOwnedList<TDEClientRestriction> none;
    ReadRestrictionTemplateSection(none, "R2", "clR2_restriction_template", *ini);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace scrivel::testing
