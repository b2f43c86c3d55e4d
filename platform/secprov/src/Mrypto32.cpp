#include "Mrypto32.h"

#include "Crypto.h"

#include <openssl/x509.h>

#include <cstring>

namespace secprov
{
namespace
{

// Handshake messages: "M32" 0x01, a type byte, the body.
constexpr uint8_t kMagic[4] = {'M', '3', '2', 0x01};
constexpr uint8_t kServerHello = 1;
constexpr uint8_t kClientProof = 2;
constexpr uint8_t kServerFinished = 3;

constexpr std::size_t kHeadSize = 5;
constexpr std::size_t kHelloSize = kHeadSize + kX25519Size;                         // 37
constexpr std::size_t kProofSignedSize = kHeadSize + CPD_KEY_ID_SIZE + kX25519Size; // 45
constexpr std::size_t kProofFixedSize = kProofSignedSize + 2;                       // 47
constexpr std::size_t kFinishedSize = kHeadSize + kSha256Size;                      // 37

// Traffic records: 8-byte sequence number, ciphertext, 16-byte tag.
constexpr std::size_t kSeqSize = 8;
constexpr std::size_t kRecordOverhead = kSeqSize + kAeadTagSize;

constexpr char kProofLabel[] = "secprov Mrypto32 v1 client proof";

bool HasHead(const uint8_t* data, std::size_t size, uint8_t type)
{
    return size >= kHeadSize && std::memcmp(data, kMagic, 4) == 0 && data[4] == type;
}

void PutHead(SecureBytes& out, uint8_t type)
{
    out.insert(out.end(), kMagic, kMagic + 4);
    out.push_back(type);
}

// Traffic keys of one connection, derived from the X25519 secret and the
// hash of both handshake messages.
class Channel
{
public:
    bool Derive(const SecureBytes& shared, const SecureBytes& transcript, bool server)
    {
        SecureBytes c2sKey = Hkdf(shared, transcript, "secprov Mrypto32 v1 c2s key", kAeadKeySize);
        SecureBytes c2sIv = Hkdf(shared, transcript, "secprov Mrypto32 v1 c2s iv", kAeadIvSize);
        SecureBytes s2cKey = Hkdf(shared, transcript, "secprov Mrypto32 v1 s2c key", kAeadKeySize);
        SecureBytes s2cIv = Hkdf(shared, transcript, "secprov Mrypto32 v1 s2c iv", kAeadIvSize);
        finishedKey_ = Hkdf(shared, transcript, "secprov Mrypto32 v1 server finished", kSha256Size);
        if (c2sKey.empty() || c2sIv.empty() || s2cKey.empty() || s2cIv.empty() || finishedKey_.empty())
        {
            return false;
        }
        // Each direction's cipher is keyed here, once for the session;
        // messages set only their nonce.
        sendIv_ = server ? s2cIv : c2sIv;
        recvIv_ = server ? c2sIv : s2cIv;
        return send_.SetKey(server ? s2cKey : c2sKey, AeadCipher::Seal) &&
               recv_.SetKey(server ? c2sKey : s2cKey, AeadCipher::Open);
    }

    const SecureBytes& FinishedKey() const { return finishedKey_; }

    // Messages of this many bytes or fewer are sealed and opened without a
    // look at the OpenSSL error queue, and their failures give no reasons
    // from it.
    static bool ShortMessage(std::size_t size) { return size <= AeadCipher::kShortAtMost; }
    static bool ShortRecord(std::size_t size) { return size > kRecordOverhead && ShortMessage(size - kRecordOverhead); }

    static std::size_t SealedSize(std::size_t size) { return kRecordOverhead + size; }

    bool Encrypt(const uint8_t* data, std::size_t size, Block& out, std::string& error)
    {
        Block block(SealedSize(size));
        if (!block.Valid())
        {
            error = "Out of memory";
            return false;
        }
        if (!EncryptTo(data, size, block.Data(), error))
        {
            return false;
        }
        out = std::move(block);
        return true;
    }

    // The record (sequence number, ciphertext, tag) into out, which holds
    // SealedSize(size) bytes.
    bool EncryptTo(const uint8_t* data, std::size_t size, uint8_t* out, std::string& error)
    {
        if (sendSeq_ == UINT64_MAX)
        {
            error = "The connection has sent its last message; reconnect";
            return false;
        }
        uint64_t seq = sendSeq_;
        WriteLe64(out, seq);
        uint8_t nonce[kAeadIvSize];
        Nonce(sendIv_, seq, nonce);
        if (!send_.SealMessage(nonce, out, kSeqSize, data, size, out + kSeqSize))
        {
            // A short message's queue was not emptied before: whatever it
            // holds may be another call's.
            error = ShortMessage(size) ? std::string("Encryption failed") : WithOpenSslReason("Encryption failed");
            return false;
        }
        ++sendSeq_;
        return true;
    }

    bool Decrypt(const uint8_t* data, std::size_t size, Block& out, std::string& error)
    {
        if (size <= kRecordOverhead)
        {
            error = "The message is too short to be a ciphertext";
            return false;
        }
        Block block(size - kRecordOverhead);
        if (!block.Valid())
        {
            error = "Out of memory";
            return false;
        }
        std::size_t written = 0;
        if (!DecryptTo(data, size, block.Data(), block.Size(), written, error))
        {
            return false;
        }
        out = std::move(block);
        return true;
    }

    bool DecryptTo(const uint8_t* data, std::size_t size, uint8_t* out, std::size_t capacity, std::size_t& written,
                   std::string& error)
    {
        if (size <= kRecordOverhead)
        {
            error = "The message is too short to be a ciphertext";
            return false;
        }
        uint64_t seq = ReadLe64(data);
        if (seq < recvNext_)
        {
            error = "Replayed or reordered message";
            return false;
        }
        std::size_t plainSize = size - kRecordOverhead;
        if (plainSize > capacity)
        {
            error = "The plaintext does not fit the output";
            return false;
        }
        uint8_t nonce[kAeadIvSize];
        Nonce(recvIv_, seq, nonce);
        if (!recv_.OpenMessage(nonce, data, kSeqSize, data + kSeqSize, plainSize, out))
        {
            error = "Message authentication failed: the ciphertext was altered or is not ours";
            return false;
        }
        // Only an authentic message moves the window, so a forged one
        // cannot block the ones behind it.
        recvNext_ = seq + 1;
        written = plainSize;
        return true;
    }

private:
    static void Nonce(const SecureBytes& iv, uint64_t seq, uint8_t* nonce)
    {
        std::memcpy(nonce, iv.data(), kAeadIvSize);
        for (int i = 0; i < 8; ++i)
        {
            nonce[kAeadIvSize - 1 - i] ^= uint8_t(seq >> (8 * i));
        }
    }

    AeadCipher send_, recv_;
    SecureBytes sendIv_, recvIv_, finishedKey_;
    uint64_t sendSeq_ = 0;
    uint64_t recvNext_ = 0;
};

SecureBytes ProofMessage(const SecureBytes& hello, const uint8_t* proof)
{
    SecureBytes hash = Sha256({{hello.data(), hello.size()}, {proof, kProofSignedSize}});
    SecureBytes message(kProofLabel, kProofLabel + sizeof kProofLabel); // label with its NUL
    message.insert(message.end(), hash.begin(), hash.end());
    return message;
}

enum class M32State
{
    Start,
    Waiting,
    Done,
    Failed
};

class Mrypto32Session : public Session, protected HandshakeState<M32State>
{
public:
    Mrypto32Session() : HandshakeState(M32State::Start) {}

    bool Encrypt(const uint8_t* data, std::size_t size, Block& out, std::string& error) override
    {
        return Completed(error) && channel_.Encrypt(data, size, out, error);
    }

    bool Decrypt(const uint8_t* data, std::size_t size, Block& out, std::string& error) override
    {
        return Completed(error) && channel_.Decrypt(data, size, out, error);
    }

    std::size_t SealedSize(std::size_t size) const override { return Channel::SealedSize(size); }

    bool ReadsErrorQueue(bool encrypt, std::size_t size) const override
    {
        return encrypt ? !Channel::ShortMessage(size) : !Channel::ShortRecord(size);
    }

    bool EncryptTo(const uint8_t* data, std::size_t size, uint8_t* out, std::string& error) override
    {
        return Completed(error) && channel_.EncryptTo(data, size, out, error);
    }

    bool DecryptTo(const uint8_t* data, std::size_t size, uint8_t* out, std::size_t capacity, std::size_t& written,
                   std::string& error) override
    {
        return Completed(error) && channel_.DecryptTo(data, size, out, capacity, written, error);
    }

protected:
    using State = M32State;

    Channel channel_;
};

class Mrypto32Server : public Mrypto32Session
{
public:
    explicit Mrypto32Server(cpd_provider* provider) : provider_(provider) {}

    uint32_t Step(cpd_context* self, const StepInput& input, SecureBytes& out, std::string& error) override
    {
        switch (state_)
        {
        case State::Start:
            // The server speaks first: its hello carries its ephemeral key.
            if (input.size != 0)
            {
                return Fail(error, "Unexpected key-proof message before the server's hello");
            }
            ephemeral_ = NewX25519(ephemeralPublic_, error);
            if (!ephemeral_)
            {
                state_ = State::Failed;
                return CPD_HS_ERROR;
            }
            PutHead(out, kServerHello);
            out.insert(out.end(), ephemeralPublic_.begin(), ephemeralPublic_.end());
            hello_ = out;
            state_ = State::Waiting;
            return CPD_HS_OUTPUT | CPD_HS_CONTINUE;
        case State::Waiting:
            if (input.size == 0)
            {
                return CPD_HS_CONTINUE;
            }
            return CheckProof(self, input, out, error);
        default: // Done or Failed
            return StepAfterEnd(error);
        }
    }

private:
    uint32_t CheckProof(cpd_context* self, const StepInput& input, SecureBytes& out, std::string& error)
    {
        const uint8_t* msg = input.data;
        if (!HasHead(msg, input.size, kClientProof) || input.size < kProofFixedSize)
        {
            return Fail(error, "Malformed key-proof message");
        }
        std::size_t sigSize = std::size_t(msg[45]) | std::size_t(msg[46]) << 8;
        if (sigSize == 0 || input.size != kProofFixedSize + sigSize)
        {
            return Fail(error, "Malformed key-proof message");
        }
        const uint8_t* keyId = msg + kHeadSize;
        const uint8_t* clientPublic = keyId + CPD_KEY_ID_SIZE;
        const uint8_t* signature = msg + kProofFixedSize;
        std::string keyText = HexText(keyId, CPD_KEY_ID_SIZE);

        // Ask the owner for the key that this id names.
        CPD_KeyRetriever retriever = provider_->Retriever();
        if (retriever == nullptr)
        {
            return Fail(error, "Key [" + keyText + "] is not known: no key retriever");
        }
        const char* texts[] = {keyText.c_str()};
        int userId = 0, reserved = 0, secret = 0, bits = 0;
        void* keyBlock = nullptr;
        uint32_t keyLength = 0;
        int answer =
            retriever(provider_->name, texts, 1, keyId, &userId, &reserved, &secret, &bits, &keyBlock, &keyLength);
        SecureBytes keyBytes;
        if (keyBlock != nullptr)
        {
            std::size_t have = BlockSize(keyBlock);
            if (keyLength <= have)
            {
                keyBytes.assign(static_cast<uint8_t*>(keyBlock), static_cast<uint8_t*>(keyBlock) + keyLength);
            }
            ReleaseBlock(keyBlock);
        }
        if (answer != 0)
        {
            return Fail(error, "Key [" + keyText + "] is not known (" + std::to_string(answer) + ")");
        }
        if (keyBytes.empty())
        {
            return Fail(error, "Key [" + keyText + "] came back empty");
        }
        const uint8_t* p = keyBytes.data();
        PKey key(d2i_PUBKEY(nullptr, &p, long(keyBytes.size())));
        if (!key || p != keyBytes.data() + keyBytes.size())
        {
            TakeOpenSslErrors();
            return Fail(error, "Key [" + keyText + "] is not a public key");
        }
        std::string keyProblem = CheckSigningKey(key.get());
        if (!keyProblem.empty())
        {
            return Fail(error, "Key [" + keyText + "]: " + keyProblem);
        }

        SecureBytes proof = ProofMessage(hello_, msg);
        if (proof.size() <= sizeof kProofLabel || !VerifyMessage(key.get(), proof, signature, sigSize))
        {
            return Fail(error, "Key proof for key [" + keyText + "] failed");
        }

        SecureBytes shared;
        if (!X25519Shared(ephemeral_.get(), clientPublic, shared, error))
        {
            state_ = State::Failed;
            return CPD_HS_ERROR;
        }
        ephemeral_.reset();

        // The owner may still refuse the proven key.
        if (CPD_Validator validator = provider_->Validator())
        {
            uint8_t record[CPD_KEYCHECK_RECORD_SIZE] = {};
            WriteLe32(record + CPD_KEYCHECK_SIZE_OFFSET, CPD_KEYCHECK_RECORD_SIZE);
            WriteLe32(record + CPD_KEYCHECK_BITS_OFFSET, uint32_t(EVP_PKEY_get_bits(key.get())));
            std::memcpy(record + CPD_KEYCHECK_KEYID_OFFSET, keyId, CPD_KEY_ID_SIZE);
            std::string reason;
            if (!AskValidator(validator, self, input.user, record, sizeof record, reason))
            {
                return Fail(error, Refusal("Key [" + keyText + "] was refused", reason));
            }
        }

        SecureBytes transcript = Sha256({{hello_.data(), hello_.size()}, {msg, input.size}});
        if (transcript.empty() || !channel_.Derive(shared, transcript, true))
        {
            return Fail(error, WithOpenSslReason("Cannot derive the session keys"));
        }
        SecureBytes mac = HmacSha256(channel_.FinishedKey(), transcript);
        if (mac.empty())
        {
            return Fail(error, WithOpenSslReason("Cannot derive the session keys"));
        }
        PutHead(out, kServerFinished);
        out.insert(out.end(), mac.begin(), mac.end());
        state_ = State::Done;
        return CPD_HS_OUTPUT | CPD_HS_DONE;
    }

    cpd_provider* provider_;
    PKey ephemeral_;
    SecureBytes ephemeralPublic_;
    SecureBytes hello_;
};

class Mrypto32Client : public Mrypto32Session
{
public:
    Mrypto32Client(PKey key, SecureBytes keyId) : key_(std::move(key)), keyId_(std::move(keyId)) {}

    uint32_t Step(cpd_context*, const StepInput& input, SecureBytes& out, std::string& error) override
    {
        switch (state_)
        {
        case State::Start:
            if (input.size == 0)
            {
                return CPD_HS_CONTINUE; // the server speaks first
            }
            return Prove(input, out, error);
        case State::Waiting:
            if (input.size == 0)
            {
                return CPD_HS_CONTINUE;
            }
            return Finish(input, error);
        default: // Done or Failed
            return StepAfterEnd(error);
        }
    }

private:
    uint32_t Prove(const StepInput& input, SecureBytes& out, std::string& error)
    {
        if (!HasHead(input.data, input.size, kServerHello) || input.size != kHelloSize)
        {
            return Fail(error, "The server did not start a Mrypto32 handshake");
        }
        SecureBytes hello(input.data, input.data + input.size);
        SecureBytes ownPublic;
        PKey ephemeral = NewX25519(ownPublic, error);
        if (!ephemeral)
        {
            state_ = State::Failed;
            return CPD_HS_ERROR;
        }
        SecureBytes shared;
        if (!X25519Shared(ephemeral.get(), input.data + kHeadSize, shared, error))
        {
            state_ = State::Failed;
            return CPD_HS_ERROR;
        }

        SecureBytes msg;
        PutHead(msg, kClientProof);
        msg.insert(msg.end(), keyId_.begin(), keyId_.end());
        msg.insert(msg.end(), ownPublic.begin(), ownPublic.end());
        SecureBytes signature;
        if (!SignMessage(key_.get(), ProofMessage(hello, msg.data()), signature, error))
        {
            state_ = State::Failed;
            return CPD_HS_ERROR;
        }
        if (signature.empty() || signature.size() > 0xFFFF)
        {
            return Fail(error, "The key's signature does not fit the key-proof message");
        }
        msg.push_back(uint8_t(signature.size()));
        msg.push_back(uint8_t(signature.size() >> 8));
        msg.insert(msg.end(), signature.begin(), signature.end());

        transcript_ = Sha256({{hello.data(), hello.size()}, {msg.data(), msg.size()}});
        if (transcript_.empty() || !channel_.Derive(shared, transcript_, false))
        {
            return Fail(error, WithOpenSslReason("Cannot derive the session keys"));
        }
        out = std::move(msg);
        state_ = State::Waiting;
        // Output alone: the caller sends it and steps again without input,
        // which then answers "continue".
        return CPD_HS_OUTPUT;
    }

    uint32_t Finish(const StepInput& input, std::string& error)
    {
        if (!HasHead(input.data, input.size, kServerFinished) || input.size != kFinishedSize)
        {
            return Fail(error, "The server refused the key or answered out of turn");
        }
        SecureBytes mac = HmacSha256(channel_.FinishedKey(), transcript_);
        if (mac.empty() || CRYPTO_memcmp(mac.data(), input.data + kHeadSize, kSha256Size) != 0)
        {
            return Fail(error, "The server could not confirm the session keys");
        }
        state_ = State::Done;
        return CPD_HS_DONE;
    }

    PKey key_;
    SecureBytes keyId_;
    SecureBytes transcript_;
};

struct PasswordSource
{
    const SecureString* password;
};

int KeyPassword(char* buf, int size, int, void* data)
{
    const SecureString& password = *static_cast<PasswordSource*>(data)->password;
    if (size <= 0 || password.empty() || password.size() >= std::size_t(size))
    {
        return -1;
    }
    std::memcpy(buf, password.data(), password.size());
    return int(password.size());
}

} // namespace

SecureBytes Mrypto32KeyId(EVP_PKEY* key)
{
    SecureBytes der = PublicKeyDer(key);
    if (der.empty())
    {
        return {};
    }
    SecureBytes hash = Sha256({{der.data(), der.size()}});
    if (hash.empty())
    {
        return {};
    }
    hash.resize(CPD_KEY_ID_SIZE);
    return hash;
}

std::unique_ptr<Session> NewMrypto32Server(cpd_provider* provider, std::string&)
{
    return std::make_unique<Mrypto32Server>(provider);
}

std::unique_ptr<Session> NewMrypto32Client(cpd_provider*, const Settings& settings, const uint8_t* record,
                                           std::size_t recordSize, std::string& error)
{
    SecureString password;
    if (record != nullptr && recordSize != 0)
    {
        if (recordSize != CPD_M32_RECORD_SIZE || ReadLe32(record + CPD_M32_RECORD_VERSION_OFFSET) != 1)
        {
            error = "Unexpected credential record for Mrypto32";
            return nullptr;
        }
        password = FieldText(record, CPD_M32_RECORD_PASSWORD_OFFSET, CPD_M32_RECORD_TEXT_SIZE);
    }
    std::string path = settings.GetPath("Mrypto32", "KeyFile");
    if (path.empty())
    {
        error = "[Mrypto32] KeyFile is not set in the settings file [" + settings.Path() + "]";
        return nullptr;
    }
    PasswordSource source{&password};
    PKey key = ReadPrivateKeyFile(path, KeyPassword, &source, error);
    if (!key)
    {
        return nullptr;
    }
    std::string problem = CheckSigningKey(key.get());
    if (!problem.empty())
    {
        error = "The key in [" + path + "] cannot be used: " + problem;
        return nullptr;
    }
    SecureBytes keyId = Mrypto32KeyId(key.get());
    if (keyId.empty())
    {
        error = WithOpenSslReason("Cannot compute the key id");
        return nullptr;
    }
    return std::make_unique<Mrypto32Client>(std::move(key), std::move(keyId));
}

} // namespace secprov
