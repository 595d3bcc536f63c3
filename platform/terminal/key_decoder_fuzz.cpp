// Fuzz target for the key decoder: the input is what a terminal sends, with 0xFF (no
// byte of UTF-8) standing for a pause longer than any escape timeout. Every key must
// come out whole, and no pasted character may be a control code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/terminal/key_decoder.h"

namespace {

class Bytes : public plat::KeyByteSource {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int Next(int timeoutMs) override {
        while (pos_ < size_) {
            std::uint8_t b = data_[pos_];
            if (b != 0xFF) {
                ++pos_;
                return b;
            }
            if (timeoutMs >= 0) return -1;  // the pause: a waiting read sees nothing
            ++pos_;                         // a blocking read waits it out
        }
        return -1;
    }
    bool Done() const { return pos_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes src(data, size);
    plat::KeyDecoder dec;
    while (!src.Done() || dec.HasPending()) {
        std::string keys, pasted;
        if (!dec.Decode(src, -1, keys, pasted)) break;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == '\0' && (++i == keys.size() || keys[i] == '\0')) std::abort();  // a cut extended key
        for (char c : pasted)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
    return 0;
}
