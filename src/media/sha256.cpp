#include "media/sha256.h"

#include <QCryptographicHash>

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define QUINTREL_SHA_X86 1
#endif

namespace sha256 {

namespace {

#ifdef QUINTREL_SHA_X86

constexpr std::size_t kBlock = 64;

// The round constants: the first 32 bits of the fractional parts of the cube roots of the
// first 64 primes.
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The starting state: the first 32 bits of the fractional parts of the square roots of the
// first eight primes.
constexpr std::uint32_t kStart[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

bool ProcessorHasSha() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = (c & bit_SSSE3) != 0;
    const bool sse41 = (c & bit_SSE4_1) != 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return ssse3 && sse41 && (b & bit_SHA) != 0;
}

// Runs the compression over whole 64-byte blocks. The instructions keep the eight state
// words in two registers, ordered A B E F and C D G H (highest lane first); each of them
// does two rounds.
__attribute__((target("sha,sse4.1,ssse3"))) void Compress(std::uint32_t state[8], const unsigned char* data,
                                                          std::size_t blocks) {
    // Each message word is big-endian: swap the bytes of every 32-bit lane.
    const __m128i swap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    const __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    const __m128i efgh =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; blocks > 0; --blocks, data += kBlock) {
        const __m128i savedAbef = abef;
        const __m128i savedCdgh = cdgh;
        __m128i words[4];
        for (int group = 0; group < 16; ++group) {
            __m128i& current = words[group % 4];
            if (group < 4) {
                current = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)), swap);
            } else {
                // The next four words from the four groups before: W[t-16..t-13] (held in
                // `current`), W[t-15..t-12] (reaching into the next group), W[t-7..t-4]
                // (across the last two) and W[t-4..t-1].
                const __m128i& last = words[(group + 3) % 4];
                const __m128i& beforeLast = words[(group + 2) % 4];
                __m128i partial = _mm_sha256msg1_epu32(current, words[(group + 1) % 4]);
                partial = _mm_add_epi32(partial, _mm_alignr_epi8(last, beforeLast, 4));
                current = _mm_sha256msg2_epu32(partial, last);
            }
            __m128i keyed =
                _mm_add_epi32(current, _mm_load_si128(reinterpret_cast<const __m128i*>(kRound + 4 * group)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, keyed);
            keyed = _mm_shuffle_epi32(keyed, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, keyed);
        }
        abef = _mm_add_epi32(abef, savedAbef);
        cdgh = _mm_add_epi32(cdgh, savedCdgh);
    }

    const __m128i fbea = _mm_shuffle_epi32(abef, 0x1B); // f e b a
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1); // d c h g
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(fbea, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, fbea, 8));
}

#endif

} // namespace

QByteArray HardwareDigest(QByteArrayView data) {
#ifdef QUINTREL_SHA_X86
    static const bool available = ProcessorHasSha();
    if (!available)
        return {};
    std::uint32_t state[8];
    std::memcpy(state, kStart, sizeof state);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const auto size = static_cast<std::size_t>(data.size());
    const std::size_t whole = size / kBlock;
    Compress(state, bytes, whole);

    // The tail: the bytes left, a one bit, zeros and the length in bits, big-endian, in
    // one block or two.
    std::array<unsigned char, 2 * kBlock> tail{};
    const std::size_t left = size - whole * kBlock;
    if (left > 0)
        std::memcpy(tail.data(), bytes + whole * kBlock, left);
    tail[left] = 0x80;
    const std::size_t tailBlocks = left + 1 + 8 > kBlock ? 2 : 1;
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailBlocks * kBlock - 1 - static_cast<std::size_t>(i)] =
            static_cast<unsigned char>(bits >> (8 * i));
    Compress(state, tail.data(), tailBlocks);

    QByteArray digest(32, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<char>(state[i] >> (24 - 8 * j));
    return digest;
#else
    Q_UNUSED(data);
    return {};
#endif
}

QByteArray Digest(QByteArrayView data) {
    QByteArray digest = HardwareDigest(data);
    if (digest.isEmpty())
        digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    return digest;
}

} // namespace sha256
