// The positional alert forms of the domain objects: each class against a
// golden image of its form, read back into a blank object from the
// factory, and the readers against cut and hostile images.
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

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace domain_test;

namespace
{

FileTime Ticks(long ticks)
{
    return FileTime(ticks);
}

struct GoldenCase
{
    const char* name;
    std::function<std::unique_ptr<IDomain>()> make;
    const char* image;
    // IsEqual is part of the class's contract for a read-back object
    // (EXPIRED_USERS never equals anything).
    bool comparable = true;
};

std::vector<GoldenCase> GoldenCases()
{
    using namespace Mivo;
    using namespace Maudit;
    return {
        {"CInfoOrg",
         []
         {
             auto org = std::make_unique<CInfoOrg>(5);
             org->OrgCode = 7;
             org->OrgName = "Org";
             org->OrgElAddr = "e";
             return org;
         },
         "06000000 06120000004D49564F2E4F5247414E495A4154494F4E53 0305000000 0307000000 06030000004F7267 0600000000"
         " 060100000065"},
        {"CInfoUser",
         []
         {
             auto user = std::make_unique<CInfoUser>(12);
             user->BeginDate = Ticks((1L << 32) | 2);
             user->Provider2FAId = 3;
             user->AuthId = 4;
             user->Disabled = true;
             user->Person.PersonId = 9;
             user->Person.OrgCode = 10;
             user->Person.OrgId = 11;
             SetFixedText(user->Login, "lg");
             SetFixedText(user->Person.OrgName, "O");
             SetFixedText(user->CryptoType, "C");
             SetFixedText(user->Mode, "ab");
             SetFixedText(user->Person.Name.FirstName, "F");
             SetFixedText(user->Person.Name.LastName, "L");
             SetFixedText(user->Info, "i");
             SYSTEMTIME utc = {2024, 1, 0, 5, 9, 5, 3, 0};
             user->LastLogin = LastLoginInfo(utc, false, "10.0.0.1", "10.0.0.2", 1, false, 0, true);
             return user;
         },
         "16000000 030C000000"
         " 080E000000 02000000 0302000000 0301000000"
         " 080E000000 02000000 0300000000 0300000000"
         " 0303000000 0304000000 020100 0309000000 030A000000 030B000000"
         " 06020000006C67 06010000004F 060100000043 06020000006162 060100000046 0600000000 06010000004C"
         " 060100000069"
         " 020000 0819000000 07000000 02E807 020100 020500 020900 020500 020300 020000"
         " 060800000031302E302E302E32"
         " 080C000000 02000000 0301000000 020000"
         " 080C000000 02000000 0300000000 020100"},
        {"CInfoMivo2AuthProvider",
         []
         {
             auto provider = std::make_unique<CInfoMivo2AuthProvider>(1, 2, 3);
             provider->Provider.Description = "d";
             provider->Provider.Priority = 4;
             return provider;
         },
         "06000000 0301000000 0302000000 0303000000 060100000064 0600000000 0304000000"},
        {"CInfoUser2AuthProvider",
         []
         {
             auto provider = std::make_unique<CInfoUser2AuthProvider>(7, 1, 2, 3);
             provider->Provider.DescriptionEng = "e";
             return provider;
         },
         "07000000 0307000000 0301000000 0302000000 0303000000 0600000000 060100000065 03FFFFFFFF"},
        {"CInfoActiveUser",
         []
         {
             auto user = std::make_unique<CInfoActiveUser>(12);
             user->State = 2;
             user->IsSelf = true;
             user->Address = "a";
             user->ConnectTime = Ticks(5);
             user->DealerLibrary = "DL";
             return user;
         },
         "07000000 030C000000 0302000000 020100 060100000061 080E000000 02000000 0305000000 0300000000"
         " 0602000000444C 080E000000 02000000 0300000000 0300000000"},
        {"CInfoExpiredUsers",
         []
         {
             auto report = std::make_unique<CInfoExpiredUsers>(3, 4);
             report->HasOpenCertificates = true;
             report->RightsUsers = {2, 1};
             report->CertificatesServiceUsers = {5};
             return report;
         },
         "09000000 0303000000 0304000000 020100 0302000000 0301000000 0302000000 0300000000 0300000000"
         " 0301000000 0305000000 0300000000 0300000000",
         false},
        {"CInfoRolePerm",
         []
         {
             auto perm = std::make_unique<CInfoRolePerm>(8);
             perm->RoleId = 2;
             perm->Name = "n";
             perm->Value = "v";
             perm->Mode = true;
             return perm;
         },
         "05000000 0308000000 0302000000 06010000006E 060100000076 020100"},
        {"CInfoFirm",
         []
         {
             auto firm = std::make_unique<CInfoFirm>();
             firm->FirmId = 3;
             firm->FirmName = "F1";
             return firm;
         },
         "02000000 0303000000 06020000004631"},
        {"CInfoGroupClasses",
         []
         {
             auto group = std::make_unique<CInfoGroupClasses>();
             group->GroupClassesId = 4;
             group->GroupClassesName = "G";
             group->Members = {11, 10};
             Link link(1, TNullableValue<int>(), TNullableValue<int>(4), 2, 3, "RUB");
             link.SecCodes.Codes.insert("A");
             group->GroupLinks.Saved.push_back(link);
             return group;
         },
         "14000000 0304000000 060100000047 0302000000 030A000000 030B000000"
         " 0301000000"
         " 0301000000 0300000000 020100 0304000000 020000 0302000000 020300 0603000000525542"
         " 020000 0301000000 060100000041 020100 0300000000"
         " 0300000000 0300000000 0300000000"},
        {"CInfoCalendar",
         []
         {
             auto calendar = std::make_unique<CInfoCalendar>();
             calendar->CalendarId = 6;
             calendar->CalendarName = "C";
             calendar->Dates = {Date(20240105, true)};
             calendar->DatesToInsert = {Date(20240106, false)};
             return calendar;
         },
         "0A000000 0306000000 060100000043 0301000000 03E9D63401 020100 0300000000 0301000000 03EAD63401 020000"
         " 0300000000"},
        {"CInfoSecurityTag",
         []
         {
             auto tag = std::make_unique<CInfoSecurityTag>();
             tag->TagId = 2;
             tag->NameRu = "r";
             tag->NameEn = "e";
             tag->ValueType = 'E';
             CInfoSecurityTagsEnum value;
             value.EnumIndex = 1;
             value.ValueRu = "a";
             value.ValueEn = "b";
             tag->EnumValues.push_back(value);
             return tag;
         },
         "07000000 0302000000 060100000072 060100000065 0145 0301000000 060100000061 060100000062"},
        {"CInfoAuditLogShort",
         []
         {
             auto event = std::make_unique<CInfoAuditLogShort>();
             event->ID = 100;
             event->RowNum = 1;
             event->ActionTime = Ticks((2L << 32) | 1);
             event->ActionID = 5;
             event->Action = "A";
             event->AdminUid = 6;
             event->UserUid = 7;
             event->DbUser = "u";
             event->Parameters[19] = "99";
             return event;
         },
         "0A000000 0364000000 0301000000 080E000000 02000000 0301000000 0302000000 0305000000 060100000041"
         " 0306000000 0307000000 060100000075 0600000000 0301000000 0313000000 06020000003939"},
        {"CInfoAuditLog",
         []
         {
             auto event = std::make_unique<CInfoAuditLog>();
             event->ID = 101;
             event->Blob = {0x01, 0xFF};
             return event;
         },
         "0B000000 0365000000 03FFFFFFFF 080E000000 02000000 0300000000 0300000000 03FFFFFFFF 0600000000"
         " 03FFFFFFFF 03FFFFFFFF 0600000000 0600000000 0300000000 070200000001FF"},
        {"CInfoAuditLogFilter",
         []
         {
             auto filter = std::make_unique<CInfoAuditLogFilter>(English);
             filter->UserUid = 3;
             filter->Actions = {2, 1};
             filter->SearchText = "s";
             filter->MaxRow = 50;
             return filter;
         },
         "0B000000 0309040000 080E000000 02000000 0300000000 0300000000 080E000000 02000000 0300000000"
         " 0300000000 0303000000 03FFFFFFFF 0600000000 0302000000 0301000000 0302000000 060100000073"
         " 0300000000 0301000000 0332000000"},
        {"CInfoAuditLogByIdFilter", [] { return std::make_unique<CInfoAuditLogByIdFilter>(Russian, 77, true); },
         "03000000 0319040000 034D000000 020100"},
        {"CInfoAuditActionDef",
         []
         {
             auto def = std::make_unique<CInfoAuditActionDef>();
             def->ID = 9;
             def->Name = "N";
             def->Description = "D";
             def->ParameterNames[0] = "p";
             def->BlobName = "b";
             return def;
         },
         "08000000 0309000000 06010000004E 0600000000 060100000044 0600000000 0301000000 0300000000"
         " 060100000070 060100000062 03FFFFFFFF"},
    };
}

} // namespace

// Every class of the factory's table: its form is the golden image, and a
// blank object that the factory makes for its table name reads the image
// back into an equal object that writes the same image again.
TEST(DomainForms, EveryClassMatchesItsGoldenImageAndReadsBack)
{
    const TimeZone zone("UTC");
    const auto cases = GoldenCases();
    ASSERT_EQ(cases.size(), 16u);
    for (const GoldenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<IDomain> object = c.make();
        const CAlert written = Write(*object);
        EXPECT_EQ(Hex(written), Compact(c.image));

        CAlert image = FromHex(c.image);
        std::unique_ptr<IDomain> copy(DomainFactory::CreateObjectInternal(object->TableName(), nullptr));
        ASSERT_NE(copy, nullptr);
        Read(image, *copy);
        EXPECT_EQ(image.get_fields_count(), 0u) << "the reader consumes every field it counts";
        EXPECT_EQ(image.get_field_type(), 0) << "the reader consumes every byte";
        EXPECT_EQ(Hex(Write(*copy)), Compact(c.image));
        if (c.comparable)
        {
            EXPECT_TRUE(copy->IsEqual(object.get()));
        }
    }
}

TEST(DomainForms, OrganisationReadsAnyTableNameAtItsFront)
{
    Mivo::CInfoOrg org(5);
    org.OrgName = "Org";
    CAlert alert = Write(org);
    std::string hex = Hex(alert);
    // "MIVO.ORGANIZATIONS" -> "MIVO.ORGANIZATIONX": the name is read and dropped.
    const std::string name = "4D49564F2E4F5247414E495A4154494F4E53";
    hex.replace(hex.find(name), name.size(), "4D49564F2E4F5247414E495A4154494F4E58");
    CAlert other = FromHex(hex);
    Mivo::CInfoOrg copy;
    Read(other, copy);
    EXPECT_TRUE(copy.IsEqual(&org));
}

TEST(DomainForms, EmptyCountedListsCountOnceAndReadersEmptyTheirContainers)
{
    Maudit::CInfoAuditLogShort event;
    const CAlert alert = Write(event);
    EXPECT_EQ(alert.get_fields_count(), 10u);

    CAlert image(alert.get_data(), alert.get_size());
    Maudit::CInfoAuditLogShort target;
    target.Parameters[3] = "old";
    Read(image, target);
    EXPECT_TRUE(target.Parameters.empty());

    Mivo::CInfoExpiredUsers none(1, 2);
    EXPECT_FALSE(none.DataPresent());
    EXPECT_EQ(Write(none).get_fields_count(), 9u);

    // A repeated parameter number keeps its first text; a repeated action
    // is stored once.
    CAlert filterImage = FromHex("0B000000 0319040000 080E000000 02000000 0300000000 0300000000"
                                 " 080E000000 02000000 0300000000 0300000000 0303000000 03FFFFFFFF 0600000000"
                                 " 0302000000 0301000000 0301000000 060100000073"
                                 " 0302000000 0301000000 060100000061 0301000000 060100000062"
                                 " 0301000000 0332000000");
    Maudit::CInfoAuditLogFilter filter;
    Read(filterImage, filter);
    EXPECT_EQ(filter.Actions, std::set<int>({1}));
    ASSERT_EQ(filter.Parameters.size(), 1u);
    EXPECT_EQ(filter.Parameters[1], "a");
}

TEST(DomainForms, FixedTextsAreCutToTheirBufferAndStayTerminated)
{
    // A peer sends texts longer than the fixed fields hold.
    Mivo::CInfoUser wide(3);
    CAlert manual;
    manual << 3;
    manual << FileTime() << FileTime();
    manual << 0 << 0 << false << -1 << -1 << -1;
    manual << std::string(200, 'l'); // Login, 128 bytes
    manual << std::string();         // OrgName
    manual << std::string(40, 'c');  // CryptoType, 16 bytes
    manual << std::string(30, 'm');  // Mode, 30 bytes
    manual << std::string() << std::string() << std::string() << std::string(300, 'i');
    LastLoginInfo().ToAlert(manual);
    Read(manual, wide);
    EXPECT_EQ(std::string(wide.Login), std::string(127, 'l'));
    EXPECT_EQ(std::string(wide.CryptoType), std::string(15, 'c'));
    EXPECT_EQ(std::string(wide.Mode), std::string(29, 'm'));
    EXPECT_EQ(std::string(wide.Info), std::string(255, 'i'));
    EXPECT_EQ(manual.get_fields_count(), 0u);
}

TEST(DomainForms, ReadersOfCutImagesRaiseAlertErrors)
{
    const TimeZone zone("UTC");
    for (const GoldenCase& c : GoldenCases())
    {
        SCOPED_TRACE(c.name);
        const std::string image = Compact(c.image);
        // Every image cut short by at least one field's type byte fails.
        for (std::size_t bytes : {std::size_t(8), image.size() / 4, image.size() / 2 - 2})
        {
            CAlert cut = FromHex(image.substr(0, bytes & ~std::size_t(1)));
            std::unique_ptr<IDomain> copy(DomainFactory::CreateObjectInternal(c.make()->TableName(), nullptr));
            EXPECT_THROW(Read(cut, *copy), CAlertException);
        }
    }
}

// A count that claims far more entries than the bytes hold ends in an
// alert error instead of an allocation for the claim.
TEST(DomainForms, HostileCountsEndInAlertErrors)
{
    struct Hostile
    {
        const char* name;
        std::function<IDomain*()> make;
        const char* image;
    };
    const Hostile cases[] = {
        {"calendar dates", [] { return new Mivo::CInfoCalendar(); },
         "06000000 0301000000 0600000000 03FFFFFF7F 0301000000 020100"},
        {"group members", [] { return new Mivo::CInfoGroupClasses(); },
         "04000000 0301000000 0600000000 03FFFFFFFF 0301000000"},
        {"group links", [] { return new Mivo::CInfoGroupClasses(); },
         "04000000 0301000000 0600000000 0300000000 03FFFFFF7F 0301000000"},
        {"expired users", [] { return new Mivo::CInfoExpiredUsers(); },
         "09000000 0301000000 0301000000 020000 03FFFFFFFF 0301000000"},
        {"audit parameters", [] { return new Maudit::CInfoAuditLogShort(); },
         "0A000000 0301000000 0301000000 080E000000 02000000 0300000000 0300000000 0301000000 0600000000"
         " 0301000000 0301000000 0600000000 0600000000 03FFFFFFFF 0301000000"},
        {"security tag values", [] { return new Mivo::CInfoSecurityTag(); },
         "FFFFFFFF 0301000000 0600000000 0600000000 0145 0301000000"},
    };
    for (const Hostile& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IDomain> object(c.make());
        CAlert image = FromHex(c.image);
        EXPECT_THROW(Read(image, *object), CAlertException);
    }
}

TEST(DomainForms, ExportCommandTravelsWithItsFilterAndResults)
{
    Maudit::CInfoAuditLogFilter filter(Maudit::English);
    filter.SearchText = "x";
    Maudit::CInfoAuditLogCommandExportToXml command("out.xml", &filter, 5);
    CAlert empty;
    CToAlertDomainVisitor writer(&empty);
    command.Accept(&writer);
    EXPECT_EQ(empty.get_fields_count(), 3u);

    // Without results: the count 0 and nothing after it.
    empty.set_begin();
    std::string table, name;
    CAlert nested;
    empty >> table >> name >> nested;
    EXPECT_EQ(table, "AUDIT:AUDIT_LOG_SHORT");
    EXPECT_EQ(name, "Audit.Log.ExportToXml");
    EXPECT_EQ(nested.get_fields_count(), 1u + 11u + 3u + 1u);

    auto* results = new std::vector<Maudit::CInfoAuditLog>(2);
    (*results)[0].ID = 1;
    (*results)[1].Blob = {7};
    command.setResult(results);
    CAlert full;
    CToAlertDomainVisitor fullWriter(&full);
    command.Accept(&fullWriter);

    full.set_begin();
    Maudit::CInfoAuditLogCommandExportToXml read;
    CFromAlertDomainVisitor reader(&full);
    read.Accept(&reader);
    EXPECT_EQ(read, command);
    EXPECT_EQ(read.FileName, "out.xml");
    EXPECT_EQ(read.getLogFilter(), filter);
    ASSERT_NE(read.getResult(), nullptr);
    EXPECT_EQ(read.getResult()->size(), 2u);

    // With a sink the events go to it in order and none is kept.
    full.set_begin();
    Maudit::CInfoAuditLogCommandExportToXml streamed;
    std::vector<Maudit::CInfoAuditLog> handed;
    streamed.setRecordSink([&handed](const Maudit::CInfoAuditLog& event) { handed.push_back(event); });
    CFromAlertDomainVisitor streamReader(&full);
    streamed.Accept(&streamReader);
    EXPECT_EQ(streamed.getResult(), nullptr);
    EXPECT_EQ(streamed.MaxRow, command.MaxRow);
    EXPECT_EQ(handed, *results);
}

TEST(DomainForms, PreviousOpeningCommandWritesItsResultOnlyWhenItHasOne)
{
    Maudit::CCommandGetDeallibOpen command(FileTime(77L));
    CAlert alert;
    CToAlertDomainVisitor writer(&alert);
    command.Accept(&writer);
    EXPECT_EQ(Hex(alert), Compact("03000000 061500000041554449543A41554449545F4C4F475F53484F5254"
                                  " 061800000041756469742E4C6F672E4765744465616C6C69624F70656E"
                                  " 081A000000 02000000 080E000000 02000000 034D000000 0300000000 020000"));

    auto* event = new Maudit::CInfoAuditLog();
    event->Action = "open";
    command.setResult(event);
    CAlert withResult;
    CToAlertDomainVisitor resultWriter(&withResult);
    command.Accept(&resultWriter);
    withResult.set_begin();
    Maudit::CCommandGetDeallibOpen read;
    CFromAlertDomainVisitor reader(&withResult);
    read.Accept(&reader);
    EXPECT_EQ(read, command);
}

TEST(DomainForms, CommandReadersCheckTheNamesAndLeaveTheCommandAlone)
{
    const struct
    {
        const char* table;
        const char* command;
        const char* error;
    } cases[] = {
        {"AUDIT:AUDIT_LOG", "Audit.Log.GetDeallibOpen", "Incorrect table name"},
        {"AUDIT:AUDIT_LOG_SHORT", "Audit.Log.ExportToXml", "Incorrect command name"},
    };
    for (const auto& c : cases)
    {
        CAlert alert;
        CAlert nested;
        nested << FileTime(5L) << false;
        alert << std::string(c.table) << std::string(c.command) << nested;
        alert.set_begin();
        Maudit::CCommandGetDeallibOpen command(FileTime(9L));
        CFromAlertDomainVisitor reader(&alert);
        try
        {
            command.Accept(&reader);
            ADD_FAILURE() << "no error for " << c.error;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), c.error);
        }
        EXPECT_EQ(command.getChangeActionTime(), FileTime(9L));
    }
}

TEST(DomainForms, VisitorsOverANullAlertDoNothing)
{
    Mivo::CInfoOrg org(1);
    Mivo::CInfoFirm firm;
    CToAlertDomainVisitor writer(nullptr);
    CFromAlertDomainVisitor reader(nullptr);
    org.Accept(&writer);
    org.Accept(&reader);
    firm.Accept(&writer);
    firm.Accept(&reader);
    EXPECT_EQ(org.OrgId, 1);
}
