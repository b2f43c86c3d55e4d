// What the client processes of the end-to-end tests share: one connection
// through the client connection library, set up from the arguments
// SETTINGS ADDRESS PORT and driven line by line from standard input, with
// one line on standard output per event (flushed at once).
//
// Every program handles "connect USER PASSWORD" (-> "connect R <error>")
// and "quit" the same way; its own commands go to its handler.
#pragma once

#include "Alert.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

namespace testclient
{
// One line to standard output; any thread may call it.
void Say(const std::string& line);

// Connection status callbacks: "status N" said, or nothing.
void SayStatus(std::int32_t status);
void IgnoreStatus(std::int32_t status);
// An alert callback that drops what arrives.
void IgnoreReceived(void* data, std::int32_t size);
// An alert callback that tells what arrives: "notice TABLE ACTION KEY
// ADDRESS" for a change notification, "alert TARGET FUNCTION" for any other
// alert.
void SayReceived(void* data, std::int32_t size);

// Sends {target, function, next number, data} and waits for the reply (30
// seconds at most); flag is the reply's error flag and reply the data after
// its envelope (left alone when there is none). False when no reply came.
bool Request(const std::string& target, const std::string& function, const CAlert& data, int& flag, CAlert& reply);
// The command "init VERSION MODULEVERSION" with its words: the main
// module's Init for that version, in English, with one module "korrin" of
// MODULEVERSION; as Request, and "init none" said when no reply came.
bool RequestInit(std::istringstream& words, int& flag, CAlert& reply);

// A command of the program's own: its first word and the rest of the line.
using Command = std::function<void(const std::string& command, std::istringstream& words)>;

// The whole program: answers its exit code, 2 for wrong arguments, 3 when
// the connection library cannot be set up, otherwise 0 once standard input
// ends or "quit" came.
int Run(int argc, char** argv, void (*received)(void*, std::int32_t), void (*status)(std::int32_t),
        const Command& command);
} // namespace testclient
