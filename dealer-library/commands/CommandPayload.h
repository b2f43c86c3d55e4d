// The payload of one dealer-library command as its handler sees it: the
// request's bytes, read where they were received; the record the request is
// read into, the session's own kept from its command before; and the record
// the reply is packed from, straight into the alert it goes back in.
//
// A list of 1,000,000 codes or of 10,000 classes of 100 codes is some 28 MB
// of payload and more of record: read into fresh memory, copied out of the
// alert and back in, every command paid for the pages before the bytes.
// Now the request is read in place, a session's record keeps its texts and
// lists for the next command of its kind, and the reply is packed into the
// alert where it is sent from, without a payload of its own.
#pragma once

#include "Records.h"

#include <cstddef>
#include <span>
#include <string>

class CAlert;

// One record of any command type, kept for the next command that reads the
// same type: that record is started over (DLRecords::Restart) instead of
// made anew, so its texts and lists are filled again in the storage they
// have. Another type replaces it. Not copyable; one thread at a time.
class KeptRecord
{
public:
    KeptRecord() = default;
    KeptRecord(const KeptRecord&) = delete;
    KeptRecord& operator=(const KeptRecord&) = delete;
    ~KeptRecord() { Drop(); }

    // The kept record of type R at its start values.
    template <class R>
    R& Take()
    {
        const void* type = &DLRecords::LayoutOf<R>();
        if (m_type == type)
        {
            R& record = *static_cast<R*>(m_record);
            DLRecords::Restart(record);
            return record;
        }
        Drop();
        R* record = new R{};
        m_record = record;
        m_type = type;
        m_delete = [](void* kept) { delete static_cast<R*>(kept); };
        return *record;
    }
    // Frees the record, its storage with it.
    void Drop() noexcept
    {
        if (m_record != nullptr)
            m_delete(m_record);
        m_record = nullptr;
        m_type = nullptr;
        m_delete = nullptr;
    }
    bool Holds() const noexcept { return m_record != nullptr; }

private:
    void* m_record = nullptr;
    // The layout of the record's type, which tells the types apart.
    const void* m_type = nullptr;
    void (*m_delete)(void*) = nullptr;
};

class CommandPayload
{
public:
    // A session keeps its record only after commands whose request and reply
    // were each below this size; a larger command's record is freed when
    // the command ends, so a session that once sent 32 MiB does not hold
    // as much until it goes.
    static constexpr std::size_t kKeptLimit = std::size_t{32} << 20;

    // Over the request's bytes, which stay the caller's and unchanged until
    // the reply is written; kept is the session's record, or null for a
    // record of the command's own.
    CommandPayload(std::span<const unsigned char> request, KeptRecord* kept) noexcept
        : m_request(request), m_kept(kept != nullptr ? kept : &m_own)
    {
    }
    CommandPayload(const CommandPayload&) = delete;
    CommandPayload& operator=(const CommandPayload&) = delete;

    std::span<const unsigned char> Request() const noexcept { return m_request; }

    // The record the command reads its request into, at its start values:
    // the session's record of that type started over, else a fresh one. It
    // lives until the command's reply is written.
    template <class R>
    R& Record()
    {
        return m_kept->template Take<R>();
    }
    // Fills the fields the request carries (CDealerAPIPayload); true when the
    // request was a packed storage read whole.
    template <class R>
    bool Load(R& record) const
    {
        static_assert(R::kFlags & R::READ, "this record has no request reader");
        return DLRecords::ReadPayload(record, m_request);
    }
    // The reply is the record, packed once the command is done; it must live
    // until then (the command's Record does). Without a reply the request's
    // payload goes back as it came.
    template <class R>
    void Reply(const R& record)
    {
        static_assert(R::kFlags & R::WRITE, "this record has no reply writer");
        m_reply = &record;
        m_layout = &DLRecords::LayoutOf<R>();
        m_replySize = 0;
    }
    bool Replies() const noexcept { return m_reply != nullptr; }
    // The packed reply's size.
    std::size_t ReplySize() const;
    // Packs it into the size bytes at out (size being ReplySize); answers
    // the bytes written.
    std::size_t PackReply(unsigned char* out, std::size_t size) const;
    // The vector replaced by the packed reply (over its own bytes, which may
    // be the request's).
    void WriteReply(std::vector<unsigned char>& payload) const;

    // Frees the session's record when the command was too large to keep it
    // (kKeptLimit).
    void TrimKept() const;

private:
    std::span<const unsigned char> m_request;
    KeptRecord* m_kept;
    KeptRecord m_own;
    const void* m_reply = nullptr;
    const DLRecords::RecordLayout* m_layout = nullptr;
    mutable std::size_t m_replySize = 0;
};

// The request of an "MDealerAPI" alert: the command's name and its payload,
// in place in the alert's image, which must stay as it is while the payload
// is read. Raises CAlertException as reading the two fields would.
struct AlertRequest
{
    std::string name;
    std::span<const unsigned char> payload;
};
AlertRequest ReadAlertRequest(CAlert& alert);

// The alert made the command's reply: its name, the result and the payload,
// three fields. The reply record is packed straight into the alert; without
// one the request's payload stays where it is, the result put before it.
void WriteAlertReply(CAlert& alert, const AlertRequest& request, int result, const CommandPayload& payload);
