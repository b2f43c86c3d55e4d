#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SettingsNormalizer.h"

namespace
{
std::vector<std::string> sectionNames(const SettingsNormalizer& n)
{
    std::vector<std::string> names;
    for (const auto& s : n.GetSections())
    {
        names.push_back(s.name);
    }
    return names;
}

std::vector<std::string> keyNames(const SettingsNormalizer::Section& s)
{
    std::vector<std::string> names;
    for (const auto& k : s.keys)
    {
        names.push_back(k.name);
    }
    return names;
}

std::string sectionsText(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names)
    {
        text += "[" + name + "]\nk=1\n";
    }
    return text;
}

std::vector<std::string> normalizedSections(const std::vector<std::string>& names)
{
    SettingsNormalizer n;
    n.ReadFrom(sectionsText(names));
    n.Normalize();
    return sectionNames(n);
}

std::vector<std::string> normalizedKeys(const std::string& section, const std::vector<std::string>& keys)
{
    std::string text = "[" + section + "]\n";
    for (const auto& k : keys)
    {
        text += k + "=v\n";
    }
    SettingsNormalizer n;
    n.ReadFrom(text);
    n.Normalize();
    EXPECT_EQ(n.GetSectionCount(), 1u);
    return n.GetSections().empty() ? std::vector<std::string>{} : keyNames(n.GetSections().front());
}

std::string tempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("dlnorm_") + name + "_" + std::to_string(::getpid())))
        .string();
}
} // namespace

TEST(SettingsNormalizer, ReadsRepeatsAndEmptySectionsAway)
{
    SettingsNormalizer n;
    n.ReadFrom("[A]\nx=1\n[B]\n[A]\ny=2\n");
    n.Normalize();
    std::string text = "junk";
    n.WriteTo(text);
    EXPECT_EQ(text, "[A]\r\nx=1\r\n\r\n");

    const std::string path = tempPath("save");
    n.Save(path);
    std::ifstream in(path, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), "[A]\nx=1\n\n");
    std::filesystem::remove(path);

    SettingsNormalizer empty;
    empty.ReadFrom("");
    empty.Normalize();
    empty.WriteTo(text);
    EXPECT_EQ(text, "");
}

TEST(SettingsNormalizer, LineForms)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[S]\nk = v ; note\n", "[S]\r\nk=v\r\n\r\n"},
        {"[S]\nk=\n", "[S]\r\nk=\r\n\r\n"},
        {"[S]\n=v\nk\nb=1\n", "[S]\r\nb=1\r\n\r\n"},
        {"[S]\na==b\n", "[S]\r\na==b\r\n\r\n"},
        {"[ A ]\nk=1\n", "[ A ]\r\nk=1\r\n\r\n"},
        {"[A]x\nk=1\n", "[A]\r\nk=1\r\n\r\n"},
        {"[S]\r\nb=1\r\na=2", "[S]\r\na=2\r\nb=1\r\n\r\n"},
        // A skipped header does not end the section before it.
        {"[S]\nb=1\n[]\n[broken\na=2\n", "[S]\r\na=2\r\nb=1\r\n\r\n"},
        // Keys before the first header belong to no section.
        {"a=1\n[]\nb=2\n[S]\nc=3\n", "[S]\r\nc=3\r\n\r\n"},
        {"[A]\nk=2\nk=1\n", "[A]\r\nk=2\r\nk=1\r\n\r\n"},
        {"[General]\nk=1\n[general]\nk=2\n", "[General]\r\nk=1\r\n\r\n[general]\r\nk=2\r\n\r\n"},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text;
        EXPECT_TRUE(NormalizeSettingsText(text)) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(SettingsNormalizer, SectionOrder)
{
    const struct
    {
        std::vector<std::string> input;
        std::vector<std::string> expected;
    } cases[] = {
        {{"u5", "SetOfInstruments_B", "clT_Margin_Template", "COMMISSION", "General", "PreTrade_2", "u3",
          "NonCompBidShareRestriction"},
         {"General", "COMMISSION", "clT_Margin_Template", "u3", "u5", "NonCompBidShareRestriction", "PreTrade_2",
          "SetOfInstruments_B"}},
        {{"u12", "u3", "u100"}, {"u3", "u12", "u100"}},
        {{"PreTrade_10", "PreTrade_2"}, {"PreTrade_2", "PreTrade_10"}},
        {{"general", "General"}, {"General", "general"}},
        // IgnoreTrdAcc is graded by the restriction row, not the later list row.
        {{"AddCommonSecTrdacc", "IgnoreTrdAcc"}, {"IgnoreTrdAcc", "AddCommonSecTrdacc"}},
        // Up to twelve characters a margin template is a client margin (118);
        // a longer one needs a suffix after "_Template" to be a type at all.
        {{"clABCDEFGHIJKLM_Margin_Template", "clZ_Margin_Template"},
         {"clZ_Margin_Template", "clABCDEFGHIJKLM_Margin_Template"}},
        // A client code longer than twelve characters matches no type.
        {{"zzz", "clABCDEFGHIJKLM", "clA"}, {"clA", "clABCDEFGHIJKLM", "zzz"}},
        {{"u-1", "u2", "General"}, {"General", "u-1", "u2"}},
        // Bytes above 127 sort before ASCII among unmatched names.
        {{"Zed", "\xC0\xC1"}, {"\xC0\xC1", "Zed"}},
        // Patterns match whatever the letter case of their opening letters.
        {{"zzz", "CLx", "pretrade_3", "General", "U5", "bdX_COMMISSIONSCALE"},
         {"General", "bdX_COMMISSIONSCALE", "CLx", "U5", "pretrade_3", "zzz"}},
        // So does the limit kind, which orders these against their bytes.
        {{"CLA_Margin_LimitKind_2", "clB_margin_limitkind_1"}, {"clB_margin_limitkind_1", "CLA_Margin_LimitKind_2"}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(normalizedSections(c.input), c.expected) << c.input.front();
    }
}

TEST(SettingsNormalizer, MarginSectionsOrderByLimitKindInAnyInputOrder)
{
    const std::vector<std::string> expected = {"clA_Margin", "clB_Margin", "clA_Margin_LimitKind_1",
                                               "clB_Margin_LimitKind_1", "clA_Margin_LimitKind_2"};
    std::vector<std::string> input = expected;
    std::sort(input.begin(), input.end());
    do
    {
        EXPECT_EQ(normalizedSections(input), expected) << input.front() << " " << input.back();
    } while (std::next_permutation(input.begin(), input.end()));
}

TEST(SettingsNormalizer, KeyOrder)
{
    const struct
    {
        const char* section;
        std::vector<std::string> input;
        std::vector<std::string> expected;
    } cases[] = {
        {"Commission",
         {"Other", "TS", "100", "RepoBroker_10", "MinValue", "25", "RepoBroker_2", "Broker", "1000.5"},
         {"Broker", "MinValue", "RepoBroker_2", "RepoBroker_10", "TS", "25", "100", "1000.5", "Other"}},
        // Equal numbers keep their order; ".5" reads no number.
        {"Commission", {".5", "100.5", "100.25", "7"}, {"7", "100.5", "100.25", ".5"}},
        {"clT_Margin_Template",
         {"Y_ASSET", "SECURITY_X_ASSET", "CalcNegDeal_DISC", "CalcNegDeal", "Clients", "TemplateDescription"},
         {"TemplateDescription", "Clients", "CalcNegDeal", "SECURITY_X_ASSET", "Y_ASSET", "CalcNegDeal_DISC"}},
        // Types that keep their key order.
        {"ClientCval", {"b", "a"}, {"b", "a"}},
        {"ChangeFutClientCodes_X", {"b", "a"}, {"b", "a"}},
        // A lone section's keys are still sorted, unmatched by name.
        {"Unknown", {"b", "a", "B"}, {"B", "a", "b"}},
        {"PortfolioRiskConfig_1",
         {"VolatilityType", "Clients", "AddBaseAssets"},
         {"Clients", "AddBaseAssets", "VolatilityType"}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(normalizedKeys(c.section, c.input), c.expected) << c.section << " " << c.input.front();
    }
}

TEST(SettingsNormalizer, UnreadableUserNumberRefusesButLosesNothing)
{
    SettingsNormalizer n;
    n.ReadFrom(sectionsText({"u99999999999", "u5", "General"}));
    EXPECT_THROW(n.Normalize(), std::out_of_range);
    std::vector<std::string> names = sectionNames(n);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"General", "u5", "u99999999999"}));

    std::string text = sectionsText({"u99999999999", "u5"});
    const std::string before = text;
    std::string error;
    EXPECT_FALSE(NormalizeSettingsText(text, &error));
    EXPECT_EQ(text, before);
    EXPECT_FALSE(error.empty());

    // Priorities alone decide here, so no number is needed.
    EXPECT_EQ(normalizedSections({"u99999999999", "General"}), (std::vector<std::string>{"General", "u99999999999"}));
    // The same holds for limit kinds.
    SettingsNormalizer margins;
    margins.ReadFrom(sectionsText({"clA_Margin_LimitKind_99999999999", "clB_Margin_LimitKind_1"}));
    EXPECT_THROW(margins.Normalize(), std::out_of_range);
    EXPECT_EQ(margins.GetSectionCount(), 2u);
}

// The text form orders a library in one pass over the text instead of
// through the normaliser object; both must give the same bytes, the odd
// orders (equal user numbers of pre-trade sections, numbered keys beside
// unnumbered ones, repeated sections and keys) included.
TEST(SettingsNormalizer, TextFormOrdersAsTheNormaliserDoes)
{
    std::string generated;
    for (int i = 40; i > 0; --i)
    {
        const std::string n = std::to_string(i % 7);
        generated += "[u" + n + "]\nz=1\n[PreTrade_" + n + "]\nb=2\n[clC" + std::to_string(i) + "_Margin_LimitKind_" +
                     n + "]\n" + n + "=x\nSBER_DISC=0.1\n[Commission]\n" + std::to_string(100 - i) + "=" + n +
                     "\nRepoBroker_" + n + "=1\n";
    }
    // Keys whose order goes round in a circle (u9 before u10 by number,
    // u10 before u1a and u1a before u9 by bytes): only the same merges as
    // the list sort's give its order. Sections enough to grow the table of
    // names taken, some of them repeated.
    std::string circular = "[Unknown]\n";
    for (int i = 0; i < 45; ++i)
    {
        const int n = (i * 17) % 45;
        circular += "u" + std::to_string(n) + (n % 3 == 0 ? "a" : "") + "=" + std::to_string(i) + "\n";
    }
    for (int i = 0; i < 300; ++i)
    {
        circular += "[s" + std::to_string(i % 170) + "]\nk" + std::to_string(i % 7) + "=" + std::to_string(i) + "\n";
    }
    const std::vector<std::string> texts = {
        "",
        "a=1\n",
        "[S]\n",
        "[S]\nk=\n[S]\nk=2\n[T]\r\n  b = 2 ; note\r\na=1",
        "[S]\nk \t=\t a=b = c\t\nv=\t\nw\t=\t\t;x=y\n",
        "[PreTrade_5]\na=1\n[u5]\na=1\n[PreTrade_5]\nb=1\n[u5]\nb=1\n[PreTrade_05]\nc=1\n[u05]\nc=1\n",
        "[zzz]\nb=1\nB=2\na=3\n[General]\nLimitKinds=1\n[ClientCval]\nb=1\na=2\n[clA_Margin]\nZ=1\n"
        "[clA_Margin_LimitKind_2]\nx=1\n[clB_Margin_LimitKind_1]\nx=1\n[\xE9]\nk=\xE9\n[A]\nk=2\nk=1\n",
        generated,
        circular,
    };
    for (const std::string& input : texts)
    {
        SettingsNormalizer normaliser;
        normaliser.ReadFrom(input);
        normaliser.Normalize();
        std::string expected;
        normaliser.WriteTo(expected);
        std::string text = input;
        EXPECT_TRUE(NormalizeSettingsText(text)) << input;
        EXPECT_EQ(text, expected) << input;
    }
}

TEST(SettingsNormalizer, NormalizingTwiceGivesTheSameText)
{
    const std::string input = sectionsText({"u5", "clA_Margin", "General", "zzz", "u3"});
    SettingsNormalizer n;
    n.ReadFrom(input);
    n.Normalize();
    std::string first;
    n.WriteTo(first);
    n.ReadFrom(input);
    n.Normalize();
    std::string second;
    n.WriteTo(second);
    EXPECT_EQ(first, second);
    std::string fresh = input;
    ASSERT_TRUE(NormalizeSettingsText(fresh));
    EXPECT_EQ(fresh, first);
}

TEST(SettingsNormalizer, HugeNamesAreGradedWithoutDeepStack)
{
    const std::string huge(1 << 20, 'x');
    const std::vector<std::string> names = {"cl" + huge + "_Margin_Template_LimitKind_1", "cl" + huge,
                                            "u" + std::string(1 << 20, '7'), "General"};
    std::string text;
    for (const auto& name : names)
    {
        text += "[" + name + "]\n" + huge + "_DISC=1\nk=2\n";
    }
    SettingsNormalizer n;
    n.ReadFrom(text);
    // The huge user number is never needed: no other name shares its priority.
    n.Normalize();
    // Compared as booleans: a failure message would print megabytes.
    EXPECT_TRUE(sectionNames(n) == (std::vector<std::string>{"General", names[0], names[2], names[1]}));
    EXPECT_TRUE(keyNames(*std::next(n.GetSections().begin())) == (std::vector<std::string>{huge + "_DISC", "k"}));

    std::string margins = "[cl" + huge + "_Margin_Template_1]\n" + huge + "_DISC=1\nk=2\n[General]\nk=1\n";
    ASSERT_TRUE(NormalizeSettingsText(margins));
    EXPECT_EQ(margins.substr(0, 19), "[General]\r\nk=1\r\n\r\n[");
}

TEST(SettingsNormalizer, LoadsFilesAndIgnoresMissingOnes)
{
    const std::string path = tempPath("load");
    {
        std::ofstream out(path, std::ios::binary);
        out << "[u5]\r\nb=1\r\n[General]\r\na=2\r\n";
    }
    SettingsNormalizer n;
    n.Load(path);
    n.Normalize();
    EXPECT_EQ(sectionNames(n), (std::vector<std::string>{"General", "u5"}));
    std::filesystem::remove(path);

    n.Load(path);
    EXPECT_EQ(n.GetSectionCount(), 0u);
    n.ReadFrom("[A]\nk=1\n");
    n.Save("/nonexistent-dir/x.ini"); // left alone, no throw
    n.ClearSettings();
    EXPECT_EQ(n.GetSectionCount(), 0u);
}
