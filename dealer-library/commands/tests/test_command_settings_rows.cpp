// The command rows of the partners and settle codes, the price limits, the
// discounts, and the rows that joined the other families and the generic
// adapters once their function-layer calls existed: through the dispatcher
// on the real function layer over the libraries of the hub's case table, a
// golden case a row (the exact change-log line and the unchanged payload of
// a changing command, the whole reply of a getter), refusals beside them.
#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
using namespace command_tests;

constexpr Seat kSeat{"tessary-settings-rows", 7265, 61};

// Sets a record's field by its wire key from its text: "K=V;K=V". Every
// record starts with firmCode F1 where it has one; a key the record lacks
// fails the case.
void SetField(void* record, const DLRecords::RecordLayout& layout, const std::string& key, const std::string& value)
{
    for (const DLRecords::FieldSlot& slot : layout.fields)
    {
        if (key != slot.key)
            continue;
        char* field = static_cast<char*>(record) + slot.offset;
        switch (slot.ops->kind)
        {
        case DLRecords::FieldKind::Text:
            *reinterpret_cast<std::string*>(field) = value;
            return;
        case DLRecords::FieldKind::Int:
            *reinterpret_cast<int*>(field) = std::atoi(value.c_str());
            return;
        case DLRecords::FieldKind::Double:
            *reinterpret_cast<double*>(field) = std::atof(value.c_str());
            return;
        case DLRecords::FieldKind::Bool:
            *reinterpret_cast<bool*>(field) = value == "1";
            return;
        default:
            ADD_FAILURE() << key << " is not a field these cases set";
            return;
        }
    }
    ADD_FAILURE() << "the record has no field " << key;
}

template <class R>
std::vector<unsigned char> Rec(const std::string& fields)
{
    R record{};
    const auto& layout = DLRecords::LayoutOf<R>();
    for (const DLRecords::FieldSlot& slot : layout.fields)
        if (std::string(slot.key) == "firmCode")
            SetField(&record, layout, "firmCode", "F1");
    std::istringstream in(fields);
    std::string item;
    while (std::getline(in, item, ';'))
    {
        if (item.empty())
            continue;
        const auto eq = item.find('=');
        SetField(&record, layout, item.substr(0, eq), eq == std::string::npos ? std::string() : item.substr(eq + 1));
    }
    std::vector<unsigned char> payload;
    DLRecords::WritePayload(record, payload);
    return payload;
}

// One row's case: the library, a hub call that prepares it (none when
// empty, arguments split at spaces), the request, the answer, and the line
// logged (a changing command) or the whole reply (a getter); for a change,
// lines the saved library holds afterwards where the case shows which
// place or value the call reached. A refused request logs nothing, leaves
// the request bytes and the library as they were.
struct RowCase
{
    const char* fixture;
    const char* prepare;
    const char* args;
    const char* command;
    std::vector<unsigned char> request;
    int code;
    const char* line;
    std::vector<unsigned char> reply;
    const char* holds = nullptr;
};

// The rows of settings_row_cases.def by the family whose test runs them, each
// family in the order of its rows.
const std::map<std::string, std::vector<RowCase>>& Families()
{
    static const std::map<std::string, std::vector<RowCase>> families = []
    {
        std::map<std::string, std::vector<RowCase>> rows;
#define SETTINGS_CHANGE(family, fixture, prepare, args, command, Request, fields, code, line, ...)                     \
    rows[#family].push_back({fixture, prepare, args, command, Rec<Request>(fields), code, line, {}, __VA_ARGS__});
#define SETTINGS_READ(family, fixture, prepare, args, command, Request, fields, code, Reply, replyFields)              \
    rows[#family].push_back(                                                                                           \
        {fixture, prepare, args, command, Rec<Request>(fields), code, nullptr, Rec<Reply>(replyFields)});
#include "settings_row_cases.def"
#undef SETTINGS_READ
#undef SETTINGS_CHANGE
        return rows;
    }();
    return families;
}

const std::vector<RowCase>& CasesOf(const std::string& family)
{
    const auto found = Families().find(family);
    if (found == Families().end())
        ADD_FAILURE() << "no rows for " << family;
    static const std::vector<RowCase> none;
    return found == Families().end() ? none : found->second;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

class SettingsRows : public command_tests::CommandFirms
{
protected:
    SettingsRows() : CommandFirms(kSeat) {}
    void RunCases(const std::vector<RowCase>& cases)
    {
        for (const RowCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.command) + " on " + c.fixture);
            Load(c.fixture);
            if (*c.prepare != '\0')
            {
                int32_t code = -1;
                std::string out;
                ASSERT_TRUE(DL::InvokeHubCall(c.prepare, "F1", Words(c.args), code, out)) << c.prepare;
                ASSERT_EQ(code, 0) << c.prepare;
                Lines();
            }
            const std::string before = Saved();
            RunRow(c, &before);
            if (c.line != nullptr)
            {
                const std::string after = Saved();
                EXPECT_NE(after, before) << "the change reached the library";
                if (c.holds != nullptr)
                {
                    EXPECT_NE(after.find(c.holds), std::string::npos) << after;
                }
            }
        }
    }
};
} // namespace

// The commands that the cases of this file run, for the check that every
// row has its case.
std::set<std::string> SettingsRowCases()
{
    return command_tests::CommandsOf(Families());
}

// The tests of the families' rows, each under its own name.
const command_tests::FamilyTest kFamilyTests[] = {
    {"PartnersAndSettleCodes", "PartnersAndSettleCodes"},
    {"PriceLimits", "PriceLimits"},
    {"Discounts", "Discounts"},
    {"JoinedFamilyRows", "JoinedFamilyRows"},
    {"JoinedGenericRows", "JoinedGenericRows"},
    {"JoinedMarginFlagRows", "JoinedMarginFlagRows"},
};
COMMAND_ROW_TESTS(SettingsRows, CasesOf, kFamilyTests);

// A changing row whose firm is not the session's, or whose text holds a
// line break, calls nothing: the library keeps its item and no line is
// logged.
TEST_F(SettingsRows, RefusedBeforeTheCall)
{
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F1", Fixture("restrictions-partners.ini")), 0);
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F2", Fixture("restrictions-partners.ini")), 0);
    Lines();
    const std::string before = Saved();
    const struct
    {
        const char* command;
        std::vector<unsigned char> request;
        int code;
    } cases[] = {
        {"RemoveItemFromGlobalAllowedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromGlobalAllowedPartnersAndSettleCodes>("firmCode=F2;classCode=CLS2;partnerCode=P1"), 11},
        {"RemoveItemFromGlobalAllowedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromGlobalAllowedPartnersAndSettleCodes>("classCode=CLS2;partnerCode=P1\r\nX"), 1003},
        {"AddClassSettingsToGlobalPriceLimit", Rec<TDL_AddClassSettingsToGlobalPriceLimit>("classCode=EQ\nBR"), 1003},
        {"SetUseDiscountsTypeToGlobal", Rec<TDL_SetUseDiscountsTypeToGlobal>("firmCode=F2;useDiscountsType=1"), 11},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        auto payload = c.request;
        EXPECT_EQ(Run(c.command, payload), c.code);
        EXPECT_EQ(payload, c.request);
    }
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(ExecDealerAPI().m_DEALLIB_PACKET_CHANGE_map_To_Str("F2"), "");
    EXPECT_EQ(Saved(), before);
}
