#include "Alert.h"
#include "RequestNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

std::string hex(const char* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string hex(const CAlert& a)
{
    return hex(a.get_data(), a.get_size());
}

std::vector<char> unhex(const std::string& text)
{
    std::vector<char> out;
    std::string digits;
    for (char c : text)
        if (c != ' ')
            digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

CAlert fromHex(const std::string& text)
{
    const std::vector<char> bytes = unhex(text);
    return CAlert(bytes.data(), static_cast<unsigned>(bytes.size()));
}

std::string strip(std::string s)
{
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

// Runs f and answers the text of the CAlertException it throws ("" if none).
std::string alertError(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const CAlertException& e)
    {
        EXPECT_EQ(e.GetErrorCode(), 1);
        return e.what();
    }
    return "";
}

} // namespace

TEST(Alert, NewAlertIsFourZeroBytesAndEmpty)
{
    CAlert a;
    EXPECT_EQ(hex(a), "00000000");
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.get_fields_count(), 0u);
    EXPECT_EQ(a.get_field_type(), 0);
}

struct ImageCase
{
    const char* name;
    std::function<void(CAlert&)> write;
    const char* image;
};

TEST(Alert, CountedWritersGiveExactImages)
{
    CAlert inner;
    inner << 7;
    const std::vector<unsigned char> bytes{0x01, 0x02, 0xff};
    unsigned char raw[3] = {9, 8, 7};

    const ImageCase cases[] = {
        {"int 7", [](CAlert& a) { a << 7; }, "01000000 03 07000000"},
        {"text abc", [](CAlert& a) { a << std::string("abc"); }, "01000000 06 03000000 616263"},
        {"empty text", [](CAlert& a) { a << std::string(); }, "01000000 06 00000000"},
        {"literal text", [](CAlert& a) { a << "abc"; }, "01000000 06 03000000 616263"},
        {"bool true", [](CAlert& a) { a << true; }, "01000000 02 0100"},
        {"bool false", [](CAlert& a) { a << false; }, "01000000 02 0000"},
        {"char", [](CAlert& a) { a << 'A'; }, "01000000 01 41"},
        {"unsigned char", [](CAlert& a) { a << static_cast<unsigned char>(0xfe); }, "01000000 01 fe"},
        {"signed char", [](CAlert& a) { a << static_cast<signed char>(-1); }, "01000000 01 ff"},
        {"short", [](CAlert& a) { a << static_cast<short>(-2); }, "01000000 02 feff"},
        {"unsigned short", [](CAlert& a) { a << static_cast<unsigned short>(0x1234); }, "01000000 02 3412"},
        {"unsigned int", [](CAlert& a) { a << 0xdeadbeefu; }, "01000000 03 efbeadde"},
        {"int64", [](CAlert& a) { a << 0x0102030405060708LL; }, "01000000 04 0807060504030201"},
        {"long -1", [](CAlert& a) { a << -1L; }, "01000000 04 ffffffffffffffff"},
        {"double 1.0", [](CAlert& a) { a << 1.0; }, "01000000 05 000000000000f03f"},
        {"float 1.0", [](CAlert& a) { a << 1.0f; }, "01000000 09 0000803f"},
        {"byte vector", [&](CAlert& a) { a << bytes; }, "01000000 07 03000000 0102ff"},
        {"SetBinary", [&](CAlert& a) { a.SetBinary(raw, 3); }, "01000000 07 03000000 090807"},
        {"SetBinary empty", [&](CAlert& a) { a.SetBinary(raw, 0); }, "01000000 07 00000000"},
        {"nested", [&](CAlert& a) { a << inner; }, "01000000 08 09000000 010000000307000000"},
        {"two fields", [](CAlert& a) { a << 1 << std::string("x"); }, "02000000 03 01000000 06 01000000 78"},
    };
    for (const ImageCase& c : cases)
    {
        CAlert a;
        c.write(a);
        EXPECT_EQ(hex(a), strip(c.image)) << c.name;
    }
}

TEST(Alert, SetFieldDoesNotCount)
{
    CAlert a;
    const int v = 42;
    const std::string s = "hi";
    EXPECT_TRUE(a.set_field(&v));
    EXPECT_TRUE(a.set_field(&s));
    EXPECT_EQ(a.get_fields_count(), 0u);
    EXPECT_EQ(hex(a), "00000000032a000000060200000068"
                      "69");

    a.set_begin();
    int back = 0;
    std::string text;
    a.get_field(&back);
    a.get_field(&text);
    EXPECT_EQ(back, 42);
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(a.get_fields_count(), 0u);
}

TEST(Alert, CallersCountTheirOwnFields)
{
    // A list written as a count and its elements counts once.
    CAlert a;
    const int n = 2, x = 5, y = 6;
    a.set_field(&n);
    a.set_field(&x);
    a.set_field(&y);
    a.set_fields_count(a.get_fields_count() + 1);
    EXPECT_EQ(hex(a).substr(0, 8), "01000000");
    a.set_begin();
    EXPECT_EQ(a.get_fields_count(), 1u);
}

TEST(Alert, EveryTypeReadsBackAndConsumingBringsTheCountToZero)
{
    CAlert inner;
    inner << 11 << std::string("in");
    const std::vector<unsigned char> bytes{0, 1, 2, 255};

    CAlert a;
    a << 'c' << static_cast<unsigned char>(200) << static_cast<signed char>(-5) << static_cast<short>(-300)
      << static_cast<unsigned short>(60000) << true << -7 << 4000000000u << -9000000000L << 9000000000LL << 2.5
      << -0.25f << std::string("text\0zero", 9) << bytes << inner;
    EXPECT_EQ(a.get_fields_count(), 15u);
    a.set_begin();
    EXPECT_EQ(a.get_fields_count(), 15u);

    char c = 0;
    unsigned char uc = 0;
    signed char sc = 0;
    short sh = 0;
    unsigned short us = 0;
    bool b = false;
    int i = 0;
    unsigned int ui = 0;
    long l = 0;
    long long ll = 0;
    double d = 0;
    float f = 0;
    std::string s;
    std::vector<unsigned char> v;
    CAlert nested;
    a >> c >> uc >> sc >> sh >> us >> b >> i >> ui >> l >> ll >> d >> f >> s >> v >> nested;

    EXPECT_EQ(c, 'c');
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(sc, -5);
    EXPECT_EQ(sh, -300);
    EXPECT_EQ(us, 60000);
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(ui, 4000000000u);
    EXPECT_EQ(l, -9000000000L);
    EXPECT_EQ(ll, 9000000000LL);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(f, -0.25f);
    EXPECT_EQ(s, std::string("text\0zero", 9));
    EXPECT_EQ(v, bytes);
    EXPECT_EQ(hex(nested), hex(inner));

    EXPECT_EQ(a.get_fields_count(), 0u);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(hex(a.get_data(), 4), "00000000");
}

TEST(Alert, NestedAlertKeepsItsOwnCount)
{
    CAlert inner;
    inner << 1 << 2;
    CAlert outer;
    outer << inner;
    outer.set_begin();
    CAlert back;
    outer >> back;
    EXPECT_EQ(back.get_fields_count(), 2u);
    int x = 0, y = 0;
    back >> x >> y;
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}

TEST(Alert, NestedImageShorterThanACountKeepsTheTargetCount)
{
    // A nested field of two bytes: the target gets exactly those bytes.
    CAlert a = fromHex("01000000 08 02000000 abcd");
    CAlert target;
    target << 1 << 2 << 3;
    a >> target;
    EXPECT_EQ(hex(target), "abcd");
    EXPECT_EQ(target.get_fields_count(), 3u);
}

TEST(Alert, AlertWrittenIntoItself)
{
    CAlert a;
    a << 7;
    a << a;
    EXPECT_EQ(hex(a), strip("02000000 03 07000000 08 09000000 01000000 03 07000000"));
}

// A payload taken from the alert's own image gives the same image as the
// same bytes taken from elsewhere, whether or not the image must grow for it;
// bytes asked for past the image's end read as zero.
TEST(Alert, FieldWrittenFromItsOwnImage)
{
    struct Case
    {
        const char* name;
        unsigned fill;   // raw bytes written after the first field
        unsigned offset; // where the payload starts in the image
        CAlert::TFieldType code;
        unsigned length;
    };
    const Case cases[] = {
        {"fixed field, room left", 0, 5, CAlert::FT_INT, 0},
        {"text, room left", 0, 4, CAlert::FT_STRING, 5},
        {"binary reaching past the end", 0, 5, CAlert::FT_BINARY, 8},
        {"text forcing growth", 8192 - 9 - 3, 9, CAlert::FT_STRING, 100},
        {"whole image forcing growth", 8192 - 9, 0, CAlert::FT_BINARY, 8192},
        {"double filling the image to its capacity", 8192 - 9 - 9, 100, CAlert::FT_DOUBLE, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<char> filler(c.fill);
        for (std::size_t i = 0; i < filler.size(); ++i)
            filler[i] = static_cast<char>(i * 7 + 1);
        CAlert a;
        CAlert reference;
        for (CAlert* x : {&a, &reference})
        {
            *x << 7;
            x->write(filler.data(), c.fill);
        }

        std::vector<char> outside(std::max(c.length, 8u), 0);
        const std::size_t available = a.get_size() - c.offset;
        std::memcpy(outside.data(), a.get_data() + c.offset, std::min(outside.size(), available));
        reference.set_field(outside.data(), c.code, c.length);

        a.set_field(a.get_data() + c.offset, c.code, c.length);
        EXPECT_EQ(hex(a), hex(reference)) << c.name;
    }
}

// A reader keeps one string for every text of a reply: each text read over
// the one before, longer or shorter, within its room or past it, comes back
// whole and nothing of the text before remains; the last text ends the image.
TEST(Alert, TextsReadIntoOneStringInTurn)
{
    const std::size_t lengths[] = {17, 3, 40, 8, 0, 16, 15, 4, 7, 1, 39, 12, 12, 9, 100, 5};
    std::vector<std::string> texts;
    CAlert a;
    for (std::size_t i = 0; i < std::size(lengths); ++i)
    {
        std::string text;
        for (std::size_t k = 0; k < lengths[i]; ++k)
            text += static_cast<char>('a' + (i + k) % 26);
        a << text;
        texts.push_back(text);
    }
    CAlert back(a.get_data(), a.get_size());
    std::string kept = "a text the first read writes over";
    for (const std::string& text : texts)
    {
        back >> kept;
        EXPECT_EQ(text, kept);
    }
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(0, back.get_field_type());
}

TEST(Alert, BoolReadsAnyNonZeroAsTrue)
{
    CAlert a = fromHex("02000000 02 0200 02 0000");
    bool first = false, second = true;
    a >> first >> second;
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

struct ErrorCase
{
    const char* name;
    const char* image;
    std::function<void(CAlert&)> read;
    const char* text;
};

TEST(Alert, ReadFailuresThrowTheirTexts)
{
    const ErrorCase cases[] = {
        {"int where a text is", "01000000 06 03000000 616263",
         [](CAlert& a)
         {
             int v;
             a >> v;
         },
         "invalid field type: get[6]need[3];"},
        {"int beyond the last field", "01000000 03 07000000",
         [](CAlert& a)
         {
             int v;
             a.get_field(&v);
             a.get_field(&v);
         },
         "invalid field type: get[0]need[3];"},
        {"empty byte sequence", "",
         [](CAlert& a)
         {
             int v;
             a >> v;
         },
         "invalid field type: get[0]need[3];"},
        {"type byte printed signed", "01000000 ff",
         [](CAlert& a)
         {
             int v;
             a >> v;
         },
         "invalid field type: get[-1]need[3];"},
        {"text where a bool is", "01000000 06 00000000",
         [](CAlert& a)
         {
             bool v;
             a >> v;
         },
         "invalid field type: get[6]need[2];"},
        {"nested where binary is", "01000000 08 00000000",
         [](CAlert& a)
         {
             std::vector<unsigned char> v;
             a >> v;
         },
         "invalid field type: get[8]need[7];"},
        {"text runs past the end", "01000000 06 04000000 616263",
         [](CAlert& a)
         {
             std::string v;
             a >> v;
         },
         "Invalid message element size"},
        {"text length cut short", "01000000 06 0300",
         [](CAlert& a)
         {
             std::string v;
             a >> v;
         },
         "Invalid message element size"},
        {"huge text length", "01000000 06 ffffffff 61",
         [](CAlert& a)
         {
             std::string v;
             a >> v;
         },
         "Invalid message element size"},
        {"binary runs past the end", "01000000 07 05000000 0102",
         [](CAlert& a)
         {
             std::vector<unsigned char> v;
             a >> v;
         },
         "Invalid message element size"},
        {"nested runs past the end", "01000000 08 09000000 01000000",
         [](CAlert& a)
         {
             CAlert v;
             a >> v;
         },
         "Invalid message element size"},
        {"char array too small", "01000000 06 04000000 61626364",
         [](CAlert& a)
         {
             char buf[4];
             a.GetStringToCharArray(buf, 4);
         },
         "Invalid message element size"},
        {"char array runs past the end", "01000000 06 08000000 616263",
         [](CAlert& a)
         {
             char buf[16];
             a.GetStringToCharArray(buf, 16);
         },
         "Invalid message element size"},
        {"char array of no bytes", "01000000 06 00000000",
         [](CAlert& a)
         {
             char buf[1];
             a.GetStringToCharArray(buf, 0);
         },
         "Invalid message element size"},
    };
    for (const ErrorCase& c : cases)
    {
        CAlert a = fromHex(c.image);
        const std::string before = hex(a);
        const unsigned count = a.get_fields_count();
        EXPECT_EQ(alertError([&] { c.read(a); }), c.text) << c.name;
        EXPECT_EQ(hex(a), before) << c.name;
        EXPECT_EQ(a.get_fields_count(), count) << c.name;
    }
}

TEST(Alert, WritingAnUnknownCodeThrows)
{
    CAlert a;
    const int v = 1;
    EXPECT_EQ(alertError([&] { a.set_field(&v, static_cast<CAlert::TFieldType>(10), 0); }), "invalid field type");
    EXPECT_EQ(alertError([&] { a.set_field(&v, static_cast<CAlert::TFieldType>(0), 0); }), "invalid field type");
    EXPECT_EQ(alertError([&] { a.SetBinary(nullptr, -1); }), "Invalid message element size");
}

TEST(Alert, GetStringToCharArrayFillsTheBufferAndCountsOff)
{
    CAlert a;
    a << std::string("abc") << std::string("");
    a.set_begin();
    char buf[4];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(a.GetStringToCharArray(buf, 4), 3);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(a.get_fields_count(), 1u);
    EXPECT_EQ(a.GetStringToCharArray(buf, 1), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(a.empty());
}

struct ShortCase
{
    const char* name;
    const char* image;
    std::function<void(CAlert&)> read;
};

TEST(Alert, FixedSizePayloadCutShortKeepsTheTarget)
{
    // The payload bytes are missing: no exception, the target keeps its
    // value and the cursor stands after the type byte.
    const ShortCase cases[] = {
        {"byte", "01000000 01",
         [](CAlert& a)
         {
             char v = 'k';
             a.get_field(&v);
             EXPECT_EQ(v, 'k');
         }},
        {"short", "01000000 02 01",
         [](CAlert& a)
         {
             short v = 9;
             a.get_field(&v);
             EXPECT_EQ(v, 9);
         }},
        {"bool", "01000000 02 01",
         [](CAlert& a)
         {
             bool v = false;
             a.get_field(&v);
             EXPECT_FALSE(v);
         }},
        {"int", "01000000 03 070000",
         [](CAlert& a)
         {
             int v = 42;
             a.get_field(&v);
             EXPECT_EQ(v, 42);
         }},
        {"int64", "01000000 04 01020304050607",
         [](CAlert& a)
         {
             long long v = 3;
             a.get_field(&v);
             EXPECT_EQ(v, 3);
         }},
        {"double", "01000000 05 00",
         [](CAlert& a)
         {
             double v = 1.5;
             a.get_field(&v);
             EXPECT_EQ(v, 1.5);
         }},
        {"float", "01000000 09 000080",
         [](CAlert& a)
         {
             float v = 2.f;
             a.get_field(&v);
             EXPECT_EQ(v, 2.f);
         }},
    };
    for (const ShortCase& c : cases)
    {
        CAlert a = fromHex(c.image);
        EXPECT_NO_THROW(c.read(a)) << c.name;
        const std::vector<char> bytes = unhex(c.image);
        const int next = bytes.size() > 5 ? static_cast<unsigned char>(bytes[5]) : 0;
        EXPECT_EQ(a.get_field_type(), next) << c.name;
    }
}

TEST(Alert, CapacityFollowsTheGrowthSteps)
{
    struct
    {
        std::size_t n, align;
    } steps[] = {{0, 8192},        {8191, 8192},       {8192, 16384},      {16383, 16384},
                 {100000, 131072}, {4194303, 4194304}, {4194304, 8388608}, {100000000, 8388608}};
    for (const auto& s : steps)
        EXPECT_EQ(Library::getAlign(s.n), s.align) << s.n;

    struct
    {
        unsigned size;
        std::size_t capacity;
    } oneStep[] = {{4, 8192}, {8192, 8192}, {8193, 16384}, {5000000, 8388608}, {9000000, 17388608}};
    for (const auto& c : oneStep)
    {
        CAlert a;
        a.resize(c.size);
        EXPECT_EQ(a.get_size(), c.size);
        EXPECT_EQ(a.capacity(), c.capacity) << c.size;
    }

    // Growing by appending plans anew each time the capacity is passed.
    CAlert a;
    EXPECT_EQ(a.capacity(), 8192u);
    std::vector<char> block(8388609);
    a.write(block.data(), 8192 - 4);
    EXPECT_EQ(a.capacity(), 8192u);
    a.write(block.data(), 1);
    EXPECT_EQ(a.capacity(), 16384u);
    a.write(block.data(), 4194305 - 8193);
    EXPECT_EQ(a.capacity(), 8388608u);
    a.write(block.data(), 8388609 - 4194305);
    EXPECT_EQ(a.capacity(), 16777217u);

    // Built from received bytes in one step.
    CAlert received(block.data(), 5000000);
    EXPECT_EQ(received.capacity(), 8388608u);
}

TEST(Alert, ReserveTakesTheWholeImageOnceAndChangesNoByte)
{
    // The same fields with and without a reserve give the same image; after
    // a reserve of exactly the image's size the storage never moves. The
    // larger image passes 8 MiB, whose blocks are taken and filled apart.
    for (const int rows : {5000, 400000})
    {
        SCOPED_TRACE(rows);
        auto fill = [rows](CAlert& a)
        {
            for (int i = 0; i < rows; ++i)
                a << i << std::string(static_cast<std::size_t>(i % 40), 'n') << 1.5 * i << (i % 2 == 0);
        };
        CAlert plain;
        fill(plain);
        CAlert reserved;
        reserved << 7;
        const unsigned before = reserved.get_size();
        reserved.reserve(plain.get_size() - 4);
        EXPECT_EQ(reserved.get_size(), before);
        EXPECT_EQ(reserved.get_fields_count(), 1u);
        const char* storage = reserved.get_data();
        CAlert expected;
        expected << 7;
        fill(expected);
        fill(reserved);
        EXPECT_EQ(reserved.get_data(), storage);
        ASSERT_EQ(reserved.get_size(), expected.get_size());
        EXPECT_EQ(std::memcmp(reserved.get_data(), expected.get_data(), expected.get_size()), 0);
        // Less than what is there already changes nothing; past 4 GiB throws.
        reserved.reserve(0);
        EXPECT_EQ(reserved.get_data(), storage);
        EXPECT_THROW(reserved.reserve(std::size_t{UINT32_MAX}), CAlertException);
        EXPECT_EQ(reserved.get_size(), expected.get_size());
        // Reading back is untouched by the reserve.
        int first = 0;
        reserved.set_begin();
        reserved >> first;
        EXPECT_EQ(first, 7);
        // Field by field the whole image reads back, the fields copied across
        // every growth of its storage among them.
        plain.set_begin();
        for (int i = 0; i < rows; ++i)
        {
            int id = -1;
            std::string name;
            double price = 0;
            bool even = false;
            plain >> id >> name >> price >> even;
            ASSERT_EQ(id, i);
            ASSERT_EQ(name, std::string(static_cast<std::size_t>(i % 40), 'n'));
            ASSERT_EQ(price, 1.5 * i);
            ASSERT_EQ(even, i % 2 == 0);
        }
        EXPECT_TRUE(plain.empty());
    }
}

TEST(Alert, ClearReleasesALargeImage)
{
    CAlert a;
    a.resize(20000000);
    a.clear();
    EXPECT_EQ(hex(a), "00000000");
    EXPECT_EQ(a.capacity(), 8192u);
    a << 7;
    EXPECT_EQ(hex(a), "010000000307000000");
}

TEST(Alert, ResizeZeroFillsNewBytes)
{
    CAlert a;
    a << 7;
    a.resize(12);
    EXPECT_EQ(hex(a), "010000000307000000000000");
    a.resize(2);
    EXPECT_EQ(hex(a), "0100");
    // Storage the image gave back still holds its old bytes; growing over
    // them again reads zeros, also across a move to a larger block.
    CAlert b;
    b << 0x11111111 << std::string(40, 'x');
    b.resize(6);
    b.resize(20);
    EXPECT_EQ(hex(b), "020000000311" + std::string(28, '0'));
    b.resize(4);
    b.resize(20000);
    const std::string zeros(20000 - 4, '\0');
    EXPECT_EQ(std::memcmp(b.get_data() + 4, zeros.data(), zeros.size()), 0);
}

TEST(Alert, ConstructionFromBytes)
{
    const char bytes[] = {2, 0, 0, 0, 3, 1, 0, 0, 0, 3, 2, 0, 0, 0};
    CAlert a(bytes, sizeof bytes);
    EXPECT_EQ(a.get_fields_count(), 2u);
    int x = 0, y = 0;
    a >> x >> y;
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);

    CAlert empty(nullptr, 0);
    EXPECT_EQ(empty.get_fields_count(), 0u);
    EXPECT_EQ(empty.get_size(), 0u);

    // Fewer than four bytes: count 0, the bytes read as fields from the start.
    const char three[] = {3, 0x2a, 0};
    CAlert shortAlert(three, 3);
    EXPECT_EQ(shortAlert.get_fields_count(), 0u);
    EXPECT_EQ(shortAlert.get_field_type(), 3);
}

TEST(Alert, MovesHandTheImageOver)
{
    CAlert a;
    a << 5 << 6;
    const char* image = a.get_data();
    CAlert b(std::move(a));
    EXPECT_EQ(b.get_data(), image);
    EXPECT_EQ(b.get_fields_count(), 2u);
    int v = 0;
    b >> v;
    EXPECT_EQ(v, 5);
    EXPECT_EQ(a.get_size(), 0u); // NOLINT(bugprone-use-after-move)
    a.clear();
    EXPECT_EQ(hex(a), "00000000");

    CAlert c;
    c = std::move(b);
    // Taken over images are read from their first field again; the head
    // shows what b's reader left: one field not yet read.
    EXPECT_EQ(c.get_fields_count(), 1u);
    c >> v;
    EXPECT_EQ(v, 5);

    CAlert& alias = c;
    c = std::move(alias);
    EXPECT_EQ(hex(c), "00000000"
                      "0305000000"
                      "0306000000");
}

TEST(Alert, SetDataTakesTheVectorReadyToRead)
{
    std::vector<char> bytes = unhex("01000000 06 02000000 6f6b");
    CAlert a;
    a.SetData(std::move(bytes));
    std::string s;
    a >> s;
    EXPECT_EQ(s, "ok");
    EXPECT_GE(a.capacity(), 8192u);
}

TEST(Alert, IgnoreSkipsFieldsOfAnyType)
{
    CAlert a;
    CAlert inner;
    inner << 1;
    a << 'x' << std::string("skip") << inner << 2.0 << std::vector<unsigned char>{1, 2} << 99;
    a.set_begin();
    a.ignore(5);
    EXPECT_EQ(a.get_fields_count(), 6u);
    int v = 0;
    a >> v;
    EXPECT_EQ(v, 99);
    // Past the end nothing moves; a huge count ends at once.
    a.ignore(~0ul);
    EXPECT_EQ(a.get_field_type(), 0);

    // A stated length past the end stops at the end of the image.
    CAlert broken = fromHex("02000000 06 ff000000 61 03 01000000");
    broken.ignore(1);
    EXPECT_EQ(broken.get_field_type(), 0);
    EXPECT_EQ(alertError([&] { broken >> v; }), "invalid field type: get[0]need[3];");
}

TEST(Alert, RawReadAndWrite)
{
    CAlert a;
    EXPECT_TRUE(a.write("abc", 3));
    EXPECT_EQ(hex(a), "00000000616263");
    EXPECT_EQ(a.get_fields_count(), 0u);
    a.set_begin();
    char buf[8] = {};
    EXPECT_FALSE(a.read(buf, 0));
    EXPECT_FALSE(a.read(buf, 4));
    EXPECT_TRUE(a.read(buf, 3));
    EXPECT_EQ(std::string(buf, 3), "abc");
    EXPECT_FALSE(a.read(buf, 1));
}

TEST(Alert, WritingWithTheCursorInsideTheImageKeepsEveryField)
{
    CAlert a;
    a << 1 << 2;
    a.set_begin();
    int v = 0;
    a >> v;
    a << 3;
    // The new field goes in at the cursor; no existing byte is overwritten.
    a.set_begin();
    int x = 0, y = 0, z = 0;
    a >> x >> y >> z;
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(z, 2);
}

// Every kind of field written with the cursor inside the image goes in at
// the cursor, whatever road its writer takes; the image equals the one
// built in order.
TEST(Alert, EveryFieldWrittenInsideTheImageIsInserted)
{
    CAlert nested;
    nested << 5;
    struct Case
    {
        const char* name;
        std::function<void(CAlert&)> put;
    };
    const Case cases[] = {
        {"byte", [](CAlert& a) { a << 'x'; }},
        {"bool", [](CAlert& a) { a << true; }},
        {"int", [](CAlert& a) { a << 3; }},
        {"double", [](CAlert& a) { a << 2.5; }},
        {"text", [](CAlert& a) { a << std::string("inserted"); }},
        {"empty text", [](CAlert& a) { a << std::string(); }},
        {"binary",
         [](CAlert& a) {
             a << std::vector<unsigned char>{1, 2, 3};
         }},
        {"nested alert", [&nested](CAlert& a) { a << nested; }},
    };
    for (const Case& c : cases)
    {
        CAlert a;
        a << 1 << std::string("second");
        a.set_begin();
        int first = 0;
        a >> first;
        c.put(a);

        CAlert expected;
        expected << 1;
        c.put(expected);
        expected << std::string("second");
        // The counts differ (reading counted one off); the fields must not.
        EXPECT_EQ(hex(a).substr(8), hex(expected).substr(8)) << c.name;
    }
}

TEST(Alert, NestedAlertReadIntoItsOwnHolder)
{
    CAlert inner;
    inner << 4 << std::string("in");
    CAlert a;
    a << inner << 9;
    a.set_begin();
    a.get_field(&a);
    EXPECT_EQ(hex(a), hex(inner));
    EXPECT_EQ(a.get_fields_count(), 2u);
    int x = 0;
    std::string t;
    a >> x >> t;
    EXPECT_EQ(x, 4);
    EXPECT_EQ(t, "in");
}

// take_last gives the nested alert exactly as >> does, whatever the target
// held before and whatever follows the field, and leaves the holder empty
// and ready to write again.
TEST(Alert, TakingTheLastNestedAlertGivesWhatReadingGivesAndEmptiesTheHolder)
{
    CAlert inner;
    inner << 4 << std::string(100000, 'x') << std::string("in");
    struct Case
    {
        const char* name;
        std::function<void(CAlert&)> after;
    } cases[] = {
        {"the last field", [](CAlert&) {}},
        {"fields after it", [](CAlert& a) { a << 9 << std::string("later"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAlert holder;
        holder << std::string("head") << 1;
        holder << inner;
        c.after(holder);
        holder.set_begin();
        std::string head;
        int one = 0;
        holder >> head >> one;
        CAlert target;
        target << 5 << 6 << 7;
        holder.take_last(target);
        EXPECT_EQ(hex(target), hex(inner));
        EXPECT_EQ(target.get_fields_count(), 3u);
        int x = 0;
        std::string big;
        std::string tail;
        target >> x >> big >> tail;
        EXPECT_EQ(x, 4);
        EXPECT_EQ(big, std::string(100000, 'x'));
        EXPECT_EQ(tail, "in");
        EXPECT_EQ(hex(holder), "00000000");
        EXPECT_TRUE(holder.empty());
        holder << 3;
        EXPECT_EQ(hex(holder), strip("01000000 03 03000000"));
    }
}

TEST(Alert, TakingTheLastNestedAlertRefusesWhatReadingRefuses)
{
    // Not an alert, and an alert whose length passes the image's end.
    for (const char* image : {"01000000 03 07000000", "01000000 08 09000000 abcd"})
    {
        SCOPED_TRACE(image);
        CAlert holder = fromHex(image);
        CAlert target;
        target << 1;
        EXPECT_THROW(holder.take_last(target), CAlertException);
        EXPECT_EQ(hex(target), strip("01000000 03 01000000"));
    }
    // A nested image shorter than a count keeps the target's count, as >>.
    CAlert shortImage = fromHex("01000000 08 02000000 abcd");
    CAlert target;
    target << 1 << 2 << 3;
    shortImage.take_last(target);
    EXPECT_EQ(hex(target), "abcd");
    EXPECT_EQ(target.get_fields_count(), 3u);
}

// A counted write is the field and then the count plus 1, on every road:
// an alert as new, one whose room is about to run out, one read from its
// start (a writer inside inserts), one from fewer than four received bytes
// (its count lives in the object only) and one written into itself.
TEST(Alert, CountedWritingIsTheFieldThenTheCount)
{
    struct Situation
    {
        const char* name;
        std::function<CAlert()> make;
    } situations[] = {
        {"new", [] { return CAlert(); }},
        {"room running out",
         []
         {
             CAlert a;
             while (a.get_size() + 12 < a.capacity())
                 a << 'r';
             return a;
         }},
        {"read from its start",
         []
         {
             CAlert a;
             a << 1 << std::string("two");
             a.set_begin();
             return a;
         }},
        {"fewer than four bytes",
         []
         {
             const char three[] = {3, 0x2a, 0};
             return CAlert(three, 3);
         }},
    };
    CAlert inner;
    inner << 7;
    const std::string text(13, 't');
    const std::vector<unsigned char> bytes{1, 2, 3};
    struct Write
    {
        const char* name;
        std::function<void(CAlert&)> counted;
        std::function<void(CAlert&)> field;
    } writes[] = {
        {"char", [](CAlert& a) { a << 'c'; }, [](CAlert& a) { const char v = 'c'; a.set_field(&v); }},
        {"short", [](CAlert& a) { a << short{-3}; }, [](CAlert& a) { const short v = -3; a.set_field(&v); }},
        {"bool", [](CAlert& a) { a << true; }, [](CAlert& a) { const bool v = true; a.set_field(&v); }},
        {"int", [](CAlert& a) { a << 41; }, [](CAlert& a) { const int v = 41; a.set_field(&v); }},
        {"int64", [](CAlert& a) { a << 5LL; }, [](CAlert& a) { const long long v = 5; a.set_field(&v); }},
        {"double", [](CAlert& a) { a << 2.5; }, [](CAlert& a) { const double v = 2.5; a.set_field(&v); }},
        {"float", [](CAlert& a) { a << 0.5f; }, [](CAlert& a) { const float v = 0.5f; a.set_field(&v); }},
        {"text", [&](CAlert& a) { a << text; }, [&](CAlert& a) { a.set_field(&text); }},
        {"bytes", [&](CAlert& a) { a << bytes; }, [&](CAlert& a) { a.set_field(&bytes); }},
        {"nested", [&](CAlert& a) { a << inner; }, [&](CAlert& a) { a.set_field(&inner); }},
        {"itself", [](CAlert& a) { a << a; }, [](CAlert& a) { a.set_field(&a); }},
    };
    for (const Situation& s : situations)
        for (const Write& w : writes)
        {
            SCOPED_TRACE(std::string(s.name) + ", " + w.name);
            CAlert counted = s.make();
            CAlert expected = s.make();
            counted.set_begin();
            expected.set_begin();
            if (std::string(s.name) != "read from its start")
            {
                // The writer stands at the end, as after writing.
                counted.ignore(~0ul);
                expected.ignore(~0ul);
            }
            w.counted(counted);
            w.field(expected);
            expected.set_fields_count(expected.get_fields_count() + 1);
            EXPECT_EQ(hex(counted), hex(expected));
            EXPECT_EQ(counted.get_fields_count(), expected.get_fields_count());
            EXPECT_EQ(counted.capacity(), expected.capacity());
        }
}

// Appending past a few MiB maps the block and grows it by moving its pages:
// the steps and every byte stay as they were, and shrinking, growing again,
// moving and taking the image as a nested one all still hold.
TEST(Alert, AnImageGrownLargeKeepsItsBytesAndItsSteps)
{
    CAlert a;
    const std::string row(97, 'q');
    std::size_t lastCapacity = a.capacity();
    // Each step is the one the growth rule gives for the size then.
    auto checkStep = [&]
    {
        if (a.capacity() == lastCapacity)
            return;
        const std::size_t need = a.get_size();
        const std::size_t step = Library::getAlign(need);
        EXPECT_GT(need, lastCapacity);
        EXPECT_EQ(a.capacity(), need < step ? step : need + step) << need;
        lastCapacity = a.capacity();
    };
    int rows = 0;
    while (a.get_size() < 20000000)
    {
        a << rows;
        checkStep();
        a << row;
        checkStep();
        ++rows;
    }
    EXPECT_GT(a.capacity(), std::size_t{16} << 20);
    const unsigned size = a.get_size();

    CAlert holder;
    holder << std::string("head") << a;
    CAlert moved(std::move(a));
    moved.set_begin();
    for (int i = 0; i < rows; ++i)
    {
        int id = -1;
        std::string text;
        moved >> id >> text;
        ASSERT_EQ(id, i);
        ASSERT_EQ(text, row);
    }
    // Bytes given back and grown over again read as zeros.
    moved.resize(size / 2);
    moved.resize(size);
    const std::string zeros(size - size / 2, '\0');
    EXPECT_EQ(std::memcmp(moved.get_data() + size / 2, zeros.data(), zeros.size()), 0);

    holder.set_begin();
    std::string head;
    holder >> head;
    CAlert taken;
    holder.take_last(taken);
    ASSERT_EQ(taken.get_size(), size);
    EXPECT_EQ(taken.get_fields_count(), static_cast<unsigned>(2 * rows));
    std::string text;
    int id = -1;
    taken >> id >> text;
    EXPECT_EQ(id, 0);
    EXPECT_EQ(text, row);
    taken.clear();
    EXPECT_EQ(taken.capacity(), 8192u);
}

// A reply's head read from head_of, and its body from nested_of, give what
// reading them from a copy of the whole image gives, errors included; and
// check_nested throws exactly when reading the body would.
TEST(Alert, HeadAndBodyOfAReceivedImageReadAsFromAWholeCopy)
{
    CAlert body;
    body << 3 << std::string("rows");
    const std::string bodyHex = hex(body);
    const std::uint32_t bodySize = body.get_size();
    const std::string head = "05000000 06 02000000 6462 06 02000000 666e 03 07000000 03 00000000";
    const struct
    {
        const char* name;
        std::string image;
    } cases[] = {
        {"a reply", head + "08 " + hex(reinterpret_cast<const char*>(&bodySize), 4) + bodyHex},
        {"fields after the body", "06" + head.substr(2) + "08 02000000 abcd 03 09000000"},
        {"a body shorter than a count", head + "08 02000000 abcd"},
        {"a body that is no alert", head + "03 01000000"},
        {"a body past the end", head + "08 09000000 abcd"},
        {"a body length cut short", head + "08 0900"},
        {"no body", head},
        {"a head cut short", "05000000 06 02000000 6462 06 0200"},
        {"a head of another type", "05000000 03 02000000 03 00000000"},
        {"fewer than four bytes", "0600"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<char> bytes = unhex(c.image);
        const unsigned size = static_cast<unsigned>(bytes.size());

        struct Head
        {
            std::string database, function;
            int number = -1, error = -1;
            std::string failure;
            unsigned left = 0;
        };
        auto readHead = [](CAlert& a)
        {
            Head h;
            h.failure = alertError([&] { a >> h.database >> h.function >> h.number >> h.error; });
            h.left = a.get_fields_count();
            return h;
        };
        CAlert whole(bytes.data(), size);
        const Head fromWhole = readHead(whole);
        CAlert headOnly = CAlert::head_of(bytes.data(), size, 4);
        const Head fromHead = readHead(headOnly);
        EXPECT_EQ(fromHead.failure, fromWhole.failure);
        EXPECT_EQ(fromHead.database, fromWhole.database);
        EXPECT_EQ(fromHead.function, fromWhole.function);
        EXPECT_EQ(fromHead.number, fromWhole.number);
        EXPECT_EQ(fromHead.error, fromWhole.error);
        EXPECT_EQ(fromHead.left, fromWhole.left);
        EXPECT_LE(headOnly.get_size(), size);
        if (!fromWhole.failure.empty())
            continue;

        CAlert read;
        const std::string readFailure = alertError([&] { whole >> read; });
        CAlert nested;
        const std::string nestedFailure = alertError([&] { nested = CAlert::nested_of(bytes.data(), size, 4); });
        EXPECT_EQ(nestedFailure, readFailure);
        EXPECT_EQ(alertError([&] { CAlert::check_nested(bytes.data(), size, 4); }), readFailure);
        if (readFailure.empty())
        {
            EXPECT_EQ(hex(nested), hex(read));
            EXPECT_EQ(nested.get_fields_count(), read.get_fields_count());
        }
        // The same nested alert read in place: the same errors and fields.
        CAlert view;
        EXPECT_EQ(alertError([&] { view = CAlert::nested_view(bytes.data(), size, 4); }), readFailure);
        if (readFailure.empty())
        {
            EXPECT_EQ(hex(view), hex(read));
            EXPECT_EQ(view.get_fields_count(), read.get_fields_count());
        }
    }
    // The head of a large reply is a small copy.
    CAlert large;
    large << std::string("db") << std::string("fn") << 1 << 0 << CAlert();
    large << std::string(1 << 20, 'x');
    EXPECT_LT(CAlert::head_of(large.get_data(), large.get_size(), 4).get_size(), 64u);
}

namespace
{
// A received reply: its head, then a body of a text, an int and a page of
// rows, each row a nested alert of an id and a name.
std::vector<char> ReceivedReply(int rows)
{
    CAlert page;
    for (int i = 0; i < rows; ++i)
    {
        CAlert row;
        row << i << "name " + std::to_string(i);
        page << row;
    }
    CAlert body;
    body << std::string("USERS") << rows << page;
    CAlert reply;
    reply << std::string("db") << std::string("GetTable") << 7 << 0 << body;
    return std::vector<char>(reply.get_data(), reply.get_data() + reply.get_size());
}

bool Inside(const char* p, const std::vector<char>& bytes)
{
    const std::less_equal<const char*> le;
    return le(bytes.data(), p) && le(p, bytes.data() + bytes.size());
}

// Reads the body of ReceivedReply: the rows' ids and names joined.
std::string ReadBody(CAlert& body)
{
    std::string table;
    int rows = 0;
    CAlert page;
    body >> table >> rows;
    body.take_last(page);
    std::string out = table;
    while (!page.empty())
    {
        CAlert row;
        page >> row;
        int id = -1;
        std::string name;
        row >> id >> name;
        out += "|" + std::to_string(id) + ":" + name;
    }
    return out;
}
} // namespace

// The body of a received reply read in place: no byte of it is copied, the
// page taken out of it by take_last lies in the received bytes as well and
// stays readable once the body has gone, and reading changes none of the
// received bytes (the next reader of them gets them as they came).
TEST(Alert, ANestedViewReadsTheReceivedBytesInPlaceAndLeavesThemAsTheyCame)
{
    const std::vector<char> bytes = ReceivedReply(300);
    const std::vector<char> received = bytes;
    const unsigned size = static_cast<unsigned>(bytes.size());
    CAlert copied = CAlert::nested_of(bytes.data(), size, 4);
    const std::string expected = ReadBody(copied);

    CAlert page;
    {
        CAlert body = CAlert::nested_view(bytes.data(), size, 4);
        EXPECT_TRUE(Inside(body.get_data(), bytes));
        EXPECT_EQ(body.get_fields_count(), 3u);
        std::string table;
        int rows = 0;
        body >> table >> rows;
        EXPECT_EQ(body.get_fields_count(), 1u);
        body.take_last(page);
        EXPECT_EQ(hex(body), "00000000");
    }
    EXPECT_TRUE(Inside(page.get_data(), bytes));
    EXPECT_EQ(page.get_fields_count(), 300u);
    CAlert first;
    page >> first;
    int id = -1;
    first >> id;
    EXPECT_EQ(id, 0);
    EXPECT_EQ(bytes, received);

    CAlert again = CAlert::nested_view(bytes.data(), size, 4);
    EXPECT_EQ(ReadBody(again), expected);
    EXPECT_EQ(bytes, received);
}

// Whatever writes into an alert read in place, or moves it to another,
// first gives it its own copy: the received bytes never change, the result
// is what the same steps give on a copied body, and the alert stays valid
// once the received bytes are gone.
TEST(Alert, WritingOrMovingANestedViewGivesItItsOwnCopy)
{
    struct Case
    {
        const char* name;
        std::function<void(CAlert&)> step;
    } cases[] = {
        {"a counted field", [](CAlert& a) { a << 5; }},
        {"a text after a read",
         [](CAlert& a)
         {
             std::string t;
             a >> t;
             a << std::string("more");
         }},
        {"a field written inside",
         [](CAlert& a)
         {
             a.set_begin();
             a << 1;
         }},
        {"raw bytes", [](CAlert& a) { a.write("abcd", 4); }},
        {"a binary",
         [](CAlert& a)
         {
             char b[3] = {1, 2, 3};
             a.SetBinary(b, 3);
         }},
        {"cut short", [](CAlert& a) { a.resize(9); }},
        {"made longer", [](CAlert& a) { a.resize(a.get_size() + 3); }},
        {"room reserved",
         [](CAlert& a)
         {
             a.reserve(100);
             a << 2;
         }},
        {"the count set", [](CAlert& a) { a.set_fields_count(9); }},
        {"itself written into itself", [](CAlert& a) { a << a; }},
        {"read into itself",
         [](CAlert& a)
         {
             std::string t;
             int n = 0;
             a >> t >> n >> a;
         }},
        {"a new image",
         [](CAlert& a) {
             a.SetData(std::vector<char>{1, 0, 0, 0, 3, 4, 0, 0, 0});
         }},
        {"cleared",
         [](CAlert& a)
         {
             a.clear();
             a << 8;
         }},
        {"moved out",
         [](CAlert& a)
         {
             CAlert moved(std::move(a));
             a = std::move(moved);
         }},
        {"moved over",
         [](CAlert& a)
         {
             CAlert other;
             other << 1;
             other = std::move(a);
             a = std::move(other);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto bytes = std::make_unique<std::vector<char>>(ReceivedReply(50));
        const std::vector<char> received = *bytes;
        const unsigned size = static_cast<unsigned>(bytes->size());
        CAlert copied = CAlert::nested_of(bytes->data(), size, 4);
        c.step(copied);
        CAlert view = CAlert::nested_view(bytes->data(), size, 4);
        c.step(view);
        EXPECT_FALSE(Inside(view.get_data(), *bytes));
        EXPECT_EQ(*bytes, received);
        // Under the address checker a read of the freed bytes would fail here.
        bytes.reset();
        EXPECT_EQ(hex(view), hex(copied));
        EXPECT_EQ(view.get_fields_count(), copied.get_fields_count());
        view.set_begin();
        copied.set_begin();
        EXPECT_EQ(view.get_field_type(), copied.get_field_type());
    }
}

TEST(Alert, DebugDumpIsNotImplemented)
{
    CAlert a;
    try
    {
        DebugAlertFunc(a, 0);
        FAIL() << "no exception";
    }
    catch (const char* text)
    {
        EXPECT_STREQ(text, "not implemented");
    }
}

TEST(RequestNumber, CountsUpByOneAndNeverRepeatsAcrossThreads)
{
    const std::int32_t first = NextRequestNumber();
    EXPECT_EQ(NextRequestNumber(), first + 1);

    constexpr int threads = 4, each = 2000;
    std::vector<std::vector<std::int32_t>> got(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(
            [&got, t]
            {
                for (int i = 0; i < each; ++i)
                    got[t].push_back(NextRequestNumber());
            });
    for (auto& th : pool)
        th.join();
    std::set<std::int32_t> all;
    for (const auto& v : got)
        all.insert(v.begin(), v.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(threads * each));
    EXPECT_EQ(*all.begin(), first + 2);
    EXPECT_EQ(*all.rbegin(), first + 1 + threads * each);
}
