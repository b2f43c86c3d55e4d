/*
 * Writes an ELF core file of its own process for a given list of threads and packs it into an
 * archive. make_core first gathers registers, mappings, the auxiliary vector and copies of loaded
 * objects, then writes the file in one forward pass: ELF header, program headers, notes, padding,
 * memory, vdso data. File offsets are computed before the data they point to is written, so
 * notes_size, the header loops and the data loops must agree to the byte. Once the file is closed,
 * the temporary folder is packed and removed.
 */
#include "CoreWriter.h"

#include "Compressor.h"
#include "DumpTree.h"
#include "MiniDump.h"
#include "NeededLibs.h"
#include "PathSplit.h"
#include "RawSyscall.h"
#include "Runtime.h"
#include "Segments.h"
#include "TarWriter.h"

#include <cerrno>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>

namespace hestordump
{

namespace
{

constexpr uint32_t kNtPrxreg = 4;
constexpr uint64_t kNoteHead = 20; // 12-byte header and the padded name "CORE"
// Mappings that may appear while the writer sets itself up, beyond those
// counted first (its own buffers are mappings of the same process).
constexpr size_t kSpareMappings = 16;

// Memory of the writer itself, from anonymous mappings, released on every
// way out.
struct Mapped
{
    // The address stays null until get succeeds; a failed mapping is turned back into null.
    void* addr = nullptr;
    size_t size = 0;
    bool get(size_t bytes) noexcept
    {
        // The allocator reports the mapped size, and the destructor hands back that size instead
        // of the requested one.
        addr = local_alloc(bytes, &size);
        if (addr == reinterpret_cast<void*>(-1L))
        {
            addr = nullptr;
            return false;
        }
        return addr != nullptr;
    }
    ~Mapped() { local_free(addr, size); }
};

// The step must be a power of two: 5000 with a step of 4096 gives 8192, and 8192 stays 8192. A
// step of 0 would give 0, so callers must exclude it.
uint64_t align_up(uint64_t v, uint64_t a) noexcept
{
    return (v + a - 1) & ~(a - 1);
}

bool write_note_head(_iot_t* w, uint32_t type, uint32_t size) noexcept
{
    // The name length 5 counts "CORE" with its terminating zero but not the padding, as the note
    // format wants.
    uint32_t head[3] = {5, size, type};
    return io_write(w, head, sizeof head, false);
}

bool write_note_name(_iot_t* w) noexcept
{
    static const char kName[8] = {'C', 'O', 'R', 'E', 0, 0, 0, 0};
    return io_write(w, kName, sizeof kName, false);
}

// One note with the messages of its three parts.
bool write_note(int log, _iot_t* w, uint32_t type, const void* desc, uint32_t size, const char* label) noexcept
{
    // Header, name and data must follow each other directly. No padding is written after the data,
    // so size has to be a multiple of four, or a reader would look for the next note at the wrong
    // place.
    if (!write_note_head(w, type, size))
    {
        errvent(log, "Write %s header error", label);
        return false;
    }
    if (!write_note_name(w))
    {
        errvent(log, "Write %s description error", label);
        return false;
    }
    if (!io_write(w, desc, size, false))
    {
        errvent(log, "Write %s data error", label);
        return false;
    }
    event(log, "Finish %s", label);
    return true;
}

// Copies process memory into the writer. The kernel copies it, so memory
// that cannot be read becomes zero pages instead of a fault of the writer.
bool write_memory(int log, _iot_t* w, uint64_t start, uint64_t size) noexcept
{
    static const char kZeros[65536] = {};
    const uint64_t ps = page_size();
    uint64_t done = 0;
    int self = sys::getpid();
    while (done < size)
    {
        // The buffer is filled directly here, past io_write, so its pointers may still need their
        // first setup.
        if (!w->pos || !w->end)
        {
            w->pos = w->buf;
            w->end = w->buf + kIoBufferSize;
        }
        if (w->pos >= w->end && !io_flush_buffer(w))
            return false;
        // A read never exceeds the free room of the buffer, which is flushed above once it is
        // full.
        size_t room = (size_t)(w->end - w->pos);
        size_t want = size - done < room ? (size_t)(size - done) : room;
        iovec local{w->pos, want};
        iovec remote{reinterpret_cast<void*>(start + done), want};
        // Reading its own process through the kernel gives an error or a short count for a bad
        // page, where a plain copy would raise a signal.
        long got = sys::call6(SYS_process_vm_readv, self, sys::arg(&local), 1, sys::arg(&remote), 1, 0);
        // An error is treated like a read of no bytes, so the zero filling below handles both
        // cases.
        if (got < 0)
            got = 0;
        // io_write is bypassed, so position and byte count are advanced by hand.
        w->pos += got;
        w->count += (uint64_t)got;
        done += (uint64_t)got;
        // A short read means that the page at start + done could not be copied. Zeros replace the
        // rest of it and reading resumes behind it, so that a successful call adds exactly size
        // bytes, as the program header promised.
        if ((size_t)got < want)
        {
            uint64_t addr = start + done;
            // The + 1 moves an address that is already on a boundary to the next page. With 0x1000
            // bytes read from 0x5000, addr is 0x6000 and page_end 0x7000; without it both would be
            // 0x6000 and the loop would make no progress.
            uint64_t page_end = align_up(addr + 1, ps);
            // The last page may reach past the requested range, and extra zeros would shift
            // everything behind it.
            if (page_end > start + size)
                page_end = start + size;
            event(log, "Care read-write address start=0x%lx failed. Set empty page.", addr);
            uint64_t z = page_end - addr;
            while (z > 0)
            {
                size_t slice = z < sizeof kZeros ? (size_t)z : sizeof kZeros;
                if (!io_write(w, kZeros, slice, false))
                    return false;
                z -= slice;
                done += slice;
            }
        }
    }
    return true;
}

bool read_vdso_header(uint64_t vdso, Elf64_Ehdr* eh) noexcept
{
    // The header is copied out before use, and a failed copy is reported to the caller.
    return safe_copy(eh, reinterpret_cast<const void*>(vdso), sizeof *eh);
}

bool read_vdso_phdr(uint64_t vdso, const Elf64_Ehdr& eh, unsigned i, Elf64_Phdr* ph) noexcept
{
    // Steps by the size of Elf64_Phdr, 56 bytes: with e_phoff 64, header 2 lies at 176.
    return safe_copy(ph, reinterpret_cast<const void*>(vdso + eh.e_phoff + i * sizeof *ph), sizeof *ph);
}

} // namespace

// Must count exactly what make_core writes as notes: process info, user area, the auxiliary vector
// if it has entries, then two notes for each thread. The sum becomes the note segment's file size
// and fixes where the memory data starts, so a note added there needs its bytes added here. An
// auxiliary vector of 20 entries takes 20 + 320 = 340 bytes.
uint64_t notes_size(size_t threads, size_t auxv_entries) noexcept
{
    uint64_t n = kNoteHead + sizeof(prpsinfo_t) + kNoteHead + kUserAreaSize;
    if (auxv_entries)
        n += kNoteHead + 16 * auxv_entries;
    n += threads * (kNoteHead + sizeof(prstatus_t) + kNoteHead + sizeof(fpregs_t));
    return n;
}

// Decides whether image can be read as an ELF image within the mapping from start to end. The
// caller must pass an image address that lies in that mapping.
bool check_vdso(int log, uint64_t image, uint64_t start, uint64_t end) noexcept
{
    if (image + sizeof(Elf64_Ehdr) > end)
        return false;
    Elf64_Ehdr eh;
    if (!read_vdso_header(image, &eh))
        return false;
    if (eh.e_phoff % 8 != 0)
        return false;
    if (eh.e_ident[0] != 0x7f || eh.e_ident[1] != 'E' || eh.e_ident[2] != 'L' || eh.e_ident[3] != 'F')
    {
        event(log, "Incorrect header for vdso address 0x%lx\n", image);
        return false;
    }
    uint64_t table = image + eh.e_phoff;
    // The whole program header table has to lie inside the mapping, and an empty table is refused
    // before its first entry is read.
    if (table < start || table + (uint64_t)eh.e_phnum * sizeof(Elf64_Phdr) > end || eh.e_phnum == 0)
        return false;
    Elf64_Phdr first;
    if (!read_vdso_phdr(image, eh, 0, &first))
        return false;
    return first.p_type == PT_LOAD;
}

int make_core(int log, Frame* frame, const char* core_path, const int* tids, size_t count, compressor_t* compressor,
              bool mini) noexcept
{
    event(log, "Start make_core");
    // An empty thread list is refused here because tids[0] is read below.
    if (!frame || !core_path || !tids || count == 0)
        return -1;
    const uint64_t ps = page_size();

    // 1-2. Registers, user area, process records.
    Mapped thread_state;
    // One mapping holds two arrays in a row: the general registers of all threads, then their
    // floating-point registers. Index i means the same thread in both arrays and in tids.
    if (!thread_state.get(count * (sizeof(i386_regs) + sizeof(fpregs_t))))
        return -1;
    i386_regs* regs = static_cast<i386_regs*>(thread_state.addr);
    fpregs_t* fpregs = reinterpret_cast<fpregs_t*>(regs + count);
    if (!read_thread_regs(log, regs, fpregs, frame, tids, count))
        return -1;
    unsigned char user[kUserAreaSize];
    if (!read_user_area(log, tids[0], &regs[0], user))
        return -1;
    prpsinfo_t info;
    prstatus_t status;
    if (!fill_process_records(log, frame, &info, &status))
        return -1;
    // Stays -1 when the thread of the frame is not in the list. The dump is then not minimized and
    // no thread is put first.
    long caller = -1;
    for (size_t i = 0; i < count; ++i)
        if (tids[i] == frame->tid)
            caller = (long)i;

    // 3-4. Mappings and auxiliary vector.
    long n_maps = count_lines("/proc/self/maps");
    if (n_maps < 0)
    {
        errvent(log, "calculate_num_mappins failed");
        return -1;
    }
    event(log, "Num mappings is %ld, added %d", n_maps, (int)kExtraSegments);
    auxv_info aux;
    if (!parse_auxv(log, &aux))
    {
        errvent(log, "parse_auxv failed");
        return -1;
    }

    // 5. The temporary folder.
    char folder_raw[512];
    local_sprintf(folder_raw, sizeof folder_raw, "%s.dump", core_path);
    char folder[512];
    if (!normalize_path(folder_raw, folder, sizeof folder))
    {
        event(log, "Can't normalize path for dump directory '%s'", folder_raw);
        return -1;
    }
    if (local_mkdir(folder, kDumpDirMode) == 0)
        event(log, "Created directory '%s' to store dump libraries", folder);
    else if (errno == EEXIST)
        event(log, "Directory '%s' to store dump libraries already exists", folder);
    else
    {
        event(log, "Create directory '%s' to store dump libraries failed. Error %d", folder, errno);
        // The empty name marks the missing folder. The steps in between still run, and step 9 then
        // ends with an error.
        folder[0] = 0;
    }

    // 6. Loaded objects and their copies.
    needed_stat_t needed;
    _so_link_list loaded, elf;
    collect_needed(log, (size_t)n_maps, aux.ld_base, folder, &needed, &loaded, &elf);

    // 7. Segments. The list's own mapping may add a line to the maps.
    size_t capacity = (size_t)n_maps + kSpareMappings + kExtraSegments;
    Mapped seg_room;
    if (!seg_room.get(capacity * sizeof(map_segment_t)))
        return -1;
    map_segment_t* segs = static_cast<map_segment_t*>(seg_room.addr);
    // Counted again because the list just allocated may be a mapping of its own. If this count
    // fails, the first one is used.
    long n_now = count_lines("/proc/self/maps");
    size_t n_used = n_now < 0 ? (size_t)n_maps : (size_t)n_now;
    if (n_used > (size_t)n_maps + kSpareMappings)
        n_used = (size_t)n_maps + kSpareMappings;
    size_t n_segs = 0;
    // The extra slots are held back here; cut_segments later gets the full capacity.
    if (!fill_map_segments(log, n_used, &needed, segs, capacity - kExtraSegments, &n_segs))
        return -1;

    // 8. vdso.
    uint64_t vdso = aux.vdso;
    if (vdso % 8 != 0)
        event(log, "vsdo addres is incorrent for alignment. Alignment %d", 8);
    event(log, "Start vdso");
    if (vdso)
    {
        event(log, "Enter vdso");
        const map_segment_t* host = nullptr;
        // Looks for the mapping that contains the vdso and is executable (flag 1). Its bounds are
        // what check_vdso tests the image against.
        for (size_t i = 0; i < n_segs; ++i)
            if (segs[i].start <= vdso && vdso < segs[i].end && (segs[i].flags & 1))
            {
                host = &segs[i];
                break;
            }
        if (!host)
        {
            // From here on 0 means "no vdso" and switches off every later vdso step.
            vdso = 0;
        }
        else
        {
            event(log, "Check vdso start");
            if (!check_vdso(log, vdso, host->start, host->end))
            {
                event(log, "Check vdso failed");
                vdso = 0;
            }
            event(log, "Check vdso finish");
        }
    }

    // 9. The core file.
    s_path_split core_parts;
    split_path(core_path, &core_parts);
    char core_file[512];
    // The core file keeps the name part of core_path but is created inside the temporary folder;
    // the directory part is used again for the archive.
    if (!folder[0] || !normalize_path(folder, core_parts.name, core_file, sizeof core_file))
    {
        errno = ENOENT;
        errvent(log, "Can't create core file %s", core_path);
        return -1;
    }
    event(log, "Create file '%s'", core_file);
    _iot_t writer;
    io_prepare(&writer);
    // O_TRUNC matters when the folder already existed: a longer core left in it would otherwise
    // keep its old tail. Mode 0600 restricts the file to its owner, since it holds process memory.
    if (!io_init(log, &writer, core_file, O_WRONLY | O_CREAT | O_TRUNC | O_SYNC | O_CLOEXEC, 0600))
    {
        errvent(log, "Can't create core file %s", core_file);
        return -1;
    }
    // Closes the file on each early return below; the success path closes it explicitly before
    // packing.
    doorman_u core_guard(writer.fd);

    // 10. Extra program headers of the vdso.
    Elf64_Ehdr vdso_eh{};
    uint64_t num_extra = 0;
    if (vdso)
    {
        event(log, "Calculate num_extra_phdrs");
        if (read_vdso_header(vdso, &vdso_eh))
        {
            for (unsigned i = 0; i < vdso_eh.e_phnum; ++i)
            {
                Elf64_Phdr ph;
                // PT_LOAD parts are left out, as the vdso's pages belong to a mapping that is in
                // the segment list. Step 14 must apply the same test, because the count goes into
                // the ELF header first.
                if (read_vdso_phdr(vdso, vdso_eh, i, &ph) && ph.p_type != PT_LOAD)
                    ++num_extra;
            }
        }
        event(log, "Calculate num_extra_phdrs finished. num_extra_phdrs=%ld", (long)num_extra);
    }

    // 11. Minimized dump.
    if (mini && caller >= 0)
    {
        event(log, "Cut mapped pages for only signal thread data. Th id %ld", (long)frame->tid);
        uint64_t values[kMiniRegisters], xmm[kMiniXmm];
        mini_register_values(&regs[caller], &fpregs[caller], values, xmm);
        // Has to happen before the ELF header is written, because it can change the number of
        // segments.
        cut_segments(log, segs, &n_segs, capacity, values, xmm);
    }

    // 12. ELF header.
    event(log, "Write core header");
    Elf64_Ehdr eh{};
    eh.e_ident[EI_MAG0] = ELFMAG0;
    eh.e_ident[EI_MAG1] = ELFMAG1;
    eh.e_ident[EI_MAG2] = ELFMAG2;
    eh.e_ident[EI_MAG3] = ELFMAG3;
    eh.e_ident[EI_CLASS] = ELFCLASS64;
    eh.e_ident[EI_DATA] = ELFDATA2LSB;
    eh.e_ident[EI_VERSION] = EV_CURRENT;
    eh.e_type = ET_CORE;
    eh.e_machine = EM_X86_64;
    eh.e_version = EV_CURRENT;
    // The program headers follow the ELF header directly.
    eh.e_phoff = sizeof(Elf64_Ehdr);
    eh.e_flags = 0x40;
    eh.e_ehsize = sizeof(Elf64_Ehdr);
    eh.e_phentsize = sizeof(Elf64_Phdr);
    // One note header, the memory segments and the extra vdso headers: 1 + 120 + 3 = 124, for
    // example.
    eh.e_phnum = (Elf64_Half)(1 + n_segs + num_extra);
    eh.e_shentsize = sizeof(Elf64_Shdr);
    if (!io_write(&writer, &eh, sizeof eh, false))
    {
        errvent(log, "Can't write core file %s header", core_file);
        return -1;
    }

    // 13. Program headers.
    const uint64_t head_size = sizeof(Elf64_Ehdr) + sizeof(Elf64_Phdr) * (1 + n_segs + num_extra);
    const uint64_t note_bytes = notes_size(count, aux.count);
    event(log, "Start write segment headers");
    event(log, "Start offset=%ld filesz=%ld", (long)head_size, (long)note_bytes);
    Elf64_Phdr note{};
    note.p_type = PT_NOTE;
    note.p_offset = head_size;
    note.p_filesz = note_bytes;
    if (!io_write(&writer, &note, sizeof note, false))
    {
        errvent(log, "Can't write core note %s", core_file);
        return -1;
    }
    // Memory data starts on a page boundary. With 7008 header bytes and 5000 note bytes the end is
    // 12008, so data starts at 12288 after 280 bytes of padding.
    const uint64_t data_start = align_up(head_size + note_bytes, ps);
    const uint64_t padding = data_start - (head_size + note_bytes);
    // Runs through the file as the headers are written. Each header takes the current value and
    // adds its own data size, so step 17 and then step 18 must write data in this same order.
    uint64_t offset = data_start;
    event(log, "Start write segment headers. write_map_segs_num=%ld, start", (long)n_segs);
    for (size_t i = 0; i < n_segs; ++i)
    {
        const map_segment_t& s = segs[i];
        event(log, "Map segment %ld offset=%ld filesz=%ld write_size=%ld", (long)i, (long)offset,
              (long)(s.end - s.start), (long)s.write_size);
        Elf64_Phdr ph{};
        ph.p_type = PT_LOAD;
        ph.p_flags = s.flags;
        ph.p_offset = offset;
        ph.p_vaddr = s.start;
        // May be smaller than p_memsz: the mapping is still described in full, but only write_size
        // bytes of it are in the file.
        ph.p_filesz = s.write_size;
        ph.p_memsz = s.end - s.start;
        ph.p_align = ps;
        if (!io_write(&writer, &ph, sizeof ph, false))
        {
            errvent(log, "Can't write map segment %ld for %s", (long)i, core_file);
            return -1;
        }
        offset += s.write_size;
    }
    event(log, "Finished write segment headers. write_map_segs_num=%ld", (long)n_segs);

    // 14. The vdso's other headers, their data behind the segments.
    if (vdso)
    {
        event(log, "Start special vdso segment headers");
        long k = 0;
        for (unsigned i = 0; i < vdso_eh.e_phnum; ++i)
        {
            Elf64_Phdr ph;
            // The same selection as in steps 10 and 18; a difference would break the header count
            // or the offsets.
            if (!read_vdso_phdr(vdso, vdso_eh, i, &ph) || ph.p_type == PT_LOAD)
                continue;
            // Only the copy is changed: its data is now found in the core file instead of the vdso
            // image. The virtual address stays as it was.
            ph.p_offset = offset;
            ph.p_paddr = 0;
            event(log, "VDSO segment %ld offset=%ld filesz=%ld", k, (long)offset, (long)ph.p_filesz);
            if (!io_write(&writer, &ph, sizeof ph, false))
            {
                errvent(log, "Can't write VDSO segment %d for %s", (int)k, core_file);
                return -1;
            }
            offset += ph.p_filesz;
            ++k;
        }
        event(log, "Finish special vdso segment headers");
    }

    // 15. Notes.
    if (!write_note(log, &writer, NT_PRPSINFO, &info, sizeof info, "NT_PRPSINFO"))
        return -1;
    if (!write_note(log, &writer, kNtPrxreg, user, sizeof user, "NT_PRXREG"))
        return -1;
    // Without entries the whole note is left out, just as notes_size leaves it out.
    if (aux.count)
    {
        doorman_u auxv(local_fopen("/proc/self/auxv", O_RDONLY | O_CLOEXEC, 0));
        if (auxv.get() < 0)
        {
            errvent(log, "Can't open auxv for %s", core_path);
            return -1;
        }
        if (!write_note_head(&writer, NT_AUXV, (uint32_t)(16 * aux.count)))
        {
            errvent(log, "Write NT_AUXV header error");
            return -1;
        }
        if (!write_note_name(&writer))
        {
            errvent(log, "Write NT_AUXV description error");
            return -1;
        }
        // Writes exactly the number of entries announced in the note header and in notes_size. A
        // short read therefore ends the dump instead of leaving a gap.
        for (size_t i = 0; i < aux.count; ++i)
        {
            uint64_t entry[2];
            int err = 0;
            if (local_read(auxv.get(), entry, sizeof entry, &err) != (long)sizeof entry)
            {
                errvent(log, "Read data NT_AUXV error");
                return -1;
            }
            if (!io_write(&writer, entry, sizeof entry, false))
            {
                errvent(log, "Write data NT_AUXV error");
                return -1;
            }
        }
    }
    event(log, "Finish auxv");
    // The thread of the frame goes first, since debuggers commonly take the first thread record of
    // a core as the current thread.
    if (caller >= 0)
    {
        size_t i = (size_t)caller;
        event(log, "Write signal thread data. Th id %ld, offset=%ld", (long)tids[i], (long)io_wfile_stat(&writer));
        if (!write_regs(&writer, &status, tids[i], &regs[i], &fpregs[i]))
        {
            errvent(log, "Write signal thread data. Th id %ld, offset=%ld error", (long)tids[i],
                    (long)io_wfile_stat(&writer));
            return -1;
        }
        event(log, "Write signal thread data. Th id %ld. Finished", (long)tids[i]);
    }
    // The remaining threads follow from last to first. Counting j down to 1 and using j - 1 keeps
    // the unsigned index from wrapping below zero.
    for (size_t j = count; j > 0; --j)
    {
        size_t i = j - 1;
        if ((long)i == caller)
            continue;
        event(log, "Write other thread data. Th id %ld, offset=%ld.", (long)tids[i], (long)io_wfile_stat(&writer));
        if (!write_regs(&writer, &status, tids[i], &regs[i], &fpregs[i]))
        {
            errvent(log, "Write other thread data. Th id %ld, offset=%ld error", (long)tids[i],
                    (long)io_wfile_stat(&writer));
            return -1;
        }
        event(log, "Write other thread data. Th id %ld. Finished.", (long)tids[i]);
    }

    // 16. Padding up to the page.
    if (padding)
    {
        event(log, "Write padding alignment, size=%ld, offset=%ld", (long)padding, (long)io_wfile_stat(&writer));
        static const char kZeros[4096] = {};
        uint64_t left = padding;
        while (left)
        {
            size_t slice = left < sizeof kZeros ? (size_t)left : sizeof kZeros;
            if (!io_write(&writer, kZeros, slice, false))
            {
                errvent(log, "Write padding alignment, size=%ld, offset=%ld error", (long)padding,
                        (long)io_wfile_stat(&writer));
                return -1;
            }
            left -= slice;
        }
    }

    // 17. Segment data.
    event(log, "Start write threads memory, offset=%ld", (long)io_wfile_stat(&writer));
    for (size_t i = 0; i < n_segs; ++i)
    {
        const map_segment_t& s = segs[i];
        // Such a segment has a header but no data, and it did not advance the offset either.
        if (s.write_size == 0)
            continue;
        event(log, "Try write address start=0x%lx end=0x%lx size=%ld. Num=%ld", s.start, s.end, (long)s.write_size,
              (long)i);
        if (vdso && s.start == vdso)
        {
            event(log, "Check againg VDSO in memory start=0x%lx end=0x%lx size=%ld. Num=%ld", s.start, s.end,
                  (long)s.write_size, (long)i);
            if (check_vdso(log, vdso, s.start, s.end))
                event(log, "Check VDSO memory segment OK");
            else
                event(log, "Check VDSO memory segment failed");
        }
        // Flag 4 is read permission. A mapping without it is still attempted, and write_memory
        // puts zeros where the kernel refuses to copy.
        if (!(s.flags & 4))
            event(log, "Care read-write address start=0x%lx", s.start);
        if (!write_memory(log, &writer, s.start, s.write_size))
        {
            errvent(log, "Write address start=0x%lx end=0x%lx size=%ld failed on buf write", s.start, s.end,
                    (long)s.write_size);
            errvent(log, "Write address start=0x%lx end=0x%lx size=%ld failed. Num=%ld", s.start, s.end,
                    (long)s.write_size, (long)i);
            return -1;
        }
        event(log, "Write address start=0x%lx end=0x%lx size=%ld ok", s.start, s.end, (long)s.write_size);
        event(log, "Try write address start=0x%lx end=0x%lx size=%ld OK. Num=%ld", s.start, s.end, (long)s.write_size,
              (long)i);
    }
    event(log, "Start write threads memory. Finished");

    // 18. vdso data.
    if (vdso)
    {
        event(log, "Start write special vdso notes, offset=%ld", (long)io_wfile_stat(&writer));
        for (unsigned i = 0; i < vdso_eh.e_phnum; ++i)
        {
            Elf64_Phdr ph;
            if (!read_vdso_phdr(vdso, vdso_eh, i, &ph) || ph.p_type == PT_LOAD)
                continue;
            // The header is read afresh from the image, so p_offset is again the offset inside the
            // vdso and not the file offset that step 14 put into its copy.
            uint64_t addr = vdso + ph.p_offset;
            // The test keeps out an alignment of 0, for which align_up would return address 0.
            if (ph.p_align > 1)
                addr = align_up(addr, ph.p_align);
            event(log, "Write special vdso note address 0x%lx size %ld, offset=%ld", addr, (long)ph.p_filesz,
                  (long)io_wfile_stat(&writer));
            if (!write_memory(log, &writer, addr, ph.p_filesz))
            {
                errvent(log, "Write special vdso notes, offset=%ld error", (long)io_wfile_stat(&writer));
                return -1;
            }
        }
        event(log, "Finish write special vdso notes");
    }

    // 19. Flush.
    if (!io_flush_buffer(&writer))
    {
        errvent(log, "Flush dump data error");
        return -1;
    }
    event(log, "Core made, size=%ld", (long)io_wfile_stat(&writer));
    event(log, "Core made, write real size=%ld", (long)io_wfile_size(&writer));
    // Closed before packing, so tar_create works on a finished file. The writer's number is
    // cleared as well, because it no longer belongs to an open file.
    core_guard.reset();
    writer.fd = -1;

    // 20-21. Pack and clear.
    event(log, "Pack dump");
    // When packing fails, the function returns before the clean-up, so the folder with the core
    // file stays on disk.
    if (!tar_create(log, folder, core_parts.dir, core_parts.name, compressor))
    {
        event(log, "Can't pack file. Exit");
        return -1;
    }
    event(log, "Pack dump. Success. Finish");
    event(log, "Clear temporary directory '%s'", folder);
    // A failure here also returns -1, although the archive has already been made.
    if (!remove_directory(log, folder))
    {
        event(log, "Can't clear temporary directory '%s'. Keep one. Exit", folder);
        return -1;
    }
    event(log, "Clear temporary directory '%s'. Success", folder);
    return 0;
}

} // namespace hestordump
