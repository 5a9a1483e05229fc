// Memory of a picture that has gone goes back to the system, whatever came and went before it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/EngineFixture.h"

namespace {

long residentKilobytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return n == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

char* touched(size_t bytes) {
    char* p = static_cast<char*>(std::malloc(bytes));
    if (p) std::memset(p, 0x5a, bytes);
    asm volatile("" : : "r"(p) : "memory");  // the buffer is used: kept
    return p;
}

class Allocation : public lbtest::EngineFixture {};

// A large picture freed first (glibc would raise its threshold for own mappings to its size),
// then seven of 2 MB freed while an eighth stays: the seven are given back.
TEST_F(Allocation, FreedPicturesGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory aside on purpose";
#endif
    std::free(touched(4u << 20));
    const long before = residentKilobytes();
    ASSERT_GT(before, 0);
    std::vector<char*> pictures;
    for (int i = 0; i < 8; ++i) pictures.push_back(touched(2u << 20));
    for (int i = 0; i < 7; ++i) std::free(pictures[size_t(i)]);
    const long after = residentKilobytes();
    std::free(pictures.back());
    EXPECT_LT(after - before, 5 * 1024) << "kept " << (after - before) / 1024 << " MB of freed pictures";
}

}  // namespace
