// Test clients of the server's wire protocol over TCP on 127.0.0.1.
//
// RawConnection speaks bytes: frames in, frames out, with bounded waits; it
// keeps every byte it sent and received, so a test can look at the stream.
// TestClient adds the handshake through the security-provider stand-in with
// the crypto wrapper's client role, and encrypted request alerts. Keep-alive
// frames that arrive while it waits are answered and not handed out.
//
// Threads: one object belongs to one thread; several objects may run side
// by side (the crypto wrapper serialises the dispatcher).
#pragma once

#include "Alert.h"
#include "FrameCodec.h"
#include "HandShake.h"
#include "Mryptovala.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hestor_test
{

struct Frame
{
    std::uint8_t flags = 0;
    std::string payload;
};

// The bytes of a frame, as the server writes them: for byte-exact
// comparisons.
using Protocol::FrameBytes;
// The bytes as hexadecimal text with a blank between bytes ("04 04 00").
std::string Hex(const std::string& bytes);

class RawConnection
{
public:
    // Connects to 127.0.0.1:port; throws std::runtime_error when it cannot.
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool SendBytes(const std::string& bytes);
    bool SendFrame(std::uint8_t flags, const std::string& payload);
    // The next frame; nothing when the peer closed, the connection failed
    // or the limit passed.
    std::optional<Frame> ReadFrame(std::chrono::milliseconds limit = std::chrono::seconds(30));
    // True when the peer closes the connection within the limit; frames
    // that arrive first are skipped (keep-alives are not answered).
    bool WaitClosed(std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Closes the socket at once; with reset, the peer sees a reset.
    void Close(bool reset = false);

    // Whether Sent() and Received() keep the bytes (on at first); a long
    // run turns it off.
    void SetCapture(bool on) { m_capture = on; }
    const std::string& Sent() const { return m_sent; }
    const std::string& Received() const { return m_received; }
    // True once the peer closed or Close() ran.
    bool Closed() const { return m_fd < 0 || m_eof; }
    int Fd() const { return m_fd; }
    int LocalPort() const;

private:
    // Receives what arrives next; false on end, error or limit.
    bool Receive(std::chrono::steady_clock::time_point deadline);

    int m_fd = -1;
    bool m_eof = false;
    bool m_capture = true;
    Protocol::FrameReader m_reader;
    std::string m_sent;
    std::string m_received;
};

class TestClient
{
public:
    struct Options
    {
        int provider = 1;         // 1 "Mrypto32" or 14 "OpenSSL_Provider"
        std::string settingsPath; // the client's settings file (keys, trusted authority)
        std::string user;         // provider 14 log-on
        std::string password;
        // Written before anything else (a proxy line, for instance).
        std::string preamble;
    };

    TestClient(int port, Options options);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    // Runs the handshake to its result frame. Answers the result byte (0
    // established, 2 already connected, ...), or -1 when the connection
    // ended or failed first; Error() then tells why.
    int Handshake(std::chrono::milliseconds limit = std::chrono::seconds(30));
    const std::string& Error() const { return m_error; }
    // The frames the server sent before its result byte (tokens and, when
    // refused, the provider-refused frame).
    const std::vector<Frame>& HandshakeFrames() const { return m_handshakeFrames; }

    // Sends an alert encrypted, in one frame with the flags.
    bool SendAlert(const CAlert& alert, std::uint8_t flags);
    // Sends the request envelope {target, function, number, data}.
    bool Request(const std::string& target, const std::string& function, int number, const CAlert& data,
                 std::uint8_t flags = 1);
    // The bytes of that request's frame, encrypted, for a test that sends
    // several in one write (Raw().SendBytes); empty when it did not encrypt.
    std::string RequestFrame(const std::string& target, const std::string& function, int number, const CAlert& data,
                             std::uint8_t flags = 1);

    struct Received
    {
        std::uint8_t flags = 0; // as the frame carried them
        CAlert alert;           // decrypted and, when flagged, inflated
        std::uint32_t frameLength = 0;
    };
    // The next alert; keep-alives are answered on the way. Nothing when the
    // connection ended or the limit passed.
    std::optional<Received> ReadAlert(std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Reads alerts until one carries this request number.
    std::optional<Received> ReadReply(int number, std::chrono::milliseconds limit = std::chrono::seconds(30));

    RawConnection& Raw() { return *m_raw; }
    int KeepAlivesAnswered() const { return m_keepAlives; }

private:
    class Owner;
    bool Step(const std::string& input);

    // The alert encrypted into the payload of a frame; false when it did not encrypt.
    bool Encrypt(const CAlert& alert, std::string& payload);

    Options m_options;
    std::unique_ptr<RawConnection> m_raw;
    std::unique_ptr<Owner> m_owner;
    std::unique_ptr<mivo::Mryptovala> m_crypto;
    std::vector<Frame> m_handshakeFrames;
    std::string m_error;
    bool m_firstStep = true;
    bool m_encrypted = false;
    bool m_failed = false;
    int m_keepAlives = 0;
};

// Reads the reply envelope {target, function, number, error flag, data}.
struct Reply
{
    std::string target;
    std::string function;
    int number = 0;
    int errorFlag = 0;
    CAlert data;
};
Reply ReadEnvelope(CAlert& alert);

} // namespace hestor_test
