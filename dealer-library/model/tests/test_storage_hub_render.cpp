// The client, template, margin and restriction-template sections the
// library writer renders from the parsed records: edits reach the saved
// section, modelled settings come out in their canonical spelling, keys the
// hub does not model go out as read, and every library saves, reloads and
// saves to the same bytes however many of its records were parsed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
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

// Matches the whole header up to its line end. Saved text ends lines with CRLF even though the
// test libraries are written with bare LF, so searching for a header followed by "\n" alone would
// miss every section. The name is compared in its exact case.
bool HasSection(const std::string& saved, const std::string& name)
{
    return saved.find("[" + name + "]\r\n") != std::string::npos;
}

// Shared input for four of the tests, and its odd spots are deliberate inputs. The client template
// has a lower-case key and no Clients line, OwnKey and OwnTemplateKey stand for settings without a
// renderer, and margin owner M1 has a base section with UseCorrelation=1 beside a kind 2 section
// with UseCorrelation=0.
const char* const kLibrary = "[General]\n"
                             "LimitKinds=0,2\n"
                             "\n"
                             "[clABC]\n"
                             "AllowedPartners=P2,P1\n"
                             "AllowedPartnersAndSettleCodes_CLS1,SC1=CP1\n"
                             "OwnKey=kept as written\n"
                             "\n"
                             "[clT1_Client_Template]\n"
                             "prohibitedpartners=Q1\n"
                             "OwnTemplateKey=1\n"
                             "\n"
                             "[clR1_Restriction_Template]\n"
                             "Clients=C1\n"
                             "MaxOrderQuantity_TQBR=SBER=10\n"
                             "SecurityRestricted_SBER=TQBR\n"
                             "\n"
                             "[clM1_Margin_Template]\n"
                             "Clients=C7\n"
                             "UseCorrelation=1\n"
                             "\n"
                             "[clM1_Margin_Template_LimitKind_2]\n"
                             "UseCorrelation=0\n";

TEST(StorageHubRender, AnEditReachesTheRenderedClientSection)
{
    TStorageHub hub{std::string(kLibrary)};
    CodeList partners({"P3"});
    ASSERT_EQ(hub.SetAllowedPartnersToClientSettings("ABC", &partners.list), MDL_OK);
    const std::string saved = Saved(hub);
    const std::vector<std::string> lines = SectionLines(saved, "clABC");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AllowedPartners=P3"), lines.end()) << saved;
    // The prefix includes the equals sign, so AllowedPartnersAndSettleCodes_CLS1,SC1 is not
    // counted. A count of exactly one shows that P3 replaced the old P2,P1 line and was not
    // written beside it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("AllowedPartners=", 0) == 0; }),
              1)
        << saved;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AllowedPartnersAndSettleCodes_CLS1,SC1=CP1"), lines.end())
        << saved;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OwnKey=kept as written"), lines.end()) << saved;

    // A second hub built from the saved text shows that the edit is in the bytes and not just in
    // the first hub's memory.
    TStorageHub reloaded{saved};
    MDL_Array<char*>* out = nullptr;
    ASSERT_EQ(reloaded.GetAllowedPartnersFromClientSettings("ABC", &out), MDL_OK);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->count, 1u);
    EXPECT_STREQ(out->items[0], "P3");
    // FreeMemory takes the address of a void pointer, so the typed array pointer is first copied
    // into one. The strings in the array must be read before this call.
    void* holder = out;
    reloaded.FreeMemory(&holder);
    EXPECT_EQ(Saved(reloaded), saved);
}

TEST(StorageHubRender, AClientAskedForInAnotherCaseIsWrittenOnce)
{
    // The section is spelled clABC, the edit names the client abc and the lookup names it ABC. All
    // three must meet in one record, or the save would write two sections for one client.
    TStorageHub hub{std::string(kLibrary)};
    CodeList partners({"P9"});
    ASSERT_EQ(hub.SetAllowedPartnersToClientSettings("abc", &partners.list), MDL_OK);
    DL::TClientSecurityRestrictions* record = nullptr;
    ASSERT_EQ(hub.GetClientTemplateSettings("ABC", false, record), MDL_OK);
    const std::string saved = Saved(hub);
    // Upper-casing a copy lets one search find the header in any spelling. Equal first and last
    // positions mean there is no second header, but they would also be equal if there were none,
    // so the line checks below are needed to show that the section exists.
    std::string upper = saved;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(upper.find("[CLABC]"), upper.rfind("[CLABC]")) << saved;
    const std::vector<std::string> lines = SectionLines(saved, "clABC");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AllowedPartners=P9"), lines.end()) << saved;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OwnKey=kept as written"), lines.end()) << saved;
}

TEST(StorageHubRender, ATemplateIsWrittenInItsCanonicalForm)
{
    TStorageHub hub{std::string(kLibrary)};
    const std::string saved = Saved(hub);
    // The modelled list takes its keyword's spelling, the template gains its
    // client line, and the key no renderer takes stays as written.
    EXPECT_EQ(SectionLines(saved, "clT1_Client_Template"),
              (std::vector<std::string>{"Clients=", "ProhibitedPartners=Q1", "OwnTemplateKey=1"}))
        << saved;
    // Querying the template first parses nothing the save would not.
    DL::TClientSecurityRestrictions* record = nullptr;
    // The flag is true here because T1 is a template; the lookup of client ABC in the test above
    // passes false.
    ASSERT_EQ(hub.GetClientTemplateSettings("T1", true, record), MDL_OK);
    EXPECT_EQ(Saved(hub), saved);

    TStorageHub reloaded{saved};
    EXPECT_EQ(Saved(reloaded), saved);
}

TEST(StorageHubRender, TheClientListKeepsItsKeyAsRead)
{
    TStorageHub hub{std::string("[clR1_Restriction_Template]\n"
                                "CLIENTS=C1,C2\n"
                                "SecurityAllowed_SBER=TQBR,EQBR\n")};
    // The key keeps its capitals because it is written as read, while the class list beside it is
    // rendered from a parsed set: TQBR,EQBR goes in and EQBR,TQBR comes out.
    const std::string saved = Saved(hub);
    EXPECT_EQ(SectionLines(saved, "clR1_Restriction_Template"),
              (std::vector<std::string>{"CLIENTS=C1,C2", "SecurityAllowed_SBER=EQBR,TQBR"}))
        << saved;
}

TEST(StorageHubRender, KeysNoRendererHoldsGoOutAsRead)
{
    // A partners line the record cannot hold (no class) is matched by its
    // renderer, which does not write it again: it stays as read.
    TStorageHub hub{std::string("[clABC]\n"
                                "AllowedPartnersAndSettleCodes_=CP1\n"
                                "AllowedPartnersAndSettleCodes_CLS2=CP2\n"
                                "\n"
                                "[clR1_Restriction_Template]\n"
                                "Clients=C1\n"
                                "MaxOrderQuantity_TQBR=SBER=10\n"
                                "SecurityRestricted_SBER=TQBR\n")};
    // Parsing first sends each section through its renderer instead of leaving it as untouched
    // text, which is the case where a key that no record holds could get lost.
    ParseEveryRecord(hub);
    const std::string saved = Saved(hub);
    const std::vector<std::string> client = SectionLines(saved, "clABC");
    EXPECT_NE(std::find(client.begin(), client.end(), "AllowedPartnersAndSettleCodes_=CP1"), client.end()) << saved;
    EXPECT_NE(std::find(client.begin(), client.end(), "AllowedPartnersAndSettleCodes_CLS2=CP2"), client.end()) << saved;
    const std::vector<std::string> restriction = SectionLines(saved, "clR1_Restriction_Template");
    EXPECT_NE(std::find(restriction.begin(), restriction.end(), "MaxOrderQuantity_TQBR=SBER=10"), restriction.end())
        << saved;
    EXPECT_NE(std::find(restriction.begin(), restriction.end(), "SecurityRestricted_SBER=TQBR"), restriction.end())
        << saved;
    EXPECT_NE(std::find(restriction.begin(), restriction.end(), "Clients=C1"), restriction.end()) << saved;
}

TEST(StorageHubRender, EveryLimitKindOfAMarginOwnerIsWritten)
{
    TStorageHub hub{std::string(kLibrary)};
    ParseEveryRecord(hub);
    const std::string saved = Saved(hub);
    // The whole section is compared, so a kind 2 value leaking into the base section would fail
    // here. The two sections hold opposite values, 1 and 0, which makes a mix-up visible in either
    // direction.
    EXPECT_EQ(SectionLines(saved, "clM1_Margin_Template"), (std::vector<std::string>{"Clients=C7", "UseCorrelation=1"}))
        << saved;
    const std::vector<std::string> kind2 = SectionLines(saved, "clM1_Margin_Template_LimitKind_2");
    EXPECT_NE(std::find(kind2.begin(), kind2.end(), "UseCorrelation=0"), kind2.end()) << saved;
}

TEST(StorageHubRender, EmptySectionsFollowTheirKind)
{
    TStorageHub hub{std::string("[clABC]\n"
                                "\n"
                                "[clT1_Client_Template]\n"
                                "Clients=C1\n"
                                "\n"
                                "[clR1_Restriction_Template]\n")};
    ParseEveryRecord(hub);
    const std::string saved = Saved(hub);
    // A client without settings and an empty restriction template are left
    // out; a template with only its clients keeps its header and client line.
    EXPECT_FALSE(HasSection(saved, "clABC")) << saved;
    EXPECT_FALSE(HasSection(saved, "clR1_Restriction_Template")) << saved;
    EXPECT_EQ(SectionLines(saved, "clT1_Client_Template"), (std::vector<std::string>{"Clients=C1"})) << saved;
}

TEST(StorageHubRender, EveryFixtureRoundTripsWithItsRecordsParsed)
{
    // The directory comes from a macro that the build must define.
    const std::filesystem::path fixtures = HUB_FIXTURES_DIR;
    ASSERT_TRUE(std::filesystem::is_directory(fixtures)) << fixtures;
    int seen = 0;
    for (const auto& file : std::filesystem::directory_iterator(fixtures))
    {
        if (file.path().extension() != ".ini")
            continue;
        ++seen;
        // Binary mode keeps the line ends of the fixture as they are on disk, so the hub sees the
        // same bytes on each platform.
        std::ifstream in(file.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(file.path().filename().string());

        TStorageHub plain{text.str()};
        TStorageHub parsed{text.str()};
        // One of two hubs over the same text is parsed before its save. That first save is the
        // reference: reloading it must give the same bytes both without parsing and after parsing.
        ParseEveryRecord(parsed);
        const std::string once = Saved(parsed);
        TStorageHub again{once};
        EXPECT_EQ(Saved(again), once);
        ParseEveryRecord(again);
        EXPECT_EQ(Saved(again), once);
        // What the library holds is the same whether or not its records
        // were parsed before the save.
        TStorageHub fromPlain{Saved(plain)};
        // The plain hub's save is not compared with the reference directly. It is loaded again,
        // parsed and saved, and must then arrive at the same bytes.
        ParseEveryRecord(fromPlain);
        EXPECT_EQ(Saved(fromPlain), once);
    }
    // An empty directory, or one without .ini files, would skip the loop body and pass without
    // testing anything, so at least one fixture is required.
    EXPECT_GT(seen, 0);
}
} // namespace
