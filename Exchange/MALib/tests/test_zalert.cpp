/*
 * Checks that alerts survive compression and that bad compressed data is turned away, at three
 * levels. The zlib helpers are called directly with buffers and claimed sizes; ZAlert::Deflate and
 * ZAlert::Inflate rewrite an alert in place and keep its flags byte in step; CThreadCompress and
 * CThreadDeCompress carry a series of alerts as pairs of flags byte and alert field inside one
 * larger alert. Most checks compare whole byte images, so a change in layout shows up as well as a
 * change in values. An alert has a read position, so tests that build or read one rewind it with
 * set_begin before handing it on.
 */
#include "ZAlert.h"

#include "Inflate.h"
#include "WireLimits.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using Library::Thread::CThreadCompress;
using Library::Thread::CThreadDeCompress;

namespace
{

std::string image(const CAlert& a)
{
    // The length is passed explicitly because the image contains zero bytes; a plain C-string copy
    // would stop at the first one.
    return std::string(a.get_data(), a.get_size());
}

// An alert of many repeated text fields: compresses well.
CAlert largeAlert(int fields, const std::string& text)
{
    CAlert a;
    for (int i = 0; i < fields; ++i)
        a << text;
    return a;
}

// A compressed alert written by hand: stated size and raw stream bytes.
CAlert compressedForm(int statedSize, const std::string& stream)
{
    CAlert a;
    a << statedSize;
    // The stream goes in as raw bytes under the type FT_ALERT, so the field count is raised by
    // hand on the next line. The rewind after it lets Inflate start at the stated size.
    a.set_field(stream.data(), CAlert::FT_ALERT, static_cast<unsigned>(stream.size()));
    a.set_fields_count(a.get_fields_count() + 1);
    a.set_begin();
    return a;
}

std::string zlibStream(const std::string& data)
{
    // compressBound gives the worst-case length, so the call has room for whatever it produces.
    // compress then overwrites size with the length really used, and the string is cut to it;
    // without the cut, trailing zero bytes would count as part of the stream.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    EXPECT_EQ(
        compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size()),
        Z_OK);
    out.resize(size);
    return out;
}

// Gives the text of the runtime_error, or an empty string when Inflate returns normally, so a
// missing exception fails the comparison with "Inflate error!". flags is a reference because
// callers also check what Inflate left in it after throwing.
std::string inflateError(CAlert& a, unsigned char& flags)
{
    try
    {
        ZAlert::Inflate(a, flags);
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "";
}

} // namespace

TEST(ZAlert, EmptyAlertStaysUncompressed)
{
    CAlert a;
    unsigned char flags = 0;
    ZAlert::Deflate(a, flags);
    EXPECT_EQ(flags, 0);
    // An empty alert still has an image of four zero bytes. Later tests use the same image to
    // recognise an alert that was emptied after an error.
    EXPECT_EQ(image(a), std::string(4, '\0'));
}

TEST(ZAlert, DeflateThenInflateGivesTheIdenticalImage)
{
    CAlert a = largeAlert(1000, "a text repeated a thousand times");
    const std::string original = image(a);
    unsigned char flags = 0x01; // a bit of the caller's, left alone

    ZAlert::Deflate(a, flags);
    // 0x01 becomes 0x03: Deflate adds the COMPRESSED bit, 0x02, and keeps the caller's bit.
    // Inflate below takes it back to 0x01.
    EXPECT_EQ(flags, 0x03);
    EXPECT_LT(a.get_size(), original.size());
    EXPECT_EQ(a.get_fields_count(), 2u);

    // The compressed form: the stated size, then the zlib stream.
    a.set_begin();
    int stated = 0;
    // Reading the size moves on to the next field, which is why the type asked for below is that
    // of the stream. The second set_begin undoes this move, as Inflate reads from the current
    // position.
    a.get_field(&stated);
    EXPECT_EQ(stated, static_cast<int>(original.size()));
    EXPECT_EQ(a.get_field_type(), CAlert::FT_ALERT);
    a.set_begin();

    ZAlert::Inflate(a, flags);
    EXPECT_EQ(flags, 0x01);
    EXPECT_EQ(image(a), original);
    EXPECT_EQ(a.get_fields_count(), 1000u);
    std::string first;
    // There is no set_begin before this read: Inflate has to leave the restored alert positioned
    // at its first field.
    a >> first;
    EXPECT_EQ(first, "a text repeated a thousand times");
}

TEST(ZAlert, LargeAlertRoundTrip)
{
    // Several MiB, mixed content: the image comes back byte for byte.
    CAlert a;
    std::vector<unsigned char> block(300000);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>((i * 7919) >> 5);
    // Twenty rounds of four field types, with 300,000 bytes of block in each, make about 6 MB.
    for (int i = 0; i < 20; ++i)
        a << i << std::string(1000 + i, static_cast<char>('a' + i)) << block << 0.5 * i;
    const std::string original = image(a);
    unsigned char flags = 0;
    ZAlert::Deflate(a, flags);
    ASSERT_EQ(flags, ZAlert::COMPRESSED);
    a.set_begin();
    ZAlert::Inflate(a, flags);
    EXPECT_EQ(flags, 0);
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of binary data.
    EXPECT_TRUE(image(a) == original);
}

TEST(ZAlert, InflateWithoutTheFlagChangesNothing)
{
    CAlert a = largeAlert(10, "x");
    const std::string original = image(a);
    unsigned char flags = 0x01;
    ZAlert::Inflate(a, flags);
    EXPECT_EQ(flags, 0x01);
    EXPECT_EQ(image(a), original);
}

// One way to spoil a compressed alert. alter receives the sound stream and returns the one to use;
// the cases about the stated size return it unchanged, so that the claim is the sole thing wrong.
struct BadStream
{
    const char* name;
    int statedSize;
    std::function<std::string(const std::string& stream)> alter;
};

TEST(ZAlert, DamagedStreamsGiveInflateError)
{
    CAlert big = largeAlert(200, "some text to compress");
    const std::string original = image(big);
    const int size = static_cast<int>(original.size());
    const std::string stream = zlibStream(original);

    // The cases fail at different points. Cutting six bytes removes the four-byte checksum that
    // ends a zlib stream and two bytes before it, while size - 1 leaves a sound stream that yields
    // one byte more than was claimed.
    const BadStream cases[] = {
        {"altered in the middle", size,
         [](const std::string& s)
         {
             std::string t = s;
             for (std::size_t i = t.size() / 2; i < t.size() / 2 + 4; ++i)
                 t[i] = static_cast<char>(t[i] ^ 0x5a);
             return t;
         }},
        {"cut short", size, [](const std::string& s) { return s.substr(0, s.size() - 6); }},
        {"bad header", size, [](const std::string& s) { return "\x01\x02" + s.substr(2); }},
        {"larger than stated", size - 1, [](const std::string& s) { return s; }},
        {"stated size negative", -1, [](const std::string& s) { return s; }},
        {"stated size past the bound", static_cast<int>(Wire::MaxInflatedSize + 1u),
         [](const std::string& s) { return s; }},
        {"stated size far past the bound", 0x7fffffff, [](const std::string& s) { return s; }},
    };
    for (const BadStream& c : cases)
    {
        CAlert a = compressedForm(c.statedSize, c.alter(stream));
        // Starts at 0x03 and must end at 0x01: the COMPRESSED bit is cleared even when Inflate
        // throws, which matches the alert being left empty and no longer compressed.
        unsigned char flags = ZAlert::COMPRESSED | 0x01;
        EXPECT_EQ(inflateError(a, flags), "Inflate error!") << c.name;
        EXPECT_EQ(flags, 0x01) << c.name;
        EXPECT_TRUE(a.empty()) << c.name;
        EXPECT_EQ(image(a), std::string(4, '\0')) << c.name;
    }
}

TEST(ZAlert, DeflatedBytesAlteredGiveInflateErrorAndAnEmptyAlert)
{
    CAlert a = largeAlert(1000, "repeated text field");
    unsigned char flags = 0;
    ZAlert::Deflate(a, flags);
    ASSERT_EQ(flags, ZAlert::COMPRESSED);
    std::vector<char> bytes(a.get_data(), a.get_data() + a.get_size());
    // Inverting eight bytes in the middle hits the stream, since the stated size sits at the
    // front. The length stays the same, so the alert can still be built from the bytes and the
    // damage is met in Inflate.
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 8; ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    CAlert damaged(bytes.data(), static_cast<unsigned>(bytes.size()));
    EXPECT_EQ(inflateError(damaged, flags), "Inflate error!");
    EXPECT_EQ(flags, 0);
    EXPECT_TRUE(damaged.empty());
    EXPECT_EQ(damaged.get_size(), 4u);
}

TEST(ZAlert, StatedSizeLargerThanTheStreamYieldsIsAnInflateError)
{
    // The stated size is a claim: nothing is made up to fill it.
    CAlert inner;
    inner << 7;
    const std::string original = image(inner);
    // The stream is sound and complete but ends three bytes before the claim is met.
    CAlert a = compressedForm(static_cast<int>(original.size()) + 3, zlibStream(original));
    unsigned char flags = ZAlert::COMPRESSED;
    EXPECT_EQ(inflateError(a, flags), "Inflate error!");
    EXPECT_TRUE(a.empty());
}

TEST(ZAlert, ClaimsBeyondWhatTheStreamCanProduceAreInflateErrors)
{
    // The start of a stream of a billion zero bytes, cut to 26 bytes, that
    // claims the billion; and a 100-byte stream that claims 2^30.
    const std::string zeros = zlibStream(std::string(1 << 20, '\0'));
    const struct
    {
        const char* name;
        int statedSize;
        std::string stream;
    } cases[] = {
        {"26 bytes claiming 1,000,000,000", 1000000000, zeros.substr(0, 26)},
        {"100 bytes claiming 2^30", 1 << 30, zeros.substr(0, 100)},
    };
    for (const auto& c : cases)
    {
        CAlert a = compressedForm(c.statedSize, c.stream);
        unsigned char flags = ZAlert::COMPRESSED;
        EXPECT_EQ(inflateError(a, flags), "Inflate error!") << c.name;
        EXPECT_TRUE(a.empty()) << c.name;
    }
}

TEST(InflateClaimed, RefusesClaimsPastTheBoundsAndTakesExactClaimsOnly)
{
    // Filled beforehand so that the check for an empty vector proves that a refusal clears old
    // contents.
    std::vector<char> out(10, 'x');
    const std::string zeros = zlibStream(std::string(1 << 20, '\0'));
    EXPECT_FALSE(zlib::InflateClaimed(zeros.data(), 26, 1000000000, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(zlib::InflateClaimed(zeros.data(), 100, std::size_t(1) << 30, out));
    // Exactly the most 100 bytes can produce is a claim that is tried (the
    // cut stream then fails); one byte more is refused outright.
    EXPECT_EQ(zlib::MostInflatedFrom(100), 103200u);
    EXPECT_FALSE(zlib::InflateClaimed(zeros.data(), 100, 103201, out));
    EXPECT_FALSE(zlib::InflateClaimed(zeros.data(), 100, 103200, out));
    // The stream is whole here, so the claim is what fails. Adding a std::size_t one does the sum
    // in that type, so it cannot wrap in a narrower one.
    EXPECT_FALSE(zlib::InflateClaimed(zeros.data(), zeros.size(), Wire::MaxInflatedSize + std::size_t(1), out));

    // The whole stream inflates to exactly its size, and to no other.
    EXPECT_TRUE(zlib::InflateClaimed(zeros.data(), zeros.size(), 1 << 20, out));
    EXPECT_EQ(out, std::vector<char>(1 << 20, '\0'));
    // out still holds the 1048576 bytes of the successful call, so finding it empty afterwards
    // shows that a failed call discards them. Claims of 1048575 and 1048577 both fail.
    EXPECT_FALSE(zlib::InflateClaimed(zeros.data(), zeros.size(), (1 << 20) - 1, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(zlib::InflateClaimed(zeros.data(), zeros.size(), (1 << 20) + 1, out));

    // An empty image has a stream of its own.
    const std::string empty = zlibStream("");
    EXPECT_TRUE(zlib::InflateClaimed(empty.data(), empty.size(), 0, out));
    EXPECT_TRUE(out.empty());
    // No input at all is not a finished stream, so even a claim of zero bytes fails. CZlibInflate
    // differs: it accepts an empty input, as ZlibWrappers checks.
    EXPECT_FALSE(zlib::InflateClaimed(nullptr, 0, 0, out));
}

// Guards the ratio limit from the other side: if it were set below what zlib really reaches,
// honest data would be refused. The 64 MiB must also stay within Wire::MaxInflatedSize for this to
// pass.
TEST(InflateClaimed, TheBestCompressionZlibCanDoStaysWithinTheRatio)
{
    // 64 MiB of one byte at the highest level: about 1030 to 1.
    const std::string data(64u << 20, 'z');
    uLongf size = compressBound(data.size());
    std::string stream(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                        data.size(), Z_BEST_COMPRESSION),
              Z_OK);
    stream.resize(size);
    EXPECT_GT(data.size(), 1000 * stream.size());
    std::vector<char> out;
    ASSERT_TRUE(zlib::InflateClaimed(stream.data(), stream.size(), data.size(), out));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin(), data.end()));
}

TEST(InflateClaimed, LargeImagesGrowAcrossManySlices)
{
    CAlert a;
    std::vector<unsigned char> block(3 << 20);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    a << block;
    const std::string original = image(a);
    const std::string stream = zlibStream(original);
    std::vector<char> out;
    ASSERT_TRUE(zlib::InflateClaimed(stream.data(), stream.size(), original.size(), out));
    EXPECT_TRUE(std::string(out.data(), out.size()) == original);
}

TEST(ZAlert, MalformedCompressedAlertGivesTheTypeError)
{
    CAlert a;
    a << std::string("not compressed");
    a.set_begin();
    unsigned char flags = ZAlert::COMPRESSED;
    try
    {
        ZAlert::Inflate(a, flags);
        FAIL() << "no exception";
    }
    catch (const CAlertException& e)
    {
        // The first field is a text, type 6, where Inflate needs the stated size, type 3. This
        // error keeps its own exception and message instead of becoming "Inflate error!", yet the
        // COMPRESSED bit is cleared all the same.
        EXPECT_STREQ(e.what(), "invalid field type: get[6]need[3];");
    }
    EXPECT_EQ(flags, 0);
}

TEST(ZAlert, ZlibWrappers)
{
    const std::string data(5000, 'q');
    // The area is as large as the input, so Deflate succeeds only if the result is no longer than
    // the data itself.
    std::vector<char> area(data.size());
    zlib::CZlibDeflate deflater(area.data(), area.size());
    ASSERT_TRUE(deflater.Deflate(data.data(), data.size()));
    ASSERT_LT(deflater.size(), data.size());

    std::vector<char> out(data.size());
    zlib::CZlibInflate inflater(out.data(), out.size());
    EXPECT_TRUE(inflater.Inflate(area.data(), deflater.size()));
    EXPECT_EQ(std::string(out.data(), out.size()), data);

    // Output area one byte short: the stream does not end within it.
    std::vector<char> small(data.size() - 1);
    zlib::CZlibInflate tooSmall(small.data(), small.size());
    EXPECT_FALSE(tooSmall.Inflate(area.data(), deflater.size()));

    // An empty input is complete at once and leaves the area as it was.
    std::vector<char> untouched(4, 'z');
    zlib::CZlibInflate empty(untouched.data(), untouched.size());
    EXPECT_TRUE(empty.Inflate(nullptr, 0));
    EXPECT_EQ(std::string(untouched.data(), 4), "zzzz");

    // Incompressible input does not fit into its own size.
    std::string noise(64, '\0');
    // 151 is odd, so the 64 values are all different modulo 256 and zlib finds no repeats to
    // shorten.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>(i * 151 + 17);
    std::vector<char> noiseArea(noise.size());
    zlib::CZlibDeflate noFit(noiseArea.data(), noiseArea.size());
    EXPECT_FALSE(noFit.Deflate(noise.data(), noise.size()));
}

TEST(ThreadCompress, ThreePartsComeOutInOrderAndBackAgain)
{
    std::vector<std::string> images;
    CAlert output;
    {
        CThreadCompress compressor(output);
        CAlert part;
        for (int i = 0; i < 3; ++i)
        {
            if (i == 1)
                part << i; // small: travels uncompressed
            else
                part = largeAlert(500 + i, "part " + std::to_string(i));
            // The image must be taken before SetAlert, which empties part. The small round relies
            // on that emptying too, since it appends to the same part.
            images.push_back(image(part));
            compressor.SetAlert(part);
            // The caller's alert is left empty at once, ready for the next part.
            EXPECT_TRUE(part.empty());
            EXPECT_EQ(part.get_size(), 4u);
        }
        compressor.Stop();
    }

    // Three parts of two fields each: a flags byte, then the alert.
    ASSERT_EQ(output.get_fields_count(), 6u);
    output.set_begin();
    const unsigned char expectedFlags[] = {ZAlert::COMPRESSED, 0, ZAlert::COMPRESSED};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(output.get_field_type(), CAlert::FT_BYTE);
        // Starts at 0xff so that the expected 0 of the middle part can only come from the read.
        unsigned char flags = 0xff;
        output.get_field(&flags);
        EXPECT_EQ(flags, expectedFlags[i]) << i;
        ASSERT_EQ(output.get_field_type(), CAlert::FT_ALERT);
        output.ignore(1);
    }

    output.set_begin();
    std::vector<std::string> back;
    {
        CThreadDeCompress reader(output);
        while (reader.IsRunning())
        {
            CAlert part = reader.Get();
            // IsRunning can still be true when no part is left, and Get then answers an empty
            // alert, so empty ones are not collected.
            if (!part.empty())
                back.push_back(image(part));
        }
        reader.Stop();
    }
    EXPECT_EQ(back, images);
}

TEST(ThreadCompress, DestructorAloneDrainsTheQueue)
{
    CAlert output;
    {
        // Stop is not called; leaving this scope runs the destructor, which has to finish all five
        // queued parts before output is read below.
        CThreadCompress compressor(output);
        for (int i = 0; i < 5; ++i)
        {
            CAlert part;
            part << i;
            compressor.SetAlert(part);
        }
    }
    ASSERT_EQ(output.get_fields_count(), 10u);
    output.set_begin();
    for (int i = 0; i < 5; ++i)
    {
        unsigned char flags = 0;
        CAlert part;
        output >> flags >> part;
        int v = -1;
        part >> v;
        EXPECT_EQ(v, i);
    }
}

TEST(ThreadCompress, ReaderRethrowsADamagedPartOnEveryGet)
{
    CAlert input;
    CAlert good;
    good << 1;
    unsigned char plain = 0;
    input << plain << good;
    // The good part comes first, so the error must wait until the reader's caller reaches the bad
    // one.
    CAlert bad = compressedForm(100, "not a zlib stream");
    unsigned char compressed = ZAlert::COMPRESSED;
    input << compressed << bad;
    input.set_begin();

    CThreadDeCompress reader(input);
    CAlert first = reader.Get();
    int v = 0;
    first >> v;
    EXPECT_EQ(v, 1);
    // Two rounds show that the error is kept rather than used up by the first throw; Stop reports
    // it once more below.
    for (int i = 0; i < 2; ++i)
    {
        try
        {
            reader.Get();
            FAIL() << "no exception";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Inflate error!");
        }
    }
    EXPECT_FALSE(reader.IsRunning());
    EXPECT_THROW(reader.Stop(), std::runtime_error);
}

TEST(ThreadCompress, ReaderOfAnEmptyInputAnswersEmptyAlerts)
{
    CAlert input;
    CThreadDeCompress reader(input);
    EXPECT_TRUE(reader.Get().empty());
    // Past the end it keeps answering at once.
    EXPECT_TRUE(reader.Get().empty());
    EXPECT_FALSE(reader.IsRunning());
}

TEST(ThreadCompress, ReaderStoppedEarlyEndsCleanly)
{
    CAlert input;
    for (int i = 0; i < 4; ++i)
    {
        CAlert part;
        part << i;
        unsigned char flags = 0;
        input << flags << part;
    }
    input.set_begin();
    CThreadDeCompress reader(input);
    CAlert first = reader.Get();
    EXPECT_EQ(first.get_fields_count(), 1u);
    // Three of the four parts are still unread, and Stop must neither wait for them to be fetched
    // nor throw.
    EXPECT_NO_THROW(reader.Stop());
}
