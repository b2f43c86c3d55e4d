// Images written where they are sent from: a home that keeps the block of
// the last image for the next one (and none too large, none once closed),
// the room an image keeps before it for the head of the image around it,
// and the nested image read where it lies.
#include "Alert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr std::size_t kLimit = std::size_t{4} << 20;

std::string Bytes(const CAlert& alert)
{
    return std::string(alert.get_data(), alert.get_size());
}

// Equal images; a difference is told by where it is, not by the bytes.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& expected)
{
    if (got == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << got.size() << " bytes against " << expected.size()
                                         << ", the first difference at " << at;
}

std::shared_ptr<Library::BlockHome> Home()
{
    return std::make_shared<Library::BlockHome>(kLimit);
}

// An image of about size bytes: a text and a binary field.
void Fill(CAlert& alert, std::size_t size)
{
    alert << std::string("payload") << std::vector<unsigned char>(size, 0x5a);
}

// The head of an envelope around a nested image of length bytes, as the
// fields before it and the nested field's own head are written.
std::string EnvelopeHead(std::uint32_t length)
{
    CAlert head;
    head << std::string("TARGET") << std::string("Function") << 7 << 0;
    head.set_fields_count(5);
    std::string bytes = Bytes(head);
    bytes += static_cast<char>(CAlert::FT_ALERT);
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    return bytes;
}

// The envelope around data as writing its fields gives it.
std::string Envelope(const CAlert& data)
{
    CAlert envelope;
    envelope << std::string("TARGET") << std::string("Function") << 7 << 0 << data;
    return Bytes(envelope);
}

} // namespace

TEST(AlertHome, TheNextAlertWritesInTheBlockTheLastOneLetGo)
{
    const auto home = Home();
    const char* block = nullptr;
    {
        CAlert first;
        first.use_home(home);
        Fill(first, 100000);
        block = first.get_data();
    }
    ASSERT_GT(home->Kept(), 100000u);
    CAlert second;
    second.use_home(home);
    // The block is the second alert's while it works in it.
    EXPECT_EQ(home->Kept(), 0u);
    EXPECT_EQ(second.get_data(), block);
    Fill(second, 100000);
    EXPECT_EQ(second.get_data(), block);
    CAlert expected;
    Fill(expected, 100000);
    EXPECT_TRUE(SameBytes(Bytes(second), Bytes(expected)));
}

TEST(AlertHome, ABlockTooLargeGoesAndASmallOneIsKeptAfterIt)
{
    const auto home = Home();
    {
        CAlert large;
        large.use_home(home);
        Fill(large, kLimit + 1000);
    }
    // The block the large image grew out of came back first and stays;
    // the large one is gone.
    EXPECT_LT(home->Kept(), kLimit);
    {
        CAlert small;
        small.use_home(home);
        Fill(small, 1000);
    }
    EXPECT_GT(home->Kept(), 0u);
    EXPECT_LT(home->Kept(), std::size_t{64} << 10);
    // An image just below the limit grows into a block the home keeps.
    {
        CAlert below;
        below.use_home(home);
        Fill(below, kLimit - 4096);
    }
    EXPECT_GT(home->Kept(), kLimit - 4096);
    EXPECT_LT(home->Kept(), kLimit);
}

TEST(AlertHome, AClosedHomeKeepsNothing)
{
    const auto home = Home();
    {
        CAlert first;
        first.use_home(home);
        Fill(first, 1000);
    }
    ASSERT_GT(home->Kept(), 0u);
    CAlert sent;
    sent.use_home(home);
    Fill(sent, 1000);
    home->Close();
    EXPECT_EQ(home->Kept(), 0u);
    // A block let go of after the close is freed, not kept.
    CAlert moved(std::move(sent));
    moved.clear();
    moved = CAlert();
    EXPECT_EQ(home->Kept(), 0u);
}

TEST(AlertHome, ClearKeepsTheHomesBlock)
{
    const auto home = Home();
    CAlert alert;
    alert.use_home(home, 64);
    Fill(alert, 200000);
    const std::size_t capacity = alert.capacity();
    alert.clear();
    EXPECT_EQ(alert.capacity(), capacity);
    EXPECT_EQ(alert.front(), 64u);
    EXPECT_TRUE(SameBytes(Bytes(alert), Bytes(CAlert())));
    Fill(alert, 10);
    CAlert expected;
    Fill(expected, 10);
    EXPECT_TRUE(SameBytes(Bytes(alert), Bytes(expected)));
}

// wrap gives the envelope writing it field by field gives, with room enough
// before the image, a few bytes short of it (the image moves along), and
// with the image written in ways that move its start.
TEST(AlertHome, WrapGivesTheEnvelopeAsWritten)
{
    struct Case
    {
        const char* name;
        std::size_t front;
        std::size_t size;
        bool insertNearStart;
    };
    const std::size_t head = EnvelopeHead(0).size();
    const Case cases[] = {
        {"room enough", head, 1000, false},
        {"more room than needed", head + 100, 1000, false},
        {"short of room", head - 5, 1000, false},
        {"no room", 0, 1000, false},
        {"an image grown to another block", head, 3000000, false},
        {"an insert near the start", head, 1000, true},
        {"an insert near the start with little room", 3, 1000, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAlert data;
        data.use_home(Home(), c.front);
        CAlert expectedData;
        Fill(data, c.size);
        Fill(expectedData, c.size);
        if (c.insertNearStart)
        {
            // A field put in after the first one, as a module answers a
            // request: the bytes are inserted, none overwritten.
            for (CAlert* a : {&data, &expectedData})
            {
                a->set_begin();
                std::string text;
                *a >> text;
                const char field[5] = {CAlert::FT_INT, 1, 0, 0, 0};
                a->write(field, 5);
                a->set_fields_count(3);
            }
        }
        ASSERT_TRUE(SameBytes(Bytes(data), Bytes(expectedData)));
        const std::string envelopeHead = EnvelopeHead(data.get_size());
        ASSERT_TRUE(data.wrap(envelopeHead.data(), envelopeHead.size()));
        EXPECT_TRUE(SameBytes(Bytes(data), Envelope(expectedData)));
        std::string target;
        data >> target;
        EXPECT_EQ(target, "TARGET");
        EXPECT_EQ(data.get_fields_count(), 4u);
    }
}

TEST(AlertHome, WrapWithoutRoomChangesNothing)
{
    // Received bytes read in place are never written.
    CAlert outer;
    CAlert inner;
    Fill(inner, 100);
    outer << inner;
    CAlert view = CAlert::nested_view(outer.get_data(), outer.get_size(), 0);
    const std::string before = Bytes(view);
    const std::string head = EnvelopeHead(view.get_size());
    EXPECT_FALSE(view.wrap(head.data(), head.size()));
    EXPECT_TRUE(SameBytes(Bytes(view), before));
}

// The nested image read where it lies reads as take_last gives it, keeps
// the bytes before it as its room and goes to the home when let go of.
TEST(AlertHome, TheLastFieldReadInPlace)
{
    CAlert data;
    Fill(data, 50000);
    CAlert request;
    request << std::string("TARGET") << std::string("Function") << 7 << data;
    const std::string image = Bytes(request);

    CAlert byTakeLast(image.data(), static_cast<unsigned>(image.size()));
    CAlert inPlace(image.data(), static_cast<unsigned>(image.size()));
    std::string text;
    int number = 0;
    byTakeLast >> text >> text >> number;
    inPlace >> text >> text >> number;
    CAlert expected;
    byTakeLast.take_last(expected);
    const auto home = Home();
    CAlert taken;
    const char* where = inPlace.get_data();
    inPlace.take_last_in_place(taken, home);
    EXPECT_TRUE(SameBytes(Bytes(taken), Bytes(expected)));
    EXPECT_EQ(taken.get_fields_count(), expected.get_fields_count());
    EXPECT_TRUE(SameBytes(Bytes(inPlace), Bytes(CAlert())));
    // Nothing moved: the request's head is the room before the image.
    EXPECT_EQ(taken.get_data(), where + (image.size() - data.get_size()));
    EXPECT_GE(taken.front(), image.size() - data.get_size());
    std::string payload;
    CAlert copy(taken.get_data(), taken.get_size());
    copy >> payload;
    EXPECT_EQ(payload, "payload");

    // The reply's head, five bytes longer than the request's, goes before
    // it: the image does not move.
    const std::string head = EnvelopeHead(taken.get_size());
    const char* image0 = taken.get_data();
    ASSERT_TRUE(taken.wrap(head.data(), head.size()));
    EXPECT_EQ(taken.get_data() + head.size(), image0);
    EXPECT_TRUE(SameBytes(Bytes(taken), Envelope(data)));
    taken = CAlert();
    EXPECT_GT(home->Kept(), data.get_size());
}

TEST(AlertHome, RoomAtTheEndIsWrittenInPlace)
{
    CAlert alert;
    alert << std::string("name");
    const std::uint32_t length = 3;
    char* room = alert.room_at_end(5 + length);
    room[0] = static_cast<char>(CAlert::FT_BINARY);
    std::memcpy(room + 1, &length, 4);
    std::memcpy(room + 5, "abc", length);
    // Nothing is in the image until the bytes are added.
    EXPECT_EQ(alert.get_size(), 4u + 5u + 4u);
    alert.commit_room(5 + length);
    alert.set_fields_count(2);
    CAlert expected;
    expected << std::string("name") << std::vector<unsigned char>{'a', 'b', 'c'};
    EXPECT_TRUE(SameBytes(Bytes(alert), Bytes(expected)));
    EXPECT_THROW(alert.commit_room(std::size_t{1} << 30), CAlertException);
}
