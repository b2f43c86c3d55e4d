// The connection library's calls that the plug-in base makes. They are bound
// by name from the library the program loaded, so the client core carries no
// link-time tie to it: without the library nothing is sent and the calls
// answer failure.
#pragma once

#include <cstdint>
#include <string>

class CAlert;

namespace velcore::connection
{
// True when the connection library is in the process.
bool Available();
// MA_SendRecv: on true, *reply holds *size bytes until FreeReply; kept
// (MA_KeepRdata) when RepliesKept, so that they stay whatever becomes of
// the connection meanwhile.
bool SendRecv(const void* data, std::int32_t size, void** reply, std::int32_t* replySize, std::int32_t timeout);
// Whether SendRecv's replies are the caller's own until FreeReply (the
// library offers keeping them).
bool RepliesKept();
// MA_SendAlert: true when the alert was queued.
bool SendAlert(const void* data, std::int32_t size);
// MA_GetError, or empty.
std::string LastError();
void FreeReply(void* reply);
// SendRecv of a whole alert: on true, answer holds a copy of the reply and the
// library's buffer has already been given back.
bool SendRecvAlert(const CAlert& request, std::int32_t timeout, CAlert& answer);
void Disconnect();
} // namespace velcore::connection
