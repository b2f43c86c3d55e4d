#include "Segments.h"

#include "NeededLibs.h"
#include "RawSyscall.h"
#include "Runtime.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace hestordump
{

namespace
{

// Attributes of one mapping from its smaps lines.
struct MapAttributes
{
    bool shared_dirty = false;
    bool private_dirty = false;
    bool io = false;
    bool ht = false;
    bool dd = false;
    bool sh = false;
};

bool starts_with(const char* text, const char* prefix) noexcept
{
    return dmp_strncmp(text, prefix, dmp_strlen(prefix)) == 0;
}

void read_vm_flags(const char* line, MapAttributes* a) noexcept
{
    const char* p = skip_spaces(line + dmp_strlen("VmFlags:"));
    while (p && *p)
    {
        const char* w = p;
        while (*p && *p != ' ' && *p != '\t')
            ++p;
        size_t n = (size_t)(p - w);
        if (n == 2)
        {
            if (w[0] == 'i' && w[1] == 'o')
                a->io = true;
            else if (w[0] == 'h' && w[1] == 't')
                a->ht = true;
            else if (w[0] == 'd' && w[1] == 'd')
                a->dd = true;
            else if (w[0] == 's' && w[1] == 'h')
                a->sh = true;
        }
        p = skip_spaces(p);
    }
}

bool can_stat(const char* path) noexcept
{
    struct stat st;
    return path[0] && sys::call2(SYS_stat, sys::arg(path), sys::arg(&st)) == 0;
}

// The link-map rule: memory that holds a link-map address or carries the
// name of a needed library is kept.
bool link_map_rule(int log, const mapstring_t& m, const MapAttributes& a, const needed_stat_t* needed,
                   bool* uncut) noexcept
{
    event(log, "Check LMO");
    if (needed)
    {
        for (uint64_t i = 0; i < needed->lmo_count && i < 128; ++i)
        {
            uint64_t addr = needed->lmo[i];
            // The end is exclusive: an object that starts right behind this
            // mapping is not in it.
            if (addr >= m.start && addr < m.end)
            {
                event(log, "LMO address 0x%lx found in segment start address 0x%lx end address 0x%lx", addr, m.start,
                      m.end);
                return true;
            }
        }
        if (m.name[0])
        {
            event(log, "Check NEEDED");
            for (uint64_t i = 0; i < needed->name_count && i < 128; ++i)
            {
                if (needed->names[i][0] && dmp_strstr(m.name, needed->names[i]))
                {
                    event(log, "NEEDED string '%s' found in segment start address 0x%lx end address 0x%lx",
                          needed->names[i], m.start, m.end);
                    return true;
                }
            }
        }
    }
    *uncut = false;
    if (a.dd)
        return false;
    if (a.ht && !a.sh)
        return true;
    return a.private_dirty || a.shared_dirty;
}

bool decide(int log, const mapstring_t& m, const MapAttributes& a, const char* program, const needed_stat_t* needed,
            bool* uncut) noexcept
{
    *uncut = true;
    if (m.start == m.end)
        return false;
    if (a.io)
        return false;
    if (dmp_strcmp(m.name, "[vvar]") == 0)
        return false;
    if (dmp_strcmp(m.name, "[vdso]") == 0 || dmp_strcmp(m.name, "[vsyscall]") == 0 ||
        dmp_strcmp(m.name, "[stack]") == 0 || (program[0] && dmp_strcmp(m.name, program) == 0))
        return true;
    if (dmp_strcmp(m.name, "[heap]") == 0)
    {
        *uncut = false;
        return true;
    }
    if ((m.perms & kPermWrite) && (m.perms & kPermExec))
        return true;
    if (!m.name[0])
        return link_map_rule(log, m, a, needed, uncut);
    if (dmp_strstr(m.name, "(deleted)"))
        return true;
    if (dmp_strcmp(m.name, "/dev/zero") == 0 && !a.shared_dirty && !a.private_dirty)
        return false;
    if (can_stat(m.name))
    {
        event(log, "Step %d", 839);
        return true;
    }
    return link_map_rule(log, m, a, needed, uncut);
}

// Copies one page through the loopback pipe; false when it cannot be read.
bool copy_page(int pipe_r, int pipe_w, uint64_t addr, char* page, size_t size) noexcept
{
    long w = sys::retry([&] { return sys::call3(SYS_write, pipe_w, (long)addr, (long)size); });
    if (w <= 0)
        return false;
    long got = 0;
    while (got < w)
    {
        long r = sys::retry([&] { return sys::call3(SYS_read, pipe_r, sys::arg(page + got), w - got); });
        if (r <= 0)
            return false;
        got += r;
    }
    return w == (long)size;
}

} // namespace

uint64_t get_hex(const char* text) noexcept
{
    if (!text)
        return 0;
    size_t n = dmp_strlen(text);
    const char* p = n > 16 ? text + n - 16 : text;
    uint64_t v = 0;
    for (; *p; ++p)
    {
        char c = *p;
        unsigned d;
        if (c >= '0' && c <= '9')
            d = (unsigned)(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = (unsigned)(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = (unsigned)(c - 'A' + 10);
        else
            return 0;
        v = (v << 4) | d;
    }
    return v;
}

const char* skip_spaces(const char* text) noexcept
{
    if (!text)
        return nullptr;
    while (*text == ' ' || *text == '\t')
        ++text;
    return *text ? text : nullptr;
}

int64_t get_number(const char* text, const char* key) noexcept
{
    if (!text || !key)
        return 0;
    const char* p = dmp_strstr(text, key);
    if (!p)
        return 0;
    p = skip_spaces(p + dmp_strlen(key));
    if (!p)
        return 0;
    return read_decimal(p);
}

void convert_flags_from_mfps_attr(uint32_t* out, uint32_t bits) noexcept
{
    if (!out)
        return;
    *out = ((bits & kPermRead) ? 4u : 0u) + ((bits & kPermWrite) ? 2u : 0u) + ((bits & kPermExec) ? 1u : 0u);
}

bool parse_map_string(int log, _iot_t* reader, mapstring_t* rec) noexcept
{
    event(log, "Enter parse_map_string");
    if (!reader || !rec)
        return false;
    dmp_memset(rec, 0, sizeof *rec);
    char w[129];
    bool ok = false;
    do
    {
        if (io_read_word(reader, w, sizeof w, '-', false) <= 0)
            break;
        rec->start = get_hex(w);
        if (io_read_word(reader, w, sizeof w, ' ', false) <= 0)
            break;
        rec->end = get_hex(w);
        if (io_read_word(reader, w, sizeof w, ' ', false) <= 0)
            break;
        for (const char* p = w; *p; ++p)
        {
            switch (*p)
            {
            case 'r':
                rec->perms |= kPermRead;
                break;
            case 'w':
                rec->perms |= kPermWrite;
                break;
            case 'x':
                rec->perms |= kPermExec;
                break;
            case 'p':
                rec->perms |= kPermPrivate;
                break;
            case 's':
                rec->perms |= kPermShared;
                break;
            default:
                break;
            }
        }
        if (io_read_word(reader, w, sizeof w, ' ', false) <= 0)
            break;
        rec->offset = get_hex(w);
        if (io_read_word(reader, w, sizeof w, ':', false) <= 0)
            break;
        rec->major = get_hex(w);
        if (io_read_word(reader, w, sizeof w, ' ', false) <= 0)
            break;
        rec->minor = get_hex(w);
        if (io_read_word(reader, w, sizeof w, ' ', false) <= 0)
            break;
        rec->inode = read_decimal(w);
        if (io_read_word(reader, w, sizeof w, '\n', false) < 0)
            break;
        size_t k = 0;
        for (const char* p = w; *p && k < sizeof rec->name - 1; ++p)
            if (*p != ' ')
                rec->name[k++] = *p;
        rec->name[k] = 0;
        ok = true;
    } while (false);
    event(log, "Exit parse_map_string");
    return ok;
}

long count_lines(const char* file) noexcept
{
    _iot_t reader;
    io_prepare(&reader);
    if (!io_init(&reader, file, O_RDONLY | O_CLOEXEC, 0))
        return -1;
    doorman_u guard(reader.fd);
    long n = 0;
    char line[512];
    while (io_read_line(&reader, line, sizeof line) > 0)
        ++n;
    return n;
}

bool fill_map_segments_from(int log, const char* smaps_file, const char* maps_file, size_t n,
                            const needed_stat_t* needed, map_segment_t* segs, size_t capacity, size_t* count) noexcept
{
    event(log, "Start smaps parsing");
    *count = 0;
    if (n == 0)
    {
        event(log, "Finish smaps parsing, write_map_segs_num=%ld", 0L);
        return true;
    }
    int pipefd[2] = {-1, -1};
    if (sys::call2(SYS_pipe2, sys::arg(pipefd), O_CLOEXEC) < 0)
    {
        event(log, "fill_map_segments failed");
        return false;
    }
    doorman_u pipe_r(pipefd[0]), pipe_w(pipefd[1]);
    char program[256];
    program[0] = 0;
    _iot_t reader;
    io_prepare(&reader);
    bool plain = false;
    if (!smaps_file || !io_init(&reader, smaps_file, O_RDONLY | O_CLOEXEC, 0))
    {
        plain = true;
        if (!maps_file || !io_init(&reader, maps_file, O_RDONLY | O_CLOEXEC, 0))
        {
            event(log, "fill_map_segments failed");
            return false;
        }
    }
    doorman_u guard(reader.fd);
    size_t ps = page_size();
    char* page = static_cast<char*>(__builtin_alloca(ps));

    for (size_t i = 0; i < n; ++i)
    {
        event(log, "Start parse_map_string");
        mapstring_t m;
        parse_map_string(log, &reader, &m);
        event(log, "Finish parse_map_string");
        MapAttributes a;
        if (!plain)
        {
            char line[512];
            while (io_read_line(&reader, line, sizeof line) > 0)
            {
                if (starts_with(line, "Shared_Dirty:"))
                    a.shared_dirty = get_number(line, "Shared_Dirty:") != 0;
                else if (starts_with(line, "Private_Dirty:"))
                    a.private_dirty = get_number(line, "Private_Dirty:") != 0;
                else if (starts_with(line, "VmFlags:"))
                {
                    read_vm_flags(line, &a);
                    break;
                }
            }
        }
        else if (m.perms & (kPermRead | kPermWrite | kPermExec))
        {
            a.shared_dirty = a.private_dirty = true;
        }
        event(log, "Mapstring. Start=0x%lx end=0x%lx size=%ld name '%s' flags %d ", m.start, m.end,
              (long)(m.end - m.start), m.name, (int)m.perms);
        if (*count == 0)
            dmp_strlcpy(program, m.name, sizeof program);
        bool uncut = true;
        if (!decide(log, m, a, program, needed, &uncut))
            continue;

        uint64_t start = m.start;
        if (!starts_with(m.name, "/dev/zero"))
        {
            if ((m.perms & (kPermRead | kPermWrite | kPermExec)) == 0)
            {
                event(log, "Skip add mapstring. Start=0x%lx end=0x%lx size=%ld name '%s' flags %d", m.start, m.end,
                      (long)(m.end - m.start), m.name, (int)m.perms);
                continue;
            }
            event(log, "Start check mapstring. Start=0x%lx end=0x%lx size=%ld name '%s' flags %d", m.start, m.end,
                  (long)(m.end - m.start), m.name, (int)m.perms);
            bool found = false;
            for (uint64_t p = m.start; p < m.end && !found; p += ps)
            {
                if (!copy_page(pipe_r.get(), pipe_w.get(), p, page, ps))
                    continue;
                for (size_t k = 0; k < ps; ++k)
                {
                    if (page[k])
                    {
                        start = p;
                        found = true;
                        break;
                    }
                }
            }
            if (!found)
                continue;
            if (start != m.start)
                event(log,
                      "Skip offset %ld, narrow serments. Start check mapstring. Start=0x%lx end=0x%lx size=%ld "
                      "name '%s' flags %d",
                      (long)(start - m.start), start, m.end, (long)(m.end - start), m.name, (int)m.perms);
        }
        if (*count >= capacity)
            break;
        map_segment_t& s = segs[*count];
        s.start = start;
        s.end = m.end;
        s.offset = m.offset;
        s.write_size = m.end - start;
        convert_flags_from_mfps_attr(&s.flags, m.perms);
        s.uncut = uncut;
        event(log, "Add mapstring. Position %ld start=0x%lx end=0x%lx size=%ld name '%s' flags %d uncut %d",
              (long)*count, s.start, s.end, (long)s.write_size, m.name, (int)s.flags, (int)s.uncut);
        ++*count;
    }
    event(log, "Finish smaps parsing, write_map_segs_num=%ld", (long)*count);
    return true;
}

bool fill_map_segments(int log, size_t n, const needed_stat_t* needed, map_segment_t* segs, size_t capacity,
                       size_t* count) noexcept
{
    return fill_map_segments_from(log, "/proc/self/smaps", "/proc/self/maps", n, needed, segs, capacity, count);
}

} // namespace hestordump
