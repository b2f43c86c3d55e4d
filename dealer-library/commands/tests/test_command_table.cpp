// The command table: every name exactly as it travels, each to a handler
// of its own.
#include "ExecDealerAPI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{
// The bytes of a member pointer, so that handlers can be told apart.
std::string HandlerBytes(CExecDealerAPI::Handler handler)
{
    // The string gets its full size before the copy, because memcpy writes over existing
    // characters and does not make the string grow.
    std::string bytes(sizeof handler, '\0');
    std::memcpy(bytes.data(), &handler, sizeof handler);
    return bytes;
}
} // namespace

// Distinct handlers are shown by counting: equal byte strings collapse in the set, so it is as
// large as the table only when no two names share a handler.
TEST(CommandTable, EveryNameHasAHandlerOfItsOwn)
{
    const CExecDealerAPI layer;
    const auto& commands = layer.Commands();
    // The size is pinned, so a command added to the table or taken from it needs this number
    // changed too.
    EXPECT_EQ(commands.size(), 1003u);
    std::set<std::string> handlers;
    // Starts above the longest expected name, so the first name replaces it; the other bound
    // starts at zero for the same reason.
    std::size_t shortest = 1000;
    std::size_t longest = 0;
    for (const auto& [name, handler] : commands)
    {
        handlers.insert(HandlerBytes(handler));
        shortest = std::min(shortest, name.size());
        longest = std::max(longest, name.size());
        // The cast matters because isalpha is undefined for a negative char other than EOF.
        for (char c : name)
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << name;
    }
    EXPECT_EQ(handlers.size(), commands.size()) << "no handler serves two names";
    // GetTPList has 9 characters, so a new name of 8 fails here.
    EXPECT_EQ(shortest, std::strlen("GetTPList"));
    EXPECT_EQ(longest, std::strlen("GetPartnerAndSettleCodeListFromClientTemplateProhibitedPartnersAndSettleCodes"));
}

TEST(CommandTable, NamesMatchExactly)
{
    const CExecDealerAPI layer;
    const struct
    {
        const char* name;
        bool found;
    } cases[] = {
        {"GetGlobalLimitKinds", true},
        {"getGlobalLimitKinds", false},
        {"GetGlobalLimitKinds ", false},
        {"", false},
        {"GetQualifiedInvestorsFromRestrictionTemplate", true},
        {"GetQualifiedInvestorsSignFromRestrictionTemplate", false},
        {"SetQualifiedInvestorsToRestrictionTemplate", true},
        {"GetInstrumentListFromProhibitREPOByFirstPartSideAndTermGlobal", true},
        {"GetInstrumentListFromProhibitRepoByFirstPartSideAndTermGlobal", false},
        {"GetIgnoreCheckinglimitsExceptForClientsFromGlobal", true},
        {"SetTagForTradingModeMarginTemplate", true},
        {"GetClassListsFromGlobalVolumeBasedCommission", true},
        // The dispatcher's own commands are not in the table.
        {"DLOpenFile", false},
        {"DLGetClassList", false},
    };
    // The refused spellings are near misses (one letter's case, a trailing space, an extra word),
    // so a lookup that folds case or trims would fail.
    for (const auto& c : cases)
        EXPECT_EQ(layer.FindCommand(c.name) != nullptr, c.found) << '"' << c.name << '"';
}
