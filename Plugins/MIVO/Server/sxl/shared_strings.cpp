#include "shared_strings.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "async_task.h"
#include "package_format.h"
#include "xml_text.h"
#include "zip_archive.h"

namespace sxl {
namespace {

// Index slots made at once for the texts of an ordinary report; larger
// tables double it. Reserving for the largest report up front would cost
// every workbook megabytes of index it mostly never uses.
constexpr std::size_t kInitialSlots = 8192;
// Texts are packed into blocks of this size; a text of more than a quarter
// of it gets a block of its own.
constexpr std::size_t kBlockRoom = 65536;

constexpr char kItemOpen[] = "<si><t>";
constexpr char kItemOpenPreserve[] = "<si><t xml:space=\"preserve\">";
constexpr char kItemClose[] = "</t></si>";
constexpr char kPartClose[] = "</sst>";

void append_number(std::string& out, std::uint64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

}  // namespace

shared_strings::shared_strings() = default;

shared_strings::~shared_strings() {
    try {
        WaitContainersClearEnd();
    } catch (...) {
        // A failed clearing only means the containers are freed here instead.
    }
}

std::string_view shared_strings::keep(std::string&& text) {
    if (text.size() > kBlockRoom / 4) {
        blocks_.push_back(std::move(text));
        return blocks_.back();
    }
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size() ||
        blocks_.back().size() > kBlockRoom) {
        blocks_.emplace_back();
        blocks_.back().reserve(kBlockRoom);
    }
    // Appending within the reserved room never moves what the block holds.
    std::string& block = blocks_.back();
    const std::size_t start = block.size();
    block.append(text);
    return std::string_view(block.data() + start, text.size());
}

void shared_strings::grow_slots() {
    std::vector<std::uint32_t> slots(slots_.empty() ? kInitialSlots : slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t k = 0; k < order_.size(); ++k) {
        std::size_t i = std::hash<std::string_view>{}(order_[k]) & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = static_cast<std::uint32_t>(k + 1);
    }
    slots_.swap(slots);
}

std::uint64_t shared_strings::add_index(std::string&& text) {
    if (text.empty()) return kNoIndex;
    // At most half the slots in use keeps the probe runs short.
    if ((order_.size() + 1) * 2 > slots_.size()) grow_slots();
    // Numbers go on from the last one even after the table was cleared.
    const std::uint64_t base = uniqueCount_ - order_.size();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = std::hash<std::string_view>{}(text) & mask;
    for (; slots_[i] != 0; i = (i + 1) & mask) {
        if (order_[slots_[i] - 1] == text) {
            ++references_;
            return base + slots_[i] - 1;
        }
    }
    if (order_.size() >= UINT32_MAX - 1) throw std::length_error("too many distinct texts for one workbook");
    const std::string_view kept = keep(std::move(text));
    order_.push_back(kept);
    slots_[i] = static_cast<std::uint32_t>(order_.size());
    ++uniqueCount_;
    totalLength_ += cell_text_length(kept);
    if (cell_text_needs_preserve(kept)) ++preserved_;
    ++references_;
    return base + order_.size() - 1;
}

std::string shared_strings::add(std::string text) {
    const std::uint64_t index = add_index(std::move(text));
    if (index == kNoIndex) return {};
    std::string out;
    append_number(out, index);
    return out;
}

std::string shared_strings::part_head() const {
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

std::uint64_t shared_strings::part_size(std::size_t headSize) const {
    return headSize + totalLength_ + order_.size() * (sizeof kItemOpen - 1 + sizeof kItemClose - 1) +
           preserved_ * (sizeof kItemOpenPreserve - sizeof kItemOpen) + sizeof kPartClose - 1;
}

namespace {

void append_item(std::string& out, std::string_view text) {
    if (cell_text_needs_preserve(text))
        out.append(kItemOpenPreserve, sizeof kItemOpenPreserve - 1);
    else
        out.append(kItemOpen, sizeof kItemOpen - 1);
    append_cell_text(out, text);
    out.append(kItemClose, sizeof kItemClose - 1);
}

}  // namespace

std::string shared_strings::create_xml() {
    std::string out = part_head();
    // The part is reserved at its final size before it is filled.
    out.reserve(static_cast<std::size_t>(part_size(out.size())));
    for (std::string_view text : order_) append_item(out, text);
    StartContainersClear();
    out.append(kPartClose, sizeof kPartClose - 1);
    return out;
}

// The part item by item: each slice is built into a small text and copied
// out from there.
class shared_strings::part : public detail::part_stream {
public:
    explicit part(const shared_strings& table) : table_(table), head_(table.part_head()) {
        size_ = table.part_size(head_.size());
    }

    std::uint64_t size() const override { return size_; }

    void rewind() override {
        next_ = 0;
        produced_ = 0;
        slice_.clear();
        offset_ = 0;
    }

    std::int64_t read(char* out, std::size_t room) override {
        std::size_t copied = 0;
        while (copied < room) {
            if (offset_ == slice_.size() && !next_slice()) break;
            const std::size_t n = std::min(room - copied, slice_.size() - offset_);
            std::memcpy(out + copied, slice_.data() + offset_, n);
            offset_ += n;
            copied += n;
        }
        produced_ += copied;
        // A part longer or shorter than announced would be a broken entry.
        if (produced_ > size_ || (copied == 0 && produced_ != size_)) return -1;
        return static_cast<std::int64_t>(copied);
    }

private:
    bool next_slice() {
        const std::size_t items = table_.order_.size();
        slice_.clear();
        offset_ = 0;
        if (next_ == 0) {
            slice_ = head_;
        } else if (next_ <= items) {
            append_item(slice_, table_.order_[next_ - 1]);
        } else if (next_ == items + 1) {
            slice_.assign(kPartClose, sizeof kPartClose - 1);
        } else {
            return false;
        }
        ++next_;
        return true;
    }

    const shared_strings& table_;
    std::string head_;
    std::uint64_t size_ = 0;
    std::size_t next_ = 0;  // 0 the head, then the items, then the close
    std::uint64_t produced_ = 0;
    std::string slice_;
    std::size_t offset_ = 0;
};

std::unique_ptr<detail::part_stream> shared_strings::stream() const {
    auto stream = std::make_unique<part>(*this);
    stream->rewind();
    return stream;
}

void shared_strings::StartContainersClear() {
    WaitContainersClearEnd();
    clearing_ = detail::run_async([this] {
        order_.clear();
        slots_.clear();
        blocks_.clear();
    });
}

void shared_strings::WaitContainersClearEnd() {
    std::future<void> task = std::move(clearing_);
    detail::join(task);
}

}  // namespace sxl
