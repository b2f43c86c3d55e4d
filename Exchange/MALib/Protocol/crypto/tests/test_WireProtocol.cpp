// The wire constants both ends share.
#include "WireProtocol.h"

#include <gtest/gtest.h>

#include <string>

TEST(WireProtocol, ProviderTagsAreExactAndRecognised)
{
    struct Case
    {
        int provider;
        std::string tag;
        // Differs from provider only in the last row: 7 is sent with the MR32 tag, so it reads
        // back as ProviderMrypto32 and the original number is lost.
        int recognisedAs;
    } cases[] = {
        {Wire::ProviderSspi, std::string("\xAA\x55MPPR\xAA\x55", 8), Wire::ProviderSspi},
        {Wire::ProviderOpenSsl, std::string("\xAA\x55OPSL\xAA\x55", 8), Wire::ProviderOpenSsl},
        {Wire::ProviderMrypto32, std::string("\xAA\x55MR32\xAA\x55", 8), Wire::ProviderMrypto32},
        {7, std::string("\xAA\x55MR32\xAA\x55", 8), Wire::ProviderMrypto32}, // any other provider
    };
    for (const Case& c : cases)
    {
        // Built with an explicit length, and compared with 8-byte strings, so this also holds
        // szProvNameLen to 8.
        std::string tag(reinterpret_cast<const char*>(Wire::ProviderTag(c.provider)), Wire::szProvNameLen);
        EXPECT_EQ(tag, c.tag) << c.provider;
        // Bytes after the tag must not hinder recognition, which goes by the prefix alone.
        std::string token = tag + "token";
        EXPECT_EQ(Wire::ProviderOfTag(token.data(), token.size()), c.recognisedAs) << c.provider;
    }
    // Shorter than a tag, or not starting with one: no tag.
    std::string shortToken("\xAA\x55OPSL\xAA", 7);
    // Seven bytes, the OpenSSL tag without its last one: a partial match counts as no tag,
    // answered by 0.
    EXPECT_EQ(Wire::ProviderOfTag(shortToken.data(), shortToken.size()), 0);
    EXPECT_EQ(Wire::ProviderOfTag("plain token", 11), 0);
    // With size 0 the null pointer must not be read.
    EXPECT_EQ(Wire::ProviderOfTag(nullptr, 0), 0);
}

TEST(WireProtocol, FrameHeaderIsFlagsAndLittleEndianLength)
{
    std::uint8_t header[Wire::FrameHeaderSize];
    Wire::PutFrameHeader(header, Wire::FlagReplyAwaited | Wire::FlagCompressed, 0x01020304u);
    // The two flags combine to 3 in the first byte; 0x01020304 follows lowest byte first, as 04 03
    // 02 01.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 5), std::string("\x03\x04\x03\x02\x01", 5));
    EXPECT_EQ(Wire::FrameLength(header), 0x01020304u);
    // The largest 32-bit length must come back whole, with its top bit kept.
    Wire::PutFrameHeader(header, 0, 0xFFFFFFFFu);
    EXPECT_EQ(Wire::FrameLength(header), 0xFFFFFFFFu);
}

TEST(WireProtocol, ReservedValues)
{
    EXPECT_EQ(Wire::KeepAliveSize, 2u);
    EXPECT_EQ(Wire::KeepAlivePayload[0], 0);
    EXPECT_EQ(Wire::KeepAlivePayload[1], 0);
    EXPECT_EQ(Wire::HandshakeSucceeded, 0);
    EXPECT_EQ(Wire::HandshakeAlreadyConnected, 2);
    EXPECT_EQ(Wire::HandshakeSystemError, 8);
    EXPECT_EQ(Wire::HandshakeOsError, 255);
    EXPECT_EQ(Wire::FlagProviderRefused, 4);
    EXPECT_EQ(Wire::CompressAbove, 1048576u);
    EXPECT_EQ(Wire::SERVICE_REQID, 2147483647);
    // 1u << 20 is 1048576, the same value as CompressAbove; a change to either constant parts
    // them.
    EXPECT_EQ(Wire::MaxFrame(false), 1u << 20);
    EXPECT_EQ(Wire::MaxFrame(true), 1u << 30);
}
