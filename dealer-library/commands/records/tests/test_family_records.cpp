// The records of the command families: keys spelt each record's own way,
// golden bytes, start values other than zero and the list rules of their
// element records.
#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace record_test;

namespace
{

// ---- one field of a row, under a key and in a form of the caller's choice

// A request holding one field of the row only, under key and stored as kind
// (a list field may be sent as one section and the other way round).
Bytes OneField(const RecordInfo& info, const FieldInfo& field, const char* key, FieldKind kind)
{
    // This made-up row has flags 0 and no make function, so it serves to describe the request and
    // cannot create a record. The element row is taken over from the real field, so a list or
    // section sent under another key, or in the other form, still holds elements of the same
    // layout.
    const RecordInfo one{info.name, 0, {FieldInfo{key, kind, field.element}}, nullptr};
    Storage storage;
    int n = 0;
    Build(storage, nullptr, one, n);
    return Pack(storage);
}

// What a fresh record of the row takes from the payload, stored back; an
// element row reads through its map, as the lists that hold it do.
Bytes ReadBack(const RecordInfo& info, const Bytes& payload)
{
    auto record = info.make();
    if (info.flags & kRecordRead)
    {
        // The payload is const here, so Read works on a copy of its own.
        Bytes copy = payload;
        record->Read(copy);
    }
    else
    {
        Storage storage;
        Load(storage, payload);
        record->Map(storage, nullptr, false);
    }
    // Handing back bytes lets the tests compare rows known only by their name: no record type is
    // needed to tell whether a field was taken.
    return Echo(*record);
}

const FieldInfo* FindField(const RecordInfo& info, const char* key)
{
    // Both keys are plain char pointers, so one side is made a std::string; comparing the pointers
    // would compare addresses. The match is exact and case counts: tPName does not find TPName.
    const auto found = std::find_if(info.fields.begin(), info.fields.end(),
                                    [key](const FieldInfo& field) { return std::string(field.key) == key; });
    // The pointer leads into info.fields and is good only as long as the row is.
    return found == info.fields.end() ? nullptr : &*found;
}

struct KeyCase
{
    const char* record;
    // The key as the record spells it.
    const char* key;
    // A look-alike the record does not know.
    const char* lookAlike;
};

// Two requests per case carry the same kind of value, one under the record's key and one under the
// look-alike. Both are read into a fresh record and stored back. The first must change the bytes
// of a fresh record, the second must not.
TEST(FamilyRecords, EachRecordReadsItsOwnSpellingAndIgnoresTheLookAlike)
{
    // Many spellings stand here from both sides: tempateCode is the key of some records and the
    // look-alike of others, so evening out the spelling in one record makes its case fail. A
    // record may come twice, once for each key worth checking.
    const std::vector<KeyCase> cases = {
        {"TDL_FourStringsAndInt", "strPara1", "strParam1"},
        {"TDL_SetFuturesDiscountFromCollateralAmountToMarginTemplate", "tempateCode", "templateCode"},
        {"TDL_GetFuturesDiscountFromCollateralAmountFromMarginTemplate", "tempateCode", "templateCode"},
        {"TDL_GetHighRiskLevelClientsFromMarginTemplate", "templateCode", "tempateCode"},
        {"TDL_BaseAssetCommissionRate", "baseAsse", "baseAsset"},
        {"TDL_SetCommissionScaleRatesToSection", "lsSacleRate", "scaleRate"},
        {"TDL_SetCommissionScaleRatesToGlobal", "scaleRate", "lsSacleRate"},
        {"TDL_RemoveTPSetting", "tPName", "TPName"},
        {"TDL_GetTPSettings", "tPName", "TPName"},
        {"TDL_GetTPNameFromSection", "TPName", "tPName"},
        {"TDL_GetChangeFutClientCodesByFirmFromGlobal", "futTrdacc", "firmCodeOnDerivMarket"},
        {"TDL_GetChangeFutClientCodesByFirmFromGlobalEx", "firmCodeOnDerivMarket", "futTrdacc"},
        {"TDL_RestrictSecurityByClass", "FromTimeHours", "fromTimeHours"},
        {"TDL_RestrictSecurityByClass", "TillTimeMinutes", "tillTimeMinutes"},
        {"TDL_GetSecurityListFromGlobalRestrictSecurity", "fromTimeHours", "FromTimeHours"},
        {"TDL_RemoveAllFromSecurityRestrictedGlobal", "settingsScopes", "settingsScope"},
        {"TDL_GetProhibitedCPAndSettlementCurrencyFromGlobal", "settingsScopes", "settingsScope"},
        {"TDL_AddClassToGlobalSecurityRestricted", "settingsScope", "settingsScopes"},
        {"TDL_GetProhibitedCPAndSettlementCurrencyFromGlobal", "lsCp", "lsCP"},
        {"TDL_GetRestrictMaxValueForSettlementCurrencyFromGlobal", "lsCp", "lsCP"},
        {"TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes", "lsCP", "lsCp"},
        {"TDL_GetCPListFromClientSettingsProhibitedPartnersAndSettleCodes", "lsCP", "lsCp"},
        {"TDL_GetSecurityWeightFromGlobal", "lsSecs", "lsSec"},
        {"TDL_GetSecurityWeightFromClientSettings", "lsSec", "lsSecs"},
        {"TDL_GetSecurityWeightFromMarginTemplate", "lsBaseAssetCommission", "lsSec"},
        {"TDL_GetSecurityWeightFromMarginTemplate", "templateName", "templateCode"},
        {"TDL_SecWithVariance", "maxVariancePerscent", "maxVariancePercent"},
        {"TDL_SecWithWeightAndRestrictions", "maxVariancePerscent", "maxVariancePercent"},
        {"TDL_SetCommissionByClassesToGlobal", "lscommissionTypeAndRate", "lsCommissionTypeAndRate"},
        {"TDL_GetCommissionByClassesFromGlobal", "lscommissionTypeAndRate", "lsCommissionTypeAndRate"},
        {"TDL_SetSubClientListToGlobal", "subClients", "subClientList"},
        {"TDL_GetSubClientListFromGlobal", "subClientList", "subClients"},
        {"TDL_GetCommissionTypeAndSimpleRatesFromSection", "templateCode", "templateName"},
        {"TDL_GetCommissionByClassesFromSection", "templateName", "templateCode"},
        {"TDL_MoveClientBetweenPortfolioRiskConfigTemplates", "fromTemplate", "fromTemplateCode"},
        {"TDL_MoveClientBetweenClientTemplates", "fromTemplateCode", "fromTemplate"},
        {"TDL_GetCommonSettingsFromPortfolioRiskConfigOnBaseAsset", "lsSettings", "settings"},
        {"TDL_SetCommonSettingsToPortfolioRiskConfigOnBaseAsset", "settings", "lsSettings"},
        {"TDL_GetSetWithDependentPricesListFromMarginTemplate", "lsLots", "lsSets"},
        {"TDL_SetInstrumentListToSetWithDependentPricesGlobal", "lotCode", "setCode"},
        {"TDL_GetInstrumentListFromSetWithDependentPricesGlobal", "setCode", "lotCode"},
        {"TDL_SetMinOrderQtyToClientTemplate", "restrictions", "lsRestrictions"},
        {"TDL_SetMinOrderQtyToGlobal", "lsRestrictions", "restrictions"},
        {"TDL_SetCommissionScaleJumpToSection", "commissionScaleJump", "useCommissionScaleJump"},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.record) + " " + c.key);
        const RecordInfo* info = FindRecord(c.record);
        // A name missing from the registry ends the whole test, not just this case, as the lines
        // below dereference info.
        ASSERT_NE(nullptr, info);
        const FieldInfo* field = FindField(*info, c.key);
        ASSERT_NE(nullptr, field);
        // The look-alike must be missing from the row itself; otherwise the last check of the loop
        // would be sending a key the record does know.
        EXPECT_EQ(nullptr, FindField(*info, c.lookAlike));
        const Bytes fresh = Echo(*info->make());
        // This relies on Build storing something other than the start value. It also gives the
        // next check its meaning: the same field under the right key does get through, so a result
        // equal to fresh comes from the key alone.
        EXPECT_NE(ToHex(fresh), ToHex(ReadBack(*info, OneField(*info, *field, c.key, field->kind))));
        EXPECT_EQ(ToHex(fresh), ToHex(ReadBack(*info, OneField(*info, *field, c.lookAlike, field->kind))));
    }
}

// A section and a list of sections under one key are different entries, and the reader must not
// turn one into the other. The field keeps its start value, as if the key had not been sent.
TEST(FamilyRecords, AListKeySentInTheOtherFormReadsNothing)
{
    // record, key: a section field sent as a list, or a list field as one
    // section.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"TDL_AddCPListToGlobalAllowedPartnersAndSettleCodes", "lsCP"},
        {"TDL_SetSettingsToGlobalProhibitedPartnersAndSettleCodes", "lsCP"},
        {"TDL_SetSettingsToPortfolioSpreadOrder", "lsSpreadOrderSettings"},
        {"TDL_GetSettingsListFromPortfolioSpreadOrder", "lsSpreadOrderSettings"},
        {"TDL_SetCommissionTypeAndSimpleRatesToClientTemplate", "commissionTypeAndRate"},
        {"TDL_SetCommissionByClassesToSection", "commissionTypeAndRate"},
        {"TDL_AddMinOrderValueToGlobal", "restriction"},
        {"TDL_SetInstrumentPositionRestrictionToGlobal", "sec"},
    };
    for (const auto& [record, key] : cases)
    {
        SCOPED_TRACE(std::string(record) + " " + key);
        const RecordInfo* info = FindRecord(record);
        ASSERT_NE(nullptr, info);
        const FieldInfo* field = FindField(*info, key);
        ASSERT_NE(nullptr, field);
        // Only fields with an element row can be sent both ways, since both forms are built from
        // that row.
        ASSERT_NE(nullptr, field->element);
        // Swaps the form: a Section field goes out as a RecordList, a field of another kind as a
        // Section.
        const FieldKind other = field->kind == FieldKind::Section ? FieldKind::RecordList : FieldKind::Section;
        const Bytes fresh = Echo(*info->make());
        EXPECT_EQ(ToHex(fresh), ToHex(ReadBack(*info, OneField(*info, *field, key, other))));
        // The same field in its own form must change the record, which shows that the check above
        // failed to read because of the form and not because of the key or the content.
        EXPECT_NE(ToHex(fresh), ToHex(ReadBack(*info, OneField(*info, *field, key, field->kind))));
    }
}

// ---- golden bytes

TEST(FamilyRecords, GoldenBytes)
{
    // Names are ordered as unsigned bytes: the capital T of TPName first.
    const Bytes tpName = Written(TDL_GetTPNameFromSection{"F", "T", "P"});
    // The parts add up as follows: 9 bytes of header, 2 that open the root, 12 for TPName, 14 for
    // firmCode and 18 for templateName. An entry is its name, a closing zero and 5 bytes for a
    // text of one character.
    EXPECT_EQ(55u, tpName.size());
    EXPECT_EQ("A2 49 4D F3 D9 1E 9F 88 01 01 0C 54 50 4E 61 6D 65 00 02 02 08 50 "
              "00 66 69 72 6D 43 6F 64 65 00 02 "
              "02 08 46 00 74 65 6D 70 6C 61 74 65 4E 61 6D 65 00 02 02 08 54 00",
              ToHex(tpName));

    // An element whose lists are empty travels with its three values only.
    const TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes settings{
        "F", 0, {TDL_PartnersAndSettleCodesRestrictions{"C", {}, 0, 0, {}}}};
    // The two numbers are 0 and are written all the same, while an empty list leaves out its key.
    // That is why the element below has three entries and not five.
    const Bytes reply = Written(settings);
    EXPECT_EQ(110u, reply.size());
    Storage storage;
    Load(storage, reply);
    CSSection* element = nullptr;
    // The first section of lsCP is looked at in the storage itself, because a missing key and an
    // empty list give the same record once read.
    ASSERT_NE(nullptr, storage.GetFirstSection("lsCP", &element, nullptr));
    EXPECT_EQ(3u, element->entries.size());
    EXPECT_EQ(1u, element->entries.count("classCode") + element->entries.count("lsSettleCodes"));
    // Leaving out the empty lists loses nothing: the reader gives them back as empty.
    EXPECT_EQ(settings, ReadFrom<TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes>(reply));

    // maxTerm keeps all 8 bytes, at the root and inside an element.
    TDL_GetCPListFromGlobalAllowedPartnersAndSettleCodes cpList{};
    // This is 2 to the power of 32, whose low four bytes are all zero. A field cut to 32 bits
    // would read 0, so the value tells the two widths apart. In the bytes below the 1 stands in
    // the fifth place, lowest byte first.
    cpList.maxTerm = 4294967296LL;
    const std::string hex = ToHex(Written(cpList));
    EXPECT_NE(std::string::npos, hex.find("6D 61 78 54 65 72 6D 00 02 01 20 00 00 00 00 01 00 00 00")) << hex;
    EXPECT_EQ(cpList, ReadFrom<TDL_GetCPListFromGlobalAllowedPartnersAndSettleCodes>(Written(cpList)));
    TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes longTerm = settings;
    // The low 32 bits of this negative number are all ones, so a cut to 32 bits would give -1
    // instead, and the comparison would fail.
    longTerm.lsCP[0].maxTerm = -4294967297LL;
    EXPECT_EQ(longTerm, ReadFrom<TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes>(Written(longTerm)));
    TDL_GetMaxPositionLimitFromGlobal limits{};
    // Both limits need more than 32 bits, one of each sign. Their low four bytes are zero, so a
    // narrower field would turn either into 0.
    limits.lsRestrs.push_back(TDL_MaxPositionLimit{{"SBER"}, true, 1LL << 40, true, -(1LL << 41)});
    EXPECT_EQ(limits, ReadFrom<TDL_GetMaxPositionLimitFromGlobal>(Written(limits)));

    // A default settings record: 19 flags, 19 values, no list key.
    const Bytes common = Written(TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal{});
    Storage commonStorage;
    Load(commonStorage, common);
    CSSection* section = commonStorage.OpenSection("settings", nullptr, false);
    ASSERT_NE(nullptr, section);
    // The section is counted in the storage, since reading the record back could not tell a key
    // written with its start value from one left out. Adding a flag or a value to the settings
    // record changes this count and the 19 below.
    EXPECT_EQ(38u, section->entries.size());
    // rfind with position 0 matches only at the start of the name, so this counts the keys that
    // begin with "is". With 38 entries in all, the other 19 are the values.
    const auto flags = std::count_if(section->entries.begin(), section->entries.end(),
                                     [](const auto& entry) { return entry.first.rfind("is", 0) == 0; });
    EXPECT_EQ(19, flags);
    for (const char* list : {"interSpread", "intraSpread", "volatilitySlope"})
    {
        EXPECT_EQ(0u, section->entries.count(list)) << list;
    }
}

// The map is called directly here, without packing: the same SerializeMap stores with true and
// loads with false. Both lists hold entries on purpose, as an empty one would write no key and the
// count would fall below five.
TEST(FamilyRecords, TheFiveValueRestrictionWritesItsFiveKeys)
{
    TDL_PartnersAndSettleCodesRestrictions restriction{"TQBR", {"Y0", "T0"}, 2, 30, {"P1", "P2"}};
    // These three lines pin the order of the members, on which the brace lists in these tests
    // depend. Two numbers swapped in the definition would still compile.
    EXPECT_EQ("TQBR", restriction.classCode);
    EXPECT_EQ(2, restriction.operationSide);
    EXPECT_EQ(30, restriction.maxTerm);
    Storage storage;
    restriction.SerializeMap(&storage, nullptr, true);
    EXPECT_EQ(5u, storage.Root().entries.size());
    // The record loaded into starts empty, so being equal at the end means that all five values
    // came from the storage.
    TDL_PartnersAndSettleCodesRestrictions back{};
    back.SerializeMap(&storage, nullptr, false);
    EXPECT_EQ(restriction, back);
}

TEST(FamilyRecords, StartValuesOtherThanZero)
{
    EXPECT_EQ("INVALID_VALUE", TDL_Discounts{}.riskCurrency);
    // The brace lists stand in parentheses because EXPECT_EQ is a macro, and it would take the
    // commas inside bare braces for its own.
    EXPECT_EQ((TDL_ScaleRate{-1.0, -1.0}), TDL_ScaleRate{});
    EXPECT_EQ((TDL_MinMaxTurnover{-1.0, -1.0, -1.0}), TDL_MinMaxTurnover{});
    EXPECT_EQ((TDL_CommissionTypeAndRate{0, "", -1.0, -1.0, -1.0, -1.0, -1.0}), TDL_CommissionTypeAndRate{});
    // The numbers that the working elements leave unset start at 0.
    EXPECT_EQ((TDL_ClassCommissionType{"", 0, 0.0, 0.0}), TDL_ClassCommissionType{});
    EXPECT_EQ((TDL_SecWithCoeffs{"", 0.0, 0.0}), TDL_SecWithCoeffs{});
    EXPECT_EQ(0, TDL_BaseAssetsSpreadOrder{}.seqNumber);

    // An empty payload keeps them.
    const auto rates = ReadFrom<TDL_GetCommissionTypeAndSimpleRatesFromSection>({});
    EXPECT_EQ(TDL_CommissionTypeAndRate{}, rates.commissionTypeAndRate);
    EXPECT_EQ(-1.0, rates.commissionTypeAndRate.repoBrokerRate);
    // The section is there but holds maxValue alone. Opening it must not reset its neighbours: the
    // result is -1.0, 5.0, -1.0.
    const auto turnover = ReadFrom<TDL_SetCommissionScaleRestrictionsToSection>(Request(
        [](Storage& s)
        { CStorageSerialize::SerializeNative(5.0, &s, s.OpenSection("minMaxTurnover", nullptr, true), "maxValue"); }));
    EXPECT_EQ((TDL_MinMaxTurnover{-1.0, 5.0, -1.0}), turnover.minMaxTurnover);
}

// ---- list rules of the family elements

struct ListCase
{
    // The text goes into the trace of a failure. The request function fills a storage, Request
    // packs it, and check gets the bytes. A case that builds its own record leaves the request
    // empty and ignores the bytes.
    const char* what;
    std::function<void(Storage&)> request;
    std::function<void(const Bytes&)> check;
};

void Number(Storage& s, CSSection* section, const char* key, double value)
{
    CStorageSerialize::SerializeNative(value, &s, section, key);
}

// Adds one nested section to the element. A side that is not added is missing as a whole, which
// the reader treats differently from a side whose keys are missing.
void Side(Storage& s, CSSection* element, const char* name, int used, const std::vector<int>& terms)
{
    CSSection* side = s.OpenSection(name, element, true);
    CStorageSerialize::SerializeNative(used, &s, side, "isSideUsed");
    CStorageSerialize::SerializeSTL_Pod(terms, &s, side, "maxTerm");
}

// The elements of a list are read through one working element that is carried on from section to
// section. It begins with the start values of the element record. A number, text or nested section
// that is missing keeps what the element before had, whereas a list missing from a section that is
// there comes out empty.
TEST(FamilyRecords, ListRulesOfTheFamilyElements)
{
    const std::vector<ListCase> cases = {
        {"a scale step without volume reads -1.0; one without rate repeats the "
         "rate before it",
         [](Storage& s)
         {
             // Each call of Element adds a new section, so rate and volume land in two different
             // elements and not in one.
             Number(s, Element(s, "scaleRate"), "rate", 0.5);
             Number(s, Element(s, "scaleRate"), "volume", 100.0);
         },
         [](const Bytes& p)
         {
             const auto r = ReadFrom<TDL_SetCommissionScaleRatesToGlobal>(p);
             ASSERT_EQ(2u, r.scaleRate.size());
             // The first element has no volume and shows the start value -1.0. The second has no
             // rate and shows the 0.5 left by the first.
             EXPECT_EQ((TDL_ScaleRate{-1.0, 0.5}), r.scaleRate[0]);
             EXPECT_EQ((TDL_ScaleRate{100.0, 0.5}), r.scaleRate[1]);
         }},
        {"a third instrument without shortCoeff takes the second's",
         [](Storage& s)
         {
             for (int i = 1; i <= 3; ++i)
             {
                 CSSection* sec = Element(s, "lsSec");
                 Text(s, sec, "secCode", "S" + std::to_string(i));
                 Number(s, sec, "longCoeff", i);
                 // The elements carry 10 and 20, and the third carries none. It must show 20, the
                 // value just before it, and not the first one or 0.
                 if (i < 3)
                 {
                     Number(s, sec, "shortCoeff", 10.0 * i);
                 }
             }
         },
         [](const Bytes& p)
         {
             const auto r = ReadFrom<TDL_SetInstrumentListWithCoefficientsToGlobal>(p);
             ASSERT_EQ(3u, r.lsSec.size());
             EXPECT_EQ((TDL_SecWithCoeffs{"S3", 3.0, 20.0}), r.lsSec[2]);
         }},
        {"a first prohibition without TermBySell reads flag 0 and no terms; a "
         "later one keeps the side before",
         [](Storage& s)
         {
             CSSection* first = Element(s, "lsProhibitedREPOInstruments");
             Text(s, first, "secCode", "SBER");
             Side(s, first, "TermByAny", 1, {7});
             Side(s, first, "TermByBuy", 1, {3, 5});
             CSSection* second = Element(s, "lsProhibitedREPOInstruments");
             // The second element sends this side only; its secCode and its TermByBuy have to come
             // from the first.
             Side(s, second, "TermBySell", 1, {9});
         },
         [](const Bytes& p)
         {
             const auto r = ReadFrom<TDL_GetInstrumentListFromProhibitREPOByFirstPartSideAndTermGlobal>(p);
             ASSERT_EQ(2u, r.lsProhibitedREPOInstruments.size());
             const auto& first = r.lsProhibitedREPOInstruments[0];
             EXPECT_EQ((TDL_REPOBySideToTerm{0, {}}), first.TermBySell);
             EXPECT_EQ((TDL_REPOBySideToTerm{1, {3, 5}}), first.TermByBuy);
             const auto& second = r.lsProhibitedREPOInstruments[1];
             EXPECT_EQ("SBER", second.secCode);
             // The terms 3 and 5 survive although they are a list. The whole TermByBuy section is
             // missing, so nothing inside it is read, and its list is not emptied either.
             EXPECT_EQ((TDL_REPOBySideToTerm{1, {3, 5}}), second.TermByBuy);
             EXPECT_EQ((TDL_REPOBySideToTerm{1, {9}}), second.TermBySell);
         }},
        {"lsClassLists keeps an empty middle list", [](Storage&) {},
         [](const Bytes&)
         {
             // The middle record holds one empty list. Its section is written without entries but
             // still takes its place, so three records come back and not two.
             const TDL_GetClassListsFromGlobalVolumeBasedCommission lists{"F", {{{"A"}}, {{}}, {{"B", "C"}}}};
             Storage storage;
             LoadRoundTrip(storage, lists);
             CSSection* section = nullptr;
             // An ASSERT inside the helper leaves only the helper. The macro ends this check as
             // well, before section could be used while still null.
             ASSERT_NO_FATAL_FAILURE(SecondElement(storage, "lsClassLists", section));
             EXPECT_TRUE(section->entries.empty());
         }},
        {"a discounts setter without discounts reads riskCurrency INVALID_VALUE; "
         "an empty one stays empty",
         [](Storage& s)
         {
             Text(s, nullptr, "firmCode", "F");
             Text(s, nullptr, "secCode", "SBER");
         },
         [](const Bytes& p)
         {
             const auto r = ReadFrom<TDL_SetSecurityDiscountsToGlobal>(p);
             EXPECT_EQ(TDL_Discounts{}, r.discounts);
             EXPECT_EQ("INVALID_VALUE", r.discounts.riskCurrency);
             // Here the section is sent with an empty riskCurrency. A key that is present wins
             // over the start value even when its text is empty, so INVALID_VALUE must not come
             // back.
             const auto given = ReadFrom<TDL_SetSecurityDiscountsToGlobal>(
                 Request([](Storage& s) { Text(s, s.OpenSection("discounts", nullptr, true), "riskCurrency", ""); }));
             EXPECT_EQ("", given.discounts.riskCurrency);
         }},
        {"GetCommissionByClassesFromGlobal with no classes replies firmCode only", [](Storage&) {},
         [](const Bytes&)
         {
             Storage storage;
             // An empty list of classes leaves out its key, so the root holds a single entry. A
             // caller of this command must take the missing key as no classes.
             Load(storage, Written(TDL_GetCommissionByClassesFromGlobal{"F", {}}));
             ASSERT_EQ(1u, storage.Root().entries.size());
             EXPECT_EQ(1u, storage.Root().entries.count("firmCode"));
         }},
        {"a spread without spreadRatio keeps the ratio before it",
         [](Storage& s)
         {
             CSSection* settings = s.OpenSection("settings", nullptr, true);
             CSSection* first = Element(s, "interSpread", settings);
             Text(s, first, "baseAsset", "BR");
             Number(s, s.OpenSection("spreadRatio", first, true), "longRate", 0.25);
             // The second spread sends its baseAsset and no spreadRatio section, so it takes over
             // the whole ratio of the first, with longRate 0.25.
             Text(s, Element(s, "interSpread", settings), "baseAsset", "GD");
         },
         [](const Bytes& p)
         {
             const auto r = ReadFrom<TDL_SetCommonSettingsToPortfolioRiskConfigGlobal>(p);
             ASSERT_EQ(2u, r.settings.interSpread.size());
             EXPECT_EQ("GD", r.settings.interSpread[1].baseAsset);
             EXPECT_EQ(0.25, r.settings.interSpread[1].spreadRatio.longRate);
         }},
        {"a restriction without assetTypesAndClasses keeps the classes, type and "
         "side before it",
         [](Storage& s)
         {
             CSSection* first = Element(s, "lsMaxSettleDateByAssetType");
             CSSection* applies = s.OpenSection("assetTypesAndClasses", first, true);
             CStorageSerialize::SerializeSTL_T(TextList{"TQBR"}, &s, applies, "lsClasses");
             // The section gives the classes and the type but no side, which therefore stays 0.
             // The first element also has no maxSettleDate, and the second has nothing else.
             CStorageSerialize::SerializeNative(4, &s, applies, "assetType");
             CSSection* second = Element(s, "lsMaxSettleDateByAssetType");
             CStorageSerialize::SerializeNative(20301231, &s, second, "maxSettleDate");
         },
         [](const Bytes& p)
         {
             const auto r = ReadFrom<TDL_SetMaxSettleDateByAssetTypeToGlobal>(p);
             ASSERT_EQ(2u, r.lsMaxSettleDateByAssetType.size());
             EXPECT_EQ(0, r.lsMaxSettleDateByAssetType[0].maxSettleDate);
             // Classes, type and side are carried over together with the nested section, the list
             // TQBR included. Only the date is the second element's own.
             EXPECT_EQ((TDL_MaxSettleDateByAssetType{{{"TQBR"}, 4, 0}, 20301231}), r.lsMaxSettleDateByAssetType[1]);
         }},
    };
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fatal failure in check returns from that function alone, so the remaining cases still
        // run.
        c.check(Request(c.request));
    }
}

} // namespace
