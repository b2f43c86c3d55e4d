#include "shared_strings.h"

#include <charconv>

#include "async_task.h"
#include "package_format.h"
#include "xml_text.h"

namespace sxl {
namespace {

// Room made at once for the texts of a large report, so the containers do
// not grow while it is written.
constexpr std::size_t kInitialRoom = 1048576;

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
        if (map_.size() % kInitialRoom == 0) map_.reserve(map_.size() * 2);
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

std::string shared_strings::create_xml() {
    std::string out = format::kXmlHeader;
    out += "<sst xmlns=\"";
    out += format::kNsSpreadsheetMain;
    out += "\" count=\"";
    append_number(out, references_);
    out += "\" uniqueCount=\"";
    append_number(out, uniqueCount_);
    out += "\">";

    // The part is reserved at its final size before it is filled.
    const std::size_t items = order_.size();
    out.reserve(out.size() + totalLength_ + items * (sizeof kItemOpen - 1 + sizeof kItemClose - 1) +
                preserved_ * (sizeof kItemOpenPreserve - sizeof kItemOpen) + sizeof kPartClose - 1);
    for (const std::string* text : order_) {
        if (cell_text_needs_preserve(*text))
            out.append(kItemOpenPreserve, sizeof kItemOpenPreserve - 1);
        else
            out.append(kItemOpen, sizeof kItemOpen - 1);
        append_cell_text(out, *text);
        out.append(kItemClose, sizeof kItemClose - 1);
    }
    StartContainersClear();
    out.append(kPartClose, sizeof kPartClose - 1);
    return out;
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
