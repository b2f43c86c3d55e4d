// The inflation of a request that came flagged compressed. It runs on the
// request's pool thread (TcpServer::ProcessTask), never on the control
// thread, which reads and hand-shakes every connection of the port: a large
// stream must not hold up the others.
#pragma once

#include "Alert.h"

#include <cstdint>

// When ZAlert::COMPRESSED is set in flags: clears it and inflates the
// request (ZAlert::Inflate, under the one rule of zlib::InflateClaimed).
// True when the request can be read now: it was not compressed, or it
// inflated. False when it does not inflate (logged "Error: inflate error:
// ..."): the request is then rewritten into the server's reply to a damaged
// request, as the server core gives it for a request it cannot read —
// {target "", function "", number 0, error flag 1, data {"", "", 4,
// "Probably invalid protocol version [Inflate error!]"}} — since the
// target, the function and the number are inside the image that could not
// be had. The connection goes on.
bool InflateRequest(CAlert& request, std::uint8_t& flags);
