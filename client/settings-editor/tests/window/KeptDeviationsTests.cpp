// Deviations the pages keep as values of their own (-200 and -1), opened in
// the editor and accepted: the stored file holds them, and the editor
// opened on the stored file holds them again.
#include <functional>

#include "EditorWindowFixture.h"
#include "PageSteps.h"
#include "model/ClientIndex.h"
#include "model/margin/MarginLimitKinds.h"
#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

class KeptDeviations : public WindowPagesTest
{
protected:
    // The template's limit-kind record of the kind, or null.
    static const TDEClientMargin* TemplateLimitKind(const TOptDealer& d, const std::string& code, int kind)
    {
        for (int i = 0; d.FastTemplateMarginLimitKind && i < d.FastTemplateMarginLimitKind->GetCount(); ++i)
        {
            const auto* entry = static_cast<const TMarginLimitKindEntry*>(d.FastTemplateMarginLimitKind->GetItem(i));
            for (int r = 0; entry != nullptr && entry->code == code && r < entry->rows.Count(); ++r)
            {
                const TDEClientMargin* record = EntryRecord<TDEClientMargin>(*entry, r);
                if (record->LimitKind == kind)
                    return record;
            }
        }
        return nullptr;
    }

    static std::string SectionLines(const std::string& text, const std::string& section)
    {
        TMemIniFileEx file("");
        vcl::TStringList lines;
        lines.SetText(text);
        file.ParseLines(lines);
        vcl::TStringList values;
        file.ReadSectionValues(section, values);
        return "|" + Lines(values) + "|";
    }

    // The editor opened again on the saved file: check looks at its model.
    void Reopened(const std::string& saved, const std::function<void(const TOptDealer&)>& check)
    {
        bool looked = false;
        Run(saved,
            [&](TformDealerEditor& w)
            {
                const TOptDealer* d = w.OptDealer();
                ASSERT_NE(d, nullptr);
                looked = true;
                check(*d);
            });
        EXPECT_TRUE(looked);
    }
};

TEST_F(KeptDeviations, AreStoredAndReadAgainAfterASave)
{
    const std::string library = "[GENERAL]\r\nLimitKinds=0,1\r\n"
                                "[ShortCheck]\r\nPrevPricePercent=10\r\nCurrPricePercent=-200\r\n"
                                "[clC1_Margin]\r\nCurrPricePercent=-1\r\n"
                                "[clT1_Margin_Template]\r\nClients=C2\r\n"
                                "[clT1_Margin_Template_LimitKind_1]\r\nClients=C2\r\nLastPricePercent=-200\r\n";
    const std::string saved = Saved(library,
                                    [](TformDealerEditor& w)
                                    {
                                        ASSERT_NE(w.OptDealer(), nullptr);
                                        EXPECT_EQ(w.OptDealer()->CurrPricePercent, -200);
                                    });
    EXPECT_NE(SectionLines(saved, "ShortCheck").find("|CurrPricePercent=-200|"), std::string::npos) << saved;
    EXPECT_NE(SectionLines(saved, "clC1_Margin").find("|CurrPricePercent=-1|"), std::string::npos) << saved;
    EXPECT_NE(SectionLines(saved, "clT1_Margin_Template_LimitKind_1").find("|LastPricePercent=-200|"),
              std::string::npos)
        << saved;
    DropWindow();

    Reopened(saved,
             [&](const TOptDealer& d)
             {
                 EXPECT_EQ(d.CurrPricePercent, -200);
                 ASSERT_FALSE(d.ClientMargins.empty());
                 EXPECT_EQ(d.ClientMargins[0]->Code.str(), "C1");
                 EXPECT_EQ(d.ClientMargins[0]->CurrPricePercent, -1);
                 const TDEClientMargin* kind = TemplateLimitKind(d, "T1", 1);
                 ASSERT_NE(kind, nullptr);
                 EXPECT_EQ(kind->LastPricePercent, -200);
             });
}

// A client and a user added on their pages with nothing else set are kept by
// the save: the editor opened on the stored file holds them again.
TEST_F(KeptDeviations, AClientAndAUserOfDefaultsOnlyAreStoredAndReadAgain)
{
    host->users.push_back(UserInfo(5, "Ivan", "I", "Petrov"));
    const std::string library = "[GENERAL]\r\nCheckUser=1\r\nCheckClient=1\r\n";
    const std::string saved =
        Saved(library,
              [&](TformDealerEditor& w)
              {
                  w.SelectNode(7);
                  auto* add = vcl::testing::ComponentOf<vcl::TButton>(w, "bBtnClientsAdd");
                  ASSERT_NE(add, nullptr);
                  ClickModal(*add, {vcl::testing::TypeInto("edtValue", "C9"), vcl::testing::Click("btnOk")});
                  win32ui::testing::PumpMessages();
                  w.SelectNode(5);
                  auto* addUser = vcl::testing::ComponentOf<vcl::TButton>(w, "bBtnUserListAdd");
                  ASSERT_NE(addUser, nullptr);
                  host->userChoice = 5;
                  addUser->Click();
                  win32ui::testing::PumpMessages();
                  ASSERT_NE(w.OptDealer()->FastClientGeneral->FindByCode("C9"), nullptr);
                  ASSERT_EQ(w.OptDealer()->Users.size(), 1u);
              });
    EXPECT_NE(SectionLines(saved, "clC9"), "||") << saved;
    EXPECT_NE(SectionLines(saved, "u5"), "||") << saved;
    DropWindow();

    Reopened(saved,
             [&](const TOptDealer& d)
             {
                 const TDEClient* client = d.FastClientGeneral ? d.FastClientGeneral->FindByCode("C9") : nullptr;
                 ASSERT_NE(client, nullptr);
                 EXPECT_EQ(client->CommissionType, 1);
                 EXPECT_EQ(client->BrokerCommission, -1.0);
                 ASSERT_EQ(d.Users.size(), 1u);
                 EXPECT_EQ(d.Users[0].UserId, 5);
                 EXPECT_FALSE(d.Users[0].IgnoreNegDealCheck);
                 EXPECT_EQ(d.Users[0].Commission, -1.0);
             });
}

} // namespace
} // namespace scrivel::testing
