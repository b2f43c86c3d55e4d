// Behaviour of the domain classes: keys, permanence, equality rules, names,
// merges and the records around them.
#include "DomainTestSupport.h"

#include "Domain/AuditCommands.h"
#include "Domain/CInfo2AuthProvider.h"
#include "Domain/CInfoActiveUser.h"
#include "Domain/CInfoAuditActionDef.h"
#include "Domain/CInfoAuditLog.h"
#include "Domain/CInfoAuditLogFilter.h"
#include "Domain/CInfoCalendar.h"
#include "Domain/CInfoExpiredUsers.h"
#include "Domain/CInfoFirm.h"
#include "Domain/CInfoGroupClasses.h"
#include "Domain/CInfoOrg.h"
#include "Domain/CInfoRolePerm.h"
#include "Domain/CInfoSecurityTag.h"
#include "Domain/CInfoUser.h"
#include "Domain/DomainFactory.h"
#include "Utils/DateUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace domain_test;
using namespace Mivo;
using namespace Maudit;

namespace
{
// One blank object of every class the factory knows.
std::vector<std::unique_ptr<IDomain>> AllBlank()
{
    std::vector<std::unique_ptr<IDomain>> objects;
#define DOMAIN_TABLE(ns, cls, name) objects.emplace_back(new ns::cls());
#include "Domain/DomainTables.def"
#undef DOMAIN_TABLE
    return objects;
}

CInfoUserSeccTag Tags(std::initializer_list<std::pair<int, int>> values)
{
    CInfoUserSeccTag tags;
    for (const auto& [id, value] : values)
        tags.Add({id, value});
    return tags;
}

std::vector<std::pair<int, int>> Pairs(const CInfoUserSeccTag& tags)
{
    std::vector<std::pair<int, int>> out;
    for (const auto& tag : tags.Tags())
        out.emplace_back(tag.TagId, tag.Value);
    return out;
}
} // namespace

// ------------------------------------------------------------ object model

TEST(DomainObjects, EqualityIsFalseForNullAndAcrossClasses)
{
    const auto objects = AllBlank();
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        SCOPED_TRACE(objects[i]->TableName());
        EXPECT_FALSE(objects[i]->IsEqual(nullptr));
        EXPECT_FALSE(objects[i]->IsPermanent());
        for (std::size_t j = 0; j < objects.size(); ++j)
            if (i != j)
            {
                EXPECT_FALSE(objects[i]->IsEqual(objects[j].get())) << objects[j]->TableName();
            }
    }
}

TEST(DomainObjects, SettingTheKeyMakesAnObjectPermanentWhereTheKeyIsStored)
{
    // Classes whose key is fixed or absent stay as they are.
    const std::set<std::string> fixedKey = {CInfoMivo2AuthProvider::TABLE_NAME, CInfoUser2AuthProvider::TABLE_NAME,
                                            CInfoExpiredUsers::TABLE_NAME};
    for (const auto& object : AllBlank())
    {
        const std::string table = object->TableName();
        SCOPED_TRACE(table);
        if (table == CInfoAuditLogFilter::TABLE_NAME || table == CInfoAuditLogByIdFilter::TABLE_NAME)
        {
            EXPECT_THROW(object->SetUniqueKey(5), int);
            EXPECT_EQ(object->GetUniqueKey(), -1);
            continue;
        }
        object->SetUniqueKey(5);
        EXPECT_EQ(object->IsPermanent(), fixedKey.count(table) == 0);
        EXPECT_EQ(object->GetUniqueKey(), fixedKey.count(table) ? -1 : 5);
    }
}

TEST(DomainObjects, WrapperDefaultsShowTheTableName)
{
    CInfoExpiredUsers report;
    EXPECT_EQ(report.DisplayName(), "EXPIRED_USERS");
    EXPECT_FALSE(report.IsEqual(&report));
    CInfoActiveUser user(4);
    EXPECT_EQ(user.DisplayName(), "MIVO.ACTIVE_USERS");

    struct Bare : DomainVisitorWrapper
    {
    } bare;
    EXPECT_EQ(bare.TableName(), "NOT IMPLEMENTED");
    EXPECT_EQ(bare.DisplayName(), "NOT IMPLEMENTED");
    EXPECT_EQ(bare.GetUniqueKey(), -1);
}

// ------------------------------------------------------- users and persons

TEST(DomainObjects, FullNameJoinsThePresentParts)
{
    const struct
    {
        const char* last;
        const char* first;
        const char* middle;
        const char* full;
    } cases[] = {
        {"Ivanov", "", "", "Ivanov"},
        {"Ivanov", "", "Petrovich", "Ivanov Petrovich"},
        {"Ivanov", "Ivan", "Petrovich", "Ivanov Ivan Petrovich"},
        {"", "Ivan", "", " Ivan"},
    };
    for (const auto& c : cases)
    {
        CInfoName name;
        SetFixedText(name.LastName, c.last);
        SetFixedText(name.FirstName, c.first);
        SetFixedText(name.MiddleName, c.middle);
        EXPECT_EQ(name.GetFullName(), c.full);
    }
}

TEST(DomainObjects, SetFromFullNameFillsOnlyEmptyParts)
{
    CInfoName name;
    name.SetFromFullName("alpha beta gamma delta");
    EXPECT_STREQ(name.LastName, "alpha");
    EXPECT_STREQ(name.FirstName, "beta");
    EXPECT_STREQ(name.MiddleName, "gamma");

    CInfoName spaced;
    spaced.SetFromFullName("   one    two   ");
    EXPECT_STREQ(spaced.LastName, "one");
    EXPECT_STREQ(spaced.FirstName, "two");
    EXPECT_STREQ(spaced.MiddleName, "");

    CInfoName partly;
    SetFixedText(partly.LastName, "kept");
    partly.SetFromFullName("word");
    EXPECT_STREQ(partly.LastName, "kept");
    EXPECT_STREQ(partly.FirstName, "word");

    CInfoName longWord;
    longWord.SetFromFullName(std::string(500, 'w'));
    EXPECT_EQ(std::string(longWord.LastName), std::string(127, 'w'));
}

TEST(DomainObjects, NamesCompareExactlyOrWithoutCase)
{
    CInfoName a, b;
    SetFixedText(a.LastName, "Ivanov");
    SetFixedText(b.LastName, "IVANOV");
    EXPECT_NE(a, b);
    EXPECT_TRUE(CInfoName::EqualWithoutRegister(a, b));
}

TEST(DomainObjects, UsersCompareModeAsLettersAndPersonsSeparately)
{
    CInfoUser a(1), b(1);
    SetFixedText(a.Mode, "abc");
    SetFixedText(b.Mode, "cab");
    EXPECT_EQ(a, b);
    SetFixedText(b.Mode, "cabb");
    EXPECT_NE(a, b);

    CInfoUser c(a);
    SetFixedText(c.Person.OrgName, "Other");
    EXPECT_TRUE(a.CompareAllExceptPerson(c));
    EXPECT_FALSE(a == c);

    CInfoUser d(7);
    d.CopyAllExceptPerson(c);
    EXPECT_EQ(d.UserId, 1);
    EXPECT_STREQ(d.Person.OrgName, "");

    CInfoUser none;
    EXPECT_FALSE(none.HasPerm('q'));
    EXPECT_TRUE(a.HasPerm('b'));
    EXPECT_TRUE(CInfoUser::HasPerm("xq", 'q'));
    a.Clear();
    EXPECT_EQ(a, CInfoUser());
}

// ------------------------------------------------ organisations and firms

TEST(DomainObjects, OrganisationsCompareTextsExactlyAndFirmsWithoutCase)
{
    CInfoOrg a(1), b(1);
    a.OrgName = "Bank";
    b.OrgName = "bank";
    EXPECT_FALSE(a.IsEqual(&b));

    CInfoFirm f, g;
    f.FirmId = g.FirmId = 3;
    f.FirmName = "MC0001";
    g.FirmName = "mc0001";
    EXPECT_TRUE(f.IsEqual(&g));
    EXPECT_EQ(f.DisplayName(), "MC0001");
    g.FirmId = 4;
    EXPECT_FALSE(f.IsEqual(&g));
}

// --------------------------------------------------------------- two-factor

TEST(DomainObjects, TwoFactorProvidersKeepTheirPlatformAsKey)
{
    CInfoMivo2AuthProvider none;
    EXPECT_FALSE(none.IsPermanent());
    CInfoMivo2AuthProvider one(1);
    EXPECT_TRUE(one.IsPermanent());
    one.SetUniqueKey(9);
    EXPECT_EQ(one.GetUniqueKey(), 1);

    CInfoUser2AuthProvider a(5, 2), b(5, 2);
    b.Provider.DescriptionEng = "other";
    EXPECT_FALSE(a.IsEqual(&b));

    std::vector<CInfoUser2AuthProvider> links = {{2, 1}, {1, 3}, {1, 2}};
    std::sort(links.begin(), links.end());
    EXPECT_EQ(links[0].Provider.PlatformId, 2);
    EXPECT_EQ(links[1].Provider.PlatformId, 3);
    EXPECT_EQ(links[2].UserId, 2);
}

// ------------------------------------------------------------------- audit

TEST(DomainObjects, AuditEventsIgnoreIdsAndRowsButNotTheirClass)
{
    CInfoAuditLogShort a, b;
    a.ID = 1;
    a.RowNum = 1;
    b.ID = 2;
    b.RowNum = 7;
    a.Action = b.Action = "x";
    EXPECT_TRUE(a.IsEqual(&b));

    CInfoAuditLog full;
    full.Action = "x";
    EXPECT_FALSE(a.IsEqual(&full));
    EXPECT_FALSE(full.IsEqual(&a));
    EXPECT_TRUE(a.GetBlob().empty());
}

TEST(DomainObjects, PreviousEventIdComesFromParameter19)
{
    const struct
    {
        const char* text;
        int id;
    } cases[] = {{"12345", 12345},    {"0", -1},           {"abc", -1}, {"2147483647", -1},
                 {"-2147483648", -1}, {"99999999999", -1}, {"-5", -5}};
    for (const auto& c : cases)
    {
        CInfoAuditLogShort event;
        event.Parameters[19] = c.text;
        EXPECT_EQ(event.GetPrevEventID(), c.id) << c.text;
    }
    EXPECT_EQ(CInfoAuditLogShort().GetPrevEventID(), -1);
}

TEST(DomainObjects, ByteToCharEncodeBlanksBytesOutsideTheTextRanges)
{
    const unsigned char bytes[] = {0x41, 0x09, 0xA8, 0xC0, 0x0A, 0x0D, 0x7F, 0x00};
    EXPECT_EQ(ByteToCharEncode(bytes, sizeof bytes), std::string("A  \xC0\n\r\x7F ", 8));
    CInfoAuditLog event;
    event.Blob = {'a', 0, 'b'};
    EXPECT_EQ(event.GetBlobText(), std::string("a\0b", 3));
    EXPECT_EQ(event.GetBlobTextForXml(), "a b");
}

TEST(DomainObjects, FiltersStartOpenAndHaveNoKey)
{
    CInfoAuditLogFilter filter;
    EXPECT_EQ(filter.Language, Russian);
    EXPECT_EQ(filter.MinRow, 1);
    EXPECT_EQ(filter.MaxRow, -1);
    EXPECT_EQ(filter.UserUid, -1);
    EXPECT_EQ(filter.AdminUid, -1);
    EXPECT_FALSE(filter.IsPermanent());
    EXPECT_FALSE(CInfoAuditLogByIdFilter(English, 5, false).IsPermanent());
    EXPECT_EQ(CInfoAuditLogFilter(English).Language, English);

    CInfoAuditActionDef def;
    def.ID = 3;
    def.ParameterNames[1] = "p";
    def.Clear();
    EXPECT_EQ(def, CInfoAuditActionDef());
}

TEST(DomainObjects, ExportCommandOwnsItsResult)
{
    CInfoAuditLogCommandExportToXml command;
    EXPECT_EQ(command.getResult(), nullptr);
    command.setResult(new std::vector<CInfoAuditLog>());
    EXPECT_EQ(command.getResult(), nullptr);

    CInfoAuditLogCommandExportToXml a, b;
    auto* first = new std::vector<CInfoAuditLog>(1);
    a.setResult(first);
    a.setResult(first); // the same list again changes nothing
    b.setResult(new std::vector<CInfoAuditLog>(1));
    EXPECT_EQ(a, b);
    (*b.getResult())[0].Action = "other";
    EXPECT_NE(a, b);
    CInfoAuditLogCommandExportToXml c;
    EXPECT_NE(a, c);
}

TEST(DomainObjects, PreviousOpeningHandsItsResultOutOnce)
{
    CCommandGetDeallibOpen command;
    command.setResult(new CInfoAuditLog());
    command.setResult(new CInfoAuditLog()); // the earlier one is destroyed (ASan checks)
    CInfoAuditLog* out = nullptr;
    command.EjectResult(&out);
    ASSERT_NE(out, nullptr);
    delete out;
    command.EjectResult(&out);
    EXPECT_EQ(out, nullptr);
}

// -------------------------------------------------- calendars and groups

TEST(DomainObjects, NewDateIsTodayAndReadingCountZeroEmptiesTheList)
{
    const Date today;
    EXPECT_EQ(today.GetDate(), Library::Utils::GetCurrentMivoDate());
    EXPECT_FALSE(today.GetType());

    CInfoCalendar written;
    written.CalendarId = 2;
    CAlert alert = Write(written);
    CInfoCalendar target;
    target.Dates = {Date(20240101, true), Date(20240102, false)};
    target.DatesToDelete = {Date(20240103, true)};
    Read(alert, target);
    EXPECT_TRUE(target.Dates.empty());
    EXPECT_TRUE(target.DatesToDelete.empty());
    EXPECT_TRUE(target.IsEqual(&written));
}

TEST(DomainObjects, SecurityListsIgnoreLetterCase)
{
    SecColl a(SecurityCodes), b(SecurityCodes);
    a.Codes.insert("sber");
    a.Codes.insert("SBER");
    EXPECT_EQ(a.Codes.size(), 1u);
    b.Codes.insert("Sber");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, SecColl(SecurityIsins));
}

TEST(DomainObjects, LinksCompareWithoutTheirIds)
{
    Link a(1, TNullableValue<int>(1), TNullableValue<int>(), 3, 0, "RUB");
    Link b(2, TNullableValue<int>(1), TNullableValue<int>(), 5, 0, "RUB");
    EXPECT_EQ(a.Compare(b), -2);
    b.CalendarId = 3;
    EXPECT_EQ(a.Compare(b), 0);
    b.CurrencyCode = "rub";
    EXPECT_EQ(a.Compare(b), 0);
    b.SecIsins.Codes.insert("X");
    EXPECT_EQ(a.Compare(b), -1);
    Link far(0, TNullableValue<int>(), TNullableValue<int>(), INT_MIN, 0, "");
    Link near(0, TNullableValue<int>(), TNullableValue<int>(), 1, 0, "");
    EXPECT_LT(far.Compare(near), 0);
}

TEST(DomainObjects, SpliceMovesUpdatedAndInsertedLinksBehindTheSaved)
{
    auto link = [](int id) { return Link(id, TNullableValue<int>(), TNullableValue<int>(1), 0, 0, ""); };
    Links links;
    links.Saved = {link(1)};
    links.ToUpdate = {link(2), link(3)};
    links.ToInsert = {link(4)};
    links.ToDelete = {link(5), link(6), link(7)};
    links.SpliceIntoSaved();
    ASSERT_EQ(links.Saved.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(links.Saved[i].LinkId, i + 1);
    EXPECT_TRUE(links.ToUpdate.empty());
    EXPECT_TRUE(links.ToInsert.empty());
    EXPECT_TRUE(links.ToDelete.empty());
}

// -------------------------------------------------------- roles

TEST(DomainObjects, RoleConflictsHoldTheSmallerIdFirst)
{
    RoleConflicts conflict(7, 3);
    EXPECT_EQ(conflict.GetConflictRolesID(), std::make_pair(3, 7));
    EXPECT_EQ(conflict.GetConflictRoleID(3), 7);
    EXPECT_EQ(conflict.GetConflictRoleID(7), 3);
    EXPECT_EQ(conflict.GetConflictRoleID(5), -1);

    conflict.AddConflictClass(10, {});
    EXPECT_TRUE(conflict.IsEmpty());
    conflict.AddConflictClass(10, {ConflictClass::ConflictParam(ConflictClass::ConflictParamID(2))});
    conflict.AddConflictClass(10, {ConflictClass::ConflictParam(ConflictClass::ConflictParamID(3))});
    ASSERT_EQ(conflict.GetConflictClasses().size(), 1u);
    EXPECT_EQ(conflict.GetConflictClasses().begin()->GetConflictParams().begin()->ConflictID(), 2);
}

TEST(DomainObjects, ConflictRolesInfoSharesAConflictBetweenItsRoles)
{
    ConflictRolesInfo info;
    info.AddConflictRoles(RoleConflicts(3, 7));
    EXPECT_TRUE(info.IsEmpty());

    RoleConflicts conflict(7, 3);
    conflict.AddConflictClass(1, {ConflictClass::ConflictParam(ConflictClass::ConflictParamID(6), 4)});
    info.AddConflictRoles(std::move(conflict));
    ASSERT_EQ(info.GetConflictRolesColl(3).size(), 1u);
    EXPECT_EQ(*info.GetConflictRolesColl(3).begin(), *info.GetConflictRolesColl(7).begin());
    EXPECT_EQ(info.GetConflictRoleIds({3}), std::set<int>({7}));

    CAlert alert;
    info.ToAlert(alert);
    EXPECT_EQ(Hex(alert), Compact("08000000 0301000000 0303000000 0307000000 0301000000 0301000000 0301000000"
                                  " 0306000000 0304000000"));

    alert.set_begin();
    ConflictRolesInfo read;
    read.SetQueried();
    read.FromAlert(alert);
    EXPECT_TRUE(read.IsLoaded());
    EXPECT_FALSE(read.IsQueried());
    EXPECT_EQ(read.GetConflictRolesColl(7).size(), 1u);

    info.DeleteConflictInfoForRole(3);
    EXPECT_TRUE(info.GetConflictRolesColl(3).empty());
    EXPECT_TRUE(info.GetConflictRolesColl(7).empty());
    EXPECT_FALSE(info.IsEmpty()) << "role 7 keeps an empty entry";

    info.ReplaceConflictRoles(3, read);
    EXPECT_EQ(info.GetConflictRolesColl(7).size(), 1u);
}

TEST(DomainObjects, SharedConflictsOrderByDescendingPairsAndNullLast)
{
    SpRoleConflictsCmp less;
    auto low = std::make_shared<const RoleConflicts>(1, 2);
    auto high = std::make_shared<const RoleConflicts>(3, 4);
    EXPECT_TRUE(less(high, low));
    EXPECT_FALSE(less(low, high));
    EXPECT_TRUE(less(low, nullptr));
    EXPECT_FALSE(less(nullptr, low));
    EXPECT_FALSE(less(nullptr, nullptr));
}

TEST(DomainObjects, GroupErrorKeepsAtMostFiveUsers)
{
    GroupError group(4);
    std::vector<bool> answers;
    for (int id = 1; id <= 6; ++id)
        answers.push_back(group.AddUserID(id));
    EXPECT_EQ(answers, std::vector<bool>({true, true, true, true, false, false}));
    EXPECT_EQ(group.GetUserIDs(), std::vector<int>({1, 2, 3, 4, 5}));
    EXPECT_FALSE(group.IsEmpty());

    GroupError moved(std::move(group));
    EXPECT_EQ(moved.GroupId, 4);
    EXPECT_EQ(group.GroupId, 0);
    EXPECT_TRUE(group.IsEmpty());
}

TEST(DomainObjects, ErrorSaveRoleInfoRoundTripsAndIsEmptyWithoutGroups)
{
    ErrorSaveRoleInfo info(3);
    auto conflict = std::make_shared<RoleConflicts>(3, 9);
    conflict->AddConflictClass(2, {ConflictClass::ConflictParam(ConflictClass::ConflictParamID(5))});
    info.AddConflictRole(conflict);
    info.AddConflictRole(std::make_shared<const RoleConflicts>(9, 3));
    EXPECT_TRUE(info.IsEmpty());
    EXPECT_EQ(info.GetConflictRolesColl().size(), 1u);
    ASSERT_NE(info.GetConflictRole(9), nullptr);
    EXPECT_EQ(info.GetConflictRole(9).get(), conflict.get());
    EXPECT_EQ(info.GetConflictRole(4), nullptr);

    GroupError group(8);
    group.UsersCount = 12;
    group.AddUserID(1);
    group.UncoveredFirmIDs = {5};
    info.AddConflictGroup(std::move(group));
    info.AddConflictGroup(GroupError(8));
    EXPECT_FALSE(info.IsEmpty());

    CAlert alert;
    info.ToAlert(alert);
    alert.set_begin();
    ErrorSaveRoleInfo read;
    read.FromAlert(alert);
    EXPECT_EQ(alert.get_fields_count(), 0u);
    EXPECT_EQ(read.GetFaildSaveRoleID(), 3);
    ASSERT_EQ(read.GetConflictGroupColl().size(), 1u);
    const GroupError& back = *read.GetConflictGroupColl().begin();
    EXPECT_EQ(back.UsersCount, 12);
    EXPECT_EQ(back.GetUserIDs(), std::vector<int>({1}));
    EXPECT_EQ(back.UncoveredFirmIDs, std::set<int>({5}));
    ASSERT_NE(read.GetConflictRole(9), nullptr);
    EXPECT_EQ(read.GetConflictRole(9)->GetConflictClasses().size(), 1u);

    info.Clear();
    EXPECT_TRUE(info.IsEmpty());
    EXPECT_EQ(info.GetFaildSaveRoleID(), 3);
}

TEST(DomainObjects, RolePermissionModeLetter)
{
    CInfoRolePerm perm(1);
    perm.LoadMode("xny");
    EXPECT_TRUE(perm.Mode);
    EXPECT_EQ(perm.GetMode(), "n");
    perm.LoadMode("");
    EXPECT_FALSE(perm.Mode);
    EXPECT_EQ(perm.GetMode(), "");
    perm.Name = "trader";
    EXPECT_EQ(perm.DisplayName(), "trader");
}

// ---------------------------------------------------------- security tags

TEST(DomainObjects, SecurityTagNamesAndEnumeration)
{
    CInfoSecurityTag tag;
    tag.NameRu = "ru";
    tag.NameEn = "en";
    tag.ValueType = 'e';
    EXPECT_FALSE(tag.IsEnum());
    tag.ValueType = 'E';
    EXPECT_TRUE(tag.IsEnum());
    CInfoSecurityTagsEnum value;
    value.EnumIndex = 2;
    value.ValueEn = "two";
    tag.EnumValues.push_back(value);
    EXPECT_EQ(tag.TagEnumName(2), "two");
    EXPECT_EQ(tag.TagEnumName(7), "en");
    EXPECT_EQ(tag.DisplayName(), "ru");
    EXPECT_EQ(tag.TagName(), "en");
}

TEST(DomainObjects, MergedTagsKeepOnlyCommonValues)
{
    const CInfoUserSeccTag a = Tags({{1, 5}, {2, 8}});
    const CInfoUserSeccTag b = Tags({{1, 5}, {2, 9}});
    const CInfoUserSeccTag c = Tags({{1, 5}});
    const CInfoUserSeccTag d = Tags({{2, 3}});
    const struct
    {
        std::vector<const CInfoUserSeccTag*> lists;
        std::vector<std::pair<int, int>> merged;
    } cases[] = {
        {{&a, &b}, {{1, 5}, {2, -1}}},       {{&c, &d}, {{1, -1}, {2, -1}}}, {{&a, &a}, {{1, 5}, {2, 8}}},
        {{&a, nullptr}, {{1, -1}, {2, -1}}}, {{&a}, {{1, 5}, {2, 8}}},       {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pairs(CInfoUserSeccTag::GetMergedTags(c.lists)), c.merged);
}

TEST(DomainObjects, MergeFromMarketAddsSetsAndRemoves)
{
    CInfoUserSeccTag list = Tags({{1, 7}, {3, 1}});
    list.MergeFromMarket(Tags({{1, -1}, {2, 4}}));
    EXPECT_EQ(Pairs(list), (std::vector<std::pair<int, int>>{{1, 7}, {2, 4}}));

    CInfoUserSeccTag twice = Tags({{2, 1}, {3, 3}, {2, 2}});
    twice.Del(2);
    EXPECT_EQ(Pairs(twice), (std::vector<std::pair<int, int>>{{3, 3}}));
}

TEST(DomainObjects, UserTagListRoundTripsWithoutACount)
{
    const CInfoUserSeccTag tags = Tags({{1, 5}, {2, -1}});
    CAlert alert;
    tags.ToAlert(alert);
    EXPECT_EQ(alert.get_fields_count(), 4u);
    alert.set_begin();
    EXPECT_EQ(CInfoUserSeccTag(alert), tags);

    CAlert empty;
    CInfoUserSeccTag().ToAlert(empty);
    EXPECT_EQ(empty.get_size(), 4u);
}

// ------------------------------------------------- connected and expiring

TEST(DomainObjects, ConnectedUserEqualityIgnoresIsSelf)
{
    CInfoActiveUser a(3), b(3);
    a.IsSelf = true;
    EXPECT_TRUE(a.IsEqual(&b));
    b.State = 1;
    EXPECT_FALSE(a.IsEqual(&b));

    CAlert alert = Write(a);
    CInfoActiveUser read;
    Read(alert, read);
    EXPECT_TRUE(read.IsSelf);
}
