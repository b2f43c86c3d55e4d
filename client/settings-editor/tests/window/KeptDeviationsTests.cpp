// Deviations the pages keep as values of their own (-200 and -1), opened in
// the editor and accepted: the stored file holds them, and the editor
// opened on the stored file holds them again.
#include "EditorWindowFixture.h"
#include "model/ClientIndex.h"
#include "model/margin/MarginLimitKinds.h"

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

    bool looked = false;
    Run(saved,
        [&](TformDealerEditor& w)
        {
            const TOptDealer* d = w.OptDealer();
            ASSERT_NE(d, nullptr);
            looked = true;
            EXPECT_EQ(d->CurrPricePercent, -200);
            ASSERT_FALSE(d->ClientMargins.empty());
            EXPECT_EQ(d->ClientMargins[0]->Code.str(), "C1");
            EXPECT_EQ(d->ClientMargins[0]->CurrPricePercent, -1);
            const TDEClientMargin* kind = TemplateLimitKind(*d, "T1", 1);
            ASSERT_NE(kind, nullptr);
            EXPECT_EQ(kind->LastPricePercent, -200);
        });
    EXPECT_TRUE(looked);
}

} // namespace
} // namespace scrivel::testing
