// A sequence count over atomics: one writer publishes a set of values that
// readers on another thread take without a lock and without ever seeing
// half of one set and half of the next. The count is odd while the writer
// is changing the values; a reader that saw it odd, or saw it change while
// it read, reads again. Every value is an atomic stored with release and
// loaded with acquire, so the count's second load after the values sees
// any write that the values did.
#pragma once

#include <atomic>
#include <cstdint>

namespace zx {

template <typename T>
void store_slot(std::atomic<T>& slot, T value) { slot.store(value, std::memory_order_release); }

template <typename T>
T load_slot(const std::atomic<T>& slot) { return slot.load(std::memory_order_acquire); }

// The writer: `write()` stores the values with store_slot().
template <typename Write>
void write_under_count(std::atomic<uint32_t>& count, Write write) {
    const uint32_t sequence = count.load(std::memory_order_relaxed);
    count.store(sequence + 1, std::memory_order_relaxed);  // odd: writing
    write();
    count.store(sequence + 2, std::memory_order_release);
}

// A reader: `read()` loads the values with load_slot(), again until they are one set.
template <typename Read>
void read_under_count(const std::atomic<uint32_t>& count, Read read) {
    for (;;) {
        const uint32_t before = count.load(std::memory_order_acquire);
        if (before & 1u) continue;
        read();
        if (count.load(std::memory_order_relaxed) == before) return;
    }
}

}  // namespace zx
