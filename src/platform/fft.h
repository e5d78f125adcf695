#pragma once
// A small in-place complex FFT of one power-of-two size, for the pitch and onset analysis.
#include <complex>
#include <vector>

namespace tonmarra {

class Fft {
public:
    explicit Fft(int size);
    int size() const { return size_; }
    void forward(std::complex<float>* data) const { transform(data, false); }
    // Without the 1/size scaling.
    void inverse(std::complex<float>* data) const { transform(data, true); }

private:
    void transform(std::complex<float>* data, bool inverse) const;

    int size_;
    std::vector<int> reversed_;
    std::vector<std::complex<float>> twiddle_; // e^(-2 pi i k / size), k < size / 2
};

} // namespace tonmarra
