// Random ranges with the game's inclusive and exclusive ends.
#include "engine/random.h"

namespace engine {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

}  // namespace

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<std::int64_t> d(a, static_cast<std::int64_t>(b) - 1);
    return static_cast<int>(d(generator()));
}

float Random::Range(float a, float b) {
    if (b <= a) return a;
    // 24 random bits over [0, 2^24] so that both ends can occur.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    const double f = static_cast<double>(d(generator())) / static_cast<double>(1u << 24);
    return static_cast<float>(a + (static_cast<double>(b) - a) * f);
}

float Random::Value() {
    return Range(0.f, 1.f);
}

void Random::Seed(std::uint64_t seed) {
    generator().seed(seed);
}

std::mt19937_64& Random::Generator() {
    return generator();
}

}  // namespace engine
