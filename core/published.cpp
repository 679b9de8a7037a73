#include "core/published.h"

#include <atomic>

#include "core/records.h"

namespace zx {

namespace {

template <typename T>
void put(std::atomic<T>& slot, T value) { slot.store(value, std::memory_order_release); }

template <typename T>
T get(const std::atomic<T>& slot) { return slot.load(std::memory_order_acquire); }

}  // namespace

void publish_values(PublishedSlots& slots, const Simulation& s) {
    const uint32_t sequence = slots.sequence.load(std::memory_order_relaxed);
    slots.sequence.store(sequence + 1, std::memory_order_relaxed);  // odd: writing
    put(slots.case_code, s.run.case_code);
    put(slots.energy, s.collision.energy);
    put(slots.translational_energy, s.collision.translational_energy);
    put(slots.vibrational_energy, s.collision.vibrational_energy);
    put(slots.impact_parameter, s.collision.impact_parameter);
    put(slots.mass_a, s.collision.mass_a);
    put(slots.minimum_barrier, s.surface.minimum_barrier);
    put(slots.bc_well_depth, s.surface.bc_well_depth);
    put(slots.ab_well_depth, s.surface.ab_well_depth);
    put(slots.direct_ac_repulsion, s.surface.direct_ac_repulsion);
    put(slots.indirect_ac_repulsion, s.surface.indirect_ac_repulsion);
    put(slots.ab_x, s.trajectory.position[0][0]);
    put(slots.ab_y, s.trajectory.position[0][1]);
    slots.sequence.store(sequence + 2, std::memory_order_release);
}

PublishedValues read_published_values(const PublishedSlots& slots) {
    PublishedValues v;
    for (;;) {
        const uint32_t before = slots.sequence.load(std::memory_order_acquire);
        if (before & 1u) continue;
        v.case_code = get(slots.case_code);
        v.energy = get(slots.energy);
        v.translational_energy = get(slots.translational_energy);
        v.vibrational_energy = get(slots.vibrational_energy);
        v.impact_parameter = get(slots.impact_parameter);
        v.mass_a = get(slots.mass_a);
        v.minimum_barrier = get(slots.minimum_barrier);
        v.bc_well_depth = get(slots.bc_well_depth);
        v.ab_well_depth = get(slots.ab_well_depth);
        v.direct_ac_repulsion = get(slots.direct_ac_repulsion);
        v.indirect_ac_repulsion = get(slots.indirect_ac_repulsion);
        v.ab_x = get(slots.ab_x);
        v.ab_y = get(slots.ab_y);
        if (slots.sequence.load(std::memory_order_relaxed) == before) return v;
    }
}

}  // namespace zx
