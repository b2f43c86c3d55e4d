// Delivery into the spool folder. Every call opens the folder afresh and
// works relative to it, so a folder swapped for a link halfway cannot
// redirect a message.
#pragma once

#include <string>

namespace mmail
{

// A name no other message of any process on this machine gets:
// "<seconds>.M<microseconds>P<pid>Q<counter>R<random hex>"; the message
// file is this name, a dot and the host name.
std::string UniqueName();
// This machine's name reduced to letters, digits, '-' and '.'.
std::string HostName();

// Writes message under <spool>/tmp/<name>, flushes it to disk and renames
// it into <spool>/new/<name>; tmp/, new/ and cur/ are made when missing.
// Answers false with the reason in error; then nothing is left behind.
bool DeliverMail(const std::string& spool, const std::string& name, const std::string& message, std::string& error);

// Appends line to <spool>/sms.txt in one write.
bool AppendSms(const std::string& spool, const std::string& line, std::string& error);

} // namespace mmail
