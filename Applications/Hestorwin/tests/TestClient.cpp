#include "TestClient.h"

#include "WireProtocol.h"
#include "ZAlert.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace hestor_test
{

std::string Hex(const std::string& bytes)
{
    std::string text;
    char digits[4];
    for (unsigned char c : bytes)
    {
        std::snprintf(digits, sizeof(digits), "%02X", c);
        if (!text.empty())
            text += ' ';
        text += digits;
    }
    return text;
}

// ---------------------------------------------------------------- RawConnection

RawConnection::RawConnection(int port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        throw std::runtime_error(std::string("connect failed: ") + std::strerror(error));
    }
}

RawConnection::~RawConnection()
{
    Close();
}

void RawConnection::Close(bool reset)
{
    if (m_fd < 0)
        return;
    if (reset)
    {
        linger option{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &option, sizeof(option));
    }
    ::close(m_fd);
    m_fd = -1;
}

int RawConnection::LocalPort() const
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    return ntohs(address.sin_port);
}

bool RawConnection::SendBytes(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        if (m_fd < 0)
            return false;
        const ssize_t sent = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        done += static_cast<std::size_t>(sent);
    }
    if (m_capture)
        m_sent += bytes;
    return true;
}

bool RawConnection::SendFrame(std::uint8_t flags, const std::string& payload)
{
    return SendBytes(FrameBytes(flags, payload));
}

bool RawConnection::Receive(std::chrono::steady_clock::time_point deadline)
{
    char chunk[65536];
    for (;;)
    {
        if (m_fd < 0 || m_eof)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        pollfd entry{m_fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(left, 1)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t got = ::recv(m_fd, chunk, sizeof(chunk), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
        {
            m_eof = true;
            return false;
        }
        m_reader.Append(chunk, static_cast<unsigned long>(got));
        if (m_capture)
            m_received.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<Frame> RawConnection::ReadFrame(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        Protocol::Frame next;
        // A test peer takes whatever the server claims.
        if (m_reader.Next(UINT32_MAX, next) == Protocol::FrameReader::FrameReady)
        {
            Frame frame;
            frame.flags = next.flags;
            frame.payload.assign(next.payload, next.length);
            return frame;
        }
        if (!Receive(deadline))
            return std::nullopt;
    }
}

bool RawConnection::WaitClosed(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!m_eof)
    {
        m_reader.Clear();
        if (!Receive(deadline) && !m_eof)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- TestClient

class TestClient::Owner : public mivo::HandShake
{
public:
    Owner(std::string user, std::string password) : m_user(std::move(user)), m_password(std::move(password)) {}
    mivo::PasswordRecord password() override { return {m_user, m_password, "", ""}; }

private:
    std::string m_user;
    std::string m_password;
};

TestClient::TestClient(int port, Options options) : m_options(std::move(options))
{
    m_raw = std::make_unique<RawConnection>(port);
    m_owner = std::make_unique<Owner>(m_options.user, m_options.password);
    // 1049: the client's language code, as the connection library passes it.
    m_crypto = std::make_unique<mivo::Mryptovala>(m_options.settingsPath, 1049);
    m_error = m_crypto->mrypto_init(m_options.provider, mivo::Mryptovala::Client, m_owner.get());
    if (!m_error.empty())
        m_failed = true;
    if (!m_options.preamble.empty())
        m_raw->SendBytes(m_options.preamble);
}

TestClient::~TestClient() = default;

int TestClient::Handshake(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!m_failed)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            m_error = "handshake timed out";
            return -1;
        }
        std::optional<Frame> frame = m_raw->ReadFrame(left);
        if (!frame)
        {
            m_error = "the connection ended during the handshake";
            return -1;
        }
        const std::string& payload = frame->payload;
        if (payload.size() == Wire::KeepAliveSize)
        {
            m_raw->SendFrame(0, payload);
            ++m_keepAlives;
            continue;
        }
        m_handshakeFrames.push_back(*frame);
        if ((frame->flags & Wire::FlagProviderRefused) != 0 && payload.size() == Wire::ProviderRefusedSize)
        {
            std::int32_t refused = 0;
            std::memcpy(&refused, payload.data(), sizeof(refused));
            if (refused == m_crypto->GetProviderId())
            {
                m_error = "the server refused the provider";
                return -1;
            }
        }
        if (payload.size() == Wire::HandshakeResultSize)
        {
            const int result = static_cast<unsigned char>(payload[0]);
            if (result == Wire::HandshakeSucceeded && !m_encrypted)
            {
                m_error = "a success result before the handshake completed";
                return -1;
            }
            return result;
        }
        if (!Step(payload))
            return -1;
    }
    return -1;
}

bool TestClient::Step(const std::string& received)
{
    std::uint8_t record[CPD_HS_RECORD_SIZE] = {};
    const std::int32_t scheme = m_crypto->GetHandshakeScheme();
    std::memcpy(record + CPD_HS_RECORD_SCHEME_OFFSET, &scheme, sizeof(scheme));
    std::snprintf(reinterpret_cast<char*>(record + CPD_HS_RECORD_USER_OFFSET), CPD_HS_RECORD_USER_SIZE, "%s",
                  m_options.user.c_str());
    std::snprintf(reinterpret_cast<char*>(record + CPD_HS_RECORD_PASSWORD_OFFSET), CPD_HS_RECORD_PASSWORD_SIZE, "%s",
                  m_options.password.c_str());
    // A provider other than 1 answers the server's first frame (provider 1's
    // greeting or its refusal) by announcing itself with its bare tag.
    std::string input = received;
    if (m_firstStep && m_crypto->GetProviderId() != Wire::ProviderMrypto32)
        input.clear();
    for (;;)
    {
        std::string token;
        const unsigned bits = m_crypto->handShakeDone(input.data(), static_cast<std::uint32_t>(input.size()), record,
                                                      sizeof(record), token, m_error);
        if ((bits & mivo::Mryptovala::HS_ERROR) != 0)
        {
            m_failed = true;
            return false;
        }
        if ((bits & mivo::Mryptovala::HS_DONE) != 0)
            m_encrypted = true;
        bool send = (bits & mivo::Mryptovala::HS_OUTPUT) != 0;
        if (m_firstStep && (bits & mivo::Mryptovala::HS_CONTINUE) != 0)
        {
            token.clear();
            send = true;
        }
        if (send)
        {
            const std::uint8_t* tag = Wire::ProviderTag(m_crypto->GetProviderId());
            m_raw->SendFrame(0, std::string(reinterpret_cast<const char*>(tag), Wire::szProvNameLen) + token);
        }
        m_firstStep = false;
        input.clear();
        if ((bits & (mivo::Mryptovala::HS_DONE | mivo::Mryptovala::HS_CONTINUE)) != 0)
            return true;
    }
}

bool TestClient::Encrypt(const CAlert& alert, std::string& payload)
{
    mivo::Mryptovala::Buffer encrypted;
    if (!m_crypto->encrypt(alert.get_data(), alert.get_size(), encrypted, &m_error))
        return false;
    payload.assign(static_cast<const char*>(encrypted.data), encrypted.length);
    m_crypto->free(encrypted);
    return true;
}

bool TestClient::SendAlert(const CAlert& alert, std::uint8_t flags)
{
    std::string payload;
    return Encrypt(alert, payload) && m_raw->SendFrame(flags, payload);
}

bool TestClient::Request(const std::string& target, const std::string& function, int number, const CAlert& data,
                         std::uint8_t flags)
{
    CAlert request;
    request << target << function << number << data;
    return SendAlert(request, flags);
}

std::string TestClient::RequestFrame(const std::string& target, const std::string& function, int number,
                                     const CAlert& data, std::uint8_t flags)
{
    CAlert request;
    request << target << function << number << data;
    std::string payload;
    return Encrypt(request, payload) ? FrameBytes(flags, payload) : std::string();
}

std::optional<TestClient::Received> TestClient::ReadAlert(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        std::optional<Frame> frame = m_raw->ReadFrame(left);
        if (!frame)
            return std::nullopt;
        if (frame->payload.size() == Wire::KeepAliveSize)
        {
            m_raw->SendFrame(0, frame->payload);
            ++m_keepAlives;
            continue;
        }
        if (frame->payload.empty())
            continue;
        mivo::Mryptovala::Buffer plain;
        if (!m_crypto->decrypt(frame->payload.data(), static_cast<std::uint32_t>(frame->payload.size()), plain,
                               &m_error))
            return std::nullopt;
        Received received;
        received.flags = frame->flags;
        received.frameLength = static_cast<std::uint32_t>(frame->payload.size());
        received.alert = CAlert(plain.data, plain.length);
        m_crypto->free(plain);
        unsigned char flags = frame->flags;
        if ((flags & ZAlert::COMPRESSED) != 0)
            ZAlert::Inflate(received.alert, flags);
        return received;
    }
}

std::optional<TestClient::Received> TestClient::ReadReply(int number, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        std::optional<Received> received = ReadAlert(left);
        if (!received)
            return std::nullopt;
        CAlert& alert = received->alert;
        if (alert.get_size() >= 4)
        {
            std::string target, function;
            int got = 0;
            try
            {
                // Peeked without counting the fields off.
                alert.get_field(&target);
                alert.get_field(&function);
                alert.get_field(&got);
            }
            catch (const CAlertException&)
            {
                got = 0;
            }
            alert.set_begin();
            if (got == number)
                return received;
        }
    }
}

Reply ReadEnvelope(CAlert& alert)
{
    Reply reply;
    alert.set_begin();
    alert >> reply.target >> reply.function >> reply.number >> reply.errorFlag >> reply.data;
    return reply;
}

} // namespace hestor_test
