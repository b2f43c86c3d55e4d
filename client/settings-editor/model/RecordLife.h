// What tells a record from another one made later where it stood in memory.
// A record's address is no identity past its life: a template deleted and
// another added, or a library read over the one before, may be given the
// freed block. The token is made when something first watches the record
// and goes with the record; a copy is another record and gets its own.
//
// Threads: the window thread only.
#pragma once

#include <memory>

namespace scrivel
{

class TRecordLife
{
public:
    TRecordLife() = default;
    TRecordLife(const TRecordLife&) noexcept {}
    TRecordLife& operator=(const TRecordLife&) noexcept { return *this; }
    ~TRecordLife() = default;

    // A watch of this record: expired once the record is freed, never the
    // watch of a record made later (the watch keeps its token's block).
    std::weak_ptr<const void> Watch() const
    {
        if (!token_)
            token_ = std::make_shared<char>(0);
        return token_;
    }

private:
    mutable std::shared_ptr<const void> token_;
};

} // namespace scrivel
