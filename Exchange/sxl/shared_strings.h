// The shared-string table of a workbook: every distinct cell text is stored
// once and text cells refer to it by index.
//
// The texts are kept as the part's items, one after another, in a log of
// fixed-size blocks. A table that spools (that of a file-bound workbook)
// moves every full block to an unnamed temporary file, so its memory is a
// few bytes per text whatever their length: the index slots, and per text
// its item's start in the log and its hash.
//
// Owned by the sheet collection and kept alive by every sheet of it. Used by
// one thread at a time; the only second thread is the clearing task that
// create_xml starts, which touches nothing but the containers whose text has
// already been built.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sxl
{

namespace detail
{
class part_stream;
}

class shared_strings
{
public:
    // Returned by add_index for an empty text, which gets no entry.
    static constexpr std::uint64_t kNoIndex = UINT64_MAX;

    shared_strings();
    ~shared_strings(); // waits for a clearing task that is still running
    shared_strings(const shared_strings&) = delete;
    shared_strings& operator=(const shared_strings&) = delete;

    // From now on full blocks of texts go to an unnamed temporary file.
    void spool_texts() { spooling_ = true; }

    // Adds a text (windows-1251, unescaped) and returns its index in decimal,
    // or an empty text for an empty text, which is not counted.
    std::string add(std::string text);
    // The same, returning the index as a number or kNoIndex.
    std::uint64_t add_index(std::string&& text);

    // The part "xl/sharedStrings.xml". Starts the clearing task, so it is
    // built once, when the last cell has been written. Throws std::bad_alloc
    // when the part does not fit into memory, and std::runtime_error when
    // spooled texts were lost.
    std::string create_xml();
    // The same part as a stream that the archive reads while it is written
    // out, so it is never held whole. The table must not change until the
    // archive is closed; clear it then. Null when spooled texts were lost.
    std::unique_ptr<detail::part_stream> stream() const;

    // Empties the containers on a task of its own; an earlier task is
    // awaited first. The counts stay.
    void StartContainersClear();
    // Frees what only finding texts again needs, once the part is about to
    // be written: texts added after this get entries of their own.
    void release_index();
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
    void grow_slots();
    // Whether the k-th distinct text (of those held) is `text`, whose item
    // is `item`.
    bool holds(std::size_t k, std::string_view text, bool& itemBuilt);
    void append_log(std::string_view item);
    // Moves the full blocks at the front of the log to the file; false when
    // they cannot be written.
    bool spool_blocks();
    // Copies log bytes [offset, offset + n) to `out`; false when spooled
    // bytes cannot be read.
    bool read_log(std::uint64_t offset, char* out, std::size_t n) const;
    void drop_containers();

    // The log: bytes [spooled_, logSize_) lie in blocks_, the first block
    // starting at spooled_; the bytes before are in spool_.
    std::deque<std::string> blocks_;
    std::FILE* spool_ = nullptr;
    std::uint64_t spooled_ = 0;
    std::uint64_t logSize_ = 0;
    bool spooling_ = false;
    bool broken_ = false; // texts were lost: the part cannot be written

    // Per distinct text held: where its item starts in the log and its hash.
    // A start is kept as the distance from the start of its group of texts
    // (kGroup of them); a distance of 4 GiB or more goes to a map, with
    // UINT32_MAX in its place. The slots are an open addressing index over
    // the texts: index + 1, 0 when free.
    std::size_t held() const { return hashes_.size(); }
    std::uint64_t start_of(std::size_t k) const;
    void add_start();
    std::vector<std::uint64_t> groupStarts_;
    std::deque<std::uint32_t> startOffsets_;
    std::unordered_map<std::size_t, std::uint64_t> farStarts_;
    std::deque<std::uint32_t> hashes_;
    std::vector<std::uint32_t> slots_;
    // Texts recently found again, by hash, so a text repeated in every row
    // is compared in memory rather than read back from the file.
    struct recent
    {
        std::uint32_t index1 = 0; // index + 1 among those held, 0 when empty
        std::string text;
    };
    std::vector<recent> recent_;
    std::string item_;    // the item of the text being added
    std::string scratch_; // an item read back from the log

    std::uint64_t references_ = 0;
    std::uint64_t uniqueCount_ = 0;
};

} // namespace sxl
