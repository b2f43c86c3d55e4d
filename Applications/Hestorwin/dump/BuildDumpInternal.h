// The entry point behind build_dump, with the start handshake open to tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hestordump
{

// What the caller sends to the capture child at start: normally the start
// token; write = false stands for a token that could not be written.
struct DumpHandshake
{
    int32_t token;
    bool write;
};

int internal_build_dump(const char* path, char* name, size_t size, bool mini, bool debug, bool compress,
                        const DumpHandshake* handshake = nullptr) noexcept;

// The result of a dump from the capture child's wait status.
int capture_result(int status) noexcept;

} // namespace hestordump
