#pragma once
// Lines that threads logged, checked as they come: line i of thread t is
// lineOf(t, i) and begins with "t i"; each thread's lines must come once
// and in order, and nothing else may come.

#include "RecordQueue.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace ravek_test
{

class LinesInOrder
{
public:
    using LineOf = std::string (*)(int t, int i);

    LinesInOrder(int threads, LineOf lineOf) : next_(static_cast<std::size_t>(threads), 0), lineOf_(lineOf) {}

    void Visit(const std::string& line)
    {
        int t = -1;
        int i = -1;
        if (std::sscanf(line.c_str(), "%d %d", &t, &i) != 2 || t < 0 || t >= static_cast<int>(next_.size()) ||
            line != lineOf_(t, next_[static_cast<std::size_t>(t)]))
        {
            ++malformed_;
            return;
        }
        ++next_[static_cast<std::size_t>(t)];
    }

    // Each thread's lines so far; lines that were no thread's next one.
    const std::vector<int>& Counts() const { return next_; }
    std::size_t Malformed() const { return malformed_; }

private:
    std::vector<int> next_;
    LineOf lineOf_;
    std::size_t malformed_ = 0;
};

// Line i of thread t, "t i" and a filler of its own after them: of lengths
// from a few bytes to a few hundred, and now and then longer than a block
// of the writer's queue.
inline std::string VariedLine(int t, int i)
{
    const std::size_t filler =
        i % 700 == 699 ? ravek::RecordQueue::kBlockBytes + 300 : static_cast<std::size_t>((i * 53 + t * 17) % 400);
    return std::to_string(t) + " " + std::to_string(i) + " " +
           std::string(filler, static_cast<char>('a' + (t * 3 + i) % 26));
}

} // namespace ravek_test
