/*
 * Checks how a request keeps its data object and what two visitors do with the domain classes.
 * CDomainRequestInfo holds a copy made by a factory, and a module can register its own factory for
 * a table, which is state shared by the whole process. CDisplayNameVisitor leaves an object's
 * display name in a member after Accept, partly depending on the thread's locale.
 * CRandomDomainVisitor fills objects with random values, so its tests check bounds, fixed values
 * and links between fields.
 */
#include "velcore/requests/DomainRequestInfo.h"

#include "velcore/plugin/RequestCounter.h"

#include "CalendarSupport.h"
#include "Domain/AuditCommands.h"
#include "Domain/CInfo2AuthProvider.h"
#include "Domain/CInfoAuditActionDef.h"
#include "Domain/CInfoAuditLog.h"
#include "Domain/CInfoAuditLogFilter.h"
#include "Domain/CInfoFirm.h"
#include "Domain/CInfoOrg.h"
#include "Domain/CInfoUser.h"
#include "Domain/DomainFactory.h"
#include "Domain/FixedText.h"
#include "Win32Linux.h"
#include "win32ui/winuser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

namespace
{

// A request that starts without data. The table named here does not choose the factory: that goes
// by the object later given to SetData.
CDomainRequestInfo MakeRequest()
{
    return CDomainRequestInfo(69, "MIVO", "GetTable", "FIRMS", nullptr);
}

TEST(CDomainRequestInfo, HoldsACopyOfItsOwn)
{
    Mivo::CInfoFirm firm;
    firm.FirmName = "Alpha";
    CDomainRequestInfo request = MakeRequest();
    EXPECT_EQ(request.GetNewRowID(), -1);
    EXPECT_EQ(request.GetSuccess(), 0);
    ASSERT_TRUE(request.SetData(&firm));
    auto* held = static_cast<Mivo::CInfoFirm*>(request.GetData());
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &firm);
    firm.FirmName = "Beta";
    EXPECT_EQ(held->FirmName, "Alpha");

    // Handing the request its own object back must leave it alone. Freeing the held copy before
    // taking the new one would destroy the source.
    EXPECT_TRUE(request.SetData(held));
    EXPECT_EQ(request.GetData(), held);

    // The caller owns the object CreateCopy returns. It keeps the request's number but has data of
    // its own, so either one can be destroyed first.
    const std::unique_ptr<IRequestInfo> copy(request.CreateCopy());
    EXPECT_EQ(copy->GetRequestID(), request.GetRequestID());
    ASSERT_NE(copy->GetData(), nullptr);
    EXPECT_NE(copy->GetData(), request.GetData());
    EXPECT_EQ(static_cast<Mivo::CInfoFirm*>(copy->GetData())->FirmName, "Alpha");

    // Null empties the request and is the one case in these tests where SetData returns false.
    EXPECT_FALSE(request.SetData(nullptr));
    EXPECT_EQ(request.GetData(), nullptr);
}

// Its table name is one that no factory here is registered for, so no copy of it can be made.
class Unlisted : public DomainVisitorWrapper
{
public:
    std::string TableName() const override { return "NO_SUCH_TABLE"; }
};

TEST(CDomainRequestInfo, AnUnknownTableHoldsNothingButIsNoFailure)
{
    Unlisted object;
    CDomainRequestInfo request = MakeRequest();
    // True does not mean that something is held: a caller has to look at GetData() before using
    // the data.
    EXPECT_TRUE(request.SetData(&object));
    EXPECT_EQ(request.GetData(), nullptr);
}

// A module's own factory, as a plug-in registers it.
class FirmFactory : public IDomainFactoryObject
{
public:
    // The new object passes to the caller. The source has to be a CInfoFirm, which holds because
    // the factory is registered for FIRMS alone.
    IDomain* Create(const IDomain* source) override
    {
        // Counted before the possible throw, so a refused call counts too.
        ++calls;
        if (fail)
            throw std::runtime_error("refused");
        auto* firm = new Mivo::CInfoFirm(*dynamic_cast<const Mivo::CInfoFirm*>(source));
        // The suffix shows in the copy that this factory made it and not the usual one.
        firm->FirmName += " (module)";
        return firm;
    }
    int calls = 0;
    bool fail = false;
};

// The registry is given the address of a member, so TearDown has to take it out again before the
// fixture is destroyed, and with the same name and address that SetUp used.
class RegisteredFactory : public testing::Test
{
protected:
    void SetUp() override { RegisterDomainFactory("FIRMS", &factory); }
    void TearDown() override { DeRegisterDomainFactory("FIRMS", &factory); }
    FirmFactory factory;
};

TEST_F(RegisteredFactory, MakesTheCopy)
{
    Mivo::CInfoFirm firm;
    firm.FirmName = "Alpha";
    CDomainRequestInfo request = MakeRequest();
    ASSERT_TRUE(request.SetData(&firm));
    EXPECT_EQ(factory.calls, 1);
    ASSERT_NE(request.GetData(), nullptr);
    EXPECT_EQ(static_cast<Mivo::CInfoFirm*>(request.GetData())->FirmName, "Alpha (module)");
}

TEST_F(RegisteredFactory, AFactoryThatThrowsGivesNoCopy)
{
    factory.fail = true;
    Mivo::CInfoFirm firm;
    CDomainRequestInfo request = MakeRequest();
    // The exception does not reach the caller. The outcome is the same as for an unknown table:
    // true, with no data held.
    EXPECT_TRUE(request.SetData(&firm));
    EXPECT_EQ(request.GetData(), nullptr);
}

// ---------------------------------------------------------------- names

std::string NameOf(const IDomain& object)
{
    // A new visitor for each object, so no name can be left over from the one before.
    CDisplayNameVisitor visitor;
    object.Accept(&visitor);
    return visitor.m_displayName;
}

FileTime At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    return FileTime(testtime::Calendar(year, month, day, hour, minute, second));
}

TEST(CDisplayNameVisitor, NamesEachClassByItsRule)
{
    Mivo::CInfoOrg org;
    org.OrgName = "Org & Co";
    EXPECT_EQ(NameOf(org), "Org & Co");

    Mivo::CInfoUser user;
    Mivo::SetFixedText(user.Person.Name.LastName, "Ivanov");
    Mivo::SetFixedText(user.Person.Name.FirstName, "Ivan");
    // The first check ties the name to GetFullName(), the second fixes the order, last name first.
    EXPECT_EQ(NameOf(user), user.Person.Name.GetFullName());
    EXPECT_EQ(NameOf(user), "Ivanov Ivan");

    // Objects with nothing filled in are enough here, as these four names are fixed texts.
    EXPECT_EQ(NameOf(Mivo::CInfoMivo2AuthProvider()), "MIVO.MIVO_2AUTH_PROVIDERS");
    EXPECT_EQ(NameOf(Mivo::CInfoUser2AuthProvider()), "MIVO.USER_2AUTH_PROVIDERS");
    EXPECT_EQ(NameOf(Maudit::CInfoAuditLogFilter()), "Maudit::CInfoAuditFilter");
    EXPECT_EQ(NameOf(Maudit::CInfoAuditLogByIdFilter()), "Maudit::CInfoAuditLogByIdFilter");

    Mivo::CInfoFirm firm;
    firm.FirmName = "Firm One";
    EXPECT_EQ(NameOf(firm), "Firm One");

    Maudit::CInfoAuditLog log;
    log.ActionTime = At(2024, 3, 9, 7, 5, 4);
    // The full row is named by its time alone, year first and padded with zeros. The short row
    // below puts the day first and adds its number and details.
    EXPECT_EQ(NameOf(log), "2024-03-09T07:05:04");

    Maudit::CInfoAuditLogShort row;
    row.ID = 7;
    row.ActionTime = At(2024, 3, 9, 17, 5, 4);
    row.ActionDetails = "logged on";
    EXPECT_EQ(NameOf(row), "AuditEvent: { 7, 09.03.2024, 17:05:04, logged on }");
}

TEST(CDisplayNameVisitor, AnActionDefinitionIsNamedInTheThreadsLanguage)
{
    Maudit::CInfoAuditActionDef definition;
    definition.Name = "Log on";
    // The locale belongs to the thread and outlives the test, so it is kept here and put back at
    // the end.
    const LCID before = GetThreadLocale();
    SetThreadLocale(1033);
    EXPECT_EQ(NameOf(definition), "Audit Action Definition Log on");
    SetThreadLocale(1049);
    EXPECT_EQ(NameOf(definition), IconvConvert("Определение действия аудита Log on", false));
    SetThreadLocale(before);
}

TEST(CDisplayNameVisitor, CopiesCarryTheName)
{
    Mivo::CInfoOrg org;
    org.OrgName = "A";
    CDisplayNameVisitor visitor;
    org.Accept(&visitor);
    // The name passes through a copy, a move and an assignment in turn, so a loss in any of them
    // shows in a later check.
    CDisplayNameVisitor copied(visitor);
    CDisplayNameVisitor moved(std::move(copied));
    EXPECT_EQ(moved.m_displayName, "A");
    CDisplayNameVisitor assigned;
    assigned = moved;
    EXPECT_EQ(assigned.m_displayName, "A");
}

// ---------------------------------------------------------------- random

bool LettersOnly(const std::string& text, std::size_t longest)
{
    // The limit itself is allowed, and so is an empty text, since a random length may be zero.
    if (text.size() > longest)
        return false;
    for (const char c : text)
        if (c < 'A' || c > 'Z')
            return false;
    return true;
}

TEST(CRandomDomainVisitor, DrawsStayWithinTheirBounds)
{
    for (int i = 0; i < 20000; ++i)
    {
        // Both ends belong to the range, so 3, 4 and 5 are all valid. One draw would prove little,
        // hence the many rounds.
        const int small = CRandomDomainVisitor::GetRandomNumber(3, 5);
        ASSERT_GE(small, 3);
        ASSERT_LE(small, 5);
        // From 0 to 2147483646 there are 2147483647 values, the largest count that still fits in a
        // 32-bit int.
        const int wide = CRandomDomainVisitor::GetRandomNumber(0, 2147483646);
        ASSERT_GE(wide, 0);
        ASSERT_LE(wide, 2147483646);
        ASSERT_TRUE(LettersOnly(CRandomDomainVisitor::GetRandomText(4), 4));
    }
    // With a maximum of 1 the only positive number left is 1, so the two separate draws have a
    // certain result.
    EXPECT_GE(CRandomDomainVisitor::GetPositiveNumber(1, false), 1);
    EXPECT_LE(CRandomDomainVisitor::GetPositiveNumber(1, false), 1);
}

TEST(CRandomDomainVisitor, ANonPositiveMaximumIsRefused)
{
    // Zero is the first value refused, and -1 stands for those below it.
    for (const int maximum : {0, -1})
    {
        try
        {
            CRandomDomainVisitor::GetPositiveNumber(maximum, true);
            ADD_FAILURE() << "no exception for " << maximum;
        }
        catch (const std::invalid_argument& refused)
        {
            EXPECT_STREQ(refused.what(),
                         "GetPositiveNumber function argument called maxValue cannot be negative or zero.");
        }
    }
}

TEST(CRandomDomainVisitor, FillsAuditRows)
{
    CRandomDomainVisitor visitor;
    Maudit::CInfoAuditLog log;
    // The visitor leaves the row number as it was, while the entry at 40 has to go: the keys are
    // expected to count 0, 1, 2 without a gap, and a leftover 40 would break that.
    log.RowNum = 12;
    log.Parameters[40] = "old";
    log.Accept(&visitor);
    EXPECT_GE(log.ID, 0);
    EXPECT_LE(log.ID, 1000);
    EXPECT_EQ(log.RowNum, 12);
    EXPECT_EQ(log.Action, "any action");
    EXPECT_GE(log.ActionID, 1);
    EXPECT_LE(log.ActionID, 10);
    EXPECT_EQ(log.AdminUid, 100300);
    EXPECT_EQ(log.UserUid, 5555);
    EXPECT_EQ(log.DbUser, "any user");
    EXPECT_TRUE(LettersOnly(log.ActionDetails, 100));
    EXPECT_LE(log.Parameters.size(), 10u);
    unsigned index = 0;
    for (const auto& [number, text] : log.Parameters)
    {
        EXPECT_EQ(number, index++);
        EXPECT_TRUE(LettersOnly(text, 10));
    }
    ASSERT_EQ(log.Blob.size(), 2u);
    EXPECT_EQ(log.Blob[0], 55);
    EXPECT_LE(log.Blob[1], 126);

    Maudit::CInfoAuditLogByIdFilter byId;
    byId.Accept(&visitor);
    EXPECT_GE(byId.ID, 0);
    EXPECT_LE(byId.ID, 100500);
}

TEST(CRandomDomainVisitor, FillsAFilterWithinItsBounds)
{
    // File times count in steps of 100 nanoseconds, ten million to the second, which makes a day
    // 864000000000. The LL keeps the product from overflowing an int.
    constexpr long long DAY = 24LL * 3600 * 10000000;
    CRandomDomainVisitor visitor;
    Maudit::CInfoAuditLogFilter filter;
    FileTime now;
    now.CurrentTime();
    filter.Accept(&visitor);
    // The clock was read before Accept, so the visitor's own "now" is a little later. An hour of
    // slack covers this: the end must lie at least 23 hours before the time read here. The lower
    // bound needs none, as a later clock only moves the end forward.
    EXPECT_LE(filter.EndTime.ToInt64(), now.ToInt64() - DAY + DAY / 24);
    EXPECT_GE(filter.EndTime.ToInt64(), now.ToInt64() - 1826 * DAY);
    EXPECT_EQ(filter.EndTime.ToInt64() - filter.BeginTime.ToInt64(), 365 * DAY);
    EXPECT_TRUE(LettersOnly(filter.DbUser, 10));
    EXPECT_TRUE(LettersOnly(filter.SearchText, 10));
    EXPECT_GE(filter.Actions.size(), 1u);
    EXPECT_LE(filter.Actions.size(), 10u);
    for (const int action : filter.Actions)
    {
        EXPECT_GE(action, 1);
        EXPECT_LE(action, 100);
    }
    EXPECT_LE(filter.Parameters.size(), 20u);
}

TEST(CRandomDomainVisitor, ActionDefinitionsTakeConsecutiveIdentifiers)
{
    CRandomDomainVisitor visitor;
    Maudit::CInfoAuditActionDef first;
    Maudit::CInfoAuditActionDef second;
    first.Accept(&visitor);
    second.Accept(&visitor);
    // Only the step between the two is checked; the number the count starts from is left open.
    EXPECT_EQ(second.ID, first.ID + 1);
    EXPECT_GE(first.ParameterNames.size(), 3u);
    EXPECT_LE(first.ParameterNames.size(), 20u);
    // Index 2 is there because at least three names are made. at() throws on a missing key and
    // does not add one.
    EXPECT_EQ(first.ParameterNames.at(2), IconvConvert("Параметр 2", false));
    EXPECT_EQ(first.BlobName, IconvConvert("Параметр BLOB", false));
    char description[64];
    // The number is padded to three digits, so 7 becomes 007, while 1234 would be printed whole.
    std::snprintf(description, sizeof description, "%03d", second.ID);
    EXPECT_EQ(second.Description, IconvConvert("Дружественное описание события типа ", false) + description);
    EXPECT_TRUE(LettersOnly(first.Name, 50));
}

TEST(CRandomDomainVisitor, TwoFactorProvidersAreNotImplemented)
{
    CRandomDomainVisitor visitor;
    Mivo::CInfoMivo2AuthProvider provider;
    // The refusal comes out of Accept itself, so code that fills objects of mixed classes has to
    // expect the exception from these two.
    EXPECT_THROW(provider.Accept(&visitor), CNotImplementedException);
    try
    {
        Mivo::CInfoUser2AuthProvider user;
        user.Accept(&visitor);
        ADD_FAILURE() << "no exception";
    }
    catch (const CNotImplementedException& refused)
    {
        EXPECT_STREQ(refused.what(), "Function not yet implemented");
    }
}

TEST(CRandomDomainVisitor, FillsTheAuditCommands)
{
    CRandomDomainVisitor visitor;
    Maudit::CCommandGetDeallibOpen open;
    // The random visitor serves domain objects and commands alike; the cast hands over its command
    // side. The visit also creates the result, which is an audit row filled as above.
    open.Accept(static_cast<IMACommandVisitor*>(&visitor));
    ASSERT_NE(open.getResult(), nullptr);
    EXPECT_EQ(open.getResult()->Blob.size(), 2u);

    Maudit::CInfoAuditLogCommandExportToXml exportCommand;
    exportCommand.Accept(static_cast<IMACommandVisitor*>(&visitor));
    EXPECT_LE(exportCommand.FileName.size(), 260u);
    EXPECT_GE(exportCommand.ID, 0);
    EXPECT_GE(exportCommand.MinRow, 0);
    EXPECT_LE(exportCommand.MinRow, 1000);
    // The upper row is bound to the lower one and not to a fixed limit: with MinRow at 1000,
    // MaxRow may be anything from 1000 to 2000.
    EXPECT_GE(exportCommand.MaxRow, exportCommand.MinRow);
    EXPECT_LE(exportCommand.MaxRow - exportCommand.MinRow, 1000);
    ASSERT_NE(exportCommand.getResult(), nullptr);
    EXPECT_EQ(exportCommand.getResult()->size(), 2u);
    // The filter inside the command is filled by the same visit, and a filled filter has at least
    // one action.
    EXPECT_FALSE(exportCommand.getLogFilter().Actions.empty());
}

} // namespace
