// Bounds on what a peer may make this process hold. The server and the
// client connection library both include this header, so both ends agree.
// A peer never makes the process allocate what it merely claims: every
// stated length is checked against these bounds before anything is
// allocated for it.
#pragma once

#include <cstdint>

namespace Wire
{

// Largest frame accepted while the handshake is still running (1 MiB).
constexpr std::uint32_t MaxFrameBeforeHandshake = 1u << 20;

// Largest frame accepted once the handshake has completed (1 GiB).
constexpr std::uint32_t MaxFrameAfterHandshake = 1u << 30;

// Largest uncompressed image a compressed alert may claim: the same bound
// as a frame after the handshake.
constexpr std::uint32_t MaxInflatedSize = MaxFrameAfterHandshake;

} // namespace Wire
