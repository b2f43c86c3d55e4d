// A part of a record that most records leave as it was made: one pointer,
// null until the first write. A library holds a record per client and
// limit kind and most of them set none of their lists, so the part's bytes
// are paid only by the records that use it.
#pragma once

#include <memory>

namespace scrivel
{

// T's default constructor makes the part as a record starts with it. Until
// the first Mutable the part reads as one shared part so made, which
// nothing writes; the first Mutable makes the record's own.
template <class T>
class TPartOnWrite
{
public:
    TPartOnWrite() = default;
    TPartOnWrite(TPartOnWrite&&) noexcept = default;
    TPartOnWrite& operator=(TPartOnWrite&&) noexcept = default;

    const T& Get() const { return part_ ? *part_ : Fresh(); }
    T& Mutable()
    {
        if (!part_)
        {
            part_ = std::make_unique<T>();
        }
        return *part_;
    }
    // Whether a write has made the record's own part.
    bool Made() const { return part_ != nullptr; }

private:
    static const T& Fresh()
    {
        static const T fresh;
        return fresh;
    }

    std::unique_ptr<T> part_;
};

} // namespace scrivel
