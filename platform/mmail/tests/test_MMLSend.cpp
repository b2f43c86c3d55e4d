// The mail and SMS transport, loaded by path with MMLSend_Ex3 resolved by
// name as the two-factor service does. What it delivered is read back from
// the spool the way a user reads mail: the message files of new/ parsed as
// RFC 5322 messages, the SMS spool as lines.
#include "mmail/mmail.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <map>
#include <thread>

namespace
{

using platform_test::Contains;
using platform_test::Exists;
using platform_test::Library;
using platform_test::ListFiles;
using platform_test::OutputCapture;
using platform_test::ReadElfFacts;
using platform_test::ReadFile;
using platform_test::ReadTree;
using platform_test::TempDir;

constexpr const char* kLibrary = MMAIL_LIBRARY_PATH;
// Occurs in no other input of these tests, so a hit in an error text, the output or a spool file
// points to the password argument.
constexpr const char* kPassword = "S3cr3t-Mail-Pw";
constexpr const char* kSender = "hestor@broker.example";

// --- a small mail reader ----------------------------------------------

std::string DecodeBase64(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned int buffer = 0;
    int bits = 0;
    for (const char c : text)
    {
        // Padding and line breaks carry no bits. The tests thus accept base64 wrapped at any
        // width; the line limit is checked in ParseMail.
        if (c == '=' || c == '\r' || c == '\n')
        {
            continue;
        }
        const std::size_t value = alphabet.find(c);
        EXPECT_NE(value, std::string::npos) << "bad base64 character " << int(c);
        // Six bits enter at the low end. Old bits pushed out at the top do no harm, since only the
        // lowest ones still waiting are read.
        buffer = (buffer << 6) | static_cast<unsigned int>(value);
        bits += 6;
        // A byte leaves as soon as eight bits wait. For "NDgyMTM=", N is 13 and D is 3, giving 835
        // in 12 bits; shifted right by 4 that is 52, the character '4'. The whole text reads
        // "48213", and the 2 bits left over are dropped.
        if (bits >= 8)
        {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

// Encoded words (base64 form) joined by folding white space; a value
// without them comes back as it is.
std::string DecodeHeader(const std::string& value, std::string* charset = nullptr)
{
    // Decoding starts only when the value begins with an encoded word; a plain value also leaves
    // charset untouched.
    if (value.rfind("=?", 0) != 0)
    {
        return value;
    }
    std::string out;
    std::size_t pos = 0;
    while (pos < value.size())
    {
        // White space between encoded words is not part of the text, so it is skipped, as the
        // standard for encoded words asks.
        pos = value.find_first_not_of(" \t", pos);
        if (pos == std::string::npos)
        {
            break;
        }
        // The search starts after the opening "=?", so that its question mark cannot be taken for
        // the start of the closing "?=".
        const std::size_t end = value.find("?=", pos + 2);
        const std::string word = value.substr(pos, end == std::string::npos ? end : end + 2 - pos);
        const std::size_t q1 = word.find('?', 2);
        EXPECT_TRUE(word.rfind("=?", 0) == 0 && end != std::string::npos && q1 != std::string::npos &&
                    word.compare(q1, 3, "?B?") == 0)
            << "not an encoded word: " << word;
        if (end == std::string::npos || q1 == std::string::npos)
        {
            break;
        }
        // Set again for each word, so the caller ends up with the charset of the last one.
        if (charset != nullptr)
        {
            *charset = word.substr(2, q1 - 2);
        }
        // Cuts off "?B?" in front and "?=" behind. In "=?utf-8?B?YQ==?=" q1 is 7 and the size 16,
        // so 4 characters from position 10 are decoded: "YQ==", which is "a". Words are decoded
        // one by one, so each must hold complete base64.
        out += DecodeBase64(word.substr(q1 + 3, word.size() - q1 - 5));
        pos = end + 2;
    }
    return out;
}

// '9' stands for a digit, '?' for a letter; every other character for itself.
bool HasShape(const std::string& text, const std::string& shape)
{
    // Equal lengths let the loop index both texts with i.
    if (text.size() != shape.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool ok = shape[i] == '9'   ? std::isdigit(c) != 0
                        : shape[i] == '?' ? std::isalpha(c) != 0
                                          : text[i] == shape[i];
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

bool IsMailDate(const std::string& text)
{
    static const std::string days = "Mon Tue Wed Thu Fri Sat Sun";
    static const std::string months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec";
    // The shape is tested first: it fixes the length, so the day at 0 and the month at 8 exist,
    // and it makes both three letters. Without spaces in them they can match only a whole name of
    // the lists.
    return HasShape(text, "???, 99 ??? 9999 99:99:99 +0000") && Contains(days, text.substr(0, 3)) &&
           Contains(months, text.substr(8, 3));
}

bool IsMessageId(const std::string& text)
{
    // The shortest accepted id is "<a@b>", five characters.
    if (text.size() < 5 || text.front() != '<' || text.back() != '>')
    {
        return false;
    }
    const std::string inner = text.substr(1, text.size() - 2);
    const std::size_t at = inner.find('@');
    // There must be exactly one '@' with something on both sides: "<@host>", "<id@>" and "<a@b@c>"
    // all fail.
    if (at == 0 || at == std::string::npos || at + 1 == inner.size() || inner.find('@', at + 1) != std::string::npos)
    {
        return false;
    }
    return inner.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-@") ==
           std::string::npos;
}

// The first run of exactly five digits, as a user picks the code out.
std::string FiveDigitCode(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();)
    {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
        {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        {
            ++end;
        }
        // The run is measured to its end before it is judged, so a longer number does not yield
        // its first five digits: "123456 48213" gives "48213".
        if (end - i == 5)
        {
            return text.substr(i, 5);
        }
        i = end;
    }
    return "";
}

// One delivered message as ParseMail read it. When the end of the headers is not found, just file
// and raw are filled.
struct Mail
{
    std::string file;
    std::string raw;
    std::map<std::string, std::string> headers; // lower-case name -> unfolded value
    std::vector<std::string> headerLines;       // as written, folded lines apart
    std::string body;                           // decoded
};

// Checks what every message must be (CR LF line ends, lines within the
// limit, ASCII headers) and parses it.
Mail ParseMail(const std::string& file)
{
    Mail mail;
    mail.file = file;
    mail.raw = ReadFile(file);
    // The first empty line ends the headers; later ones belong to the body.
    const std::size_t split = mail.raw.find("\r\n\r\n");
    EXPECT_NE(split, std::string::npos) << "no end of headers in " << file;
    if (split == std::string::npos)
    {
        return mail;
    }
    // CR and LF are checked from both sides, so neither may stand without the other anywhere in
    // the message, encoded body included.
    for (std::size_t i = 0; i < mail.raw.size(); ++i)
    {
        if (mail.raw[i] == '\n')
        {
            EXPECT_TRUE(i > 0 && mail.raw[i - 1] == '\r') << "bare LF at " << i;
        }
        if (mail.raw[i] == '\r')
        {
            EXPECT_TRUE(i + 1 < mail.raw.size() && mail.raw[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    std::size_t start = 0;
    while (start < mail.raw.size())
    {
        const std::size_t end = mail.raw.find("\r\n", start);
        // The 998 bytes do not count the CR LF. A last piece without a line end is measured as
        // well.
        EXPECT_LE((end == std::string::npos ? mail.raw.size() : end) - start, 998u);
        if (end == std::string::npos)
        {
            break;
        }
        start = end + 2;
    }
    // Keeps the CR LF of the last header line, so every line in head has an end and the search in
    // the loop below always finds one.
    const std::string head = mail.raw.substr(0, split + 2);
    auto addHeader = [&mail](const std::string& field)
    {
        // Happens at the first header line, when nothing has been gathered yet.
        if (field.empty())
        {
            return;
        }
        const std::size_t colon = field.find(':');
        EXPECT_NE(colon, std::string::npos) << field;
        std::string name = field.substr(0, colon);
        for (char& c : name)
        {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Names are compared in lower case, so "To" and "TO" would count as the same header given
        // twice.
        EXPECT_EQ(mail.headers.count(name), 0u) << "repeated header " << name;
        const std::size_t value = field.find_first_not_of(' ', colon + 1);
        mail.headers[name] = value == std::string::npos ? "" : field.substr(value);
    };
    std::string current;
    for (std::size_t pos = 0; pos < head.size();)
    {
        const std::size_t end = head.find("\r\n", pos);
        const std::string line = head.substr(pos, end - pos);
        pos = end + 2;
        for (const char c : line)
        {
            EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << "8-bit header byte: " << line;
        }
        // Tighter than the 998 bytes for the message as a whole: 78 is the length RFC 5322
        // recommends, and long headers are expected to be folded to keep to it.
        EXPECT_LE(line.size(), 78u) << line;
        mail.headerLines.push_back(line);
        // A line starting with white space continues the header before it. The white space stays:
        // "Subject: a" followed by " b" reads "Subject: a b".
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t'))
        {
            current += line; // unfolding drops only the CR LF
            continue;
        }
        // A header is known to be complete only when the next one starts, so the gathered one is
        // stored here and the last one after the loop.
        addHeader(current);
        current = line;
    }
    addHeader(current);
    const std::string encodedBody = mail.raw.substr(split + 4);
    // A missing encoding header reads as empty and the body is taken as it stands. The lookup also
    // adds the empty entry to the map, so a later at() finds "" instead of throwing.
    mail.body = mail.headers["content-transfer-encoding"] == "base64" ? DecodeBase64(encodedBody) : encodedBody;
    return mail;
}

// The messages delivered into the spool, oldest name first.
std::vector<Mail> Inbox(const std::string& spool)
{
    std::vector<Mail> mails;
    const std::string folder = spool + "/" MMAIL_SPOOL_NEW;
    // The folder is made by the first delivery, so its absence means an empty inbox and not an
    // error.
    if (!Exists(folder))
    {
        return mails;
    }
    for (const std::string& name : ListFiles(folder))
    {
        mails.push_back(ParseMail(folder + "/" + name));
    }
    return mails;
}

struct Sms
{
    std::string time;
    std::string number;
    std::string text;
};

// Undoes the escapes of the SMS spool, so tests can compare with the text they sent.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A backslash at the very end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 >= text.size())
        {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 't')
        {
            out += '\t';
        }
        else if (c == 'n')
        {
            out += '\n';
        }
        else if (c == 'r')
        {
            out += '\r';
        }
        else if (c == 'x' && i + 2 < text.size())
        {
            // Here i stands on the 'x'. For "\x01" the two characters after it, "01", give the
            // byte 1; i then moves to the last digit and the loop steps past it. Digits that are
            // not hexadecimal make std::stoi throw, which fails the test.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
        {
            // Covers the doubled backslash, which gives one; an unknown escape gives its bare
            // letter.
            out += c;
        }
    }
    return out;
}

std::vector<Sms> SmsSpool(const std::string& spool)
{
    std::vector<Sms> messages;
    const std::string file = spool + "/" MMAIL_SMS_FILE;
    if (!Exists(file))
    {
        return messages;
    }
    const std::string text = ReadFile(file);
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // A line is time, number and text, parted by exactly two tabs. A tab inside the text must
        // be stored escaped, so a third raw one is an error.
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = line.find('\t', t1 + 1);
        EXPECT_NE(t2, std::string::npos) << line;
        EXPECT_EQ(line.find('\t', t2 + 1), std::string::npos) << line;
        // Unescaped only after the split; done earlier, a restored tab or LF in the text would
        // look like a separator.
        messages.push_back({line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), Unescape(line.substr(t2 + 1))});
    }
    return messages;
}

// --- the call ---------------------------------------------------------

struct Sent
{
    // Nonzero means delivered; 0 means refused, with the reason in error.
    int result = 0;
    std::string error;
};

// Gives each test a temporary folder with an empty spool of its own and a loaded library, so tests
// do not see one another's messages.
class MMLSendTest : public ::testing::Test
{
protected:
    MMLSendTest()
        : folder_("mmail-test"), spool_(folder_.File("spool")), library_(kLibrary),
          send_(library_.Get<mmail_MMLSend_Ex3>("MMLSend_Ex3"))
    {
        // The spool folder itself must exist beforehand: delivery makes its subfolders but fails
        // when the folder is missing.
        mkdir(spool_.c_str(), 0700);
    }

    // As the two-factor service calls it: the [mail] values, the recipient,
    // two empty texts, subject and body, a 1,024-byte error buffer.
    Sent Send(const char* to, const char* subject, const char* body, const char* from = kSender,
              const char* server = nullptr, const char* reserved1 = "", const char* reserved2 = "")
    {
        char error[MMAIL_ERROR_TEXT_SIZE];
        // Filled with 'x' so that an empty error after a success proves the call cleared the
        // buffer. The final NUL keeps the read below within the array even if nothing was written.
        std::memset(error, 'x', sizeof error);
        error[sizeof error - 1] = '\0';
        Sent sent;
        // The server argument carries the path of the spool folder. The password goes into every
        // call made through here, so the tests can search for it afterwards.
        sent.result = send_(server != nullptr ? server : spool_.c_str(), 25, "mailer", kPassword, from, to, reserved1,
                            reserved2, subject, body, error, sizeof error);
        sent.error = error;
        return sent;
    }

    // Members are set up in this order: spool_ is derived from folder_, and send_ is looked up in
    // library_. Moving a member ahead of its source would use it before it exists.
    TempDir folder_;
    std::string spool_;
    Library library_;
    mmail_MMLSend_Ex3 send_;
};

TEST(MMailLibrary, IsTheFileTheServerLoadsAndExportsOnlyItsCall)
{
    const std::string path = kLibrary;
    // With no '/' in the path, npos + 1 wraps to 0 and the whole path is compared.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), MMAIL_LIBRARY_FILE);
    // The sets must be equal, so any additional exported symbol fails the test as well.
    EXPECT_EQ(ReadElfFacts(path).exports, std::set<std::string>{"MMLSend_Ex3"});
}

TEST_F(MMLSendTest, DeliversTheTwoFactorCodeAsAMessageFile)
{
    const Sent sent = Send("ivan.petrov@broker.example", "Tarvel_2FA", "48213");
    EXPECT_NE(sent.result, 0);
    EXPECT_EQ(sent.error, "");

    const std::vector<Mail> inbox = Inbox(spool_);
    // ASSERT ends the test here, as inbox[0] below needs an element.
    ASSERT_EQ(inbox.size(), 1u);
    const Mail& mail = inbox[0];
    EXPECT_EQ(mail.headers.at("from"), kSender);
    EXPECT_EQ(mail.headers.at("to"), "ivan.petrov@broker.example");
    EXPECT_EQ(mail.headers.at("subject"), "Tarvel_2FA");
    EXPECT_TRUE(IsMailDate(mail.headers.at("date"))) << mail.headers.at("date");
    EXPECT_TRUE(IsMessageId(mail.headers.at("message-id"))) << mail.headers.at("message-id");
    EXPECT_EQ(mail.headers.at("mime-version"), "1.0");
    EXPECT_EQ(mail.headers.at("content-type"), "text/plain; charset=us-ascii");
    EXPECT_EQ(mail.headers.at("content-transfer-encoding"), "7bit");
    // The code was sent without a line end; a plain ASCII body gets one added.
    EXPECT_EQ(mail.body, "48213\r\n");
    // The user's view: the five digits are there to be typed in.
    EXPECT_EQ(FiveDigitCode(mail.body), "48213");

    // A message may hold a login code, so its file is readable by its owner alone. The empty tmp/
    // shows the file was moved, not copied, and cur/ is made although nothing is put there.
    EXPECT_EQ(platform_test::ModeOf(mail.file), 0600u);
    EXPECT_TRUE(ListFiles(spool_ + "/" MMAIL_SPOOL_TMP).empty());
    EXPECT_TRUE(Exists(spool_ + "/" MMAIL_SPOOL_CUR));
    EXPECT_FALSE(Exists(spool_ + "/" MMAIL_SMS_FILE));
}

TEST_F(MMLSendTest, EveryMessageIsWellFormedWhateverItsText)
{
    struct Case
    {
        const char* name;
        const char* subject;
        std::string body;
        // Compared after unfolding and decoding, so a row states what the recipient sees and not
        // how the header is split.
        std::string subjectRead; // subject as a reader decodes it; empty: no header
        std::string bodyRead;
        const char* encoding;
        const char* charset;
    };
    // 49 two-byte letters and 6 spaces make 104 bytes, or 140 characters of base64. That cannot
    // fit a header line of 78, so the subject must be split into several encoded words.
    const std::string utf8Subject = "Код подтверждения для входа в систему администрирования";
    // Plain ASCII, but over the 998 bytes a line may have, so the row expects base64 despite the
    // charset.
    const std::string longLine(2000, 'a');
    std::string longSubject;
    // Ten words of 6 characters and thirty of 7, spaces included, plus "end" give 273 characters,
    // enough for several folds. The comparison fails if folding adds or loses a space.
    for (int i = 0; i < 40; ++i)
    {
        longSubject += "word" + std::to_string(i) + " ";
    }
    longSubject += "end";
    // Plain bodies gain a final CR LF when they lack one and are not empty, while base64 bodies do
    // not; line ends inside become CR LF in both. The bytes CA EE E4 are not valid UTF-8, since CA
    // would need a continuation byte next, hence the one-byte code page.
    const Case cases[] = {
        {"lines ended by LF", "Report", "line 1\nline 2\n\nline 4", "Report", "line 1\r\nline 2\r\n\r\nline 4\r\n",
         "7bit", "us-ascii"},
        {"CR, LF and CR LF mixed", "Mixed", "a\rb\r\nc\nd\r\n", "Mixed", "a\r\nb\r\nc\r\nd\r\n", "7bit", "us-ascii"},
        {"UTF-8 subject and body", utf8Subject.c_str(), "Ваш код: 48213\n", utf8Subject, "Ваш код: 48213\r\n", "base64",
         "utf-8"},
        {"one-byte Cyrillic code page", "\xca\xee\xe4", "\xca\xee\xe4: 48213", "\xca\xee\xe4", "\xca\xee\xe4: 48213",
         "base64", "windows-1251"},
        {"line over the limit", "Long", longLine, "Long", longLine, "base64", "us-ascii"},
        {"no subject and no body", nullptr, "", "", "", "7bit", "us-ascii"},
        {"tab in the subject", "a\tb", "x", "a\tb", "x\r\n", "7bit", "us-ascii"},
        {"long subject folded at spaces", longSubject.c_str(), "x", longSubject, "x\r\n", "7bit", "us-ascii"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh spool per row, so the single message found belongs to that row.
        TempDir spool("mmail-case");
        const Sent sent = Send("user@broker.example", c.subject, c.body.c_str(), kSender, spool.Path().c_str());
        ASSERT_NE(sent.result, 0) << sent.error;
        const std::vector<Mail> inbox = Inbox(spool.Path());
        ASSERT_EQ(inbox.size(), 1u);
        const Mail& mail = inbox[0];
        if (c.subjectRead.empty())
        {
            EXPECT_EQ(mail.headers.count("subject"), 0u);
        }
        else
        {
            // Stays in place when the subject is not encoded. Comparing it with the row's charset
            // works because subject and body share one charset in every row.
            std::string subjectCharset = "us-ascii";
            EXPECT_EQ(DecodeHeader(mail.headers.at("subject"), &subjectCharset), c.subjectRead);
            EXPECT_EQ(subjectCharset, c.charset);
        }
        EXPECT_EQ(mail.body, c.bodyRead);
        EXPECT_EQ(mail.headers.at("content-transfer-encoding"), c.encoding);
        EXPECT_EQ(mail.headers.at("content-type"), std::string("text/plain; charset=") + c.charset);
    }
}

TEST_F(MMLSendTest, TelephoneNumbersGetTheCodeAsAnSmsLine)
{
    // Brackets, hyphens and spaces are dropped from the number and a leading plus is kept; the
    // second call shows that blanks around it are accepted too.
    ASSERT_NE(Send("+7 (916) 123-45-67", "Tarvel_2FA", "48213").result, 0);
    ASSERT_NE(Send("  89161234567 ", "Tarvel_2FA", "tab\there\nback\\slash\x01").result, 0);

    const std::vector<Sms> sms = SmsSpool(spool_);
    ASSERT_EQ(sms.size(), 2u);
    EXPECT_TRUE(HasShape(sms[0].time, "9999-99-99T99:99:99Z")) << sms[0].time;
    EXPECT_EQ(sms[0].number, "+79161234567");
    // The body alone is the text; the subject passed to the call does not appear in the line.
    EXPECT_EQ(sms[0].text, "48213");
    EXPECT_EQ(sms[1].number, "89161234567");
    EXPECT_EQ(sms[1].text, "tab\there\nback\\slash\x01");
    // Checks the bytes in the file as well, since the comparison above would miss a wrong escape
    // that Unescape happens to undo. The pieces join into one string.
    EXPECT_TRUE(Contains(ReadFile(spool_ + "/" MMAIL_SMS_FILE), "\\t"
                                                                "here\\n"
                                                                "back\\\\slash\\x01"));
    EXPECT_EQ(platform_test::ModeOf(spool_ + "/" MMAIL_SMS_FILE), 0600u);
    // A number takes the SMS way only, so no message file may appear.
    EXPECT_TRUE(Inbox(spool_).empty());
}

TEST_F(MMLSendTest, RefusesBadArgumentsAndDeliversNothing)
{
    const std::string file = folder_.Write("plain-file", "");
    const std::string missing = folder_.File("no-such-folder");
    // One character over the limit of 900 for subjects, as the 1601 below is one over the 1600 for
    // an SMS.
    const std::string longSubject(901, 's');
    const std::string longSms(1601, '1');
    struct Case
    {
        const char* name;
        const char* server; // nullptr: the test's spool
        const char* from;
        const char* to;
        const char* reserved1;
        const char* reserved2;
        const char* subject;
        const char* body;
        // A piece of the expected reason. It shows that the intended check refused the call and
        // not some other one.
        const char* errorPart;
    };
    // Each row spoils one argument and keeps the rest valid, so a refusal can be traced to that
    // argument. A new row should do the same.
    const Case cases[] = {
        {"empty server", "", kSender, "u@x.example", "", "", "s", "b", "spool"},
        {"missing spool folder", missing.c_str(), kSender, "u@x.example", "", "", "s", "b", "no-such-folder"},
        {"spool is a file", file.c_str(), kSender, "u@x.example", "", "", "s", "b", "plain-file"},
        {"first reserved argument", nullptr, kSender, "u@x.example", "cc@x.example", "", "s", "b", "reserved"},
        {"second reserved argument", nullptr, kSender, "u@x.example", "", "a.txt", "s", "b", "reserved"},
        {"no recipient", nullptr, kSender, nullptr, "", "", "s", "b", "recipient"},
        {"blank recipient", nullptr, kSender, "   ", "", "", "s", "b", "recipient"},
        {"neither address nor number", nullptr, kSender, "ivan petrov", "", "", "s", "b", "neither"},
        {"header injection in the recipient", nullptr, kSender, "u@x.example\r\nBcc: evil@y.example", "", "", "s", "b",
         "not a valid"},
        {"two at signs", nullptr, kSender, "u@@x.example", "", "", "s", "b", "not a valid"},
        {"display name form", nullptr, kSender, "Ivan <u@x.example>", "", "", "s", "b", "not a valid"},
        {"too short a number", nullptr, kSender, "+12", "", "", "s", "b", "neither"},
        {"no sender", nullptr, "", "u@x.example", "", "", "s", "b", "sender"},
        {"null sender", nullptr, nullptr, "u@x.example", "", "", "s", "b", "sender"},
        {"bad sender", nullptr, "hestor", "u@x.example", "", "", "s", "b", "sender"},
        {"header injection in the subject", nullptr, kSender, "u@x.example", "", "",
         "Tarvel_2FA\r\nBcc: evil@y.example", "b", "subject"},
        {"control byte in the subject", nullptr, kSender, "u@x.example", "", "", "a\x01", "b", "subject"},
        {"subject too long", nullptr, kSender, "u@x.example", "", "", longSubject.c_str(), "b", "900"},
        {"SMS text too long", nullptr, kSender, "+79161234567", "", "", "s", longSms.c_str(), "1600"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Sent sent = Send(c.to, c.subject, c.body, c.from, c.server, c.reserved1, c.reserved2);
        EXPECT_EQ(sent.result, 0);
        EXPECT_TRUE(Contains(sent.error, c.errorPart)) << sent.error;
        // The error stays on one line even where the refused text itself contains CR LF.
        EXPECT_EQ(sent.error.find_first_of("\r\n"), std::string::npos) << sent.error;
        EXPECT_FALSE(Contains(sent.error, kPassword));
        // Refused calls must not leave a file behind, not even in tmp/.
        EXPECT_TRUE(ReadTree(spool_).empty());
    }
    // Also shows that the missing spool folder was not created on the way.
    EXPECT_TRUE(ListFiles(folder_.Path()) == (std::vector<std::string>{"plain-file", "spool"}));
}

TEST_F(MMLSendTest, ErrorTextIsCutToTheCallersBuffer)
{
    char small[12];
    std::memset(small, 'x', sizeof small);
    // The call is told 10 of the 12 bytes: 9 characters and the NUL fit, and the byte at index 10
    // must keep its 'x'.
    EXPECT_EQ(send_("", 25, "u", kPassword, kSender, "u@x.example", "", "", "s", "b", small, 10), 0);
    EXPECT_EQ(std::strlen(small), 9u);
    EXPECT_EQ(small[10], 'x');

    char untouched = 'u';
    // With size 0 there is no room even for the NUL, so nothing may be written.
    EXPECT_EQ(send_("", 25, "u", kPassword, kSender, "u@x.example", "", "", "s", "b", &untouched, 0), 0);
    EXPECT_EQ(untouched, 'u');
    // A null buffer counts as no buffer, whatever size comes with it.
    EXPECT_EQ(send_("", 25, "u", kPassword, kSender, "u@x.example", "", "", "s", "b", nullptr, 1024), 0);
    // Null texts where they are optional.
    EXPECT_NE(send_(spool_.c_str(), 0, nullptr, nullptr, kSender, "u@x.example", nullptr, nullptr, nullptr, nullptr,
                    nullptr, 0),
              0);
    // The three calls with an empty server failed, so the one with null texts accounts for the
    // single message.
    EXPECT_EQ(Inbox(spool_).size(), 1u);
}

// The spool's own folders are never followed when they are links, so a
// message cannot be steered into another folder.
TEST_F(MMLSendTest, DoesNotFollowLinksInsideTheSpool)
{
    TempDir elsewhere("mmail-elsewhere");
    // The link sits where tmp/ belongs. Making the folder reports that the name exists, which is
    // accepted, and opening it without following links then fails.
    ASSERT_EQ(symlink(elsewhere.Path().c_str(), (spool_ + "/" MMAIL_SPOOL_TMP).c_str()), 0);
    const Sent mail = Send("u@x.example", "s", "b");
    EXPECT_EQ(mail.result, 0);
    EXPECT_TRUE(Contains(mail.error, MMAIL_SPOOL_TMP)) << mail.error;

    const std::string target = elsewhere.Write("target", "untouched");
    // The target exists and could be written to, so a followed link would show up as a changed
    // file.
    ASSERT_EQ(symlink(target.c_str(), (spool_ + "/" MMAIL_SMS_FILE).c_str()), 0);
    const Sent sms = Send("+79161234567", "s", "48213");
    EXPECT_EQ(sms.result, 0);
    EXPECT_TRUE(Contains(sms.error, MMAIL_SMS_FILE)) << sms.error;
    // Covers both attempts at once: no message file was added next to the target, and no SMS line
    // went into it.
    EXPECT_EQ(ListFiles(elsewhere.Path()), std::vector<std::string>{"target"});
    EXPECT_EQ(ReadFile(target), "untouched");
}

TEST_F(MMLSendTest, PasswordNeverLeavesTheCall)
{
    OutputCapture capture;
    std::vector<std::string> errors;
    EXPECT_NE(Send("u@x.example", "Tarvel_2FA", "11111").result, 0);
    EXPECT_NE(Send("+79161234567", "Tarvel_2FA", "22222").result, 0);
    // The three failures stop at different points: the recipient check, the opening of the spool
    // folder and the subject check. Each builds its own error text.
    errors.push_back(Send("bad", "s", "b").error);
    errors.push_back(Send("u@x.example", "s", "b", kSender, folder_.File("missing").c_str()).error);
    errors.push_back(Send("u@x.example", "s\n", "b").error);
    const std::string output = capture.Text();
    // The call must print nothing, whether it delivers or fails.
    EXPECT_EQ(output, "");
    for (const std::string& error : errors)
    {
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(Contains(error, kPassword)) << error;
    }
    // Looks through what the two successful calls stored, the message file and the SMS line, for
    // the password and the user name.
    for (const auto& [path, contents] : ReadTree(spool_))
    {
        EXPECT_FALSE(Contains(contents, kPassword)) << path;
        EXPECT_FALSE(Contains(contents, "mailer")) << path;
    }
}

TEST_F(MMLSendTest, ConcurrentSendersGetEveryMessageThroughWhole)
{
    // Must stay at 10 or below: the thread number is the last digit of the telephone number, and
    // the check further down reads it from a fixed position.
    constexpr int kThreads = 8;
    constexpr int kPerThread = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The threads share the library and the spool folder. Send keeps its buffer and result on
        // the stack and only reads the fixture's members.
        threads.emplace_back(
            [this, t]
            {
                for (int i = 0; i < kPerThread; ++i)
                {
                    // Thread and message number make each text unique, so a lost or mixed message
                    // can be told apart.
                    const std::string text = "code " + std::to_string(t) + "/" + std::to_string(i);
                    const std::string to = "user" + std::to_string(t) + "@broker.example";
                    EXPECT_NE(Send(to.c_str(), "Tarvel_2FA", text.c_str()).result, 0);
                    EXPECT_NE(Send(("+7916000000" + std::to_string(t)).c_str(), "Tarvel_2FA", text.c_str()).result, 0);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    std::set<std::string> mailed;
    for (const Mail& mail : Inbox(spool_))
    {
        // Takes off the CR LF added to the body.
        const std::string body = mail.body.substr(0, mail.body.size() - 2);
        // From "code 3/17" this takes the "3": it starts at 5 and the slash is at 6. The recipient
        // must carry the same number, or two messages were mixed.
        const std::string thread = body.substr(5, body.find('/') - 5);
        EXPECT_EQ(mail.headers.at("to"), "user" + thread + "@broker.example");
        mailed.insert(body);
    }
    // 8 threads with 25 messages make 200 different texts. Being a set, mailed falls short when
    // one is missing or overwritten by another.
    EXPECT_EQ(mailed.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // The next message number expected from each thread; a thread not seen yet starts at 0.
    std::map<std::string, int> next;
    const std::vector<Sms> sms = SmsSpool(spool_);
    EXPECT_EQ(sms.size(), static_cast<std::size_t>(kThreads * kPerThread));
    for (const Sms& message : sms)
    {
        // "+7916000000" has 11 characters, so the thread's digit stands at index 11.
        const std::string thread = message.number.substr(11);
        // Each sender's lines keep its order.
        EXPECT_EQ(message.text, "code " + thread + "/" + std::to_string(next[thread]++));
    }
    // Every temporary file was renamed, with none left over from senders running at the same time.
    EXPECT_TRUE(ListFiles(spool_ + "/" MMAIL_SPOOL_TMP).empty());
}

} // namespace
