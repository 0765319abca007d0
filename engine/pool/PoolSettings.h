#pragma once
// How one template's sub-pool is sized.

namespace qv {

struct PoolSettings {
    // Instances created (inactive, under the pool) when the template is added.
    int preload = 0;
    // Most instances out of the pool at once; 0 means no cap. At the cap the
    // oldest instance out is taken back and reused.
    int cap = 0;
};

}  // namespace qv
