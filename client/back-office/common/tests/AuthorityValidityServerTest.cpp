// The authority-validity setting against the real server:
// winless_server_test.sh starts hestor with the settings of new users in
// its instance file (end date 2027-12-31, the key rule on for 10 days, the
// certificate rule on for 2 years) and runs this with
// WINLESS_SERVER_PHASE=full; elsewhere it is skipped. The script then finds
// only the certificate rule's unit changed in the instance file.
#include "common/tests/AuthorityValiditySupport.h"
#include "tests/PanelServerSupport.h"

#include "common/catalogs/CatalogAuthorityValidity.h"

#include <gtest/gtest.h>

#include <string>

using namespace korrin_test;

namespace
{
std::string RuleText(const DATE_INFO& rule)
{
    return std::to_string(rule.m_on) + "/" + std::to_string(rule.m_inYears) + "/" + std::to_string(rule.m_count);
}

class AuthorityValidityServer : public PanelServerTest
{
protected:
    void SetUp() override { StartOnServer("WINLESS_SERVER_PHASE", "winless_server_test.sh"); }

    // The replies pushed until one of the function came, handed to the
    // plug-in as the program hands them; answers whether that one came.
    bool Deliver(const std::string& function) { return PushedAlerts::Delivered(plugin, function); }
};

TEST_F(AuthorityValidityServer, ReadFillsTheRecordAndAWriteStoresOnlyTheChangedPart)
{
    if (Stopped() || phase != "full")
        GTEST_SKIP() << "the full administrator's phase";
    CCatalogAuthorityValidity* catalog = plugin.GetAuthorityValidityCatalog(false);
    ASSERT_NE(catalog, nullptr) << "the getter reads the record";
    const CInfoAuthorityValidity read = catalog->GetCurrent();
    EXPECT_EQ(read.m_dateEnd, "2027-12-31");
    EXPECT_EQ(RuleText(read.m_onRsa), "1/0/10");
    EXPECT_EQ(RuleText(read.m_onCert), "1/1/2");

    PushedAlerts::Install();
    // Unchanged: every part goes unmarked and the server stores nothing.
    EXPECT_EQ(Flags(CCatalogAuthorityValidity::BuildWriteData(read, catalog->GetCurrent())), "000");
    ASSERT_TRUE(catalog->Load(CCatalogAuthorityValidity::LOAD_WRITE, &read));
    EXPECT_TRUE(Deliver("CommandOnTable"));

    // Only the certificate rule's unit: days now.
    CInfoAuthorityValidity changed(read);
    changed.m_onCert.m_inYears = 0;
    EXPECT_EQ(Flags(CCatalogAuthorityValidity::BuildWriteData(changed, catalog->GetCurrent())), "001");
    ASSERT_TRUE(catalog->Load(CCatalogAuthorityValidity::LOAD_WRITE, &changed));
    EXPECT_TRUE(Deliver("CommandOnTable"));
    PushedAlerts::Uninstall();
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << "the server refused a write";

    ASSERT_TRUE(catalog->Load(CCatalogAuthorityValidity::LOAD_READ));
    const CInfoAuthorityValidity again = catalog->GetCurrent();
    EXPECT_EQ(again.m_dateEnd, "2027-12-31");
    EXPECT_EQ(RuleText(again.m_onRsa), "1/0/10");
    EXPECT_EQ(RuleText(again.m_onCert), "1/0/2");

    EXPECT_TRUE(catalog->Load(5));
    EXPECT_EQ(catalog->GetCurrent(), again);
}
} // namespace
