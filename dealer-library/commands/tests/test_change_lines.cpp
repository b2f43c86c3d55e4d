// The change-log renderer's notations, one golden case each, over the real
// request records; the CR/LF finder; and the converters' refusals and
// ownership.
#include "handlers/ChangeLine.h"
#include "handlers/Converters.h"
#include "handlers/CopyLists.h"

#include "Records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

using DLHandlers::HoldsLineBreak;
using DLHandlers::RenderLine;

namespace
{
// The cases use different record types, so the rendering sits behind a std::function and one table
// can mix them. Building the table renders nothing; a template runs when the test loop calls
// render().
struct Golden
{
    const char* what;
    std::function<std::string()> render;
    const char* line;
};

// The record is taken by value and copied into the closure, so a temporary built in the table is
// still there when the case runs. The text and the command are kept as bare pointers and have to
// outlive the closure, which string literals do. A case that names no command renders {command} as
// "Cmd".
template <class R>
std::function<std::string()> Over(R record, const char* text, const char* command = "Cmd")
{
    return [record, text, command] { return RenderLine(text, record, command); };
}

TDL_StringAndInt UserSettings(int number)
{
    return TDL_StringAndInt{.intParam1 = number};
}
// Three different values, so that a template which mixed up the fields would show in the line.
TDL_StringAndThreeDouble Coefficient()
{
    return TDL_StringAndThreeDouble{.doubleParam1 = 1, .doubleParam2 = 2, .doubleParam3 = 3};
}
// The partner code stays unset while the settle code is filled. One record thus shows both sides
// of "|null": the empty text becomes null, and S1 comes out as it is.
TDL_AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes Partner(int scope)
{
    return TDL_AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes{
        .settingsScope = scope, .classCode = "K1", .settleCode = "S1"};
}
TDL_SetGlobalLimitKinds LimitKinds(std::vector<int> kinds)
{
    return TDL_SetGlobalLimitKinds{.lsLimitKinds = std::move(kinds)};
}
// The first step has volume 0 and rate 0.1, the second volume 1000000 and rate 0.05. No two
// numbers agree, so a line shows which field was printed first.
TDL_SetCommissionScaleRatesToGlobal ScaleRates()
{
    TDL_SetCommissionScaleRatesToGlobal r;
    r.firmCode = "F1";
    r.scaleRate.resize(2);
    r.scaleRate[0].volume = 0;
    r.scaleRate[0].rate = 0.1;
    r.scaleRate[1].volume = 1000000;
    r.scaleRate[1].rate = 0.05;
    return r;
}
// The first flag is 2 rather than 1, so that b() has to reduce a nonzero number to "1" instead of
// printing it. The 0 beside it has to stay "0".
TDL_SetSubBrokerSettingsToGlobal SubBroker()
{
    return TDL_SetSubBrokerSettingsToGlobal{
        .subBroker = "SB1", .flagNotAffectedOnGlobalLimit = 2, .flagAffectedOnGlobalLimit = 0, .globalLimit = "G1"};
}
// The pairs are copied in the order given, and the golden lines rely on that order.
TDL_StringAndDerivativesBaseAssetsList BaseAssets(std::vector<std::pair<std::string, std::string>> pairs)
{
    TDL_StringAndDerivativesBaseAssetsList r;
    for (auto& [first, second] : pairs)
    {
        TDL_StringsPair pair;
        pair.str1 = first;
        pair.str2 = second;
        r.derivativesBaseAsset.push_back(pair);
    }
    return r;
}
TDL_TwoStringsAndArrayOfDoubles Leverages(std::vector<double> values)
{
    return TDL_TwoStringsAndArrayOfDoubles{.strParam = "R", .lsDouble = std::move(values)};
}
// Besides the number the record holds a text, so it also serves the cases that need a text field
// and the faulty templates below.
TDL_TwoStringsAndInt Flag(int value)
{
    return TDL_TwoStringsAndInt{.strParam1 = "M1", .intParam1 = value};
}
TDL_SetAdditionalSubClientDelimiterToGlobal Delimiter(char c)
{
    return TDL_SetAdditionalSubClientDelimiterToGlobal{.newValue = c};
}
TDL_SetUseSetsForNonTemplateClientsToGlobal Sets(bool value)
{
    return TDL_SetUseSetsForNonTemplateClientsToGlobal{.firmCode = "F1", .value = value};
}
// The field is called settingsScopes, not settingsScope as in Partner(), so a template has to name
// it: {scope(settingsScopes)}.
TDL_RemoveAllFromSecurityRestrictedGlobal Scopes(int scope)
{
    return TDL_RemoveAllFromSecurityRestrictedGlobal{.settingsScopes = scope};
}
TDL_StringToArrayStrings Accounts()
{
    return TDL_StringToArrayStrings{.strCode = "C1", .lsStrings = {"A1", "A2"}};
}
// The second client has a code and no accounts. Its nested list renders as nothing, but the comma
// in front of it belongs to the template and stays: ("C2",).
TDL_GetChangeFutClientCodesByFirmFromGlobalEx Clients()
{
    TDL_GetChangeFutClientCodesByFirmFromGlobalEx r;
    r.lsClientCodeToTrdAccList.resize(2);
    r.lsClientCodeToTrdAccList[0] = Accounts();
    r.lsClientCodeToTrdAccList[1].strCode = "C2";
    return r;
}
} // namespace

TEST(ChangeLines, EveryNotationGolden)
{
    // The list notations differ in their separators. items() quotes the values and puts commas
    // between them, so 0, 1, 2 gives "0","1","2"; join() puts commas between copies of its body;
    // each() repeats its body with nothing between, so a comma inside the body also follows the
    // last item. Two scale steps therefore end in "1000000.000000",) with the comma before the
    // bracket. An empty list gives no text in any of the three forms.
    const Golden cases[] = {
        {"command, int, blanks kept", Over(UserSettings(5), "{command}, main, , {intParam1}, , ", "AddUserSettings"),
         "AddUserSettings, main, , 5, , "},
        {"doubles with six decimals, quoted back to back",
         Over(Coefficient(), "{command},main,,,\"{doubleParam1:6}\"\"{doubleParam2:6}\"\"{doubleParam3:6}\"",
              "SetBaseDiscCoeffToGlobal"),
         "SetBaseDiscCoeffToGlobal,main,,,\"1.000000\"\"2.000000\"\"3.000000\""},
        {"scope and |null",
         Over(Partner(1), "AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes,\"{scope}\",\"{classCode}\","
                          "1,(\"{partnerCode|null}\",\"{settleCode|null}\"),"),
         "AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes,\"additional\",\"K1\",1,(\"null\",\"S1\"),"},
        {"scope 0", Over(Partner(0), "{scope}"), "main"},
        {"any other scope", Over(Partner(-7), "{scope}"), "additional"},
        {"scope of another field", Over(Scopes(0), "\"{scope(settingsScopes)}\""), "\"main\""},
        {"scope of another field, not 0", Over(Scopes(2), "{scope(settingsScopes)}"), "additional"},
        {"items of ints", Over(LimitKinds({0, 1, 2}), "SetGlobalLimitKinds,\"main\",,1,({items(lsLimitKinds)}),"),
         "SetGlobalLimitKinds,\"main\",,1,(\"0\",\"1\",\"2\"),"},
        {"items of none", Over(LimitKinds({}), "SetGlobalLimitKinds,\"main\",,1,({items(lsLimitKinds)}),"),
         "SetGlobalLimitKinds,\"main\",,1,(),"},
        {"nested items, rate before volume",
         Over(ScaleRates(), "SetCommissionScaleRatesToGlobal,\"main\",,(\"{firmCode}\",{each(scaleRate)\"{rate:6}\",\"{"
                            "volume:6}\",}),"),
         "SetCommissionScaleRatesToGlobal,\"main\",,(\"F1\",\"0.100000\",\"0.000000\",\"0.050000\",\"1000000.000000\",)"
         ","},
        {"b() of ints",
         Over(SubBroker(),
              "SetSubBrokerSettingsToGlobal,\"main\",\"{subBroker}\",1,(\"{b(flagNotAffectedOnGlobalLimit)}"
              "\",\"{b(flagAffectedOnGlobalLimit)}\",\"{globalLimit}\"),"),
         "SetSubBrokerSettingsToGlobal,\"main\",\"SB1\",1,(\"1\",\"0\",\"G1\"),"},
        {"t() of an int", Over(Flag(2), "{command}, main,,,\"{t(intParam1)}\"", "SetCalcNegDealToMarginTemplate"),
         "SetCalcNegDealToMarginTemplate, main,,,\"true\""},
        {"t() of 0", Over(Flag(0), "{t(intParam1)}"), "false"},
        {"a bool as true", Over(Sets(true), "{value}"), "true"},
        {"a bool as 1/0", Over(Sets(true), "(\"{firmCode}\",\"{value:d}\",),"), "(\"F1\",\"1\",),"},
        {"a bool as 0", Over(Sets(false), "{value:d}"), "0"},
        {"a char", Over(Delimiter('/'), "\"{newValue}\","), "\"/\","},
        {"pairs one after the other",
         Over(BaseAssets({{"A1", "B1"}, {"A2", "B2"}}),
              "{command},main,,,{each(derivativesBaseAsset)\"{str1}\"\"{str2}\"}"),
         "Cmd,main,,,\"A1\"\"B1\"\"A2\"\"B2\""},
        {"no pairs", Over(BaseAssets({}), "{command},main,,,{each(derivativesBaseAsset)\"{str1}\"\"{str2}\"}"),
         "Cmd,main,,,"},
        {"doubles each followed by LF", Over(Leverages({1, 2}), "{command}(\"{strParam}\",{each(lsDouble){.:6}\n}),"),
         "Cmd(\"R\",1.000000\n2.000000\n),"},
        {"no doubles", Over(Leverages({}), "{command}(\"{strParam}\",{each(lsDouble){.:6}\n}),"), "Cmd(\"R\",),"},
        {"count and joined items", Over(Accounts(), "{n(lsStrings)}:{join(lsStrings)\"{.}\"}"), "2:\"A1\",\"A2\""},
        {"count of records", Over(ScaleRates(), "{n(scaleRate)}"), "2"},
        {"items nested in items", Over(Clients(), "{join(lsClientCodeToTrdAccList)(\"{strCode}\",{items(lsStrings)})}"),
         "(\"C1\",\"A1\",\"A2\"),(\"C2\",)"},
        {"values are not escaped", Over(Flag(1), "\"{strParam1}\""), "\"M1\""},
        {"a double in plain form", Over(Coefficient(), "{doubleParam1}"), "1.000000"},
    };
    // EXPECT lets the loop go on after a wrong line, so one run shows the broken notations
    // together, and c.what tells which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.render(), c.line) << c.what;
}

TEST(ChangeLines, AZeroCharStaysInTheLine)
{
    // The command "X" does not appear in the result, because the template does not ask for
    // {command}.
    const std::string line = RenderLine("\"{newValue}\",", Delimiter('\0'), "X");
    // The length is given because the text holds a zero byte: quote, zero, quote, comma make 4.
    // Built from the bare literal, the expected string would end after the first quote.
    EXPECT_EQ(line, std::string("\"\0\",", 4));
}

TEST(ChangeLines, ATemplateFaultIsFoundNotRendered)
{
    // In order: an unknown key, a missing closing brace, a count of something that is no list,
    // decimals for an int, an unknown word after the bar, a scope in a record without
    // settingsScope, an item outside a list, and the bool form :d on an int. A wrong template has
    // to throw; a line with a gap in it would go into the log unnoticed.
    for (const char* text : {"{noSuchKey}", "{strParam1", "{n(strParam1)}", "{intParam1:6}", "{strParam1|nil}",
                             "{scope}", "{.}", "{intParam1:d}"})
        EXPECT_THROW(RenderLine(text, Flag(1), "X"), std::logic_error) << text;
}

TEST(ChangeLines, LineBreaksAreFoundInEveryText)
{
    // Records whose texts are plain codes come first, so that a finder which answered true for
    // everything would fail here.
    EXPECT_FALSE(HoldsLineBreak(ScaleRates()));
    EXPECT_FALSE(HoldsLineBreak(Accounts()));
    auto flag = Flag(1);
    // A carriage return alone is enough; it needs no line feed after it.
    flag.strParam1 = "M\r1";
    EXPECT_TRUE(HoldsLineBreak(flag));
    auto accounts = Accounts();
    accounts.lsStrings.push_back("A\n");
    EXPECT_TRUE(HoldsLineBreak(accounts));
    // The first pair is clean and the break sits in the second text of the second pair, so the
    // search has to go through the whole nested list.
    EXPECT_TRUE(HoldsLineBreak(BaseAssets({{"A1", "B1"}, {"A2", "B\n2"}}))) << "in a nested record";
    TDL_PairOfStringPairs pairs;
    // The other texts stay empty, so the answer true can come from pair2 alone.
    pairs.pair2.str1 = "\r";
    EXPECT_TRUE(HoldsLineBreak(pairs)) << "in a section";
    EXPECT_TRUE(HoldsLineBreak(Delimiter('\n'))) << "a char";
    EXPECT_TRUE(HoldsLineBreak(Delimiter('\r')));
    // A zero char is no line break; it is rendered as its byte, as AZeroCharStaysInTheLine shows.
    EXPECT_FALSE(HoldsLineBreak(Delimiter('\0')));
}

TEST(Converters, CodesAreRefusedNotCut)
{
    using namespace DLHandlers;
    // A 13-byte field holds 12 characters and the closing zero, so 12 is the longest code that
    // fits.
    const Code<13, Security> fits(std::string(12, 'S'));
    EXPECT_EQ(std::string(fits), std::string(12, 'S'));
    try
    {
        // One character more would need 14 bytes. The constructor has to throw, and the FAIL below
        // is reached when it does not.
        Code<13, Security> code(std::string(13, 'S'));
        FAIL() << "a code of 13 characters fits no 13-byte field";
    }
    catch (const Refusal& refusal)
    {
        EXPECT_EQ(refusal.code, MDL_SECURITY_CODE_TOO_LONG);
    }
    // The same 13-character text is refused for each kind, but the answer names the kind of code
    // that was too long: 9 for Class, 10 for Client, 13 for Security.
    const struct
    {
        CodeKind kind;
        int32_t code;
    } kinds[] = {{Class, 9}, {Client, 10}, {Currency, 11}, {Security, 13}, {TradeAccount, 14}};
    for (const auto& k : kinds)
    {
        // The field starts with a known text, so a copy that wrote some characters before refusing
        // would be seen afterwards.
        char field[13] = "kept";
        try
        {
            CopyCode(field, std::string(13, 'x'), k.kind);
            // ADD_FAILURE records the miss without leaving the test, so the remaining kinds are
            // still tried.
            ADD_FAILURE() << k.code;
        }
        catch (const Refusal& refusal)
        {
            EXPECT_EQ(refusal.code, k.code);
        }
        EXPECT_STREQ(field, "kept") << "a refused code writes nothing";
    }
    try
    {
        // The name is qualified because this file has a BaseAssets of its own that builds a
        // request record; here the converter is meant.
        auto list = DLHandlers::BaseAssets({{}, {}});
        (void)list;
        TDL_StringsPair pair;
        pair.str1 = "A1";
        // The first code is short enough, so the refusal has to come from the second text of the
        // pair.
        pair.str2 = std::string(14, 'B');
        auto refused = DLHandlers::BaseAssets({pair});
        FAIL() << "a base asset of 14 characters";
    }
    catch (const Refusal& refusal)
    {
        EXPECT_EQ(refusal.code, MDL_SECURITY_CODE_TOO_LONG);
    }
}

TEST(Converters, ListsForACall)
{
    using namespace DLHandlers;
    const std::vector<double> none;
    const std::vector<double> values{1.5, 2.5};
    auto empty = Arr(none);
    // The converter returns an object that converts to the pointer a call takes. It is kept in a
    // named variable, so it is still alive while the array is read through the pointer.
    MDL_Array<double>* emptyArray = empty;
    ASSERT_NE(emptyArray, nullptr) << "an empty list is an array of count 0";
    EXPECT_EQ(emptyArray->count, 0u);
    // ArrOrNull differs from Arr for an empty list alone: it gives a null pointer instead of an
    // array of count 0, so a call can be told "no list". With values it gives an ordinary array,
    // as checked next.
    auto nullArray = ArrOrNull(none);
    EXPECT_EQ(static_cast<MDL_Array<double>*>(nullArray), nullptr);
    auto full = ArrOrNull(values);
    MDL_Array<double>* fullArray = full;
    ASSERT_NE(fullArray, nullptr);
    ASSERT_EQ(fullArray->count, 2u);
    EXPECT_EQ(fullArray->items[1], 2.5);

    // The vector is a temporary that is gone after this statement, while the texts are read below,
    // so the converted list may not point into it.
    auto texts = Arr(std::vector<std::string>{"K1", "", "LONGER-THAN-TWELVE"});
    MDL_Array<char*>* textArray = texts;
    ASSERT_EQ(textArray->count, 3u);
    EXPECT_STREQ(textArray->items[0], "K1");
    EXPECT_STREQ(textArray->items[1], "");
    EXPECT_STREQ(textArray->items[2], "LONGER-THAN-TWELVE") << "free texts are not cut";

    TDL_StringsPair pair;
    // Twelve characters are the longest code that fits; it has to arrive whole, with its closing
    // zero in the last byte of the field.
    pair.str1 = std::string(12, 'A');
    pair.str2 = "B";
    auto assets = DLHandlers::BaseAssets({pair});
    MDL_Array<MDL_DerivativesBaseAsset>* assetArray = assets;
    ASSERT_EQ(assetArray->count, 1u);
    EXPECT_EQ(std::string(assetArray->items[0].code), pair.str1);
    EXPECT_STREQ(assetArray->items[0].mappedCode, "B");
}

TEST(Converters, ListsThroughTheModulesConverters)
{
    using namespace DLHandlers;
    try
    {
        // A scale needs at least one step, so an empty vector is refused instead of becoming an
        // array of count 0 as with Arr.
        auto steps = Steps(std::vector<TDL_ScaleRate>());
        FAIL() << "a scale without steps";
    }
    catch (const Refusal& refusal)
    {
        EXPECT_EQ(refusal.code, MDL_INVALID_ARGUMENT);
    }
    // The record is a temporary and ends with this statement; what is read below has to be held by
    // steps.
    auto steps = Steps(ScaleRates().scaleRate);
    const MDL_ArrayOfScaleRates& rates = steps;
    ASSERT_EQ(rates.count, 2u);
    // The second step is checked in both fields, which would show volume and rate exchanged. The
    // numbers are copied, not computed, so an exact comparison is right.
    EXPECT_EQ(rates.items[1].volume, 1000000);
    EXPECT_EQ(rates.items[1].rate, 0.05);

    // The first entry is good and the second has a class code one character too long. The refusal
    // thus comes after an entry that could be converted, and the list is refused as a whole.
    std::vector<TDL_VolumeRestriction> restrictions(2);
    restrictions[0].classCode = "K1";
    restrictions[1].classCode = std::string(13, 'K');
    try
    {
        // The list is built by the first function and released by the second, so the two have to
        // belong to the same array type.
        auto refused = Arr<MDL_Array<MDL_VolumeRestriction>>(
            restrictions, New_MDL_ArrayVolumeRestriction<TDL_VolumeRestriction>, Free_MDL_ArrayVolumeRestriction);
        FAIL() << "a class code of 13 characters";
    }
    catch (const Refusal& refusal)
    {
        EXPECT_EQ(refusal.code, MDL_CLASS_CODE_TOO_LONG);
    }
    // With the long code gone the same call goes through, which ties the refusal above to that
    // entry.
    restrictions.pop_back();
    auto built = Arr<MDL_Array<MDL_VolumeRestriction>>(
        restrictions, New_MDL_ArrayVolumeRestriction<TDL_VolumeRestriction>, Free_MDL_ArrayVolumeRestriction);
    const MDL_Array<MDL_VolumeRestriction>* list = built;
    ASSERT_EQ(list->count, 1u);
    EXPECT_STREQ(list->items[0].classCode, "K1");
}

TEST(CopyLists, ListsHandedOutAreCopiedBehindTheItemsHeld)
{
    // The array's items are of type char*, which a string literal does not convert to, hence the
    // writable arrays.
    char a1[] = "A1";
    char a2[] = "A2";
    char* accounts[] = {a1, a2};
    MDL_ClientCodeToTrdAccList clients[2] = {};
    std::strcpy(clients[0].clientCode, "C1");
    // Count first, then the items. The count alone bounds the list; accounts has no null pointer
    // at its end.
    clients[0].lsTrdAccs = {2, accounts};
    std::strcpy(clients[1].clientCode, "C2");
    clients[1].lsTrdAccs = {0, nullptr};
    const MDL_Array<MDL_ClientCodeToTrdAccList> list{2, clients};

    // The target already holds an item, so a copy that cleared or overwrote it would be noticed.
    std::vector<TDL_StringToArrayStrings> target(1);
    target[0].strCode = "HELD";
    Copy_MDL_To_TDL(&list, target);
    ASSERT_EQ(target.size(), 3u);
    EXPECT_EQ(target[0].strCode, "HELD");
    EXPECT_EQ(target[1].strCode, "C1");
    EXPECT_EQ(target[1].lsStrings, (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(target[2].strCode, "C2");
    EXPECT_TRUE(target[2].lsStrings.empty());

    const MDL_Array<MDL_ClientCodeToTrdAccList> none{0, nullptr};
    // An array of count 0 without items and a missing array are both accepted and leave the target
    // at its three items.
    Copy_MDL_To_TDL(&none, target);
    Copy_MDL_To_TDL(nullptr, target);
    EXPECT_EQ(target.size(), 3u) << "nothing to copy";

    // The element without accounts travels without its list.
    TDL_GetChangeFutClientCodesByFirmFromGlobalEx reply;
    reply.lsClientCodeToTrdAccList = target;
    std::vector<unsigned char> payload;
    DLRecords::WritePayload(reply, payload);
    TDL_GetChangeFutClientCodesByFirmFromGlobalEx back;
    // Reading back has to give an equal record, including the two items without strings, "HELD"
    // and "C2".
    ASSERT_TRUE(DLRecords::ReadPayload(back, payload));
    EXPECT_EQ(back, reply);

    // The text form takes the array itself instead of a pointer to it, and it too appends behind
    // what is held.
    TextList texts{"X"};
    Copy_MDL_To_TDL(MDL_Array<char*>{2, accounts}, texts);
    EXPECT_EQ(texts, (TextList{"X", "A1", "A2"}));
}
