// The envelope every request, reply and notification travels in, read and
// written only here.
//
// Request (client to server, server to module after routing):
//   {target, function, request number, data}
// Reply (server to client; the request number is the request's):
//   {target, function, request number, error flag, data}
// Server command (server to client, e.g. the forced disconnect):
//   {Wire::SysCmdTarget, function, Wire::SERVICE_REQID, fields...}
// The data of a reply that failed in the server or a module:
//   {function, "", error code, text}
//
// Texts are the alert's text fields; the request number and the error flag
// its 32-bit integers. Readers throw CAlertException when a field is missing
// or of another type, after filling the fields read before it.
#pragma once

#include "Alert.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Protocol
{

// The error flag of a reply.
constexpr std::int32_t ReplySucceeded = 0;
constexpr std::int32_t ReplyFailed = 1;

struct Envelope
{
    std::string target;
    std::string function;
    std::int32_t requestNumber = 0;
    // Replies only: ReplySucceeded or ReplyFailed.
    std::int32_t errorFlag = ReplySucceeded;
    CAlert data;
};

// The head of a request or reply (target, function, request number), read
// from a copy: the alert is not changed. False when it is not even that.
bool ReadHead(const CAlert& alert, Envelope& head);
// The head read from the alert's cursor on (the cursor moves past it).
void ReadHead(CAlert& alert, Envelope& head);

// Reads a whole request or reply from the alert's cursor on.
void ReadRequest(CAlert& alert, Envelope& request);
// The same, the request's data read into the home's block (CAlert::use_home)
// with room left before it for the head of the reply: WriteReply(alert,
// Envelope&) then sends the reply from where it was written.
void ReadRequest(CAlert& alert, Envelope& request, const std::shared_ptr<Library::BlockHome>& home);
void ReadReply(CAlert& alert, Envelope& reply);
// A reply read from a copy; false when it cannot be read.
bool ReadReply(const CAlert& alert, Envelope& reply);

// Replaces the alert's fields with the request or reply.
void WriteRequest(CAlert& alert, const Envelope& request);
void WriteReply(CAlert& alert, const Envelope& reply);
// The same, reply.data's image taken over where ReadRequest with a home
// left room before it for the head, nothing of it copied (reply.data is
// empty then); copied as above without that room.
void WriteReply(CAlert& alert, Envelope& reply);

// A connection keeps the block its replies were written in for its next
// one only below this size (Library::BlockHome), so that a session that
// once fetched 32 MiB does not hold as much until it ends.
constexpr std::size_t KeptReplyLimit = std::size_t{32} << 20;

// Replaces data with the data of a failed reply: {function, "", code, text}.
void WriteErrorData(CAlert& data, const std::string& function, int code, const std::string& text);
// Rewrites a request into its failed reply: the head as far as it can be
// read, the error flag set and the data {function, "", code, text}.
void RefuseRequest(CAlert& request, int code, const std::string& text);

// True when the alert's first field is a text that begins with prefix; reads
// only the head of the image (a reply of any size is not copied).
bool TargetStartsWith(const CAlert& alert, const std::string& prefix);
// True when the alert's first field is a text that is name in any case of
// its ASCII letters; reads only the head of the image, in place.
bool TargetIsAnyCase(const CAlert& alert, const std::string& name);

// The server's forced-disconnect command with its reason.
void WriteDisconnect(CAlert& alert, std::int32_t reason);
// The reason of a forced-disconnect command whose head was read already
// (head.target is Wire::SysCmdTarget, head.function
// Wire::DisconnectFunction); the cursor is behind the head.
std::int32_t ReadDisconnectReason(CAlert& alert);
// True when the head is the server's forced-disconnect command.
bool IsDisconnect(const Envelope& head);
// True when the head is a server command (target Wire::SysCmdTarget).
bool IsServerCommand(const Envelope& head);

} // namespace Protocol
