#pragma once
// A named log: the place a finished record is written to synchronously (a
// log file or a console stream), shared by every thread bound to it.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace ravek
{

// Where a log's bytes go.
class IStreamProvider
{
public:
    virtual ~IStreamProvider() = default;
    virtual bool IsOpen() = 0;
    virtual bool Write(const char* data, std::size_t length) = 0;
};

// One named log. Held by shared references (the registry, default sinks,
// thread bindings and a write in progress); the provider goes with it.
struct EVENTS
{
    static constexpr std::size_t kMaxName = 255;

    bool rotate = false;
    int backups = 0;
    std::unique_ptr<IStreamProvider> provider;
    std::recursive_mutex lock; // held around every write to the provider
    std::string name;          // full path, or a console stream's address
};

using LogPtr = std::shared_ptr<EVENTS>;

} // namespace ravek
