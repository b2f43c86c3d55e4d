// The TLS provider's log-on record comes from a client not authenticated
// yet, in pieces of any size. Whatever the bytes, the reader looks at none
// beyond those collected, measures the same record however they were cut,
// and the fields it hands out lie inside the record: the name right after
// its length, the password ending the record.
#include "LogonRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A block of exactly the bytes collected, so that a read past them is
    // caught.
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size == 0 ? 1 : size]);
    if (size != 0)
        std::memcpy(bytes.get(), data, size);

    std::size_t needed = 0;
    const bool complete = secprov::LogonRecordComplete(bytes.get(), size, needed);
    if (complete)
        Check(needed >= 12 && needed <= size);
    // Every shorter start is either not complete yet or measures the same.
    for (std::size_t cut = 0; cut < size; ++cut)
    {
        std::size_t early = 0;
        if (secprov::LogonRecordComplete(bytes.get(), cut, early))
        {
            Check(complete && early == needed);
            Check(cut >= needed);
        }
    }
    if (!complete)
        return 0;

    const std::unique_ptr<std::uint8_t[]> record(new std::uint8_t[needed]);
    std::memcpy(record.get(), bytes.get(), needed);
    secprov::LogonFields fields;
    const bool read = secprov::ReadLogonRecord(record.get(), needed, fields);
    Check(read == (std::memcmp(record.get(), secprov::kLogonMagic, 4) == 0));
    if (!read)
        return 0;
    const std::uint8_t* end = record.get() + needed;
    Check(fields.name == record.get() + 10);
    Check(fields.name + fields.nameSize + 2 == fields.password);
    Check(fields.password + fields.passwordSize == end);
    // The fields are the record's bytes, read where they stand.
    std::size_t sum = 0;
    for (std::size_t i = 0; i < fields.nameSize; ++i)
        sum += fields.name[i];
    for (std::size_t i = 0; i < fields.passwordSize; ++i)
        sum += fields.password[i];
    (void)sum;
    // A record that is not exactly the bytes given is no record.
    if (needed < size)
        Check(!secprov::ReadLogonRecord(bytes.get(), size, fields));
    return 0;
}
