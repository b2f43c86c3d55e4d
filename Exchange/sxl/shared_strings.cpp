#include "shared_strings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <unistd.h>

#include "async_task.h"
#include "package_format.h"
#include "xml_text.h"
#include "zip_archive.h"

namespace sxl
{
namespace
{

// Index slots made at once for the texts of an ordinary report; larger
// tables double it. Reserving for the largest report up front would cost
// every workbook megabytes of index it mostly never uses.
constexpr std::size_t kInitialSlots = 8192;
// The log is kept in blocks of this size; an item may run on into the next.
constexpr std::size_t kBlockRoom = 65536;
// Texts found again are remembered in this many places, texts of at most
// kRecentLength bytes only.
constexpr std::size_t kRecent = 2048;
constexpr std::size_t kRecentLength = 256;
// Texts per group of item starts.
constexpr std::size_t kGroup = 4096;

constexpr char kItemOpen[] = "<si><t>";
constexpr char kItemOpenPreserve[] = "<si><t xml:space=\"preserve\">";
constexpr char kItemClose[] = "</t></si>";
constexpr char kPartClose[] = "</sst>";

void append_number(std::string& out, std::uint64_t value)
{
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void build_item(std::string& out, std::string_view text)
{
    out.clear();
    if (cell_text_needs_preserve(text))
        out.append(kItemOpenPreserve, sizeof kItemOpenPreserve - 1);
    else
        out.append(kItemOpen, sizeof kItemOpen - 1);
    append_cell_text(out, text);
    out.append(kItemClose, sizeof kItemClose - 1);
}

std::uint32_t text_hash(std::string_view text)
{
    const std::uint64_t h = std::hash<std::string_view>{}(text);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

} // namespace

shared_strings::shared_strings() = default;

shared_strings::~shared_strings()
{
    try
    {
        WaitContainersClearEnd();
    }
    catch (...)
    {
        // A failed clearing only means the containers are freed here instead.
    }
    if (spool_)
        std::fclose(spool_);
}

void shared_strings::append_log(std::string_view item)
{
    if (broken_)
    {
        // The part is lost anyway; nothing more is kept.
        logSize_ += item.size();
        return;
    }
    while (!item.empty())
    {
        if (blocks_.empty() || blocks_.back().size() == kBlockRoom)
        {
            // In a spooling table the written front block is used again.
            if (spooling_ && !blocks_.empty() && spool_blocks() && !blocks_.empty())
            {
                std::string reused = std::move(blocks_.front());
                blocks_.pop_front();
                reused.clear();
                blocks_.push_back(std::move(reused));
            }
            else
            {
                blocks_.emplace_back();
                blocks_.back().reserve(kBlockRoom);
            }
        }
        std::string& block = blocks_.back();
        const std::size_t n = std::min(item.size(), kBlockRoom - block.size());
        block.append(item.data(), n);
        item.remove_prefix(n);
        logSize_ += n;
    }
}

bool shared_strings::spool_blocks()
{
    // Every block but the last is full.
    while (blocks_.size() > 1 || (!blocks_.empty() && blocks_.front().size() == kBlockRoom))
    {
        if (broken_)
            return false;
        if (!spool_)
            spool_ = std::tmpfile();
        const std::string& block = blocks_.front();
        std::size_t done = 0;
        while (spool_ && done < block.size())
        {
            const ssize_t put =
                ::pwrite(fileno(spool_), block.data() + done, block.size() - done, static_cast<off_t>(spooled_ + done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                break;
            done += static_cast<std::size_t>(put);
        }
        if (done < block.size())
        {
            broken_ = true;
            return false;
        }
        spooled_ += block.size();
        if (blocks_.size() == 1)
            return true; // kept for reuse by the caller
        blocks_.pop_front();
    }
    return true;
}

bool shared_strings::read_log(std::uint64_t offset, char* out, std::size_t n) const
{
    while (n > 0 && offset < spooled_)
    {
        if (!spool_)
            return false;
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, spooled_ - offset));
        const ssize_t got = ::pread(fileno(spool_), out, want, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        offset += static_cast<std::uint64_t>(got);
        out += got;
        n -= static_cast<std::size_t>(got);
    }
    while (n > 0)
    {
        const std::uint64_t inMemory = offset - spooled_;
        const std::size_t block = static_cast<std::size_t>(inMemory / kBlockRoom);
        const std::size_t at = static_cast<std::size_t>(inMemory % kBlockRoom);
        if (block >= blocks_.size() || at >= blocks_[block].size())
            return false;
        const std::size_t m = std::min(n, blocks_[block].size() - at);
        std::memcpy(out, blocks_[block].data() + at, m);
        offset += m;
        out += m;
        n -= m;
    }
    return true;
}

void shared_strings::grow_slots()
{
    std::vector<std::uint32_t> slots(slots_.empty() ? kInitialSlots : slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t k = 0; k < hashes_.size(); ++k)
    {
        std::size_t i = hashes_[k] & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = static_cast<std::uint32_t>(k + 1);
    }
    slots_.swap(slots);
}

std::uint64_t shared_strings::start_of(std::size_t k) const
{
    const std::uint32_t offset = startOffsets_[k];
    if (offset == UINT32_MAX)
        return farStarts_.at(k);
    return groupStarts_[k / kGroup] + offset;
}

void shared_strings::add_start()
{
    const std::size_t k = startOffsets_.size();
    if (k % kGroup == 0)
        groupStarts_.push_back(logSize_);
    const std::uint64_t offset = logSize_ - groupStarts_.back();
    if (offset >= UINT32_MAX)
    {
        farStarts_.emplace(k, logSize_);
        startOffsets_.push_back(UINT32_MAX);
    }
    else
    {
        startOffsets_.push_back(static_cast<std::uint32_t>(offset));
    }
}

bool shared_strings::holds(std::size_t k, std::string_view text, bool& itemBuilt)
{
    if (recent_.empty())
        recent_.resize(kRecent);
    recent& remembered = recent_[hashes_[k] & (kRecent - 1)];
    if (remembered.index1 == k + 1)
        return remembered.text == text;

    if (!itemBuilt)
    {
        build_item(item_, text);
        itemBuilt = true;
    }
    const std::uint64_t start = start_of(k);
    const std::uint64_t end = k + 1 < held() ? start_of(k + 1) : logSize_;
    if (end - start != item_.size())
        return false;
    scratch_.resize(item_.size());
    if (!read_log(start, scratch_.data(), scratch_.size()))
    {
        // The table cannot be written any more; a new entry keeps the
        // numbers consistent until the save fails.
        broken_ = true;
        return false;
    }
    if (scratch_ != item_)
        return false;
    if (text.size() <= kRecentLength)
    {
        remembered.index1 = static_cast<std::uint32_t>(k + 1);
        remembered.text.assign(text);
    }
    return true;
}

std::uint64_t shared_strings::add_index(std::string&& text)
{
    if (text.empty())
        return kNoIndex;
    try
    {
        // At most four fifths of the slots in use: the hashes kept per text
        // turn away nearly every other text of a probe run without reading it.
        if ((held() + 1) * 5 > slots_.size() * 4)
            grow_slots();
        // Numbers go on from the last one even after the table was cleared.
        const std::uint64_t base = uniqueCount_ - held();
        const std::uint32_t hash = text_hash(text);
        const std::size_t mask = slots_.size() - 1;
        bool itemBuilt = false;
        std::size_t i = hash & mask;
        for (; slots_[i] != 0; i = (i + 1) & mask)
        {
            const std::size_t k = slots_[i] - 1;
            if (hashes_[k] == hash && holds(k, text, itemBuilt))
            {
                ++references_;
                return base + k;
            }
        }
        if (held() >= UINT32_MAX - 1)
            throw std::length_error("too many distinct texts for one workbook");
        if (!itemBuilt)
            build_item(item_, text);
        add_start();
        hashes_.push_back(hash);
        append_log(item_);
        slots_[i] = static_cast<std::uint32_t>(held());
        ++uniqueCount_;
        ++references_;
        return base + held() - 1;
    }
    catch (...)
    {
        // Lack of memory half way: the log and the index may disagree, so
        // the part can no longer be written and the save fails.
        broken_ = true;
        throw;
    }
}

std::string shared_strings::add(std::string text)
{
    const std::uint64_t index = add_index(std::move(text));
    if (index == kNoIndex)
        return {};
    std::string out;
    append_number(out, index);
    return out;
}

std::string shared_strings::part_head() const
{
    std::string out = format::kXmlHeader;
    out += "<sst xmlns=\"";
    out += format::kNsSpreadsheetMain;
    out += "\" count=\"";
    append_number(out, references_);
    out += "\" uniqueCount=\"";
    append_number(out, uniqueCount_);
    out += "\">";
    return out;
}

std::uint64_t shared_strings::part_size(std::size_t headSize) const
{
    return headSize + logSize_ + sizeof kPartClose - 1;
}

std::string shared_strings::create_xml()
{
    if (broken_)
        throw std::runtime_error("the shared texts were lost");
    std::string out = part_head();
    // The part is reserved at its final size before it is filled.
    const std::size_t headSize = out.size();
    out.reserve(static_cast<std::size_t>(part_size(headSize)));
    out.resize(headSize + static_cast<std::size_t>(logSize_));
    if (!read_log(0, out.data() + headSize, static_cast<std::size_t>(logSize_)))
        throw std::runtime_error("the shared texts cannot be read");
    StartContainersClear();
    out.append(kPartClose, sizeof kPartClose - 1);
    return out;
}

// The part read slice by slice: the head, the log, the close. The log is
// copied out as it lies, in memory or in the file.
class shared_strings::part : public detail::part_stream
{
public:
    explicit part(const shared_strings& table)
        : table_(table), head_(table.part_head()), logEnd_(head_.size() + table.logSize_)
    {
        size_ = table.part_size(head_.size());
    }

    std::uint64_t size() const override { return size_; }

    void rewind() override { produced_ = 0; }

    std::int64_t read(char* out, std::size_t room) override
    {
        const std::uint64_t logEnd = logEnd_;
        std::size_t copied = 0;
        while (copied < room && produced_ < size_)
        {
            std::size_t n = 0;
            if (produced_ < head_.size())
            {
                n = std::min(room - copied, head_.size() - static_cast<std::size_t>(produced_));
                std::memcpy(out + copied, head_.data() + produced_, n);
            }
            else if (produced_ < logEnd)
            {
                n = static_cast<std::size_t>(std::min<std::uint64_t>(room - copied, logEnd - produced_));
                if (!table_.read_log(produced_ - head_.size(), out + copied, n))
                    return -1;
            }
            else
            {
                const std::size_t at = static_cast<std::size_t>(produced_ - logEnd);
                n = std::min(room - copied, sizeof kPartClose - 1 - at);
                std::memcpy(out + copied, kPartClose + at, n);
            }
            copied += n;
            produced_ += n;
        }
        return static_cast<std::int64_t>(copied);
    }

private:
    const shared_strings& table_;
    std::string head_;
    std::uint64_t logEnd_;
    std::uint64_t size_ = 0;
    std::uint64_t produced_ = 0;
};

std::unique_ptr<detail::part_stream> shared_strings::stream() const
{
    if (broken_)
        return nullptr;
    auto stream = std::make_unique<part>(*this);
    stream->rewind();
    return stream;
}

void shared_strings::release_index()
{
    std::vector<std::uint64_t>().swap(groupStarts_);
    std::deque<std::uint32_t>().swap(startOffsets_);
    std::unordered_map<std::size_t, std::uint64_t>().swap(farStarts_);
    std::deque<std::uint32_t>().swap(hashes_);
    std::vector<std::uint32_t>().swap(slots_);
    std::vector<recent>().swap(recent_);
    std::string().swap(item_);
    std::string().swap(scratch_);
}

void shared_strings::drop_containers()
{
    release_index();
    std::deque<std::string>().swap(blocks_);
    if (spool_)
        std::fclose(spool_);
    spool_ = nullptr;
    spooled_ = 0;
    logSize_ = 0;
}

void shared_strings::StartContainersClear()
{
    WaitContainersClearEnd();
    clearing_ = detail::run_async([this] { drop_containers(); });
}

void shared_strings::WaitContainersClearEnd()
{
    std::future<void> task = std::move(clearing_);
    detail::join(task);
}

} // namespace sxl
