// Magnitude spectra of real sample blocks behind one interface: a direct transform spread over the worker pool,
// a radix-2 fast transform that runs wholly on the calling thread (the audio thread may call it), and a plain
// double loop to check them against. Single precision, magnitudes scaled by 2/N, no window.
#pragma once

#include <span>
#include <vector>

namespace zv {
class WorkerPool;
}

namespace zv::ui {

class IDft {
public:
    virtual ~IDft() = default;
    // Overwritten by every Transform; undefined before the first.
    [[nodiscard]] virtual std::span<const float> Spectrum() const = 0;
    // `input` holds the width given at construction.
    virtual void Transform(std::span<const float> input) = 0;
    // Frees the tables and the spectrum; the transform is unusable afterwards.
    virtual void Dispose() = 0;
};

class NaiveDft final : public IDft {
public:
    explicit NaiveDft(int width);
    [[nodiscard]] std::span<const float> Spectrum() const override { return buffer_; }
    void Transform(std::span<const float> input) override;
    void Dispose() override { buffer_ = {}; }

private:
    std::vector<float> buffer_;  // width / 2 bins
};

// `width` a multiple of 4.
class BurstDft final : public IDft {
public:
    explicit BurstDft(int width, WorkerPool* pool = nullptr);
    [[nodiscard]] std::span<const float> Spectrum() const override { return buffer_; }
    void Transform(std::span<const float> input) override;
    void Dispose() override;

private:
    int width_;
    WorkerPool* pool_;
    std::vector<float> coeffsR_, coeffsI_;  // (width / 2) rows of width
    std::vector<float> buffer_;
};

// `width` a power of two. The spectrum holds all N bins; for real input bin N - k equals bin k.
class BurstFft final : public IDft {
public:
    explicit BurstFft(int width);
    [[nodiscard]] std::span<const float> Spectrum() const override { return out_; }
    void Transform(std::span<const float> input) override;
    void Dispose() override;

    [[nodiscard]] int LogN() const { return logN_; }
    [[nodiscard]] size_t PermutationCount() const { return permutation_.size(); }
    [[nodiscard]] size_t TwiddleCount() const { return twiddles_.size(); }

private:
    struct TFactor {
        int i1, i2;     // blocks of two complex values each
        float w1, w2;   // cosines of the two butterflies' angles
    };
    int n_;
    int logN_;
    std::vector<std::pair<int, int>> permutation_;
    std::vector<TFactor> twiddles_;
    std::vector<float> work_;  // N complex values, kept between calls so a transform allocates nothing
    std::vector<float> out_;
};

}  // namespace zv::ui
