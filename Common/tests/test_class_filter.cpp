// Class filters: parsing the code lists, passing codes and printing.

#include "TestSupport.h"
#include "TextMatch.h"

#include "kerbo/ClassFilter.h"

#include <gtest/gtest.h>

#include <string>

using namespace ravek_test;

namespace
{

// Checks how a class filter turns comma-separated code lists into a set that it can query and
// print. A filter works in one of two modes, by its list or with every class passing, and the
// tests move between them to show what survives each switch. Dump is the main probe, since it
// prints either the sorted codes or the all-classes text. Broken rules are read from the Errors
// sink with breaking turned off, so the filter's state after a report can be checked too.
class RavekClassFilter : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
};

} // namespace

TEST_F(RavekClassFilter, ListsAreTrimmedAndOrdered)
{
    kerbo::ClassFilter filter;
    EXPECT_FALSE(filter.IsInFilter("AAA")) << "a new filter lets nothing pass";
    EXPECT_EQ(filter.Dump(), "");

    // Items are split at commas and trimmed, and blank items are dropped, so the stray commas add
    // no codes.
    filter.SetFilter(" BBB , ,AAA,");
    EXPECT_EQ(filter.Dump(), "AAA,BBB");
    EXPECT_TRUE(filter.IsInFilter("AAA"));
    EXPECT_TRUE(filter.IsInFilter("BBB"));
    EXPECT_FALSE(filter.IsInFilter("aaa"));
    // Only the lists are trimmed, not the code asked for, so a leading blank makes the lookup
    // miss.
    EXPECT_FALSE(filter.IsInFilter(" AAA"));
    EXPECT_FALSE(filter.IsInFilter(""));

    filter.AddToFilter("\tCCC\n,TQBR");
    EXPECT_EQ(filter.Dump(), "AAA,BBB,CCC,TQBR");

    filter.SetFilter("ZZZ");
    EXPECT_EQ(filter.Dump(), "ZZZ") << "SetFilter replaces";
    filter.SetFilter("");
    EXPECT_EQ(filter.Dump(), "");
}

TEST_F(RavekClassFilter, AllClassesSwitch)
{
    kerbo::ClassFilter filter;
    filter.SetFilter("AAA");
    filter.SetAll(true);
    EXPECT_TRUE(filter.IsInFilter("anything"));
    EXPECT_EQ(filter.Dump(), "All classes");
    // The switch leaves the list underneath alone: AAA counts again as soon as the switch is off.
    filter.SetAll(false);
    EXPECT_FALSE(filter.IsInFilter("anything"));
    EXPECT_EQ(filter.Dump(), "AAA");

    // Listing codes while all pass is a broken rule: reported, then the
    // list decides.
    NoBreakScope noBreak;
    DefaultSinkScope errors(ravek::LogFamily::Errors);
    filter.SetAll(true);
    filter.AddToFilter("BBB");
    EXPECT_EQ(Count(errors.text(), "\"!m_pimpl->m_isAll\" in function AddToFilter"), 1u) << errors.text();
    // The reported call still does its work: it ends the all-classes mode and adds BBB to the AAA
    // kept from before.
    EXPECT_EQ(filter.Dump(), "AAA,BBB");
    filter.SetAll(true);
    filter.SetFilter("CCC");
    EXPECT_EQ(Count(errors.text(), "\"!m_pimpl->m_isAll\" in function SetFilter"), 1u) << errors.text();
    EXPECT_FALSE(filter.IsInFilter("AAA"));
}

TEST_F(RavekClassFilter, RepeatedCodesAreReportedOnce)
{
    NoBreakScope noBreak;
    DefaultSinkScope errors(ravek::LogFamily::Errors);
    kerbo::ClassFilter filter;
    filter.SetFilter("AAA,BBB");
    EXPECT_EQ(errors.text(), "");
    filter.AddToFilter("AAA");
    // The report comes from the step that adds a single code, and the repeated code leaves the
    // list unchanged.
    EXPECT_EQ(Count(errors.text(), "\"index.find(code) == index.end()\" in function AddClassToFilter"), 1u)
        << errors.text();
    EXPECT_EQ(filter.Dump(), "AAA,BBB");
}

TEST_F(RavekClassFilter, CopiesAreIndependent)
{
    kerbo::ClassFilter original;
    original.SetFilter("AAA");
    kerbo::ClassFilter copy(original);
    copy.AddToFilter("BBB");
    EXPECT_EQ(original.Dump(), "AAA");
    EXPECT_EQ(copy.Dump(), "AAA,BBB");

    kerbo::ClassFilter assigned;
    // Starting in all-classes mode shows that assignment carries the mode over as well as the
    // list. Otherwise Dump would still print "All classes".
    assigned.SetAll(true);
    assigned = original;
    EXPECT_EQ(assigned.Dump(), "AAA");
    assigned = assigned;
    EXPECT_EQ(assigned.Dump(), "AAA");

    assigned.swap(copy);
    EXPECT_EQ(assigned.Dump(), "AAA,BBB");
    EXPECT_EQ(copy.Dump(), "AAA");
}
