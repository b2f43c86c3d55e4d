// Change notifications: the "TableChanged" alert in both kinds, its reader
// and its failures, copies and printing.
#include "DomainTestSupport.h"

#include "Domain/CInfoFirm.h"
#include "Domain/CInfoOrg.h"
#include "Domain/CInfoUser.h"
#include "Domain/ChangeNotification.h"
#include "ZAlert.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace domain_test;

namespace
{
// A data alert whose kind-1 wrapper is exactly wrapperSize bytes: the
// wrapper holds the data nested (1 + 4 bytes of field head after its own
// 4-byte count), and the data one binary field (4 + 1 + 4 bytes of head).
CAlert DataForWrapperOf(unsigned wrapperSize)
{
    const unsigned payload = wrapperSize - 4 - 5 - 4 - 5;
    std::vector<unsigned char> zeros(payload, 0);
    CAlert data;
    data << zeros;
    return data;
}

std::string Text(const ChangeNotification& n)
{
    std::ostringstream out;
    out << n;
    return out.str();
}

std::string ErrorOf(CAlert& alert)
{
    try
    {
        ChangeNotification::ConvertFrom(alert);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "no error";
}
} // namespace

TEST(DomainNotification, KindZeroWithoutObjectIsNineFields)
{
    const ChangeNotification n("MIVO", ChangeNotification::_UPDATE, "MIVO.USERS", 12, nullptr);
    CAlert alert = n.ConvertTo();
    EXPECT_EQ(alert.get_fields_count(), 9u);
    EXPECT_EQ(Hex(alert), Compact("09000000 06040000004D49564F 060C0000005461626C654368616E676564 0300000000"
                                  " 0300000000 060A0000004D49564F2E5553455253 0302000000 0300000000"
                                  " 030C000000 020000"));
    EXPECT_EQ(Text(n), "{ChangeNotification baseName=MIVO, tableName=MIVO.USERS, key=12, actionType=2 }");

    const ChangeNotification back = ChangeNotification::ConvertFrom(alert);
    EXPECT_EQ(back, n);
    EXPECT_EQ(back.GetKind(), 0);
    EXPECT_EQ(back.GetDomainObject(), nullptr);
}

TEST(DomainNotification, KindZeroCarriesACopyOfAKnownObject)
{
    Mivo::CInfoUser user(12);
    Mivo::SetFixedText(user.Login, "trader");
    const ChangeNotification n("MIVO", ChangeNotification::_INSERT, &user);
    EXPECT_EQ(n.GetTableName(), "MIVO.USERS");
    EXPECT_EQ(n.GetKey(), 12);
    ASSERT_NE(n.GetDomainObject(), nullptr);
    EXPECT_NE(n.GetDomainObject(), &user);

    CAlert alert = n.ConvertTo();
    EXPECT_EQ(alert.get_fields_count(), 10u);
    const ChangeNotification back = ChangeNotification::ConvertFrom(alert);
    EXPECT_EQ(back, n);
    ASSERT_NE(back.GetDomainObject(), nullptr);
    EXPECT_TRUE(back.GetDomainObject()->IsEqual(&user));

    std::unique_ptr<IDomain> copy(back.GetDomainObjectCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), back.GetDomainObject());
    EXPECT_TRUE(copy->IsEqual(&user));
}

TEST(DomainNotification, AnUnknownTableComesBackWithoutObject)
{
    Mivo::CInfoOrg org(3);
    const ChangeNotification n("MIVO", ChangeNotification::_UPDATE, &org);
    CAlert alert = n.ConvertTo();
    // Rename the table in the alert to one the factory does not know.
    std::string hex = Hex(alert);
    const std::string table = "4D49564F2E4F5247414E495A4154494F4E53"; // MIVO.ORGANIZATIONS
    hex.replace(hex.find(table), table.size(), "4D49564F2E4F5247414E495A4154494F4E58");
    CAlert renamed = FromHex(hex);
    const ChangeNotification back = ChangeNotification::ConvertFrom(renamed);
    EXPECT_EQ(back.GetDomainObject(), nullptr);
    EXPECT_EQ(back.GetKey(), 3);
    EXPECT_EQ(back.GetTableName(), "MIVO.ORGANIZATIONX");
}

TEST(DomainNotification, KindOneCompressesOnlyAboveOneMebibyte)
{
    const struct
    {
        unsigned wrapper;
        unsigned char flags;
    } cases[] = {{1048576, 0}, {1048577, ZAlert::COMPRESSED}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.wrapper);
        CAlert data = DataForWrapperOf(c.wrapper);
        CAlert wrapper;
        wrapper << data;
        ASSERT_EQ(wrapper.get_size(), c.wrapper);

        const ChangeNotification n("MIVO", ChangeNotification::_UPDATE, "REPORT", std::move(data));
        EXPECT_EQ(n.GetKind(), 1);
        EXPECT_EQ(n.GetKey(), -1);
        CAlert alert = n.ConvertTo();
        EXPECT_EQ(alert.get_fields_count(), 9u);

        alert.set_begin();
        std::string text;
        int number = 0;
        CAlert sent;
        unsigned char flags = 0xFF;
        alert >> text >> text >> number >> number >> text >> number >> number >> sent >> flags;
        EXPECT_EQ(flags, c.flags);
        if (c.flags)
        {
            EXPECT_LT(sent.get_size(), c.wrapper);
        }
        else
        {
            EXPECT_EQ(sent.get_size(), c.wrapper);
        }

        CAlert again(alert.get_data(), alert.get_size());
        ChangeNotification back = ChangeNotification::ConvertFrom(again);
        EXPECT_EQ(back.GetKind(), 1);
        EXPECT_EQ(back.GetTableName(), "REPORT");
        std::vector<unsigned char> bytes;
        back.GetAlertData() >> bytes;
        EXPECT_EQ(bytes.size(), c.wrapper - 18);
    }
}

TEST(DomainNotification, CopiesConvertToTheSameAlert)
{
    CAlert data;
    data << 7 << std::string("row");
    const ChangeNotification n("MIVO", ChangeNotification::_DELETE, "REPORT", std::move(data));
    const ChangeNotification copy(n);
    EXPECT_EQ(Hex(copy.ConvertTo()), Hex(n.ConvertTo()));

    Mivo::CInfoFirm firm;
    firm.FirmId = 2;
    ChangeNotification assigned("X", ChangeNotification::_INSERT, &firm);
    assigned = n;
    EXPECT_EQ(Hex(assigned.ConvertTo()), Hex(n.ConvertTo()));
    EXPECT_EQ(assigned.GetDomainObject(), nullptr);

    ChangeNotification withObject("MIVO", ChangeNotification::_INSERT, &firm);
    const ChangeNotification objectCopy(withObject);
    ASSERT_NE(objectCopy.GetDomainObject(), nullptr);
    EXPECT_NE(objectCopy.GetDomainObject(), withObject.GetDomainObject());
    EXPECT_EQ(objectCopy, withObject);
}

TEST(DomainNotification, ReadingChecksTypeFunctionRequestAndError)
{
    auto build = [](const std::string& function, int request, int error, int kind)
    {
        CAlert alert;
        alert << std::string("MIVO") << function << request << error << std::string("MIVO.USERS") << 2 << kind;
        alert << 12 << false;
        return alert;
    };
    const struct
    {
        CAlert alert;
        const char* text;
    } cases[] = {
        {build("TableChanged", 0, 0, 2), "Not Expected Type"},
        {build("TableChange", 0, 0, 0), "Not expected FunctionName."},
        {build("TableChanged", 5, 0, 0), "Not expected RequestId."},
        {build("TableChanged", 0, 1, 0), "Not expected ErrorCode."},
        {build("TableChange", 5, 1, 0), "Not expected FunctionName."},
    };
    for (const auto& c : cases)
    {
        CAlert alert(c.alert.get_data(), c.alert.get_size());
        EXPECT_EQ(ErrorOf(alert), c.text);
    }

    CAlert cut = build("TableChanged", 0, 0, 0);
    CAlert shortAlert(cut.get_data(), cut.get_size() - 3);
    EXPECT_THROW(ChangeNotification::ConvertFrom(shortAlert), CAlertException);
}

TEST(DomainNotification, NotificationsCompareObjectsToo)
{
    Mivo::CInfoOrg a(1), b(1);
    b.OrgName = "other";
    EXPECT_NE(ChangeNotification("MIVO", ChangeNotification::_UPDATE, &a),
              ChangeNotification("MIVO", ChangeNotification::_UPDATE, &b));
    EXPECT_NE(ChangeNotification("MIVO", ChangeNotification::_UPDATE, &a),
              ChangeNotification("MIVO", ChangeNotification::_UPDATE, "MIVO.ORGANIZATIONS", 1, nullptr));
    EXPECT_EQ(ChangeNotification("MIVO", ChangeNotification::_UPDATE, &a),
              ChangeNotification("MIVO", ChangeNotification::_UPDATE, "MIVO.ORGANIZATIONS", 1, &a));
}

TEST(DomainNotification, SetsPrintEveryNotification)
{
    ChangeNotificationSet set;
    set.emplace_back("MIVO", ChangeNotification::_INSERT, "MIVO.USERS", 1, nullptr);
    set.emplace_back("MIVO", ChangeNotification::_DELETE, "ROLE_PERM", 4, nullptr);
    std::ostringstream out;
    out << set;
    EXPECT_EQ(out.str(), "{ChangeNotificationSet size=2 "
                         "{ChangeNotification baseName=MIVO, tableName=MIVO.USERS, key=1, actionType=1 }, "
                         "{ChangeNotification baseName=MIVO, tableName=ROLE_PERM, key=4, actionType=3 }, }");
}
