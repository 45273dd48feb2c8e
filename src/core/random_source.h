#pragma once
#include <cstddef>
#include <random>
#include <vector>

namespace vantor {

// Uniform draws, injectable so that the link's key choice can be fixed in tests.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A uniform integer in 0 .. n-1 (n > 0).
    virtual int draw(int n) = 0;
};

class StdRandomSource final : public RandomSource {
  public:
    StdRandomSource() : engine_(std::random_device{}()) {}
    explicit StdRandomSource(unsigned seed) : engine_(seed) {}
    int draw(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

  private:
    std::mt19937 engine_;
};

// Replays a fixed list of draws (each taken modulo n), cycling when it runs out.
class SequenceRandomSource final : public RandomSource {
  public:
    explicit SequenceRandomSource(std::vector<int> values) : values_(std::move(values)) {}
    int draw(int n) override {
        if (values_.empty() || n <= 0) return 0;
        const int v = values_[next_ % values_.size()];
        ++next_;
        return ((v % n) + n) % n;
    }

  private:
    std::vector<int> values_;
    std::size_t next_ = 0;
};

}  // namespace vantor
