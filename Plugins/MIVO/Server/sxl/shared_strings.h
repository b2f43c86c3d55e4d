// The shared-string table of a workbook: every distinct cell text is stored
// once and text cells refer to it by index.
//
// Owned by the sheet collection and kept alive by every sheet of it. Used by
// one thread at a time; the only second thread is the clearing task that
// create_xml starts, which touches nothing but the containers whose text has
// already been built.
#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sxl {

namespace detail {
class part_stream;
}

class shared_strings {
public:
    // Returned by add_index for an empty text, which gets no entry.
    static constexpr std::uint64_t kNoIndex = UINT64_MAX;

    shared_strings();
    ~shared_strings();  // waits for a clearing task that is still running
    shared_strings(const shared_strings&) = delete;
    shared_strings& operator=(const shared_strings&) = delete;

    // Adds a text (windows-1251, unescaped) and returns its index in decimal,
    // or an empty text for an empty text, which is not counted.
    std::string add(std::string text);
    // The same, returning the index as a number or kNoIndex.
    std::uint64_t add_index(std::string&& text);

    // The part "xl/sharedStrings.xml". Starts the clearing task, so it is
    // built once, when the last cell has been written. Throws std::bad_alloc
    // when the part does not fit into memory.
    std::string create_xml();
    // The same part as a stream that the archive reads while it is written
    // out, so it is never held whole. The table must not change until the
    // archive is closed; clear it then.
    std::unique_ptr<detail::part_stream> stream() const;

    // Empties the containers on a task of its own; an earlier task is
    // awaited first. The counts stay.
    void StartContainersClear();
    // Waits for the clearing task, if one is held, and passes on its error.
    void WaitContainersClearEnd();

    // `count` of the part: non-empty texts added, repeats included.
    std::uint64_t count() const { return references_; }
    // `uniqueCount` of the part: distinct texts.
    std::uint64_t unique_count() const { return uniqueCount_; }

private:
    class part;
    // The part's opening up to the first item, and its exact length.
    std::string part_head() const;
    std::uint64_t part_size(std::size_t headSize) const;

    std::future<void> clearing_;
    // Copies a new distinct text into the blocks; its view stays valid
    // until the table is cleared.
    std::string_view keep(std::string&& text);
    void grow_slots();

    // The distinct texts, packed into blocks that never move, and an open
    // addressing index over them: a slot holds an index + 1, 0 when free.
    // A few bytes per text beyond the text itself, where a node map would
    // spend some sixty.
    std::deque<std::string> blocks_;
    std::vector<std::uint32_t> slots_;
    std::uint64_t references_ = 0;
    std::uint64_t uniqueCount_ = 0;
    // Bytes of the distinct texts as they appear in the part, and how many of
    // them are written with their blanks preserved.
    std::uint64_t totalLength_ = 0;
    std::uint64_t preserved_ = 0;
    std::deque<std::string_view> order_;  // the distinct texts by index
};

}  // namespace sxl
