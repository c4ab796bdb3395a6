#pragma once
// The shared random generator (seedable for tests and deterministic runs).

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // The seed of a generator nobody seeded (a run without --seed).
    static constexpr uint64_t kDefaultSeed = 5489u;

    explicit Random(uint64_t seed = kDefaultSeed) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    // Uniform in the closed range [min, max].
    float Range(float min, float max) {
        if (max < min) std::swap(min, max);
        return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(engine_);
    }
    // Uniform in the half-open range [min, max); returns min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    std::mt19937_64& Engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
