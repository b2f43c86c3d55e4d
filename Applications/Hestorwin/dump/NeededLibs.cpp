#include "NeededLibs.h"

#include "PathSplit.h"
#include "RawSyscall.h"
#include "Runtime.h"
#include "Segments.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace hestordump
{

namespace
{

// Longest chain of link maps walked: a damaged list must not loop for ever.
constexpr int kMaxLinkMaps = 1024;

// Reads a text of at most size - 1 characters from memory that may be
// unreadable; false when not even its first byte can be read.
bool safe_string(char* dst, uint64_t src, size_t size) noexcept
{
    if (!dst || size == 0)
        return false;
    dst[0] = 0;
    if (!src)
        return false;
    size_t got = 0;
    while (got + 1 < size)
    {
        // Read up to the end of the page, never across it in one go.
        uint64_t addr = src + got;
        size_t to_page = (size_t)(page_size() - (addr & (page_size() - 1)));
        size_t want = size - 1 - got;
        if (want > to_page)
            want = to_page;
        if (!safe_copy(dst + got, reinterpret_cast<const void*>(addr), want))
            break;
        size_t k = 0;
        while (k < want && dst[got + k])
            ++k;
        got += k;
        if (k < want)
            break;
    }
    dst[got] = 0;
    return got > 0;
}

void add_entry(_so_link_list* list, const char* path, const char* name) noexcept
{
    if (!list || list->count >= 128)
        return;
    so_link_entry& e = list->entries[list->count++];
    dmp_strlcpy(e.path, path, sizeof e.path);
    dmp_strlcpy(e.name, name ? name : "", sizeof e.name);
}

void log_list(int log, const char* title_start, const char* title_end, uint64_t strtab, const uint64_t* offsets,
              size_t n) noexcept
{
    event(log, "%s", title_start);
    for (size_t i = 0; i < n; ++i)
    {
        char text[128];
        safe_string(text, strtab + offsets[i], sizeof text);
        event(log, "%ld. %s", (long)i, text);
    }
    event(log, "%s", title_end);
}

} // namespace

void add_so(needed_stat_t* rec, const char* path) noexcept
{
    if (!rec || !path || !path[0])
        return;
    char text[128];
    long r = sys::call4(SYS_readlinkat, AT_FDCWD, sys::arg(path), sys::arg(text), (long)sizeof text - 1);
    if (r > 0)
        text[r] = 0;
    else
        dmp_strlcpy(text, path, sizeof text);
    for (uint64_t i = 0; i < rec->name_count && i < 128; ++i)
        if (dmp_strcmp(rec->names[i], text) == 0)
            return;
    if (rec->name_count >= 128)
        return;
    dmp_strlcpy(rec->names[rec->name_count++], text, sizeof rec->names[0]);
}

void add_lmo(needed_stat_t* rec, uint64_t address) noexcept
{
    if (!rec)
        return;
    for (uint64_t i = 0; i < rec->lmo_count && i < 128; ++i)
        if (rec->lmo[i] == address)
            return;
    if (rec->lmo_count >= 128)
        return;
    rec->lmo[rec->lmo_count++] = address;
}

void fill_needed(int log, bool first, uint64_t header, needed_stat_t* rec, const char* name, _so_link_list* loaded,
                 _so_link_list* elf) noexcept
{
    (void)first;
    if (!rec || !name)
        return;
    Elf64_Ehdr eh;
    if (!safe_copy(&eh, reinterpret_cast<const void*>(header), sizeof eh) || eh.e_ident[0] != 0x7f ||
        eh.e_ident[1] != 'E' || eh.e_ident[2] != 'L' || eh.e_ident[3] != 'F')
    {
        event(log, "Incorrect header for '%s' address 0x%lx", name, header);
        return;
    }
    if (eh.e_phoff % 8 != 0)
        return;
    add_so(rec, name);
    add_lmo(rec, header);
    if (eh.e_phnum == 0 || eh.e_phentsize != sizeof(Elf64_Phdr))
        return;

    // The load bias: where the image lies against the addresses it was
    // linked for (0 for a program linked at a fixed address).
    uint64_t bias = header;
    for (unsigned i = 0; i < eh.e_phnum; ++i)
    {
        Elf64_Phdr ph;
        if (!safe_copy(&ph, reinterpret_cast<const void*>(header + eh.e_phoff + i * sizeof ph), sizeof ph))
            return;
        if (ph.p_type == PT_LOAD)
        {
            bias = header - (ph.p_vaddr & ~(uint64_t)(page_size() - 1));
            break;
        }
    }

    uint64_t strtab = 0;
    uint64_t needed[128], sonames[128], rpaths[128];
    size_t n_needed = 0, n_soname = 0, n_rpath = 0;
    for (unsigned i = 0; i < eh.e_phnum; ++i)
    {
        Elf64_Phdr ph;
        if (!safe_copy(&ph, reinterpret_cast<const void*>(header + eh.e_phoff + i * sizeof ph), sizeof ph))
            return;
        if (ph.p_type != PT_DYNAMIC)
            continue;
        uint64_t dyn = bias + ph.p_vaddr;
        add_lmo(rec, dyn);
        event(log, "Dynamic segment address 0x%lx", dyn);
        for (uint64_t at = dyn;; at += sizeof(Elf64_Dyn))
        {
            Elf64_Dyn d;
            if (!safe_copy(&d, reinterpret_cast<const void*>(at), sizeof d) || d.d_tag == DT_NULL)
                break;
            switch (d.d_tag)
            {
            case DT_NEEDED:
                if (n_needed < 128)
                    needed[n_needed++] = d.d_un.d_val;
                break;
            case DT_SONAME:
                if (n_soname < 128)
                    sonames[n_soname++] = d.d_un.d_val;
                break;
            case DT_RPATH:
                if (n_rpath < 128)
                    rpaths[n_rpath++] = d.d_un.d_val;
                break;
            case DT_STRTAB:
                strtab = d.d_un.d_ptr;
                break;
            case DT_DEBUG:
            {
                uint64_t r_debug = d.d_un.d_ptr;
                if (!r_debug)
                    break;
                event(log, "Found r_debug starts at 0x%lx", r_debug);
                uint64_t map = 0;
                if (!safe_copy(&map, reinterpret_cast<const void*>(r_debug + 8), sizeof map))
                    break;
                for (int k = 0; map && k < kMaxLinkMaps; ++k)
                {
                    uint64_t node[5]; // l_addr, l_name, l_ld, l_next, l_prev
                    if (!safe_copy(node, reinterpret_cast<const void*>(map), sizeof node))
                        break;
                    char l_name[128];
                    safe_string(l_name, node[1], sizeof l_name);
                    if (l_name[0])
                    {
                        if (loaded && loaded->count < 128)
                            add_entry(loaded, l_name, "");
                        event(log, "pmap->l_name=%s", l_name);
                    }
                    if (node[0])
                    {
                        event(log, "Found LMO address 0x%lx", node[0]);
                        add_lmo(rec, node[0]);
                        add_so(rec, l_name);
                    }
                    map = node[3];
                }
                break;
            }
            default:
                break;
            }
        }
    }
    if (!strtab)
        return;
    s_path_split parts;
    split_path(name, &parts);
    if (elf && elf->count < 128)
        add_entry(elf, name, parts.name);
    log_list(log, "*** DT_NEEDED LIST START ***", "*** DT_NEEDED LIST END ***", strtab, needed, n_needed);
    log_list(log, "*** DT_SONAME LIST START ***", "*** DT_SONAME LIST END ***", strtab, sonames, n_soname);
    log_list(log, "*** DT_RPATH LIST START ***", "*** DT_RPATH LIST END ***", strtab, rpaths, n_rpath);
}

void collect_needed(int log, size_t n, uint64_t ld_base, const char* folder, needed_stat_t* rec, _so_link_list* loaded,
                    _so_link_list* elf) noexcept
{
    dmp_memset(rec, 0, sizeof *rec);
    dmp_memset(loaded, 0, sizeof *loaded);
    dmp_memset(elf, 0, sizeof *elf);
    _iot_t reader;
    io_prepare(&reader);
    if (!io_init(&reader, "/proc/self/maps", O_RDONLY | O_CLOEXEC, 0))
        return;
    doorman_u guard(reader.fd);
    bool ld_found = false;
    for (size_t i = 0; i < n; ++i)
    {
        mapstring_t m;
        parse_map_string(-1, &reader, &m);
        if (!m.name[0])
            continue;
        event(log, "Found '%s' offset %ld address 0x%lx", m.name, (long)m.offset, m.start);
        struct stat st;
        if (m.offset != 0 || sys::call2(SYS_stat, sys::arg(m.name), sys::arg(&st)) != 0)
            continue;
        // Only a readable mapping shows its header; one without read access
        // would fault the reader.
        if (m.perms & kPermRead)
        {
            fill_needed(log, i == 0, m.start, rec, m.name, loaded, elf);
            if (m.start == ld_base)
                ld_found = true;
        }
        if (folder && folder[0])
        {
            event(log, "Copy file '%s' to dump directory", m.name);
            if (io_copy_file(log, m.name, folder))
                event(log, "Copy file '%s' to dump directory - success", m.name);
            else
                event(log, "Copy file '%s' to dump directory - error", m.name);
        }
    }
    if (n == 0 || !ld_found)
    {
        event(log, "LD address 0x%lx not found for DYMANIC. Add forcibly.", ld_base);
        if (ld_base)
            fill_needed(log, n == 0, ld_base, rec, "", loaded, elf);
    }
    if (folder && folder[0])
    {
        io_put_symlinks(log, folder, loaded, elf);
        io_make_link_target_bin(log, folder, elf);
    }
}

} // namespace hestordump
