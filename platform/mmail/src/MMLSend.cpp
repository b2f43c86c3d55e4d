// The transport's one call: checks every argument, then delivers an e-mail
// as a message file or an SMS as a spool line. Nothing is delivered unless
// every check passed.
#include "mmail/mmail.h"

#include "Address.h"
#include "MailMessage.h"
#include "Spool.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

namespace
{

// A subject or SMS text beyond these is a mistake, not a message; the body
// limit keeps a runaway caller from filling the spool's disk in one call.
constexpr std::size_t kMaxSubject = 900;
constexpr std::size_t kMaxSmsText = 1600;
constexpr std::size_t kMaxBody = 10u << 20;

std::string_view Text(const char* value)
{
    return value != nullptr ? std::string_view(value) : std::string_view();
}

bool HasControlBytes(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char ch)
                       {
                           const unsigned char c = static_cast<unsigned char>(ch);
                           return (c < 0x20 && c != '\t') || c == 0x7F;
                       });
}

bool Send(std::string_view spool, std::string_view from, std::string_view to, std::string_view reserved1,
          std::string_view reserved2, std::string_view subject, std::string_view body, std::string& error)
{
    using namespace mmail;
    if (spool.empty())
    {
        error = "no mail spool folder is set (the mail server setting is empty)";
        return false;
    }
    if (!reserved1.empty() || !reserved2.empty())
    {
        error = "the two reserved arguments must be empty";
        return false;
    }
    to = Trim(to);
    if (to.empty())
    {
        error = "no recipient";
        return false;
    }
    if (body.size() > kMaxBody)
    {
        error = "the message text is larger than 10 MiB";
        return false;
    }

    const std::time_t now = std::time(nullptr);
    if (to.find('@') == std::string_view::npos)
    {
        const std::optional<std::string> number = PhoneNumber(to);
        if (!number)
        {
            error = "the recipient " + Shown(to) + " is neither an e-mail address nor a telephone number";
            return false;
        }
        if (body.size() > kMaxSmsText)
        {
            error = "the SMS text is longer than 1600 bytes";
            return false;
        }
        const std::string line = IsoTime(now) + "\t" + *number + "\t" + EscapeSmsText(body) + "\n";
        return AppendSms(std::string(spool), line, error);
    }

    if (!IsMailAddress(to))
    {
        error = "the recipient " + Shown(to) + " is not a valid e-mail address";
        return false;
    }
    from = Trim(from);
    if (from.empty())
    {
        error = "no sender address is set (the mail sender setting is empty)";
        return false;
    }
    if (!IsMailAddress(from))
    {
        error = "the sender " + Shown(from) + " is not a valid e-mail address";
        return false;
    }
    if (HasControlBytes(subject))
    {
        // A line break here would let the subject add header lines.
        error = "the subject contains a line break or another control character";
        return false;
    }
    if (subject.size() > kMaxSubject)
    {
        error = "the subject is longer than 900 bytes";
        return false;
    }
    const std::string unique = UniqueName();
    const std::string host = HostName();
    MailFields fields;
    fields.from = std::string(from);
    fields.to = std::string(to);
    fields.subject = std::string(subject);
    fields.body = std::string(body);
    fields.messageId = "<" + unique + "@" + host + ">";
    fields.date = now;
    return DeliverMail(std::string(spool), unique + "." + host, ComposeMessage(fields), error);
}

void PutError(char* buffer, unsigned int size, const std::string& text)
{
    if (buffer == nullptr || size == 0)
    {
        return;
    }
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

extern "C" MMAIL_EXPORT int MMLSend_Ex3(const char* server, unsigned short /*port*/, const char* /*user*/,
                                        const char* /*password*/, const char* from, const char* to,
                                        const char* reserved1, const char* reserved2, const char* subject,
                                        const char* body, char* error, unsigned int errorSize)
{
    std::string reason;
    bool sent = false;
    try
    {
        sent = Send(Text(server), Text(from), Text(to), Text(reserved1), Text(reserved2), Text(subject), Text(body),
                    reason);
    }
    catch (...)
    {
        // Nothing may leave a C boundary; only memory can run out here.
        sent = false;
        reason = "out of memory";
    }
    PutError(error, errorSize, sent ? std::string() : reason);
    return sent ? MMAIL_SENT : MMAIL_FAILED;
}
