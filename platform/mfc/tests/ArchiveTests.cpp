// CMemFile, CFile and CArchive: the byte format, round trips, the end of the
// data and the catalog window's saved table state.
#include <afx.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

using Bytes = std::vector<BYTE>;

// What a storing archive over a growing memory file wrote.
Bytes Store(const std::function<void(CArchive&)>& write)
{
    // Declared outside the inner block so that it outlives the archive writing into it. Close
    // empties the archive's buffer into the file; before that the length would be too small.
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        write(ar);
        ar.Close();
    }
    // Taken before Detach, which leaves the file with length zero.
    const UINT length = static_cast<UINT>(file.GetLength());
    // From here on the block belongs to this function, which copies it and releases it with free,
    // the counterpart of the file's own allocation.
    BYTE* block = file.Detach();
    Bytes out(block, block + length);
    std::free(block);
    return out;
}

// A loading archive over the bytes (the caller's block, not copied).
void Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    // Given without a growth step, the block is the file's contents from the start. The archive is
    // declared after the file and so is destroyed before it, also when read throws.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, 4096);
    read(ar);
}

// The cause of the archive exception the call threw, -1 when none.
int ArchiveCause(const std::function<void()>& call)
{
    // The library throws pointers to exception objects, so the cause is read before Delete
    // releases the object. Other exception types pass through to the test.
    try
    {
        call();
    }
    catch (CArchiveException* e)
    {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

TEST(CArchiveFormat, ScalarsAreLittleEndianOfTheirHomeSize)
{
    const Bytes bytes = Store(
        [](CArchive& ar)
        {
            // The sizes are 1+1+1+1+2+2+4+4+8+8+4+8, together 44 bytes. A bool takes one byte and
            // the plain 7, an int, takes four; -2 as a short becomes FE FF and 1.5f becomes 00 00
            // C0 3F.
            ar << static_cast<BYTE>(0xAB) << true << false << 'x' << static_cast<short>(-2) << static_cast<WORD>(0x1234)
               << 7 << static_cast<UINT>(0xDEADBEEF) << static_cast<LONGLONG>(-3) << static_cast<ULONGLONG>(1) << 1.5f
               << 2.0;
        });
    const Bytes expected = {
        0xAB, 0x01, 0x00, 'x',  0xFE, 0xFF, 0x34, 0x12, 0x07, 0x00, 0x00, 0x00, 0xEF, 0xBE, 0xAD,
        0xDE, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,
    };
    EXPECT_EQ(expected, bytes);
}

TEST(CArchiveFormat, ScalarsRoundTrip)
{
    const Bytes bytes = Store(
        [](CArchive& ar)
        {
            // Mostly values at the edge of their type, where a wrong width or sign would show. The
            // smallest int is written as a subtraction because 2147483648 does not fit an int
            // literal.
            ar << static_cast<BYTE>(200) << true << static_cast<short>(-32768) << static_cast<WORD>(65535)
               << static_cast<int>(-2147483647 - 1) << static_cast<UINT>(4294967295u)
               << static_cast<LONGLONG>(-9000000000LL) << 3.25;
        });
    Load(bytes,
         [](CArchive& ar)
         {
             BYTE b = 0;
             bool f = false;
             short s = 0;
             WORD w = 0;
             int i = 0;
             UINT u = 0;
             LONGLONG l = 0;
             double d = 0;
             // The reading order and the types must repeat the writing exactly, since the bytes
             // carry neither type nor separator.
             ar >> b >> f >> s >> w >> i >> u >> l >> d;
             EXPECT_EQ(200, b);
             EXPECT_TRUE(f);
             EXPECT_EQ(-32768, s);
             EXPECT_EQ(65535, w);
             EXPECT_EQ(-2147483647 - 1, i);
             EXPECT_EQ(4294967295u, u);
             EXPECT_EQ(-9000000000LL, l);
             EXPECT_EQ(3.25, d);
         });
}

// A string length and the bytes expected in front of that many characters.
struct StringLengthCase
{
    int length;
    Bytes prefix;
};

TEST(CArchiveFormat, StringLengthPrefixes)
{
    // Lengths up to 254 take one byte. From 255 on, 0xFF announces a 16-bit length, and from
    // 0xFFFE on, 0xFF 0xFFFF announces a 32-bit one: 70000 is 0x00011170 and is stored as 70 11 01
    // 00. 0xFFFE cannot be a 16-bit length because that value marks a wide string.
    const StringLengthCase cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const StringLengthCase& c : cases)
    {
        CString text('\xE6', c.length);
        const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        // Prefix plus one byte per character and no terminator. It is an assertion because the
        // next line takes the prefix out of the bytes and needs them to be there.
        ASSERT_EQ(c.prefix.size() + static_cast<std::size_t>(c.length), bytes.size()) << c.length;
        EXPECT_EQ(c.prefix, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size()))) << c.length;
        Load(bytes,
             [&](CArchive& ar)
             {
                 CString back;
                 ar >> back;
                 EXPECT_TRUE(back == text) << c.length;
             });
    }
}

TEST(CArchiveFormat, StringsRoundTripWithCyrillicAndEmpty)
{
    const Bytes bytes = Store([](CArchive& ar) { ar << CString("\xD4\xE8\xF0\xEC\xFB") << CString() << "plain"; });
    Load(bytes,
         [](CArchive& ar)
         {
             // The first two start with text, so reading the empty string has to clear its target
             // rather than leave it alone.
             CString a("x"), b("y"), c;
             ar >> a >> b >> c;
             EXPECT_STREQ("\xD4\xE8\xF0\xEC\xFB", a);
             EXPECT_STREQ("", b);
             EXPECT_STREQ("plain", c);
         });
}

// The length counts UTF-16 units, so 3 stands for six bytes. U+041C, U+0438 and U+0433 become the
// single bytes CC, E8 and E3.
TEST(CArchiveFormat, WideStringIsReadInCodePage1251)
{
    // 0xFF 0xFFFE announces UTF-16; then the length 3 and "Миг".
    const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 0x1C, 0x04, 0x38, 0x04, 0x33, 0x04};
    Load(bytes,
         [](CArchive& ar)
         {
             CString s;
             ar >> s;
             EXPECT_STREQ("\xCC\xE8\xE3", s);
         });
}

// The saved layout of a catalog window: version 101, the title as a 32-bit
// length and its characters, then the table state (filters, conditional
// formatting, sort fields), every integer 32-bit little-endian.
TEST(CArchiveGolden, CatalogTableState)
{
    const CString title("\xD4\xE8\xF0\xEC\xFB #2");
    // The elements after the three letters are zero, which gives the 253 zero bytes expected
    // below.
    BYTE value[256] = {'A', 'B', 'C'};
    const Bytes bytes = Store(
        [&](CArchive& ar)
        {
            // An int literal goes out as four bytes, so the literal's type decides the format
            // here: 101 becomes 65 00 00 00.
            ar << 101;
            // The title is not stored with the string operator, which would put the single byte 08
            // in front of it. Length and characters are written separately to get a 32-bit length,
            // 08 00 00 00.
            ar << title.GetLength();
            ar.Write(title.GetString(), static_cast<UINT>(title.GetLength()));
            // One filter: type, field, enabled, or-logic, condition count, and a
            // type-0 condition: compare type, value length, the value bytes.
            ar << 1u << 0u << 3u << 1u << 0u << 1u;
            // The 256 has to equal sizeof value, because a reader takes the number of bytes to
            // follow from it.
            ar << 0u << 2u << 256u;
            ar.Write(value, sizeof value);
            // One formatting: type, field, enabled, condition count; a type-1
            // condition (compare type, data-source index) and its settings.
            ar << 1u << 1u << 2u << 1u << 1u;
            ar << 1u << 4u << 7u;
            ar << 0x00FFFFFFu << 0x000000FFu << 0x00800000u << 0x00FFFFFFu;
            // Signed values are stored in two's complement: -11 becomes F5 FF FF FF, and 700,
            // which is 0x02BC, becomes BC 02 00 00.
            ar << -11 << 0 << 0 << 0 << 700;
            // Without the casts each of these would be an int and take four bytes instead of one.
            ar << static_cast<BYTE>(0) << static_cast<BYTE>(1) << static_cast<BYTE>(0) << static_cast<BYTE>(204)
               << static_cast<BYTE>(0) << static_cast<BYTE>(0) << static_cast<BYTE>(0) << static_cast<BYTE>(0);
            ar << 5u;
            ar.Write("Arial", 5);
            // One byte, unlike the 32-bit enabled fields above, which are written as unsigned
            // numbers.
            ar << true;
            // One sort field: column and direction.
            ar << 1u << 3u << 1u;
        });

    Bytes expected = {
        0x65, 0x00, 0x00, 0x00,                                                 // version 101
        0x08, 0x00, 0x00, 0x00, 0xD4, 0xE8, 0xF0, 0xEC, 0xFB, 0x20, 0x23, 0x32, // title
        0x01, 0x00, 0x00, 0x00,                                                 // filter count
        0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // type, field, enabled
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,                         // or-logic, conditions
        0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, // condition 0, compare, 256
    };
    expected.push_back('A');
    expected.push_back('B');
    expected.push_back('C');
    // 256 bytes of value less the three letters.
    expected.insert(expected.end(), 253, 0x00);
    const Bytes rest = {
        0x01, 0x00, 0x00, 0x00,                                                 // formatting count
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // type, field, enabled
        0x01, 0x00, 0x00, 0x00,                                                 // conditions
        0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, // condition 1, compare, source
        0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00,                         // back, fore
        0x00, 0x00, 0x80, 0x00, 0xFF, 0xFF, 0xFF, 0x00,                         // selected back, fore
        0xF5, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // height -11, width, escapement
        0x00, 0x00, 0x00, 0x00, 0xBC, 0x02, 0x00, 0x00,                         // orientation, weight 700
        0x00, 0x01, 0x00, 0xCC, 0x00, 0x00, 0x00, 0x00,                         // italic .. pitch and family
        0x05, 0x00, 0x00, 0x00, 'A',  'r',  'i',  'a',  'l',                    // face name
        0x01,                                                                   // applies to the row
        0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // sort count, column, direction
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(expected, bytes);

    // And the reader's side: version, title, then the archive stands at the
    // table state.
    Load(bytes,
         [&](CArchive& ar)
         {
             int version = 0;
             int length = 0;
             ar >> version >> length;
             EXPECT_EQ(101, version);
             // An assertion, since the buffer below holds exactly eight characters: five Cyrillic
             // ones, a space, "#" and "2".
             ASSERT_EQ(8, length);
             char text[8];
             EXPECT_EQ(8u, ar.Read(text, 8));
             // The characters come without a terminator, so the length has to be passed along.
             EXPECT_EQ(title, CString(text, 8));
             UINT filters = 0;
             // Stands at the filter count only if exactly 4 + 4 + 8 bytes were consumed before it.
             ar >> filters;
             EXPECT_EQ(1u, filters);
         });
}

// Data that ends too early and the read that has to notice it; name labels the case when the check
// fails.
struct TruncatedCase
{
    const char* name;
    Bytes data;
    std::function<void(CArchive&)> read;
};

// Fixed-size values, strings and raw reads all have to report the end of the data with the same
// cause, whether it falls inside a value, inside a length or before the first byte.
TEST(CArchiveEnd, ReadingPastTheEndThrowsEndOfFile)
{
    const TruncatedCase cases[] = {
        {"int from three bytes",
         {1, 2, 3},
         [](CArchive& ar)
         {
             int v;
             ar >> v;
         }},
        {"double from seven bytes",
         {1, 2, 3, 4, 5, 6, 7},
         [](CArchive& ar)
         {
             double v;
             ar >> v;
         }},
        {"second value missing",
         {1, 0, 0, 0},
         [](CArchive& ar)
         {
             // The four bytes satisfy a; only b runs into the end.
             int a, b;
             ar >> a >> b;
         }},
        {"string shorter than its length",
         {10, 'a', 'b', 'c', 'd'},
         [](CArchive& ar)
         {
             // The length byte promises ten characters and four follow.
             CString s;
             ar >> s;
         }},
        {"string length cut",
         {0xFF, 0x34},
         [](CArchive& ar)
         {
             // 0xFF announces a 16-bit length of which only one byte is there.
             CString s;
             ar >> s;
         }},
        {"wide string cut",
         {0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42},
         [](CArchive& ar)
         {
             // Two UTF-16 units need four bytes, and three are left after the length.
             CString s;
             ar >> s;
         }},
        {"claimed length far beyond the data",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'x'},
         [](CArchive& ar)
         {
             // The length grows through all its forms, 0xFF, 0xFFFF and 0xFFFFFFFF, to a 64-bit
             // 0x7FFFFFFFFFFFFFFF with a single character behind it. The answer has to be the end
             // of the data and not a failed attempt to reserve that much memory.
             CString s;
             ar >> s;
         }},
        {"empty archive",
         {},
         [](CArchive& ar)
         {
             BYTE b;
             ar >> b;
         }},
        {"EnsureRead short",
         {1, 2},
         [](CArchive& ar)
         {
             char buffer[3];
             // EnsureRead insists on the full count and throws, where Read would answer 2.
             ar.EnsureRead(buffer, 3);
         }},
    };
    for (const TruncatedCase& c : cases)
    {
        EXPECT_EQ(CArchiveException::endOfFile, ArchiveCause([&] { Load(c.data, c.read); })) << c.name;
    }
}

// Read reports a short count instead of throwing: three of the eight bytes asked for, then zero at
// the end. Callers who need all of them must compare the count.
TEST(CArchiveEnd, RawReadAnswersWhatIsThere)
{
    Load({1, 2, 3},
         [](CArchive& ar)
         {
             char buffer[8] = {};
             EXPECT_EQ(3u, ar.Read(buffer, sizeof buffer));
             EXPECT_EQ(0u, ar.Read(buffer, sizeof buffer));
         });
}

TEST(CArchiveModes, StoringIntoALoadingArchiveAndTheReverseThrow)
{
    // The direction is checked before the data: the archive is empty, yet the cause is readOnly
    // and not endOfFile.
    EXPECT_EQ(CArchiveException::readOnly, ArchiveCause([] { Load({}, [](CArchive& ar) { ar << 1; }); }));
    EXPECT_EQ(CArchiveException::writeOnly, ArchiveCause(
                                                []
                                                {
                                                    Store(
                                                        [](CArchive& ar)
                                                        {
                                                            int v;
                                                            ar >> v;
                                                        });
                                                }));
    // No value is read through this archive, so an empty file is enough to ask it for its mode and
    // its file.
    CMemFile file;
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(ar.IsLoading());
    EXPECT_FALSE(ar.IsStoring());
    EXPECT_EQ(&file, ar.GetFile());
}

TEST(CArchiveBuffer, ACallersBufferBelowTheSmallestSizeIsRefused)
{
    // The archive never works with fewer than 16 bytes; it must not take a
    // smaller buffer of the caller's for that many.
    CMemFile file;
    BYTE small[8] = {};
    bool thrown = false;
    try
    {
        // The constructor itself throws, so no archive comes into being and nothing is written to
        // the file.
        CArchive ar(&file, CArchive::store, sizeof small, small);
    }
    catch (CInvalidArgException* e)
    {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);

    // Exactly the smallest size, which is accepted.
    BYTE room[16] = {};
    {
        CArchive ar(&file, CArchive::store, sizeof room, room);
        // There is no Close here: the end of the block destroys the archive, and that writes the
        // four buffered bytes to the file checked below.
        ar << 5;
    }
    EXPECT_EQ(4u, file.GetLength());
}

TEST(CArchiveBuffer, LargeWritesAndReadsCrossTheBuffer)
{
    std::vector<BYTE> big(10000);
    for (std::size_t i = 0; i < big.size(); ++i)
    {
        // The cast keeps the low byte, so the values wrap: i = 36 gives 252 and i = 37 gives 259 -
        // 256 = 3.
        big[i] = static_cast<BYTE>(i * 7);
    }
    const Bytes bytes = Store(
        [&](CArchive& ar)
        {
            // Four bytes ahead of the block make it start in the middle of the 4096-byte buffer,
            // so the 10000 bytes begin in a partly filled buffer and run over its end more than
            // once.
            ar << 1;
            ar.Write(big.data(), static_cast<UINT>(big.size()));
            for (int i = 0; i < 2000; ++i)
            {
                ar << i;
            }
        });
    // 4 bytes for the first int, 10000 for the block and 2000 ints of 4 bytes, together 18004.
    ASSERT_EQ(4u + big.size() + 8000u, bytes.size());
    Load(bytes,
         [&](CArchive& ar)
         {
             int first = 0;
             ar >> first;
             std::vector<BYTE> back(big.size());
             EXPECT_EQ(static_cast<UINT>(big.size()), ar.Read(back.data(), static_cast<UINT>(back.size())));
             EXPECT_EQ(big, back);
             for (int i = 0; i < 2000; ++i)
             {
                 // Preset to a value that is never stored, so a read that leaves v untouched
                 // cannot pass for the 0 of the first round.
                 int v = -1;
                 ar >> v;
                 ASSERT_EQ(i, v);
             }
         });
}

// A loading archive fills its buffer with more than was asked for. Close has to move the file back
// by the unread part, so that whoever reads the file next continues right after the last value
// taken from the archive.
TEST(CArchiveBuffer, CloseGivesBackWhatWasReadAhead)
{
    Bytes data(100, 0);
    // The low byte of the int at offset 4, which the direct read from the file must find as 9.
    data[4] = 9;
    CMemFile file(data.data(), static_cast<UINT>(data.size()));
    {
        CArchive ar(&file, CArchive::load);
        int v = 0;
        ar >> v;
        ar.Close();
    }
    EXPECT_EQ(4u, file.GetPosition());
    int next = 0;
    EXPECT_EQ(4u, file.Read(&next, 4));
    EXPECT_EQ(9, next);
}

TEST(CArchiveFile, RoundTripThroughAFileOnDisk)
{
    // An array and not a pointer to a literal, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/mfc-archive-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string path = std::string(folder) + "/state.dat";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // Declared after the file, so it is destroyed first and can still write out its buffer
        // before the file closes.
        CArchive ar(&file, CArchive::store);
        ar << 42 << CString("\xC4\xE0");
    }
    {
        CFile file(path.c_str(), CFile::modeRead);
        // Four bytes for the int, one for the string's length and two for its characters.
        EXPECT_EQ(7u, file.GetLength());
        CArchive ar(&file, CArchive::load);
        int v = 0;
        CString s;
        ar >> v >> s;
        EXPECT_EQ(42, v);
        EXPECT_STREQ("\xC4\xE0", s);
    }
    CFileException error;
    CFile missing;
    // Open answers FALSE and fills in the error object, so no exception has to be caught for a
    // missing file.
    EXPECT_FALSE(missing.Open((std::string(folder) + "/none.dat").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    // The file goes first, since rmdir removes only an empty folder.
    unlink(path.c_str());
    rmdir(folder);
}

TEST(CMemFileTest, GrowsSeeksAndDetaches)
{
    CMemFile file(16);
    const char text[] = "0123456789";
    for (int i = 0; i < 5; ++i)
    {
        // Five times ten bytes with a growth step of 16, so the block has to grow several times
        // and keep its contents.
        file.Write(text, 10);
    }
    EXPECT_EQ(50u, file.GetLength());
    EXPECT_EQ(50u, file.GetPosition());
    EXPECT_EQ(12u, file.Seek(12, CFile::begin));
    char got[4] = {};
    EXPECT_EQ(3u, file.Read(got, 3));
    // Byte n holds the digit n modulo 10, so reading from position 12 gives 2, 3 and 4.
    EXPECT_STREQ("234", got);
    EXPECT_EQ(45u, file.Seek(-5, CFile::end));
    // Five bytes are left behind position 45: one call gets four and the other gets one, and the
    // sum does not depend on which is evaluated first.
    EXPECT_EQ(5u, file.Read(got, 4) + file.Read(got, 4));
    // A write past the end leaves zero bytes between.
    file.Seek(60, CFile::begin);
    file.Write("x", 1);
    EXPECT_EQ(61u, file.GetLength());
    // Cuts off the end where the position stands, so the position moves back from 61 to 20 as
    // well.
    file.SetLength(20);
    EXPECT_EQ(20u, file.GetLength());
    EXPECT_EQ(20u, file.GetPosition());
    BYTE* block = file.Detach();
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0, std::memcmp(block, "01234567890123456789", 20));
    std::free(block);
    EXPECT_EQ(0u, file.GetLength());
    // Before the start, and so far forward that the sum would overflow.
    file.Write("abc", 3);
    // With three bytes in the file, -4 from the end would be position -1. A refused seek has to
    // leave the position at 3.
    for (const LONGLONG offset : {LONGLONG(-4), std::numeric_limits<LONGLONG>::max()})
    {
        bool thrown = false;
        try
        {
            file.Seek(offset, CFile::end);
        }
        catch (CFileException* e)
        {
            thrown = e->m_cause == CFileException::badSeek;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << offset;
        EXPECT_EQ(3u, file.GetPosition()) << offset;
    }
}

TEST(CMemFileTest, AFixedBufferIsTheContentsAndDoesNotGrow)
{
    BYTE data[4] = {1, 2, 3, 4};
    CMemFile file;
    // Without a growth step all four bytes count as contents and the array sets the limit for
    // writing.
    file.Attach(data, sizeof data);
    EXPECT_EQ(4u, file.GetLength());
    file.Seek(2, CFile::begin);
    file.Write("\x09", 1);
    // The write went straight into the caller's array; there is no copy between.
    EXPECT_EQ(9, data[2]);
    bool thrown = false;
    try
    {
        // The position is 3, so three more bytes would need six where four are available.
        file.Write("abc", 3);
    }
    catch (CMemoryException* e)
    {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // Detaching hands the caller's own buffer back, never freed here.
    EXPECT_EQ(data, file.Detach());
}

TEST(CMemFileTest, AttachedGrowingBufferIsTakenOver)
{
    // The block must come from malloc, because the file takes it over, may reallocate it and frees
    // it in the end.
    BYTE* room = static_cast<BYTE*>(std::malloc(8));
    CMemFile file(room, 8, 8);
    // With a growth step the block is room to write in and not contents, so the length starts at
    // zero.
    EXPECT_EQ(0u, file.GetLength());
    // Ten bytes do not fit into the eight, so the block has to grow, and room must not be used
    // after this line.
    file.Write("0123456789", 10);
    EXPECT_EQ(10u, file.GetLength());
    // Freed by the file.
}

} // namespace
