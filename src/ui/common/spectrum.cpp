/*
 * Computes magnitude spectra by three routes that share one scale, 2/N: a cosine of amplitude 1 on
 * a bin between 0 and N/2 reads 1 there, while a constant 1 reads 2 in bin 0. The table-driven
 * transforms do their trigonometry in the constructor, and Transform then only reads those tables
 * and overwrites buffers the object owns. Two threads must therefore not transform with the same
 * object at once.
 */
#include "ui/common/spectrum.h"

#include "engine/routine/workers.h"

#include <cmath>

namespace zv::ui {
namespace {

constexpr float kTwoPi = 6.2831855f;

float Cos(float angle) { return float(std::cos(double(angle))); }
float Sin(float angle) { return float(std::sin(double(angle))); }

// Mirrors the low `bits` bits: with 3 bits, 1 (001) becomes 4 (100) and 3 (011) becomes 6 (110).
int Reverse(int value, int bits) {
    int result = 0;
    for (int i = 0; i < bits; ++i) result |= ((value >> i) & 1) << (bits - 1 - i);
    return result;
}

}  // namespace

NaiveDft::NaiveDft(int width) : buffer_(size_t(width / 2)) {}

void NaiveDft::Transform(std::span<const float> input) {
    const size_t h = buffer_.size();
    const size_t c = 2 * h;
    for (size_t k = 0; k < h; ++k) {
        float re = 0.0f, im = 0.0f;
        for (size_t j = 0; j < c; ++j) {
            const float a = ((kTwoPi / float(c)) * float(k)) * float(j);
            re += input[j] * Cos(a);
            im -= input[j] * Sin(a);
        }
        buffer_[k] = std::sqrt(im * im + re * re) * 2.0f / float(c);
    }
}

// coeffsI_ takes its size from coeffsR_, so coeffsR_ has to stay declared first: members are
// initialized in declaration order.
BurstDft::BurstDft(int width, WorkerPool* pool)
    : width_(width), pool_(pool), coeffsR_(size_t(width) * size_t(width / 2)), coeffsI_(coeffsR_.size()),
      buffer_(size_t(width / 2)) {
    for (size_t i = 0; i < coeffsR_.size(); ++i) {
        const size_t k = i / size_t(width), n = i % size_t(width);
        const float theta = ((kTwoPi / float(width)) * float(k)) * float(n);
        coeffsR_[i] = Cos(theta);
        coeffsI_[i] = Sin(theta);
    }
}

void BurstDft::Transform(std::span<const float> input) {
    const size_t blocks = size_t(width_) / 4;
    auto bin = [&](size_t i) {
        float re = 0.0f, im = 0.0f;
        for (size_t j = 0; j < blocks; ++j) {
            const float* x = &input[4 * j];
            // With width 8, bin 1 and block 1 start at (1 * 2 + 1) * 4 = 12, which is row 1,
            // column 4.
            const float* cr = &coeffsR_[(i * blocks + j) * 4];
            const float* ci = &coeffsI_[(i * blocks + j) * 4];
            re += x[0] * cr[0] + x[1] * cr[1] + x[2] * cr[2] + x[3] * cr[3];
            im -= x[0] * ci[0] + x[1] * ci[1] + x[2] * ci[2] + x[3] * ci[3];
        }
        buffer_[i] = std::sqrt(im * im + re * re) * 0.5f / float(blocks);
    };
    WorkerPool& pool = pool_ ? *pool_ : WorkerPool::Shared();
    // Each bin writes its own element and only reads the tables, so the order of the bins does not
    // matter.
    pool.ParallelFor(buffer_.size(), bin);
}

void BurstDft::Dispose() {
    coeffsR_ = {};
    coeffsI_ = {};
    buffer_ = {};
}

BurstFft::BurstFft(int width) : n_(width), logN_(int(float(std::log2(double(width))))), out_(size_t(width)) {
    for (int i = 0; i < n_ / 2; ++i) permutation_.emplace_back(Reverse(2 * i, logN_), Reverse(2 * i + 1, logN_));
    // Stages are listed by growing d because each reads the output of the one before; d = 2 is
    // absent since Transform does it while loading. For width 8 the entries pair blocks (0, 1),
    // (2, 3), then (0, 2), (1, 3).
    for (int d = 4; d <= n_; d *= 2) {
        const float f = -kTwoPi / float(d);
        for (int b = 0; b < n_; b += d) {
            const int e = b + d / 2;
            for (int t = 0; t < d / 2; t += 2) {
                twiddles_.push_back({(b + t) / 2, (e + t) / 2, Cos(f * float(t)), Cos(f * float(t + 1))});
            }
        }
    }
    work_.resize(size_t(n_) * 2);
}

void BurstFft::Transform(std::span<const float> input) {
    float* x = work_.data();  // block i: re, im of element 2i, re, im of element 2i + 1
    for (size_t i = 0; i < permutation_.size(); ++i) {
        const float a = input[size_t(permutation_[i].first)];
        const float b = input[size_t(permutation_[i].second)];
        // First stage: its factor is 1, so a sum and a difference suffice, and real input leaves
        // the imaginary parts 0.
        x[4 * i + 0] = a + b;
        x[4 * i + 1] = 0.0f;
        x[4 * i + 2] = a - b;
        x[4 * i + 3] = 0.0f;
    }
    for (const TFactor& t : twiddles_) {
        float* A = &x[4 * size_t(t.i1)];
        float* B = &x[4 * size_t(t.i2)];
        // The sine is taken as the non-negative root: the butterflies turn the other way, which leaves the
        // magnitudes of real input as they are.
        const float w[4] = {t.w1, std::sqrt(1.0f - t.w1 * t.w1), t.w2, std::sqrt(1.0f - t.w2 * t.w2)};
        const float l[4] = {w[0] * B[0] - w[1] * B[1], w[0] * B[1] + w[1] * B[0], w[2] * B[2] - w[3] * B[3],
                            w[2] * B[3] + w[3] * B[2]};
        for (int k = 0; k < 4; ++k) {
            // A[k] is saved first because B[k] needs its value from before the update.
            const float a = A[k];
            A[k] = a + l[k];
            B[k] = a - l[k];
        }
    }
    const float s = 2.0f / float(n_);
    for (size_t i = 0; i < size_t(n_ / 2); ++i) {
        out_[2 * i] = std::sqrt(x[4 * i] * x[4 * i] + x[4 * i + 1] * x[4 * i + 1]) * s;
        out_[2 * i + 1] = std::sqrt(x[4 * i + 2] * x[4 * i + 2] + x[4 * i + 3] * x[4 * i + 3]) * s;
    }
}

void BurstFft::Dispose() {
    permutation_ = {};
    twiddles_ = {};
    work_ = {};
    out_ = {};
}

}  // namespace zv::ui
