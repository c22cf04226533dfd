#include "FastFile.h"

namespace {

// Folding only A-Z keeps the order the same under every locale and code page.
unsigned char FoldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

int CompareFastFileNames(const char* a, const char* b) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    for (;; ++pa, ++pb) {
        const int ca = FoldCase(*pa);
        const int cb = FoldCase(*pb);
        if (ca != cb || ca == 0) return ca - cb;
    }
}
