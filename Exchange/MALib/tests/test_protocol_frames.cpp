// The frame codec: frames written, and read back whole however the bytes
// arrive, with the length bound checked at the header.
#include "Protocol/FrameCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Owns its payload as a string, so a collected frame depends neither on the reader nor on a later
// call of Next.
struct Read
{
    std::uint8_t flags;
    std::string payload;
};

// Feeds the bytes in slices of the step and collects every frame.
std::vector<Read> ReadAll(const std::string& bytes, std::size_t step, std::uint32_t limit = UINT32_MAX)
{
    Protocol::FrameReader reader;
    std::vector<Read> frames;
    // The step must not be 0, or the loop would never advance. The last slice may be shorter,
    // since substr stops at the end of the bytes.
    for (std::size_t at = 0; at < bytes.size(); at += step)
    {
        const std::string slice = bytes.substr(at, step);
        reader.Append(slice.data(), slice.size());
        Protocol::Frame frame;
        Protocol::FrameReader::Status status;
        // One slice can complete several frames, so Next is called until it reports something
        // other than a ready frame.
        while ((status = reader.Next(limit, frame)) == Protocol::FrameReader::FrameReady)
            frames.push_back({frame.flags, std::string(frame.payload, frame.length)});
        // A refused length ends the reading; the frames collected before it are still returned.
        if (status == Protocol::FrameReader::TooLarge)
            break;
    }
    return frames;
}

} // namespace

TEST(ProtocolFrames, BytesOfAFrame)
{
    // The header is five bytes: the flags, then the length with its low byte first, so two bytes
    // of payload give 02 00 00 00. The size 7 is passed because the literal holds NULs, and the
    // literal is split so that "ab" is not taken as more hex digits.
    EXPECT_EQ(Protocol::FrameBytes(1, std::string("ab")), std::string("\x01\x02\x00\x00\x00"
                                                                      "ab",
                                                                      7));
    EXPECT_EQ(Protocol::FrameBytes(0, std::string()), std::string(5, '\0'));
    Library::TBuffer out;
    Protocol::AppendFrame(out, 2, "xyz", 3);
    EXPECT_EQ(std::string(out.data(), out.size()), Protocol::FrameBytes(2, std::string("xyz")));
}

TEST(ProtocolFrames, FramesComeWholeWhateverTheSlices)
{
    // The sizes are 10, 5, 70005 and 7 bytes. Step 4 cuts the first header before its last byte,
    // step 5 ends exactly on it, and the last step hands over everything in one Append.
    const std::string bytes = Protocol::FrameBytes(1, std::string("first")) + Protocol::FrameBytes(0, std::string()) +
                              Protocol::FrameBytes(3, std::string(70000, 'z')) +
                              Protocol::FrameBytes(0, std::string(2, '\0'));
    for (std::size_t step : {std::size_t(1), std::size_t(4), std::size_t(5), std::size_t(4096), bytes.size()})
    {
        const std::vector<Read> frames = ReadAll(bytes, step);
        ASSERT_EQ(frames.size(), 4u) << step;
        EXPECT_EQ(frames[0].flags, 1);
        EXPECT_EQ(frames[0].payload, "first");
        EXPECT_EQ(frames[1].payload, "");
        EXPECT_EQ(frames[2].flags, 3);
        EXPECT_EQ(frames[2].payload, std::string(70000, 'z'));
        EXPECT_EQ(frames[3].payload, std::string(2, '\0'));
    }
}

TEST(ProtocolFrames, LengthBoundCheckedAtTheHeader)
{
    Protocol::FrameReader reader;
    std::uint8_t header[Wire::FrameHeaderSize];
    Wire::PutFrameHeader(header, 0, 11);
    reader.Append(header, sizeof(header));
    Protocol::Frame frame;
    // Only the header has arrived, so the refusal cannot wait for the payload. The announced
    // length is still reported in the frame, and the header does not count as seen.
    EXPECT_EQ(reader.Next(10, frame), Protocol::FrameReader::TooLarge);
    EXPECT_EQ(frame.length, 11u);
    EXPECT_FALSE(reader.HeaderSeen());

    Protocol::FrameReader fits;
    fits.Append(header, sizeof(header));
    // The limit is inclusive: 11 bytes pass a limit of 11, and the reader then waits for the
    // payload.
    EXPECT_EQ(fits.Next(11, frame), Protocol::FrameReader::NeedMore);
    EXPECT_TRUE(fits.HeaderSeen());
}

TEST(ProtocolFrames, UnreadBytesBeforeTheFirstFrameAndCompaction)
{
    Protocol::FrameReader reader;
    // Bytes that belong to no frame can be taken through Unread before Next is first called.
    reader.Append("PROXY", 5);
    EXPECT_EQ(std::string(reader.Unread().data(), reader.Unread().size()), "PROXY");
    reader.Unread().skip(5);
    reader.Compact();
    EXPECT_EQ(reader.Unread().size(), 0u);

    const std::string frame = Protocol::FrameBytes(0, std::string("abc"));
    reader.Append(frame.data(), frame.size());
    // The first two bytes of a second frame stay behind the whole one, so the next call of Next
    // needs more.
    reader.Append(frame.data(), 2);
    Protocol::Frame read;
    ASSERT_EQ(reader.Next(UINT32_MAX, read), Protocol::FrameReader::FrameReady);
    EXPECT_EQ(std::string(read.payload, read.length), "abc");
    EXPECT_EQ(reader.Next(UINT32_MAX, read), Protocol::FrameReader::NeedMore);
    // The two leftover bytes move to the front, and the frame is completed by appending its
    // remaining six.
    reader.Compact(0);
    EXPECT_EQ(reader.Unread().pos(), 0u);
    EXPECT_EQ(reader.Unread().size(), 2u);
    reader.Append(frame.data() + 2, frame.size() - 2);
    ASSERT_EQ(reader.Next(UINT32_MAX, read), Protocol::FrameReader::FrameReady);
    EXPECT_EQ(std::string(read.payload, read.length), "abc");

    reader.Clear();
    EXPECT_FALSE(reader.HeaderSeen());
    EXPECT_EQ(reader.Next(UINT32_MAX, read), Protocol::FrameReader::NeedMore);
}
