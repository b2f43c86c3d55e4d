// The byte format of a connection between the client connection library
// and the server: frames, their flag bits, the reserved payload lengths,
// the handshake result byte, the provider tags and the forced-disconnect
// alert. The server's listener and the client library both include this
// header, so neither end can drift from the other. The bounds on what a
// peer may make a process hold are in WireLimits.h.
//
// Frame (both directions, integers little-endian):
//   offset 0  flags   1 byte, the Flag* bits below
//   offset 1  length  32-bit unsigned, the payload length
//   offset 5  payload
//
// Kinds of payload, told apart by length and connection state:
//   2 bytes (00 00)  keep-alive, never encrypted or compressed, whatever the
//                    flags; the server sends it, the client echoes it
//   1 byte           handshake result, server to client (HandshakeResult)
//   4 bytes, flag 4  provider refused, server to client before the
//                    handshake: the 32-bit number of a provider it cannot
//                    serve
//   other, before    a handshake token; a client token starts with the
//   the handshake    8-byte tag of its provider
//   other, after     one ciphertext of an alert, compressed first when
//   the handshake    FlagCompressed is set
//   0 bytes          carries nothing
#pragma once

#include "WireLimits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Wire
{

constexpr std::size_t FrameHeaderSize = 5;

// Flag bits of a frame.
constexpr std::uint8_t FlagReplyAwaited = 0x01;    // the client waits for this request's reply;
                                                   // the server answers with the request's flags
constexpr std::uint8_t FlagCompressed = 0x02;      // the decrypted payload is a compressed alert
constexpr std::uint8_t FlagProviderRefused = 0x04; // server only, before the handshake

// The keep-alive frame's payload.
constexpr std::uint32_t KeepAliveSize = 2;
constexpr std::uint8_t KeepAlivePayload[KeepAliveSize] = {0x00, 0x00};

// The one-byte handshake result. Only HandshakeSucceeded establishes a
// connection; every other value is a refusal.
constexpr std::uint32_t HandshakeResultSize = 1;
enum HandshakeResult : std::uint8_t
{
    HandshakeSucceeded = 0,
    HandshakeAlreadyConnected = 2, // the user already has a connection to this port
    HandshakeSystemError = 8,
    HandshakeOsError = 255, // a system error of the operating system's category
};

// Size of a provider-refused payload.
constexpr std::uint32_t ProviderRefusedSize = 4;

// Provider numbers of the security-provider dispatcher.
constexpr int ProviderMrypto32 = 1;
constexpr int ProviderSspi = 13;
constexpr int ProviderOpenSsl = 14;

// Provider tags: 8 bytes in front of every handshake token a client sends.
constexpr std::size_t szProvNameLen = 8;
constexpr std::uint8_t csProvMpPR[szProvNameLen] = {0xAA, 0x55, 'M', 'P', 'P', 'R', 0xAA, 0x55};
constexpr std::uint8_t csProvOpSL[szProvNameLen] = {0xAA, 0x55, 'O', 'P', 'S', 'L', 0xAA, 0x55};
constexpr std::uint8_t csProvMr32[szProvNameLen] = {0xAA, 0x55, 'M', 'R', '3', '2', 0xAA, 0x55};

// The tag a client puts in front of its tokens: 13 and 14 have their own,
// every other provider travels as provider 1.
inline const std::uint8_t* ProviderTag(int provider)
{
    switch (provider)
    {
    case ProviderSspi:
        return csProvMpPR;
    case ProviderOpenSsl:
        return csProvOpSL;
    default:
        return csProvMr32;
    }
}

// The provider whose tag opens the token, or 0 when the token (of any
// length) does not start with a known tag. A token without a tag counts as
// a token of provider 1 on the server.
inline int ProviderOfTag(const void* data, std::size_t size)
{
    if (data == nullptr || size < szProvNameLen)
        return 0;
    if (std::memcmp(data, csProvMpPR, szProvNameLen) == 0)
        return ProviderSspi;
    if (std::memcmp(data, csProvOpSL, szProvNameLen) == 0)
        return ProviderOpenSsl;
    if (std::memcmp(data, csProvMr32, szProvNameLen) == 0)
        return ProviderMrypto32;
    return 0;
}

// Alerts above this many bytes are compressed before encryption; one of
// exactly this size is not.
constexpr std::uint32_t CompressAbove = 0x100000;

// One receive call reads at most this many bytes.
constexpr std::uint32_t ReceiveChunk = 65536;

// The server's forced-disconnect alert: {SysCmdTarget, DisconnectFunction,
// SERVICE_REQID, 32-bit reason}. Reason codes are even, so the client's
// status bit 0 ("established") is clear when it reports one.
constexpr const char* SysCmdTarget = "SYSCMD";
constexpr const char* DisconnectFunction = "DISCONNECT";
constexpr std::int32_t SERVICE_REQID = 2147483647;

// Writes the 5-byte header of a frame.
inline void PutFrameHeader(std::uint8_t* out, std::uint8_t flags, std::uint32_t length)
{
    out[0] = flags;
    out[1] = static_cast<std::uint8_t>(length);
    out[2] = static_cast<std::uint8_t>(length >> 8);
    out[3] = static_cast<std::uint8_t>(length >> 16);
    out[4] = static_cast<std::uint8_t>(length >> 24);
}

// The payload length of a frame header.
inline std::uint32_t FrameLength(const std::uint8_t* header)
{
    return static_cast<std::uint32_t>(header[1]) | static_cast<std::uint32_t>(header[2]) << 8 |
           static_cast<std::uint32_t>(header[3]) << 16 | static_cast<std::uint32_t>(header[4]) << 24;
}

// The largest payload a reader accepts in the given state.
inline std::uint32_t MaxFrame(bool handshakeDone)
{
    return handshakeDone ? MaxFrameAfterHandshake : MaxFrameBeforeHandshake;
}

} // namespace Wire
