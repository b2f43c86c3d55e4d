#include "shared_strings.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "async_task.h"
#include "package_format.h"
#include "xml_text.h"
#include "zip_archive.h"

namespace sxl {
namespace {

// Room made at once for the texts of an ordinary report; larger tables grow
// by doubling. Reserving for the largest report up front would cost every
// workbook megabytes of index it mostly never uses.
constexpr std::size_t kInitialRoom = 4096;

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

shared_strings::shared_strings() {
    map_.reserve(kInitialRoom);
    order_.reserve(kInitialRoom);
}

shared_strings::~shared_strings() {
    try {
        WaitContainersClearEnd();
    } catch (...) {
        // A failed clearing only means the containers are freed here instead.
    }
}

std::uint64_t shared_strings::add_index(std::string&& text) {
    if (text.empty()) return kNoIndex;
    auto [it, added] = map_.try_emplace(std::move(text), uniqueCount_);
    if (added) {
        try {
            order_.push_back(&it->first);
        } catch (...) {
            map_.erase(it);
            throw;
        }
        ++uniqueCount_;
        totalLength_ += cell_text_length(it->first);
        if (cell_text_needs_preserve(it->first)) ++preserved_;
    }
    ++references_;
    return it->second;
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

void append_item(std::string& out, const std::string& text) {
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
    for (const std::string* text : order_) append_item(out, *text);
    StartContainersClear();
    out.append(kPartClose, sizeof kPartClose - 1);
    return out;
}

// The part item by item: each piece is built into a small text and copied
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
        piece_.clear();
        offset_ = 0;
    }

    std::int64_t read(char* out, std::size_t room) override {
        std::size_t copied = 0;
        while (copied < room) {
            if (offset_ == piece_.size() && !next_piece()) break;
            const std::size_t n = std::min(room - copied, piece_.size() - offset_);
            std::memcpy(out + copied, piece_.data() + offset_, n);
            offset_ += n;
            copied += n;
        }
        produced_ += copied;
        // A part longer or shorter than announced would be a broken entry.
        if (produced_ > size_ || (copied == 0 && produced_ != size_)) return -1;
        return static_cast<std::int64_t>(copied);
    }

private:
    bool next_piece() {
        const std::size_t items = table_.order_.size();
        piece_.clear();
        offset_ = 0;
        if (next_ == 0) {
            piece_ = head_;
        } else if (next_ <= items) {
            append_item(piece_, *table_.order_[next_ - 1]);
        } else if (next_ == items + 1) {
            piece_.assign(kPartClose, sizeof kPartClose - 1);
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
    std::string piece_;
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
        map_.clear();
    });
}

void shared_strings::WaitContainersClearEnd() {
    std::future<void> task = std::move(clearing_);
    detail::join(task);
}

}  // namespace sxl
