/*
 * Runs TLS 1.3 over a pair of memory BIOs, so no socket is touched here: the caller carries the
 * tokens between the peers. Client and server share a session base that encrypts and decrypts
 * whole messages, and differ in how they step through the handshake. The server may open with a
 * greeting; the client replies with its TLS hello and, once the server's certificate is verified,
 * sends user name, password and scheme inside the channel. The server collects that record, asks
 * the registered validator, and becomes usable only if it accepts. The factory functions at the
 * end load keys and trust settings, so bad configuration fails before the first step. Messages
 * must arrive whole and in order, because TLS numbers its records.
 */
#include "OpenSslProvider.h"
#include "LogonRecord.h"

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <cstring>

namespace secprov
{
namespace
{

// The server's first token when it speaks before the client's TLS hello: it
// tells the client to start TLS now. TLS records never begin with 'O'.
constexpr uint8_t kGreeting[8] = {'O', 'P', 'S', 'L', 'G', 'R', 'T', 0x01};

// The log-on record inside the channel: see LogonRecord.h.
constexpr std::size_t kMaxUser = CPD_LOGON_USER_SIZE - 1;         // 127
constexpr std::size_t kMaxPassword = CPD_LOGON_PASSWORD_SIZE - 1; // 515
// Magic, scheme, name length, name, password length, password: 4 + 4 + 2 + 127 + 2 + 515 = 654
// bytes.
constexpr std::size_t kMaxLogon = 4 + 4 + 2 + kMaxUser + 2 + kMaxPassword;

// A memory BIO keeps the room of the largest message that passed through it
// for as long as the connection lasts. A BIO emptied after a message at
// least this large is swapped for a fresh one, so that one large request or
// reply does not stay resident with every connection that carried it.
constexpr std::size_t kKeptBioRoom = std::size_t{1} << 20;

// Matches the exact size as well as the bytes, so a greeting with anything behind it is not taken
// for one.
bool IsGreeting(const uint8_t* data, std::size_t size)
{
    return size == sizeof kGreeting && std::memcmp(data, kGreeting, sizeof kGreeting) == 0;
}

// Log-on kind reported for a handshake scheme. Kind 3 (already
// authenticated) is never reported: the provider does not authenticate
// users by itself.
int LogonKind(uint32_t scheme)
{
    switch (scheme)
    {
    case 0:
        return CPD_LOGON_KIND_PASSWORD;
    case 1:
        return CPD_LOGON_KIND_DIRECTORY;
    case 2:
        return CPD_LOGON_KIND_DIRECTORY2;
    // Validate refuses a negative kind before it looks up the validator.
    default:
        return -1;
    }
}

// The server passes through all the states before Failed in this order, with Fresh and Greeted
// optionally crossed in one step. The client goes from Fresh to Handshake to Done and uses neither
// Greeted nor Logon.
enum class TlsState
{
    Fresh,
    Greeted,
    Handshake,
    // TLS is established but the user is not yet validated; the log-on record may still be
    // arriving in pieces.
    Logon,
    Done,
    Failed
};

// The part common to both sides: the TLS objects, message encryption once the handshake is done,
// and the helpers that move tokens into and out of the BIOs.
class TlsSession : public Session, protected HandshakeState<TlsState>
{
public:
    TlsSession(SslCtx ctx, Ssl ssl, BIO* in, BIO* out)
        : HandshakeState(TlsState::Fresh), ctx_(std::move(ctx)), ssl_(std::move(ssl)), in_(in), out_(out)
    {
    }

    // Turns one message into one block that may hold several TLS records. A record carries at most
    // 16384 bytes of plaintext, so 40000 bytes travel as 16384 + 16384 + 7232 in three records,
    // all read back from out_ together.
    bool Encrypt(const uint8_t* data, std::size_t size, Block& out, std::string& error) override
    {
        if (!Usable(error))
        {
            return false;
        }
        ERR_clear_error();
        std::size_t written = 0;
        if (SSL_write_ex(ssl_.get(), data, size, &written) != 1 || written != size)
        {
            // The records of a failed write may be partly produced and their sequence numbers used
            // up, so the peer could not follow a retry. The session is given up instead.
            broken_ = true;
            error = WithOpenSslReason("Encryption failed");
            return false;
        }
        // Everything waiting in out_ goes into this block; bytes left behind would end up in front
        // of the next message.
        std::size_t pending = BIO_ctrl_pending(out_);
        Block block(pending);
        std::size_t got = 0;
        if (!block.Valid() || BIO_read_ex(out_, block.Data(), pending, &got) != 1 || got != pending ||
            got < CPD_MIN_TOKEN_SIZE)
        {
            broken_ = true;
            error = "Encryption failed";
            return false;
        }
        if (pending >= kKeptBioRoom)
        {
            Renew(out_, SSL_set0_wbio);
        }
        out = std::move(block);
        return true;
    }

    // Feeds one received block to TLS and reads until its records are used up. The block must hold
    // whole records, as Encrypt produces them, because bytes left over are treated as a broken
    // channel.
    bool Decrypt(const uint8_t* data, std::size_t size, Block& out, std::string& error) override
    {
        if (!Usable(error))
        {
            return false;
        }
        // SSL_get_error also looks at the thread's error queue, so a stale entry from earlier work
        // could make a plain "want read" look like a failure.
        ERR_clear_error();
        std::size_t fed = 0;
        if (BIO_write_ex(in_, data, size, &fed) != 1 || fed != size)
        {
            broken_ = true;
            error = "Out of memory";
            return false;
        }
        // The plaintext is never longer than the records carrying it.
        Block block(size);
        if (!block.Valid())
        {
            broken_ = true;
            error = "Out of memory";
            return false;
        }
        std::size_t total = 0;
        // SSL_read_ex returns data from one record at a time, so a message of three records takes
        // three successful reads. Record overhead keeps total below size, and the usual way out is
        // the "want read" below.
        while (total < size)
        {
            std::size_t n = 0;
            if (SSL_read_ex(ssl_.get(), block.Data() + total, size - total, &n) == 1)
            {
                total += n;
                continue;
            }
            int reason = SSL_get_error(ssl_.get(), 0);
            // The memory BIO has run dry, which is the normal end of a message and not an error.
            if (reason == SSL_ERROR_WANT_READ)
            {
                break;
            }
            broken_ = true;
            error = reason == SSL_ERROR_ZERO_RETURN
                        ? "The peer closed the secure channel"
                        : WithOpenSslReason("Decryption failed: the ciphertext was altered or is not ours");
            return false;
        }
        // Both checks are needed: OpenSSL may already have pulled the start of a cut record out of
        // in_ into its own buffer, leaving in_ empty while the record is still incomplete.
        if (BIO_ctrl_pending(in_) != 0 || SSL_has_pending(ssl_.get()) != 0)
        {
            // A cut record would spoil every message after it.
            broken_ = true;
            error = "Decryption failed: the ciphertext ends inside a record";
            return false;
        }
        // The size of the input stands for the room in_ has grown to. The swap must come after the
        // check above, since it would discard unread bytes.
        if (size >= kKeptBioRoom)
        {
            Renew(in_, SSL_set0_rbio);
        }
        // Reached when the records were valid but held no application data. broken_ stays false,
        // so the next message can still be decrypted.
        if (total == 0)
        {
            error = "The ciphertext carried no data";
            return false;
        }
        block.SetSize(total);
        out = std::move(block);
        return true;
    }

protected:
    using State = TlsState;

    // The gate in front of Encrypt and Decrypt: the handshake must have completed and no earlier
    // message may have failed.
    bool Usable(std::string& error) const
    {
        if (!Completed(error))
        {
            return false;
        }
        if (broken_)
        {
            error = "The secure channel is broken; reconnect";
            return false;
        }
        return true;
    }

    // Queues a token for OpenSSL to read. Empty input succeeds without touching in_, and a partial
    // write counts as failure.
    bool Feed(const StepInput& input)
    {
        std::size_t fed = 0;
        return input.size == 0 || (BIO_write_ex(in_, input.data, input.size, &fed) == 1 && fed == input.size);
    }

    // Swaps the emptied BIO held in bio for a fresh one, set in the session
    // through setBio, which frees the old one's room; without memory for a
    // fresh one the old one stays in use.
    void Renew(BIO*& bio, void (*setBio)(SSL*, BIO*))
    {
        if (BIO* fresh = BIO_new(BIO_s_mem()))
        {
            setBio(ssl_.get(), fresh);
            // The old BIO is gone after setBio, so the member passed by reference has to follow or
            // it would dangle.
            bio = fresh;
        }
    }

    // Appends what OpenSSL wants to send to the token, keeping bytes already in out. With nothing
    // pending, out is left as it was, which callers use to choose between "output" and "continue".
    void Drain(SecureBytes& out)
    {
        std::size_t pending = BIO_ctrl_pending(out_);
        if (pending == 0)
        {
            return;
        }
        std::size_t at = out.size();
        out.resize(at + pending);
        std::size_t got = 0;
        BIO_read_ex(out_, out.data() + at, pending, &got);
        out.resize(at + got);
    }

    // Members are destroyed in reverse order, so ssl_ goes before ctx_ and takes both BIOs with
    // it. The raw pointers below are valid only as long as ssl_ lives.
    SslCtx ctx_;
    Ssl ssl_;
    BIO* in_;  // owned by ssl_
    BIO* out_; // owned by ssl_
    // Nothing sets this back to false: after a failed message the session stays unusable.
    bool broken_ = false;
};

// The accepting side. It finishes the TLS handshake, then stays unfinished until the log-on record
// received through the channel has been validated.
class TlsServer : public TlsSession
{
public:
    TlsServer(cpd_provider* provider, SslCtx ctx, Ssl ssl, BIO* in, BIO* out)
        : TlsSession(std::move(ctx), std::move(ssl), in, out), provider_(provider)
    {
    }

    // Takes at most one token per call. A client that starts TLS at once moves from Fresh through
    // Greeted to Handshake in a single call, without a greeting being sent. Empty input in a later
    // state only answers "continue" and changes nothing.
    uint32_t Step(cpd_context* self, const StepInput& input, SecureBytes& out, std::string& error) override
    {
        ERR_clear_error();
        switch (state_)
        {
        case State::Fresh:
            if (input.size == 0)
            {
                // Speak first, so that a client which announced the provider
                // with its tag alone starts TLS now.
                out.assign(kGreeting, kGreeting + sizeof kGreeting);
                state_ = State::Greeted;
                return CPD_HS_OUTPUT | CPD_HS_CONTINUE;
            }
            state_ = State::Greeted;
            [[fallthrough]];
        case State::Greeted:
        case State::Handshake:
            if (input.size == 0)
            {
                return CPD_HS_CONTINUE;
            }
            state_ = State::Handshake;
            if (!Feed(input))
            {
                return Fail(error, "Out of memory");
            }
            return Drive(self, input, out, error);
        case State::Logon:
            if (input.size == 0)
            {
                return CPD_HS_CONTINUE;
            }
            if (!Feed(input))
            {
                return Fail(error, "Out of memory");
            }
            return ReadLogon(self, input, out, error);
        default: // Done or Failed
            return StepAfterEnd(error);
        }
    }

private:
    // Advances the handshake as far as the input allows. On completion it goes straight on to the
    // log-on, because the client sends that in the same token as its Finished; waiting for another
    // token would stall both sides.
    uint32_t Drive(cpd_context* self, const StepInput& input, SecureBytes& out, std::string& error)
    {
        int r = SSL_do_handshake(ssl_.get());
        if (r == 1)
        {
            state_ = State::Logon;
            return ReadLogon(self, input, out, error);
        }
        if (SSL_get_error(ssl_.get(), r) != SSL_ERROR_WANT_READ)
        {
            return Fail(error, WithOpenSslReason("TLS handshake failed"));
        }
        Drain(out);
        return out.empty() ? CPD_HS_CONTINUE : CPD_HS_OUTPUT | CPD_HS_CONTINUE;
    }

    // Adds the decrypted bytes to logon_, which persists between steps, so a record split over
    // several tokens is put together here. An incomplete record asks for more input.
    uint32_t ReadLogon(cpd_context* self, const StepInput& input, SecureBytes& out, std::string& error)
    {
        uint8_t chunk[1024];
        for (;;)
        {
            std::size_t n = 0;
            if (SSL_read_ex(ssl_.get(), chunk, sizeof chunk, &n) == 1)
            {
                logon_.insert(logon_.end(), chunk, chunk + n);
                // The chunk may hold the password, so the stack copy is wiped as soon as it has
                // been appended.
                OPENSSL_cleanse(chunk, sizeof chunk);
                // Checked after each chunk, so the buffer never grows past 654 + 1024 = 1678
                // bytes, whatever the peer sends.
                if (logon_.size() > kMaxLogon)
                {
                    return Fail(error, "The log-on record is too long");
                }
                continue;
            }
            int reason = SSL_get_error(ssl_.get(), 0);
            if (reason == SSL_ERROR_WANT_READ)
            {
                break;
            }
            return Fail(error, WithOpenSslReason("The log-on record could not be read"));
        }
        Drain(out);
        std::size_t needed = 0;
        if (!LogonComplete(needed))
        {
            return out.empty() ? CPD_HS_CONTINUE : CPD_HS_OUTPUT | CPD_HS_CONTINUE;
        }
        if (logon_.size() != needed || BIO_ctrl_pending(in_) != 0 || SSL_has_pending(ssl_.get()) != 0)
        {
            // Nothing may travel behind the log-on before the handshake
            // result: it would be accepted unauthenticated.
            return Fail(error, "Unexpected data after the log-on record");
        }
        // Zero means accepted. The error bits are handed on unchanged, and Done is set only after
        // this check.
        uint32_t bits = Validate(self, input.user, error);
        if (bits & CPD_HS_ERROR)
        {
            return bits;
        }
        state_ = State::Done;
        // With session tickets switched off the server normally has nothing to send after the
        // client's Finished, so the usual answer is "done" without output.
        return out.empty() ? CPD_HS_DONE : CPD_HS_OUTPUT | CPD_HS_DONE;
    }

    // True once the buffered bytes hold a whole record; needed = its length.
    bool LogonComplete(std::size_t& needed) const { return LogonRecordComplete(logon_.data(), logon_.size(), needed); }

    // Checks the fields of the record, copies them into the fixed layout the validator expects and
    // asks it. Returns 0 when the log-on is accepted.
    uint32_t Validate(cpd_context* self, void* user, std::string& error)
    {
        LogonFields fields;
        if (!ReadLogonRecord(logon_.data(), logon_.size(), fields))
        {
            return Fail(error, "Malformed log-on record");
        }
        const uint32_t scheme = fields.scheme;
        const std::size_t userSize = fields.nameSize;
        const uint8_t* name = fields.name;
        const std::size_t passwordSize = fields.passwordSize;
        const uint8_t* password = fields.password;
        int kind = LogonKind(scheme);
        if (kind < 0)
        {
            return Fail(error, "Unknown handshake scheme " + std::to_string(scheme));
        }
        // An embedded zero is refused because a reader of C strings would see another name:
        // "anna", zero, "x" would be read as "anna". The limit of 127 leaves room for a terminator
        // in the record.
        if (userSize == 0 || userSize > kMaxUser || std::memchr(name, 0, userSize) != nullptr)
        {
            return Fail(error, "The log-on record carries no usable user name");
        }
        // An empty password passes this test; whether it is acceptable is left to the validator.
        if (passwordSize > kMaxPassword || std::memchr(password, 0, passwordSize) != nullptr)
        {
            return Fail(error, "The log-on record carries no usable password");
        }
        // Looked up at log-on time, so a validator registered after the session was created is
        // still found.
        CPD_Validator validator = provider_->Validator();
        if (validator == nullptr)
        {
            return Fail(error, "No log-on validator is registered");
        }
        // The zero fill supplies the terminators: a name of 127 bytes still has a zero in the last
        // byte of its field.
        SecureBytes record(CPD_LOGON_RECORD_SIZE, 0);
        WriteLe32(record.data() + CPD_LOGON_KIND_OFFSET, uint32_t(kind));
        std::memcpy(record.data() + CPD_LOGON_USER_OFFSET, name, userSize);
        std::memcpy(record.data() + CPD_LOGON_PASSWORD_OFFSET, password, passwordSize);
        WriteLe32(record.data() + CPD_LOGON_STATUS_OFFSET, 0);
        // Must follow the copies above, since name and password may point into this buffer. It is
        // emptied before the validator runs, as the bytes are no longer needed.
        logon_.clear();
        logon_.shrink_to_fit();

        std::string reason;
        bool accepted = AskValidator(validator, self, user, record.data(), uint32_t(record.size()), reason);
        // Read back after the call because the validator may write it. Acceptance needs both a
        // positive answer and a status of 0.
        int32_t status = int32_t(ReadLe32(record.data() + CPD_LOGON_STATUS_OFFSET));
        if (!accepted || status != 0)
        {
            return Fail(error, Refusal("Log-on refused", reason));
        }
        return 0;
    }

    // Not owned; it must outlive the session, which uses it when the log-on arrives.
    cpd_provider* provider_;
    SecureBytes logon_;
};

// The connecting side. It holds the log-on data until the server's certificate has been verified,
// then sends them as its last handshake output.
class TlsClient : public TlsSession
{
public:
    TlsClient(SslCtx ctx, Ssl ssl, BIO* in, BIO* out, SecureString user, SecureString password, uint32_t scheme)
        : TlsSession(std::move(ctx), std::move(ssl), in, out), user_(std::move(user)), password_(std::move(password)),
          scheme_(scheme)
    {
    }

    uint32_t Step(cpd_context*, const StepInput& input, SecureBytes& out, std::string& error) override
    {
        ERR_clear_error();
        // May come with any step, but counts only until Drive has built the log-on. A record of
        // another size is ignored and the earlier values stay.
        if (input.extra != nullptr && input.extraSize == CPD_HS_RECORD_SIZE)
        {
            // The handshake record of the step carries the log-on data.
            user_ = FieldText(input.extra, CPD_HS_RECORD_USER_OFFSET, CPD_HS_RECORD_USER_SIZE);
            password_ = FieldText(input.extra, CPD_HS_RECORD_PASSWORD_OFFSET, CPD_HS_RECORD_PASSWORD_SIZE);
            scheme_ = ReadLe32(input.extra + CPD_HS_RECORD_SCHEME_OFFSET);
        }
        switch (state_)
        {
        case State::Fresh:
            if (input.size == 0)
            {
                // Nothing to say before the server has spoken: the caller
                // announces the provider with its tag alone.
                return CPD_HS_CONTINUE;
            }
            // Whatever the server sent first (its greeting, or the opening
            // of another provider) is our cue to start TLS.
            state_ = State::Handshake;
            // The server's first bytes are deliberately not fed to TLS. With in_ empty, Drive
            // writes the client's hello and asks for more input.
            return Drive(out, error);
        case State::Handshake:
            if (input.size == 0)
            {
                return CPD_HS_CONTINUE;
            }
            // The greeting can arrive late, when something else already started TLS. It is not a
            // TLS record, so feeding it would fail the handshake.
            if (IsGreeting(input.data, input.size))
            {
                return CPD_HS_CONTINUE; // TLS already started
            }
            if (!Feed(input))
            {
                return Fail(error, "Out of memory");
            }
            return Drive(out, error);
        default: // Done or Failed
            return StepAfterEnd(error);
        }
    }

private:
    // Advances the handshake and, on the call that completes it, also writes the log-on. Until
    // then nothing of the user's data goes into the channel.
    uint32_t Drive(SecureBytes& out, std::string& error)
    {
        int r = SSL_do_handshake(ssl_.get());
        if (r != 1)
        {
            if (SSL_get_error(ssl_.get(), r) != SSL_ERROR_WANT_READ)
            {
                // Stays X509_V_OK when no certificate check failed, so other failures get the
                // general TLS message further down.
                long verify = SSL_get_verify_result(ssl_.get());
                if (verify != X509_V_OK)
                {
                    TakeOpenSslErrors();
                    return Fail(error, std::string("The server's certificate was not accepted: ") +
                                           X509_verify_cert_error_string(verify));
                }
                return Fail(error, WithOpenSslReason("TLS handshake failed"));
            }
            Drain(out);
            // Output alone: the caller sends it and steps again without
            // input, which then answers "continue".
            return out.empty() ? CPD_HS_CONTINUE : CPD_HS_OUTPUT;
        }
        // The server is authenticated; the log-on goes inside the channel,
        // in the same token as our Finished.
        if (user_.size() > kMaxUser)
        {
            return Fail(error, "The user name is longer than 127 bytes");
        }
        if (password_.size() > kMaxPassword)
        {
            return Fail(error, "The password is longer than 515 bytes");
        }
        // Name "anna" with password "secret" gives 4 + 4 + 2 + 4 + 2 + 6 = 22 bytes: name length
        // at offset 8, name at 10, password length at 14, password at 16. The limits checked above
        // keep both lengths within 16 bits.
        SecureBytes logon(kLogonMagic, kLogonMagic + 4);
        logon.resize(10);
        WriteLe32(logon.data() + 4, scheme_);
        WriteLe16(logon.data() + 8, uint16_t(user_.size()));
        logon.insert(logon.end(), user_.begin(), user_.end());
        logon.resize(logon.size() + 2);
        WriteLe16(logon.data() + logon.size() - 2, uint16_t(password_.size()));
        logon.insert(logon.end(), password_.begin(), password_.end());
        std::size_t written = 0;
        if (SSL_write_ex(ssl_.get(), logon.data(), logon.size(), &written) != 1 || written != logon.size())
        {
            return Fail(error, WithOpenSslReason("The log-on record could not be sent"));
        }
        // Not needed once written; the channel carries the only further use of it.
        password_.clear();
        Drain(out);
        if (out.size() < CPD_MIN_TOKEN_SIZE)
        {
            return Fail(error, "TLS handshake failed");
        }
        // Done means that the log-on was sent, not that it was accepted: the server validates it
        // only when this token arrives.
        state_ = State::Done;
        return CPD_HS_OUTPUT | CPD_HS_DONE;
    }

    SecureString user_;
    SecureString password_;
    uint32_t scheme_;
};

// What the OpenSSL password callback needs, passed through its single data pointer. It lives on
// the stack of NewOpenSslServer and is used only while the key file is read.
struct ServerKeyPassword
{
    CPD_PasswordCallback callback;
    void* data;
    cpd_context* context;
    const std::string* settingsFile;
    // Tells an encrypted key apart from one that could not be read for another reason.
    bool asked = false;
};

// Follows OpenSSL's password callback contract: returns the length of the password in buf, or -1
// to give up. A size of 1 is refused as it has room for the terminator only.
int AskServerKeyPassword(char* buf, int size, int, void* data)
{
    auto* source = static_cast<ServerKeyPassword*>(data);
    source->asked = true;
    if (source->callback == nullptr || size <= 1)
    {
        return -1;
    }
    std::memset(buf, 0, std::size_t(size));
    if (source->callback(source->context, source->settingsFile->c_str(), buf, uint32_t(size), source->data) == 0)
    {
        OPENSSL_cleanse(buf, std::size_t(size));
        return -1;
    }
    // Guards strlen against a callback that filled the whole buffer: with 1024 bytes at most 1023
    // count as password.
    buf[size - 1] = '\0';
    return int(std::strlen(buf));
}

// The connection over two memory BIOs: in holds what the peer sent, out
// what is to be sent; both owned by ssl. False with the reason on failure.
bool MakeSsl(SSL_CTX* ctx, Ssl& ssl, BIO*& in, BIO*& out, std::string& error)
{
    ssl.reset(SSL_new(ctx));
    in = BIO_new(BIO_s_mem());
    out = BIO_new(BIO_s_mem());
    if (!ssl || in == nullptr || out == nullptr)
    {
        // ssl does not own the BIOs yet, so they are released here; BIO_free accepts null. Callers
        // must not use in or out after a failure.
        BIO_free(in);
        BIO_free(out);
        error = WithOpenSslReason("Cannot prepare TLS");
        return false;
    }
    // From here on ssl owns both BIOs, and freeing them separately would free them twice.
    SSL_set_bio(ssl.get(), in, out);
    return true;
}

// A context of one side that speaks TLS 1.3 only; null with the reason on
// failure.
SslCtx NewTlsOnlyContext(const SSL_METHOD* method, std::string& error)
{
    SslCtx ctx(SSL_CTX_new(method));
    // The token flow depends on this version: in TLS 1.3 the client sends the last handshake
    // message, so its log-on can share that token.
    if (!ctx || SSL_CTX_set_min_proto_version(ctx.get(), TLS1_3_VERSION) != 1 ||
        SSL_CTX_set_max_proto_version(ctx.get(), TLS1_3_VERSION) != 1)
    {
        error = WithOpenSslReason("Cannot prepare TLS");
        return nullptr;
    }
    return ctx;
}

} // namespace

// Builds a separate context for each session and reads the certificate and key files anew, so
// replaced files take effect with the next session. Returns null with the reason in error on
// failure.
std::unique_ptr<Session> NewOpenSslServer(cpd_provider* provider, cpd_context* self, const Settings& settings,
                                          CPD_PasswordCallback passwordCallback, void* callbackData, std::string& error)
{
    ERR_clear_error();
    std::string certificate = settings.GetPath("TLS Connection Settings", "CertificateFile");
    std::string keyFile = settings.GetPath("TLS Connection Settings", "PrivateKeyFile");
    if (certificate.empty() || keyFile.empty())
    {
        error = "[TLS Connection Settings] CertificateFile and PrivateKeyFile must be set in the "
                "settings file [" +
                settings.Path() + "]";
        return nullptr;
    }
    SslCtx ctx = NewTlsOnlyContext(TLS_server_method(), error);
    if (!ctx)
    {
        return nullptr;
    }
    // Tickets would be sent after the handshake, adding output for a client that is already done.
    SSL_CTX_set_num_tickets(ctx.get(), 0);
    SSL_CTX_set_session_cache_mode(ctx.get(), SSL_SESS_CACHE_OFF);
    if (SSL_CTX_use_certificate_chain_file(ctx.get(), certificate.c_str()) != 1)
    {
        error = WithOpenSslReason("Cannot read the certificate file [" + certificate + "]");
        return nullptr;
    }
    ServerKeyPassword source{passwordCallback, callbackData, self, &settings.Path()};
    PKey key = ReadPrivateKeyFile(keyFile, AskServerKeyPassword, &source, error);
    if (!key)
    {
        // Replaces the reader's message with the actual cause: a password was asked for, but there
        // was no callback to supply it.
        if (source.asked && passwordCallback == nullptr)
        {
            error = "The private key [" + keyFile +
                    "] is encrypted and no password callback "
                    "was given";
        }
        return nullptr;
    }
    if (SSL_CTX_use_PrivateKey(ctx.get(), key.get()) != 1 || SSL_CTX_check_private_key(ctx.get()) != 1)
    {
        error = WithOpenSslReason("The private key [" + keyFile + "] does not match the certificate");
        return nullptr;
    }
    Ssl ssl;
    BIO* in = nullptr;
    BIO* out = nullptr;
    if (!MakeSsl(ctx.get(), ssl, in, out, error))
    {
        return nullptr;
    }
    SSL_set_accept_state(ssl.get());
    return std::make_unique<TlsServer>(provider, std::move(ctx), std::move(ssl), in, out);
}

// The credential record is optional. Without one the name and password stay empty, and must come
// with the handshake record of a later step for the server to accept the log-on.
std::unique_ptr<Session> NewOpenSslClient(cpd_provider*, const Settings& settings, const uint8_t* record,
                                          std::size_t recordSize, std::string& error)
{
    ERR_clear_error();
    SecureString user;
    SecureString password;
    uint32_t scheme = 0;
    if (record != nullptr && recordSize != 0)
    {
        // The size is compared first, so the version is never read from a record that is too short
        // to hold it.
        if (recordSize != CPD_TLS_RECORD_SIZE || ReadLe64(record + CPD_TLS_RECORD_VERSION_OFFSET) != 3)
        {
            error = "Unexpected credential record for OpenSSL_Provider";
            return nullptr;
        }
        user = FieldText(record, CPD_TLS_RECORD_USER_OFFSET, CPD_TLS_RECORD_TEXT_SIZE);
        password = FieldText(record, CPD_TLS_RECORD_PASSWORD_OFFSET, CPD_TLS_RECORD_TEXT_SIZE);
        scheme = ReadLe32(record + CPD_TLS_RECORD_SCHEME_OFFSET);
    }
    SslCtx ctx = NewTlsOnlyContext(TLS_client_method(), error);
    if (!ctx)
    {
        return nullptr;
    }
    // Makes the handshake fail on a certificate that does not verify. Clients do not insist on
    // this by default, and the password would then go to an unverified server.
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
    std::string caFile = settings.GetPath("TLS Connection Settings", "CAFile");
    // With a CA file the certificate must chain to that file's authorities and ServerName is
    // optional; without one ServerName is required.
    if (!caFile.empty())
    {
        if (SSL_CTX_load_verify_locations(ctx.get(), caFile.c_str(), nullptr) != 1)
        {
            error = WithOpenSslReason("Cannot read the CA file [" + caFile + "]");
            return nullptr;
        }
    }
    else
    {
        // Any publicly trusted certificate would pass the system's store:
        // only the name binds it to our server.
        if (settings.Get("TLS Connection Settings", "ServerName").empty())
        {
            error = "[TLS Connection Settings] needs CAFile, or ServerName when the system's "
                    "certificate store is used, in the settings file [" +
                    settings.Path() + "]";
            return nullptr;
        }
        if (SSL_CTX_set_default_verify_paths(ctx.get()) != 1)
        {
            error = WithOpenSslReason("Cannot read the system's certificate store");
            return nullptr;
        }
    }
    Ssl ssl;
    BIO* in = nullptr;
    BIO* out = nullptr;
    if (!MakeSsl(ctx.get(), ssl, in, out, error))
    {
        return nullptr;
    }
    std::string serverName = settings.Get("TLS Connection Settings", "ServerName");
    if (!serverName.empty())
    {
        // Two separate effects: the first call sends the name so that the server can pick its
        // certificate, the second makes verification compare the certificate with it.
        if (SSL_set_tlsext_host_name(ssl.get(), serverName.c_str()) != 1 ||
            SSL_set1_host(ssl.get(), serverName.c_str()) != 1)
        {
            error = WithOpenSslReason("Cannot use the server name [" + serverName + "]");
            return nullptr;
        }
    }
    SSL_set_connect_state(ssl.get());
    return std::make_unique<TlsClient>(std::move(ctx), std::move(ssl), in, out, std::move(user), std::move(password),
                                       scheme);
}

} // namespace secprov
