// The mail that the mail transport delivered into a spool folder, read back
// the way a user's mail reader shows it: the message files of new/, each
// split at its blank line into the headers a reader shows and the body.
//
// Header-only; link the target platform_test_mail (it brings only the
// transport's header, for the spool's folder names).
#pragma once

#include "mmail/mmail.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform_test
{

// One delivered e-mail as a mail reader shows it.
struct Mail
{
    std::string to;
    std::string subject;
    std::string body; // without the line ends after it
};

// The messages in the spool's new/ folder, in the order the folder lists
// them; a file without the blank line after its headers is not a message
// yet and is skipped. No folder yet: no mail.
inline std::vector<Mail> ReadMails(const std::filesystem::path& spool)
{
    std::vector<Mail> mails;
    const std::filesystem::path folder = spool / MMAIL_SPOOL_NEW;
    if (!std::filesystem::exists(folder))
    {
        return mails;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string message = text.str();
        const std::size_t split = message.find("\r\n\r\n");
        if (split == std::string::npos)
        {
            continue;
        }
        Mail mail;
        std::istringstream headers(message.substr(0, split));
        for (std::string line; std::getline(headers, line);)
        {
            if (!line.empty() && line.back() == '\r')
            {
                line.pop_back();
            }
            if (line.rfind("To: ", 0) == 0)
            {
                mail.to = line.substr(4);
            }
            else if (line.rfind("Subject: ", 0) == 0)
            {
                mail.subject = line.substr(9);
            }
        }
        mail.body = message.substr(split + 4);
        while (!mail.body.empty() && (mail.body.back() == '\n' || mail.body.back() == '\r'))
        {
            mail.body.pop_back();
        }
        mails.push_back(mail);
    }
    return mails;
}

} // namespace platform_test
