// The last log-on record and the nullable value it carries.
#include "DomainTestSupport.h"

#include "LastLoginInfo.h"
#include "NullableValue.h"

#include <gtest/gtest.h>

using namespace domain_test;

namespace
{
const SYSTEMTIME kUtc = {2024, 1, 0, 5, 9, 5, 3, 0};
}

TEST(DomainNullable, NullAndSetValuesWriteValueThenFlag)
{
    TNullableValue<int> none;
    EXPECT_TRUE(none.IsNull());
    CAlert ex;
    none.toAlertEx(ex);
    EXPECT_EQ(Hex(ex), Compact("02000000 0300000000 020100"));

    TNullableValue<std::string> text("abc");
    CAlert nested = text.toAlert();
    CAlert outer;
    outer << nested;
    outer.set_begin();
    TNullableValue<std::string> read;
    read.fromAlert(outer);
    EXPECT_EQ(read, text);
    EXPECT_EQ(outer.get_fields_count(), 0u);

    TNullableValue<int> value(5);
    value.Set(9, true);
    EXPECT_TRUE(value.IsNull());
    EXPECT_EQ(value.GetValue(), 0);
    value.Set(9, false);
    EXPECT_EQ(value.GetValue(), 9);
    value.clear();
    EXPECT_EQ(value, TNullableValue<int>());

    TNullableValue<long long> big(1LL << 40);
    CAlert wide;
    big.toAlertEx(wide);
    wide.set_begin();
    TNullableValue<long long> bigBack;
    bigBack.fromAlertEx(wide);
    EXPECT_EQ(bigBack, big);
}

TEST(DomainLastLogin, ANullRecordEqualsANewOne)
{
    const LastLoginInfo fromDb(SYSTEMTIME{}, true, "10.0.0.1", "", 0, true, 0, true);
    EXPECT_EQ(fromDb, LastLoginInfo());
    EXPECT_FALSE(fromDb.IsSuccess());
    EXPECT_EQ(fromDb.GetErrorCode(), 0);
    EXPECT_EQ(fromDb.GetStrLastLogin(), "");
    EXPECT_TRUE(fromDb.IsIPSame());
}

TEST(DomainLastLogin, ResultAddressesAndErrorCode)
{
    EXPECT_TRUE(LastLoginInfo(kUtc, true, "", "", 1, false, 0, true).IsSuccess());
    EXPECT_FALSE(LastLoginInfo(kUtc, true, "", "", 0, false, 0, true).IsSuccess());
    EXPECT_FALSE(LastLoginInfo(kUtc, true, "", "", 1, true, 0, true).IsSuccess());
    EXPECT_EQ(LastLoginInfo(kUtc, true, "", "", 0, true, 1017, false).GetErrorCode(), 1017);

    const LastLoginInfo other(kUtc, true, "10.0.0.1", "10.0.0.2", 1, false, 0, true);
    EXPECT_FALSE(other.IsIPSame());
    EXPECT_EQ(other.GetLastIP(), "10.0.0.2");
    EXPECT_TRUE(LastLoginInfo(kUtc, true, "10.0.0.2", "10.0.0.2", 1, false, 0, true).IsIPSame());

    // An address beyond the 15 characters of the record is cut.
    const LastLoginInfo longAddress(kUtc, true, "", "2001:db8::1234:5678", 1, false, 0, true);
    EXPECT_EQ(longAddress.GetLastIP(), "2001:db8::1234:");
}

TEST(DomainLastLogin, TheTimeIsKeptAsLocalTime)
{
    TimeZone zone("<+03>-3");
    const LastLoginInfo info(kUtc, false, "", "", 1, false, 0, true);
    EXPECT_EQ(info.GetStrLastLogin(), "05.01.2024 12:05:03");
    zone.Set("UTC");
    EXPECT_EQ(LastLoginInfo(kUtc, false, "", "", 1, false, 0, true).GetStrLastLogin(), "05.01.2024 09:05:03");
}

TEST(DomainLastLogin, AlertFormRoundTripsASetTime)
{
    const TimeZone zone("UTC");
    const LastLoginInfo info(kUtc, false, "10.0.0.1", "10.0.0.2", 1, false, 5, false);
    CAlert alert;
    info.ToAlert(alert);
    EXPECT_EQ(alert.get_fields_count(), 5u);
    EXPECT_EQ(Hex(alert), Compact("05000000 020000 0819000000 07000000 02E807 020100 020500 020900 020500 020300"
                                  " 020000 060800000031302E302E302E32 080C000000 02000000 0301000000 020000"
                                  " 080C000000 02000000 0305000000 020000"));
    alert.set_begin();
    LastLoginInfo read;
    read.FromAlert(alert);
    EXPECT_EQ(read, info);
    EXPECT_EQ(alert.get_fields_count(), 0u);
}

TEST(DomainLastLogin, MovesLeaveADefaultRecordBehind)
{
    const TimeZone zone("UTC");
    LastLoginInfo source(kUtc, false, "a", "b", 1, false, 2, false);
    const LastLoginInfo copy(source);
    LastLoginInfo moved(std::move(source));
    EXPECT_EQ(moved, copy);
    EXPECT_TRUE(source.IsIPSame());
    EXPECT_TRUE(source.GetLastLogin().empty());
    EXPECT_FALSE(source.IsSuccess());
    EXPECT_EQ(source.GetErrorCode(), 0);
}

TEST(DomainLastLogin, ARecordWithoutTimeComesBackWithoutTime)
{
    const LastLoginInfo none;
    CAlert alert;
    none.ToAlert(alert);
    alert.set_begin();
    LastLoginInfo read(kUtc, false, "a", "b", 1, false, 0, true);
    read.FromAlert(alert);
    EXPECT_TRUE(read.GetLastLogin().empty());
    EXPECT_EQ(read.GetStrLastLogin(), "");
    EXPECT_EQ(read, none);
}
