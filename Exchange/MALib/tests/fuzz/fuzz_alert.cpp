// Reads arbitrary bytes as an alert with every reader, skips fields, and
// inflates them as a compressed alert. Nothing may crash, leak or read
// outside the image; every failure must be one of the documented ones.
#include "Alert.h"
#include "ZAlert.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Stated sizes up to this are inflated here; larger ones are legal up to
// the wire bound but would only make each run slow.
constexpr int kMaxFuzzInflate = 16 << 20;

// Declared ahead because readNext and readByType call each other for nested alerts.
void readByType(CAlert& a, int depth);

// One field of whatever type comes next, read with its own reader.
bool readNext(CAlert& a, int depth, unsigned round)
{
    switch (a.get_field_type())
    {
    case CAlert::FT_BYTE:
    {
        // The low bit of the round switches between two readers of the same stored type: a byte
        // field met in round 0 is read as unsigned char, one met in round 1 as signed char.
        if (round & 1)
        {
            signed char v = 0;
            a >> v;
        }
        else
        {
            unsigned char v = 0;
            a >> v;
        }
        return true;
    }
    case CAlert::FT_SHORT:
    {
        // A bool is read from a short field, so it shares this case with unsigned short.
        if (round & 1)
        {
            bool v = false;
            a >> v;
        }
        else
        {
            unsigned short v = 0;
            a >> v;
        }
        return true;
    }
    case CAlert::FT_INT:
    {
        int v = 0;
        a >> v;
        return true;
    }
    case CAlert::FT_INT64:
    {
        long long v = 0;
        a >> v;
        return true;
    }
    case CAlert::FT_DOUBLE:
    {
        double v = 0;
        a >> v;
        return true;
    }
    case CAlert::FT_FLOAT:
    {
        float v = 0;
        a >> v;
        return true;
    }
    case CAlert::FT_STRING:
    {
        if (round & 1)
        {
            char buf[16];
            const int n = a.GetStringToCharArray(buf, sizeof buf);
            // The returned length must leave room for the terminator: with 16 bytes it lies in 0
            // to 15 and buf[n] is zero. abort is not an exception, so the callers' handlers cannot
            // swallow it.
            if (n < 0 || n >= static_cast<int>(sizeof buf) || buf[n] != '\0')
                std::abort();
        }
        else
        {
            std::string v;
            a >> v;
        }
        return true;
    }
    case CAlert::FT_BINARY:
    {
        std::vector<unsigned char> v;
        a >> v;
        return true;
    }
    case CAlert::FT_ALERT:
    {
        CAlert nested;
        a >> nested;
        // Bounds the recursion on crafted nesting. The outermost alert has depth 0, so alerts down
        // to depth 4 are walked; one found inside depth 4 is still extracted but not opened.
        if (depth < 4)
            readByType(nested, depth + 1);
        return true;
    }
    // A type without a case above ends the walk in readByType.
    default:
        return false;
    }
}

void readByType(CAlert& a, int depth)
{
    // The round limit follows the image size, so the walk ends even if a reader succeeds without
    // moving on.
    for (unsigned round = 0; round <= a.get_size(); ++round)
    {
        try
        {
            if (!readNext(a, depth, round))
                return;
        }
        catch (const CAlertException&)
        {
            // The first failed read ends this walk, while readEveryType carries on after failures.
            return;
        }
    }
}

// Every reader in turn, whatever the image holds: mismatches must throw
// cleanly and each failing read still moves on by its type byte.
void readEveryType(CAlert& a)
{
    // The extra 16 gives at least 17 rounds even for a size of 0, so each of the 15 readers runs
    // at least once on any input.
    for (unsigned round = 0; round <= a.get_size() + 16; ++round)
    {
        try
        {
            switch (round % 15)
            {
            case 0:
            {
                // The values in these cases stay uninitialised because nothing looks at them; only
                // the behaviour of the reader counts.
                char v;
                a.get_field(&v);
                break;
            }
            case 1:
            {
                unsigned char v;
                a.get_field(&v);
                break;
            }
            case 2:
            {
                signed char v;
                a.get_field(&v);
                break;
            }
            case 3:
            {
                short v;
                a.get_field(&v);
                break;
            }
            case 4:
            {
                unsigned short v;
                a.get_field(&v);
                break;
            }
            case 5:
            {
                bool v;
                a.get_field(&v);
                break;
            }
            case 6:
            {
                int v;
                a.get_field(&v);
                break;
            }
            case 7:
            {
                unsigned int v;
                a.get_field(&v);
                break;
            }
            case 8:
            {
                long v;
                a.get_field(&v);
                break;
            }
            case 9:
            {
                double v;
                a.get_field(&v);
                break;
            }
            case 10:
            {
                float v;
                a.get_field(&v);
                break;
            }
            case 11:
            {
                std::string v;
                a.get_field(&v);
                break;
            }
            case 12:
            {
                std::vector<unsigned char> v;
                a.get_field(&v);
                break;
            }
            case 13:
            {
                CAlert v;
                a.get_field(&v);
                break;
            }
            case 14:
            {
                // Room for three characters and the terminator, so even short texts reach the
                // limit of the buffer.
                char buf[4];
                a.GetStringToCharArray(buf, sizeof buf);
                break;
            }
            }
        }
        catch (const CAlertException&)
        {
        }
    }
}

void inflate(const uint8_t* data, size_t size)
{
    CAlert a(data, static_cast<unsigned>(size));
    if (a.get_field_type() == CAlert::FT_INT)
    {
        int stated = 0;
        a.get_field(&stated);
        if (stated > kMaxFuzzInflate)
            return;
        // Reading the stated size moved the position past it. Inflate has to start from the
        // beginning, where that size stands.
        a.set_begin();
    }
    // The extra bit 0x01 stands in for unrelated flags, to show that Inflate clears COMPRESSED and
    // nothing else.
    unsigned char flags = ZAlert::COMPRESSED | 0x01;
    try
    {
        ZAlert::Inflate(a, flags);
    }
    catch (const CAlertException&)
    {
    }
    catch (const std::runtime_error& e)
    {
        // The text is compared because a runtime_error with any other message is not an accepted
        // failure.
        if (std::strcmp(e.what(), "Inflate error!") != 0)
            std::abort();
        // After this failure the alert must report itself empty with a size of 4, so no partly
        // inflated data is left in it.
        if (!a.empty() || a.get_size() != 4)
            std::abort();
    }
    // Checked after success and after both kinds of caught failure: COMPRESSED must be gone in
    // every case.
    if (flags != 0x01)
        std::abort();
}

// Whatever the image, compressing and inflating gives it back unchanged.
void roundTrip(const uint8_t* data, size_t size)
{
    CAlert a(data, static_cast<unsigned>(size));
    // Copied before Deflate changes the alert in place. The explicit length keeps zero bytes in
    // the comparison.
    const std::string before(a.get_data(), a.get_size());
    unsigned char flags = 0;
    ZAlert::Deflate(a, flags);
    // Deflate may decline to compress. Without the flag the image must be byte for byte what it
    // was.
    if (!(flags & ZAlert::COMPRESSED))
    {
        if (std::string(a.get_data(), a.get_size()) != before)
            std::abort();
        return;
    }
    a.set_begin();
    // No handler surrounds this call: data that Deflate itself produced must inflate, so an
    // exception here stops the fuzzer.
    ZAlert::Inflate(a, flags);
    if (flags != 0 || std::string(a.get_data(), a.get_size()) != before)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs above 1 MiB (1048576 bytes) are skipped, which also keeps the casts of size to
    // unsigned below exact.
    if (size > (1u << 20))
        return 0;

    // Every pass builds its own alert from the bytes, since reading moves the position and
    // inflating replaces the content.
    CAlert typed(data, static_cast<unsigned>(size));
    readByType(typed, 0);

    CAlert every(data, static_cast<unsigned>(size));
    readEveryType(every);

    CAlert skipped(data, static_cast<unsigned>(size));
    // The first input byte doubles as the skip count, 0 to 255. The size test keeps data[0] from
    // being read on empty input.
    skipped.ignore(size ? data[0] : 0);
    try
    {
        int v = 0;
        // A read after the skip shows whether the position is still usable: it either yields an
        // int or throws CAlertException.
        skipped >> v;
    }
    catch (const CAlertException&)
    {
    }

    inflate(data, size);
    roundTrip(data, size);
    return 0;
}
