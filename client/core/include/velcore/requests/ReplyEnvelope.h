// The envelope every reply of the server comes in, read off a whole reply
// (a synchronous exchange's answer): whom it is for, the function it
// answers, the request number, the error flag, then the body. The plug-in's
// own entry reads the same head in place (CPluginZNT::ReplyBody).
#pragma once

#include "Alert.h"

#include <string>

namespace velcore
{
struct ReplyEnvelope
{
    std::string target;
    std::string function;
    int number = 0;
    int errorFlag = 0;
    CAlert body;
};

// Reads the envelope off the front of reply, leaving what follows it;
// CAlertException when the reply is short or not a reply.
inline ReplyEnvelope ReadReply(CAlert& reply)
{
    ReplyEnvelope envelope;
    reply >> envelope.target >> envelope.function >> envelope.number >> envelope.errorFlag >> envelope.body;
    return envelope;
}
} // namespace velcore
