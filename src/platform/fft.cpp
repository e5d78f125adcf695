#include "platform/fft.h"

#include <cmath>
#include <utility>

namespace tonmarra {

Fft::Fft(int size) : size_(size), reversed_(std::size_t(size)), twiddle_(std::size_t(size / 2)) {
    int bits = 0;
    while ((1 << bits) < size)
        ++bits;
    for (int i = 0; i < size; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        reversed_[std::size_t(i)] = r;
    }
    for (int k = 0; k < size / 2; ++k) {
        const double angle = -2.0 * M_PI * k / size;
        twiddle_[std::size_t(k)] = {float(std::cos(angle)), float(std::sin(angle))};
    }
}

void Fft::transform(std::complex<float>* data, bool inverse) const {
    for (int i = 0; i < size_; ++i)
        if (i < reversed_[std::size_t(i)]) std::swap(data[i], data[reversed_[std::size_t(i)]]);
    for (int half = 1; half < size_; half *= 2) {
        const int step = size_ / (2 * half);
        for (int start = 0; start < size_; start += 2 * half)
            for (int k = 0; k < half; ++k) {
                std::complex<float> w = twiddle_[std::size_t(k * step)];
                if (inverse) w = std::conj(w);
                // Written out: std::complex's multiply checks for infinities on every call.
                const std::complex<float> b = data[start + k + half];
                const std::complex<float> t{w.real() * b.real() - w.imag() * b.imag(),
                                            w.real() * b.imag() + w.imag() * b.real()};
                data[start + k + half] = data[start + k] - t;
                data[start + k] += t;
            }
    }
}

} // namespace tonmarra
