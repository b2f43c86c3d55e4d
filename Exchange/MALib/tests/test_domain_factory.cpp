// The domain factory: the built-in table, the call sequence through a
// registry, and the binding on a machine without the client core library.
#include "DomainTestSupport.h"

#include "Domain/CInfoFirm.h"
#include "Domain/CInfoOrg.h"
#include "Domain/CInfoUser.h"
#include "Domain/DomainFactory.h"

#include <gtest/gtest.h>

#include <link.h>

#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace domain_test;

namespace
{
// A registry as the client core keeps one, for the call sequence.
class OrgFactory : public IDomainFactoryObject
{
public:
    IDomain* Create(const IDomain* source) override
    {
        ++calls;
        auto* org = new Mivo::CInfoOrg(source ? source->GetUniqueKey() : 1000);
        org->OrgName = "registered";
        return org;
    }
    int calls = 0;
};

class NullFactory : public IDomainFactoryObject
{
public:
    IDomain* Create(const IDomain*) override { return nullptr; }
};

class ThrowingFactory : public IDomainFactoryObject
{
public:
    IDomain* Create(const IDomain*) override { throw std::runtime_error("cannot copy"); }
};

OrgFactory g_orgFactory;
NullFactory g_nullFactory;
ThrowingFactory g_throwingFactory;

IDomainFactoryObject* TestFind(const char* tableName)
{
    static const std::map<std::string, IDomainFactoryObject*> registry = {
        {"MIVO.ORGANIZATIONS", &g_orgFactory},
        {"FIRMS", &g_nullFactory},
        {"MIVO.USERS", &g_throwingFactory},
    };
    const auto found = registry.find(tableName);
    return found == registry.end() ? nullptr : found->second;
}

int CountLoaded(dl_phdr_info* info, size_t, void* data)
{
    if (info->dlpi_name && std::strstr(info->dlpi_name, "velcore"))
        ++*static_cast<int*>(data);
    return 0;
}
} // namespace

TEST(DomainFactory, WithoutTheClientCoreTheEntryPointsStayNullAndNothingIsLoaded)
{
    DomainFactory* factory = DomainFactory::get();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, DomainFactory::get());
    factory->InitDomainFactory();
    EXPECT_EQ(factory->GetRegisterEntry(), nullptr);
    EXPECT_EQ(factory->GetDeRegisterEntry(), nullptr);
    EXPECT_EQ(factory->GetFindEntry(), nullptr);

    int loaded = 0;
    dl_iterate_phdr(CountLoaded, &loaded);
    EXPECT_EQ(loaded, 0);
}

TEST(DomainFactory, FirstCallsFromManyThreadsShareOneFactory)
{
    std::vector<DomainFactory*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = DomainFactory::get(); });
    for (auto& thread : threads)
        thread.join();
    for (DomainFactory* factory : seen)
        EXPECT_EQ(factory, seen.front());
}

TEST(DomainFactory, NamesCompareWithCaseAndOnlyDomainTablesAreKnown)
{
    const DomainFactory* factory = DomainFactory::get();
    std::unique_ptr<IDomain> firm(factory->Create("FIRMS", nullptr));
    ASSERT_NE(firm, nullptr);
    ASSERT_NE(dynamic_cast<Mivo::CInfoFirm*>(firm.get()), nullptr);
    EXPECT_EQ(firm->GetUniqueKey(), -1);

    EXPECT_EQ(std::unique_ptr<IDomain>(factory->Create("firms", nullptr)), nullptr);
    EXPECT_EQ(std::unique_ptr<IDomain>(factory->Create("FIRMS ", nullptr)), nullptr);
    EXPECT_EQ(std::unique_ptr<IDomain>(factory->Create("MIVO.VENDLE_ADMIN", nullptr)), nullptr);
    EXPECT_EQ(std::unique_ptr<IDomain>(factory->Create("", nullptr)), nullptr);
}

TEST(DomainFactory, CopiesAreEqualButNotTheSource)
{
    Mivo::CInfoUser user(42);
    Mivo::SetFixedText(user.Login, "trader");
    std::unique_ptr<IDomain> copy(DomainFactory::get()->Create("MIVO.USERS", &user));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &user);
    EXPECT_TRUE(copy->IsEqual(&user));

    // A source of another class than the name selects gives no object.
    Mivo::CInfoOrg org(1);
    EXPECT_EQ(std::unique_ptr<IDomain>(DomainFactory::CreateObjectInternal("MIVO.USERS", &org)), nullptr);
}

TEST(DomainFactory, ARegisteredFactoryAnswersBeforeTheBuiltInTable)
{
    std::unique_ptr<IDomain> blank(DomainFactory::CreateThrough(TestFind, "MIVO.ORGANIZATIONS", nullptr));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetUniqueKey(), 1000);
    EXPECT_EQ(static_cast<Mivo::CInfoOrg*>(blank.get())->OrgName, "registered");

    Mivo::CInfoOrg source(7);
    std::unique_ptr<IDomain> copy(DomainFactory::CreateThrough(TestFind, "MIVO.ORGANIZATIONS", &source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetUniqueKey(), 7);
    EXPECT_EQ(g_orgFactory.calls, 2);

    // A registered factory's null answer stands: the built-in table is not asked.
    EXPECT_EQ(std::unique_ptr<IDomain>(DomainFactory::CreateThrough(TestFind, "FIRMS", nullptr)), nullptr);
    // An exception from the registered factory gives null.
    EXPECT_EQ(std::unique_ptr<IDomain>(DomainFactory::CreateThrough(TestFind, "MIVO.USERS", nullptr)), nullptr);
    // A name without a registered factory goes to the built-in table.
    std::unique_ptr<IDomain> calendar(DomainFactory::CreateThrough(TestFind, "CALENDARS", nullptr));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->TableName(), "CALENDARS");
}

TEST(DomainFactory, EveryTableNameMakesAnObjectOfThatTable)
{
    int count = 0;
#define DOMAIN_TABLE(ns, cls, name)                                                                                    \
    {                                                                                                                  \
        std::unique_ptr<IDomain> object(DomainFactory::get()->Create(name, nullptr));                                  \
        ASSERT_NE(object, nullptr) << name;                                                                            \
        EXPECT_EQ(object->TableName(), name);                                                                          \
        ++count;                                                                                                       \
    }
#include "Domain/DomainTables.def"
#undef DOMAIN_TABLE
    EXPECT_EQ(count, 16);
}
