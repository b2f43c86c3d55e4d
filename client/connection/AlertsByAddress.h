// Alerts filed by the address of their images: the reply buffers a
// connection object has handed out, and the blocks the library has given
// away for good. A receiver holds only that address, so it is the key.
//
// Threads: any thread files and takes; the alerts are kept in shards by
// address, each with a lock of its own held only for the lookup, and what
// is taken out is freed after its lock is let go.
#pragma once

#include "Alert.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace parlink
{
class AlertsByAddress
{
public:
    AlertsByAddress() = default;
    AlertsByAddress(const AlertsByAddress&) = delete;
    AlertsByAddress& operator=(const AlertsByAddress&) = delete;

    // Files the alert under the address its image has once filed, and
    // answers that address. An alert that owns its image hands the block
    // itself over when it is moved, so the address stays the one it had.
    const char* Put(CAlert&& alert)
    {
        CAlert filed(std::move(alert));
        const char* address = filed.get_data();
        Shard& shard = ShardOf(address);
        std::lock_guard<std::mutex> lock(shard.lock);
        if (!shard.spare)
        {
            shard.alerts.insert_or_assign(address, std::move(filed));
            return address;
        }
        shard.spare.key() = address;
        shard.spare.mapped() = std::move(filed);
        auto inserted = shard.alerts.insert(std::move(shard.spare));
        if (!inserted.inserted)
        {
            inserted.position->second = std::move(inserted.node.mapped());
            shard.spare = std::move(inserted.node);
        }
        return address;
    }

    // Takes the alert filed at that address out; none for any other
    // pointer, null among them, and nothing changed then.
    std::optional<CAlert> Take(const void* address)
    {
        if (address == nullptr)
            return std::nullopt;
        // A place not kept goes after the lock is let go; the alert moved
        // out of it leaves no image behind.
        typename decltype(Shard::alerts)::node_type taken;
        std::optional<CAlert> alert;
        {
            Shard& shard = ShardOf(address);
            std::lock_guard<std::mutex> lock(shard.lock);
            auto found = shard.alerts.find(static_cast<const char*>(address));
            if (found == shard.alerts.end())
                return std::nullopt;
            taken = shard.alerts.extract(found);
            alert.emplace(std::move(taken.mapped()));
            if (!shard.spare)
                shard.spare = std::move(taken);
        }
        return alert;
    }

    // Frees every alert filed.
    void Clear()
    {
        for (Shard& shard : m_shards)
        {
            std::lock_guard<std::mutex> lock(shard.lock);
            shard.alerts.clear();
        }
    }

private:
    struct alignas(64) Shard
    {
        std::mutex lock;
        std::map<const char*, CAlert> alerts;
        // The place of the last alert taken out, for the next one filed:
        // a reply handed out and given back costs no place made and freed.
        std::map<const char*, CAlert>::node_type spare;
    };
    static constexpr std::size_t kShards = 16;
    Shard& ShardOf(const void* address)
    {
        // The allocator's low bits are alike for blocks of one size.
        const auto bits = reinterpret_cast<std::uintptr_t>(address);
        return m_shards[(bits >> 4 ^ bits >> 12) % kShards];
    }
    std::array<Shard, kShards> m_shards;
};
} // namespace parlink
