// The calls of the connection library the plug-in makes itself, bound at
// run time to the library the program loaded, so that the plug-in needs no
// link-time tie to it (the test program's scripted peer stands in the same
// way).
#pragma once

#include <cstdint>
#include <string>

class CAlert;

namespace korrin::link
{
using WaitCallback = bool (*)(void* argument, bool done);

// A synchronous exchange; false when the library is missing or the send or
// the wait failed. The reply is the library's until FreeReply.
bool SendRecv(const CAlert& request, std::int32_t timeout, void** reply, std::int32_t* replySize);
void FreeReply(void* reply);
// Sends without waiting; false when the library is missing or refused.
bool SendAlert(const CAlert& request);
// Registers the wait callback; nothing without the library.
void SetWaitCallback(void* argument, WaitCallback callback);
// The library's text for the last refusal on this thread; empty without the
// library or a text.
std::string LastError();
} // namespace korrin::link
