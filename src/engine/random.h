// The one seedable random source of the game.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    // An integer in [a, b - 1]; a when b <= a.
    static int Range(int a, int b);
    // A float in [a, b], both ends included.
    static float Range(float a, float b);
    // A float in [0, 1], both ends included.
    static float Value();

    static void Seed(std::uint64_t seed);
    static std::mt19937_64& Generator();
};

}  // namespace engine
