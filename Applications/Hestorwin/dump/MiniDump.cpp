#include "MiniDump.h"

#include "Runtime.h"

namespace hestordump
{

int compar(uint64_t a, uint64_t b) noexcept
{
    return a < b ? -1 : a > b ? 1 : 0;
}

void lqsort(uint64_t* values, long first, long last, int (*compare)(uint64_t, uint64_t)) noexcept
{
    // A few dozen values: insertion sort, no recursion on a small stack.
    for (long i = first + 1; i <= last; ++i)
    {
        uint64_t v = values[i];
        long j = i - 1;
        while (j >= first && compare(values[j], v) > 0)
        {
            values[j + 1] = values[j];
            --j;
        }
        values[j + 1] = v;
    }
}

void mini_register_values(const i386_regs* regs, const fpregs_t* fpregs, uint64_t* values, uint64_t* xmm) noexcept
{
    const uint64_t* words = reinterpret_cast<const uint64_t*>(regs);
    size_t k = 0;
    for (size_t i = 0; i < 27; ++i)
    {
        if (i == 4 /* rbp */ || i == 19 /* rsp */)
            continue;
        values[k++] = words[i];
    }
    for (size_t i = 0; i < kMiniXmm; ++i)
        dmp_memcpy(&xmm[i], fpregs->bytes + 160 + 16 * i, 8);
}

void cut_segments(int log, map_segment_t* segs, size_t* count, size_t capacity, const uint64_t* values,
                  const uint64_t* xmm) noexcept
{
    uint64_t slice = kMiniSlice & ~(uint64_t)(page_size() - 1);
    uint64_t sorted[kMiniRegisters];
    dmp_memcpy(sorted, values, sizeof sorted);
    lqsort(sorted, 0, (long)kMiniRegisters - 1, compar);

    const size_t used = *count;
    size_t room = capacity > used ? capacity - used : 0;
    map_segment_t* windows = segs + used;
    size_t from[kMiniRegisters + kMiniXmm];
    size_t made = 0;

    for (size_t v = 0; v < kMiniRegisters + kMiniXmm; ++v)
    {
        uint64_t value = v < kMiniRegisters ? sorted[v] : xmm[v - kMiniRegisters];
        event(log, "Try find for register address 0x%lx", value);
        size_t k = 0;
        for (; k < used; ++k)
            if (segs[k].start <= value && value < segs[k].end)
                break;
        if (k == used)
            continue;
        map_segment_t& s = segs[k];
        if (s.write_size == 0 || s.uncut)
            continue;
        event(log,
              "Found page for register address 0x%lx start address 0x%lx end address 0x%lx write_size %ld, "
              "found_map_pos %ld",
              value, s.start, s.end, (long)s.write_size, (long)k);
        if (s.write_size <= kMiniSlice)
        {
            event(log,
                  "Skip cutting page (less 65 Kb) for register address 0x%lx start address 0x%lx end address "
                  "0x%lx write_size %ld, found_map_pos %ld",
                  value, s.start, s.end, (long)s.write_size, (long)k);
            continue;
        }
        if (made >= room)
            continue;
        map_segment_t w = s;
        w.start = value & ~(uint64_t)(page_size() - 1);
        uint64_t end = w.start + slice;
        if (end >= s.end)
        {
            w.end = s.end;
            event(log, "Keep previous end address 0x%lx", w.end);
        }
        else
        {
            w.end = end;
            event(log, "Set new end address 0x%lx", w.end);
        }
        w.write_size = w.end - w.start;
        windows[made] = w;
        from[made] = k;
        ++made;
        event(log,
              "New page for register address 0x%lx start address 0x%lx end address 0x%lx write_size %ld, "
              "found_map_pos %ld",
              value, w.start, w.end, (long)w.write_size, (long)k);
    }
    event(log, "Found %ld pages for registers", (long)made);
    event(log, "Start cutting filling");

    size_t next = 0;
    for (size_t k = 0; k < used; ++k)
    {
        map_segment_t& s = segs[k];
        event(log, "Check to cut page %ld start address 0x%lx end address 0x%lx size %ld uncut %ld", (long)k, s.start,
              s.end, (long)s.write_size, (long)s.uncut);
        if (s.uncut)
            continue;
        if (next < made && from[next] == k)
        {
            event(log, "Change on register page %ld start address 0x%lx end address 0x%lx size %ld", (long)k, s.start,
                  s.end, (long)s.write_size);
            s = windows[next];
            event(log, "New page start address 0x%lx end address 0x%lx size %ld", s.start, s.end, (long)s.write_size);
            ++next;
        }
        else if (s.write_size > kMiniSlice)
        {
            event(log, "Cut page %ld start address 0x%lx end address 0x%lx size %ld", (long)k, s.start, s.end,
                  (long)s.write_size);
            s.end = s.start + slice;
            s.write_size = slice;
        }
    }
    event(log, "Residual %ld pages", (long)(made - next));
    // The windows not placed stay where they were made, behind the list; the
    // placed ones are taken out of that run.
    size_t total = used;
    for (size_t i = next; i < made; ++i)
        segs[total++] = windows[i];
    size_t new_count = total ? total : *count;
    event(log, "New mappings count %ld", (long)new_count);
    *count = new_count;
}

} // namespace hestordump
