// The rights by classes on the wire: the three ReplaceTable shapes, the
// rights templates as USER_TEMPLATES answers them (and a reply that does
// not read), the error list of dialog 247.
#include "users/ClassRightsSave.h"
#include "users/DlgClassesListPermError.h"
#include "tests/KorrinTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin::perms;

namespace
{
// A written alert read from its start, as a receiver gets it.
CAlert Readable(const CAlert& alert)
{
    return CAlert(alert.get_data(), alert.get_size());
}

// Extraction takes the field off the alert, so successive calls walk through the fields and must
// follow the order in which they were written.
std::string Text(CAlert& alert)
{
    std::string text;
    alert >> text;
    return text;
}

int Int(CAlert& alert)
{
    int value = 0;
    alert >> value;
    return value;
}

// A pair {name, value} read back: the name and the nested value.
CAlert Named(CAlert& pairs, const std::string& name)
{
    // The name is already consumed when the pair is returned, so the caller's next extraction
    // gives the value. Calling it without using the result still steps over one field.
    CAlert pair;
    pairs >> pair;
    EXPECT_EQ(Text(pair), name);
    return pair;
}

// One template as the server's settings command writes it.
CAlert TemplateEntry(const std::string& name, int partial, int days, const std::string& news)
{
    CAlert classes, markets, modules, items, states, body, entry;
    CAlert classRow;
    classRow << std::string("TQBR") << std::string("vbC") << std::string("F1");
    classes << classRow;
    CAlert marketRow;
    marketRow << 4 << std::string("vT") << std::string("");
    markets << marketRow;
    CAlert module;
    module << 1001 << 1;
    modules << module;
    CAlert item;
    item << 1001 << 7 << -1;
    items << item;
    states << 1 << -1 << days;
    // The reader goes by position: ten fields, with the rows of classes and markets first and the
    // three states last. Name and body then form the two fields of the entry.
    body << classes << markets << std::string("DEF") << std::string("rs") << 3 << partial << news << modules << items
         << states;
    entry << name << body;
    return entry;
}
} // namespace

TEST(ClassRightsWire, ReplaceTableCarriesTableRowsAndTheUserKey)
{
    CAlert rows;
    // The content of the rows does not matter here; only the envelope around them is checked.
    rows << 1;
    CAlert alert = Readable(ReplaceTableAlert("MIVO", 77, "USER_SC", rows, 42));
    EXPECT_EQ(Text(alert), "MIVO");
    EXPECT_EQ(Text(alert), "ReplaceTable");
    EXPECT_EQ(Int(alert), 77);
    CAlert params;
    alert >> params;
    CAlert table = Named(params, "TABLENAME");
    EXPECT_EQ(Text(table), "USER_SC");
    Named(params, "NEWROW");
    CAlert key = Named(params, "KEYROW");
    CAlert inner;
    // The value of KEYROW is itself a list of pairs, so it takes one more extraction to reach
    // USER_ID.
    key >> inner;
    CAlert user = Named(inner, "USER_ID");
    EXPECT_EQ(Int(user), 42);
}

TEST(ClassRightsWire, ClientCodeRowsCountTheirCodes)
{
    CInfoUserSecClient client;
    // Given as B2, A1 and expected as A1, B2: the row holds the class, the number of codes, then
    // the codes in sorted order.
    client.m_clientCodes.AddClientCodes(5, {"B2", "A1"});
    client.m_clientCodes.AddClientCodes(6, {});
    CAlert rows = Readable(ClientCodeRows(client));
    ASSERT_EQ(rows.get_fields_count(), 1u) << "a class without codes has no row";
    CAlert row;
    rows >> row;
    EXPECT_EQ(Int(row), 5);
    EXPECT_EQ(Int(row), 2);
    EXPECT_EQ(Text(row), "A1");
    EXPECT_EQ(Text(row), "B2");
}

TEST(ClassRightsWire, RightsRowsSortTheModeAndDropModeAndFirmInTradeRoles)
{
    CInfoUserSecPerm perm;
    // The mode is sorted by character code, capitals first, so "vbC" is written as "Cbv". Class 6
    // has an empty mode and must not produce a row.
    perm.AddInfoSecPerm(5, "vbC");
    perm.AddInfoSecPerm(6, "");
    CInfoUserSecFirm firm;
    firm.AddInfoFirmIdClientCode(5, "F1", "D1");
    struct Case
    {
        bool roles;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {false, {"USER_ID", "SECURITY_CLASS_ID", "CLIENT_CODE", "MODE", "FIRM_ID"}},
        {true, {"USER_ID", "SECURITY_CLASS_ID", "CLIENT_CODE"}},
    };
    for (const Case& c : cases)
    {
        CAlert rows = Readable(ClassRightRows(perm, firm, 42, c.roles));
        ASSERT_EQ(rows.get_fields_count(), 1u) << "an empty mode has no row";
        CAlert row;
        rows >> row;
        std::vector<std::string> names;
        std::string mode;
        // Reads until the row is used up, because the number of columns differs: five normally and
        // three with trade roles. Collecting the names in order also checks the column order.
        while (row.get_fields_count() > 0)
        {
            CAlert pair;
            row >> pair;
            names.push_back(Text(pair));
            // Only the values of MODE and CLIENT_CODE are looked at; for the other columns the
            // name is enough.
            if (names.back() == "MODE")
                mode = Text(pair);
            if (names.back() == "CLIENT_CODE")
            {
                EXPECT_EQ(Text(pair), "D1");
            }
        }
        EXPECT_EQ(names, c.names) << c.roles;
        if (!c.roles)
        {
            EXPECT_EQ(mode, "Cbv");
        }
    }
}

TEST(ClassRightsWire, TagRowsAlternateKeyAndEntry)
{
    Mivo::CInfoUserSeccTag values;
    values.Add({3, 9});
    CAlert entry;
    values.ToAlert(entry);
    // The entry is handed over as its raw bytes under the class id. On the wire the id and the
    // entry lie side by side in one flat list, not in a nested row.
    CAlert rows = Readable(ClassTagRows({{5, std::string(entry.get_data(), entry.get_size())}}));
    EXPECT_EQ(Int(rows), 5);
    CAlert back;
    rows >> back;
    EXPECT_EQ(Mivo::CInfoUserSeccTag(back), values);
}

TEST(ClassRightsTemplates, EveryFieldOfATemplateIsRead)
{
    CAlert list;
    list << TemplateEntry("Trader", 1, 400, "AK,RTRS");
    CAlert templates = Readable(list);
    std::map<std::string, CInfoTemplate> read;
    std::string error;
    // Fatal on purpose, as is the count check after it: read.at would throw if the template were
    // missing.
    ASSERT_TRUE(ReadTemplates(1, templates, read, error)) << error;
    ASSERT_EQ(read.count("Trader"), 1u);
    const CInfoTemplate& got = read.at("Trader");
    // The class was written as "TQBR", so finding it by "tqbr" shows that the lookup ignores case.
    ASSERT_NE(got.FindClass("tqbr"), nullptr);
    EXPECT_EQ(got.FindClass("tqbr")->m_perms, "vbC");
    ASSERT_NE(got.FindMarket(4), nullptr);
    EXPECT_EQ(got.FindMarket(4)->m_perms, "vT");
    EXPECT_EQ(got.m_text1, "DEF");
    EXPECT_EQ(got.m_text2, "rs");
    EXPECT_EQ(got.m_value, 3);
    EXPECT_EQ(got.m_mode, 1);
    // The news text "AK,RTRS" is split at the comma into a set of codes.
    EXPECT_EQ(got.m_codes, (std::set<std::string>{"AK", "RTRS"}));
    EXPECT_EQ(got.m_perms, (VelTemplatePairs{{1001, 1}}));
    EXPECT_EQ(got.m_rolePerms, (VelTemplateTriples{{1001, 7, -1}}));
    // The states were written as 1, -1 and 400, and land in the web state, the other state and the
    // days in that order.
    EXPECT_EQ(got.m_webState, 1);
    EXPECT_EQ(got.m_mivoState, -1);
    EXPECT_EQ(got.m_days, 400);
}

TEST(ClassRightsTemplates, AReplyThatDoesNotReadLeavesTheTemplatesAsTheyWere)
{
    struct Case
    {
        const char* name;
        int count;
        std::function<CAlert()> make;
    };
    // Three ways for a reply to fail: a count of 2 with one entry, an entry with a name but no
    // body, and a news code of 129 characters, which is over the limit.
    const Case cases[] = {
        {"more templates announced than sent", 2,
         []
         {
             CAlert a;
             a << TemplateEntry("A", 0, -1, "");
             return a;
         }},
        {"a template cut short", 1,
         []
         {
             CAlert entry, a;
             entry << std::string("Cut");
             a << entry;
             return a;
         }},
        {"a news code too long", 1,
         []
         {
             CAlert a;
             a << TemplateEntry("Long", 0, -1, std::string(129, 'N'));
             return a;
         }},
    };
    for (const Case& c : cases)
    {
        // The entry already in the map shows that a failed read neither clears nor partly fills
        // it. In the first case template "A" is complete in itself, yet it must not appear because
        // the second one is missing.
        std::map<std::string, CInfoTemplate> read{{"kept", CInfoTemplate("kept")}};
        std::string error;
        CAlert templates = Readable(c.make());
        EXPECT_FALSE(ReadTemplates(c.count, templates, read, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(read.size(), 1u) << c.name;
        EXPECT_EQ(read.count("kept"), 1u) << c.name;
    }
}

TEST(ClassRightsTemplates, AWholeReplyIsReadAndAnEmptyListAnswersNoTemplates)
{
    auto reply = [](const CAlert& result)
    {
        CAlert body;
        body << std::string("USER_TEMPLATES") << 1 << std::string() << std::string() << -1 << -1 << result;
        return korrin_test::Reply("MIVO", "CommandOnTable", 9, 0, body);
    };
    CAlert list;
    list << TemplateEntry("One", 0, 30, "");
    CAlert result;
    result << 1 << list;
    std::string image = reply(result);
    std::map<std::string, CInfoTemplate> read;
    std::string error;
    // The image is passed with its size, since it is a binary reply and not a text ending at the
    // first zero byte.
    ASSERT_TRUE(ReadTemplatesReply(image.data(), static_cast<int>(image.size()), read, error)) << error;
    EXPECT_EQ(read.count("One"), 1u);

    // The result here is an empty alert without even a count. It reads as success and replaces the
    // earlier content, so "One" must be gone from the map.
    image = reply(CAlert());
    EXPECT_TRUE(ReadTemplatesReply(image.data(), static_cast<int>(image.size()), read, error)) << error;
    EXPECT_TRUE(read.empty());
    // No data at all is a failure, unlike a reply whose list is empty.
    EXPECT_FALSE(ReadTemplatesReply(nullptr, 0, read, error));
}

TEST(ClassRightsSave, ClassCodesJoinInIdentifierOrder)
{
    // The order follows the identifiers 2, 5, 9 and not the order in which the pairs are listed.
    EXPECT_EQ(JoinClassCodes({{9, "C"}, {2, "A"}, {5, "B"}}), "A, B, C");
    EXPECT_EQ(JoinClassCodes({}), "");
}

namespace
{
class ClassRightsErrorDialog : public korrin_test::KorrinModelTest
{
};
} // namespace

TEST_F(ClassRightsErrorDialog, TheKindNamesTheLabelAndTheCodesFillTheEdit)
{
    struct Case
    {
        bool noFirm;
        std::map<int, std::string> classes;
        const char* label;
        const char* codes;
    };
    // noFirm alone picks the label. The third case has no classes and must still show its label,
    // with an empty edit.
    const Case cases[] = {
        {true,
         {{9, "SPBFUT"}, {2, "EQOB"}, {5, "TQBR"}},
         "The following classes codes don't have firm code:",
         "EQOB, TQBR, SPBFUT"},
        {false, {{5, "TQBR"}}, "The following classes codes have submanager perm without dealer codes:", "TQBR"},
        {true, {}, "The following classes codes don't have firm code:", ""},
    };
    for (const Case& c : cases)
    {
        CDlgClassesListPermError dialog(nullptr, c.classes, c.noFirm);
        std::string title, label, codes;
        // The steps run while the modal loop is active: the first copies the texts, the second
        // presses OK so that DoModal returns. The copies are needed because the window's controls
        // cannot be read once the dialog has closed.
        win32ui::testing::RunModal([&] { return dialog.DoModal(nullptr); },
                                   {[&](HWND modal)
                                    {
                                        char text[512] = {};
                                        GetWindowTextA(modal, text, sizeof text);
                                        title = text;
                                        GetDlgItemTextA(modal, CDlgClassesListPermError::IDC_LABEL, text, sizeof text);
                                        label = text;
                                        GetDlgItemTextA(modal, CDlgClassesListPermError::IDC_CODES, text, sizeof text);
                                        codes = text;
                                    },
                                    win32ui::testing::ClickControl(IDOK)});
        EXPECT_EQ(title, "The error of saving classes perms");
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(codes, c.codes);
    }
}
