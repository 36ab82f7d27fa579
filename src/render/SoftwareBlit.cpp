/*
 * Draws 32-bit pixels onto an SDL surface's memory at their own size, with optional mirroring,
 * either blended by alpha or copied over. blit() clips, finds where each row starts in the source
 * and hands it to one of four row functions: the source holds either pixels or coverage bytes that
 * index a table of colours. The blending ones take eight pixels at a time where AVX2 is present,
 * then four with SSE2, then single ones. All three widths must keep the same arithmetic, or a
 * pixel's value would depend on its place in the row.
 */
#include "render/SoftwareBlit.h"

#include <SDL.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels at a time where the processor has AVX2, told at run time.
#if defined(__GNUC__) && defined(__x86_64__)
#define ORV_BLIT_AVX2 1
#include <immintrin.h>
#endif

namespace orv::render {

// The source is straight alpha. Dividing by 256 instead of 255 rounds down: 200 at alpha 128 over
// 100 gives (25600 >> 8) + (12700 >> 8) = 100 + 49 = 149. The early returns keep clear and solid
// pixels exact, because the formula would turn a solid 255 into 254.
std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = s >> 24;
    if (a == 0)
        return d;
    if (a == 255)
        return s;
    const std::uint32_t keep = 255 - a;
    auto channel = [&](int shift, std::uint32_t take) { return ((((s >> shift) & 0xFF) * take) >> 8) + ((((d >> shift) & 0xFF) * keep) >> 8); };
    return channel(24, 255) << 24 | channel(16, a) << 16 | channel(8, a) << 8 | channel(0, a);
}

#if defined(__SSE2__)
namespace {

// Four pixels at once, the same arithmetic on 16-bit lanes.
inline __m128i blend4(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i sa = _mm_and_si128(s, alphaMask);
    // These masks stand in for blendPixel's early returns: the mix is worked out for all four
    // pixels and replaced at the end where a pixel is clear or solid.
    const __m128i clear = _mm_cmpeq_epi32(sa, zero);
    const __m128i solid = _mm_cmpeq_epi32(sa, alphaMask);
    // Each pixel's alpha in all four of its lanes; the alpha lane takes 255 of the source.
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(0xFF);
    auto half = [&](__m128i s16, __m128i d16) {
        // Lane 3 of each pixel is its alpha, and the shuffle 0xFF copies it over lanes 0 to 3.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i take = _mm_or_si128(a, alphaLanes);
        // Flipping the low eight bits is 255 - a: 0x80 becomes 0x7F, 127.
        __m128i keep = _mm_xor_si128(a, full);
        // The largest product, 255 * 255 = 65025, fits an unsigned 16-bit lane, so the low half of
        // the multiplication is all of it. The shift must be the logical one, as the top bit is
        // part of the value.
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, take), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, keep), 8));
    };
    __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
    return _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, mixed));
}

// Alpha of four pixels: all zero, all 255, or neither.
enum class Four { Clear, Solid, Mixed };
// Lets a caller skip the target altogether for four clear pixels and store four solid ones without
// reading it.
inline Four kind(__m128i s)
{
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i sa = _mm_and_si128(s, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_setzero_si128())) == 0xFFFF)
        return Four::Clear;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xFFFF)
        return Four::Solid;
    return Four::Mixed;
}

}
#endif

#if defined(ORV_BLIT_AVX2)
namespace {

bool haveAvx2()
{
    // Asked of the processor once and kept, as the row functions call this for each row.
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// blend4's arithmetic on eight pixels, written onto the target.
__attribute__((target("avx2"))) inline void blend8(std::uint32_t* target, __m256i s)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i sa = _mm256_and_si256(s, alphaMask);
    const __m256i clear = _mm256_cmpeq_epi32(sa, zero);
    const __m256i solid = _mm256_cmpeq_epi32(sa, alphaMask);
    // All 32 bytes matching sets all 32 bits, which is -1 as an int.
    if (_mm256_movemask_epi8(clear) == -1)
        return;
    auto* at = reinterpret_cast<__m256i*>(target);
    if (_mm256_movemask_epi8(solid) == -1) {
        _mm256_storeu_si256(at, s);
        return;
    }
    const __m256i d = _mm256_loadu_si256(at);
    const __m256i alphaLanes = _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m256i full = _mm256_set1_epi16(0xFF);
    // AVX2 unpacks within each 128-bit half, so sLow holds pixels 0, 1, 4 and 5 and sHigh the
    // rest. The pack below works by halves as well and puts them back in order.
    const __m256i sLow = _mm256_unpacklo_epi8(s, zero), sHigh = _mm256_unpackhi_epi8(s, zero);
    const __m256i aLow = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLow, 0xFF), 0xFF);
    const __m256i aHigh = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHigh, 0xFF), 0xFF);
    const __m256i low = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sLow, _mm256_or_si256(aLow, alphaLanes)), 8),
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_xor_si256(aLow, full)), 8));
    const __m256i high = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sHigh, _mm256_or_si256(aHigh, alphaLanes)), 8),
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_xor_si256(aHigh, full)), 8));
    __m256i mixed = _mm256_packus_epi16(low, high);
    mixed = _mm256_blendv_epi8(mixed, d, clear);
    _mm256_storeu_si256(at, _mm256_blendv_epi8(mixed, s, solid));
}

// The pixels of a row that come in whole eights, blended; gives how many.
__attribute__((target("avx2"))) int blendRowAvx2(std::uint32_t* target, const std::uint32_t* source, int count, bool mirrored)
{
    // The arguments run from the highest lane down, so lane 0 takes index 7 and the eight pixels
    // swap ends.
    const __m256i reverse = _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // A mirrored source points at the pixel for target[0] and is read leftwards: the first
        // load covers source[-7] to source[0], then the reversal brings source[0] to the front.
        __m256i s = mirrored ? _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source - i - 7)), reverse)
                             : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        blend8(target + i, s);
    }
    // A multiple of eight, with the rest left to the caller: of 21 pixels 16 are done here, and
    // the SSE2 loop takes 4 and blendPixel 1.
    return i;
}

// Each coverage byte picks its colour from the table, so colours needs an entry for every byte
// value the mask can hold.
__attribute__((target("avx2"))) int blendMaskRowAvx2(std::uint32_t* target, const std::uint8_t* coverage, const std::uint32_t* colours, int count, bool mirrored)
{
    const __m256i reverse = _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Skipping empty stretches is right only while coverage 0 maps to a clear colour; a table with
    // a visible entry 0 has to be blended there too.
    const bool clearAtZero = colours[0] >> 24 == 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const std::uint8_t* eight = mirrored ? coverage - i - 7 : coverage + i;
        std::uint64_t bytes;
        std::memcpy(&bytes, eight, 8);
        // Nothing of the mask here: the target stays.
        if (bytes == 0 && clearAtZero)
            continue;
        __m256i index = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(std::int64_t(bytes)));
        if (mirrored)
            index = _mm256_permutevar8x32_epi32(index, reverse);
        blend8(target + i, _mm256_i32gather_epi32(reinterpret_cast<const int*>(colours), index, 4));
    }
    return i;
}

}
#endif

namespace {

// A row blended from four source pixels at a time: load(i, n) gives the n pixels that
// land at target[i], in target order.
template<typename Load, typename One>
void blendWith(std::uint32_t* target, int count, Load load, One one)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i s = load(i);
        auto* at = reinterpret_cast<__m128i*>(target + i);
        switch (kind(s)) {
        case Four::Clear:
            break;
        case Four::Solid:
            _mm_storeu_si128(at, s);
            break;
        case Four::Mixed:
            _mm_storeu_si128(at, blend4(s, _mm_loadu_si128(at)));
            break;
        }
    }
#else
    (void)load;
#endif
    // The last one to three pixels, or the whole row where there is no SSE2 and load is only a
    // placeholder.
    for (; i < count; ++i)
        target[i] = blendPixel(one(i), target[i]);
}

}

void blendRow(std::uint32_t* target, const std::uint32_t* source, int count, bool mirrored)
{
#if defined(ORV_BLIT_AVX2)
    if (haveAvx2()) {
        const int done = blendRowAvx2(target, source, count, mirrored);
        target += done, count -= done;
        // The source moves against the target when mirrored, so that source[0] again belongs to
        // target[0].
        source += mirrored ? -done : done;
    }
#endif
    auto one = [&](int i) { return mirrored ? source[-i] : source[i]; };
#if defined(__SSE2__)
    auto load = [&](int i) {
        // The same leftward read as in blendRowAvx2, four wide: 0x1B reverses the order of the
        // four pixels.
        if (mirrored)
            return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source - i - 3)), 0x1B);
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    };
#else
    auto load = 0;
#endif
    blendWith(target, count, load, one);
}

void blendMaskRow(std::uint32_t* target, const std::uint8_t* coverage, const std::uint32_t* colours, int count, bool mirrored)
{
#if defined(ORV_BLIT_AVX2)
    if (haveAvx2()) {
        const int done = blendMaskRowAvx2(target, coverage, colours, count, mirrored);
        target += done, count -= done;
        coverage += mirrored ? -done : done;
    }
#endif
    auto one = [&](int i) { return colours[mirrored ? coverage[-i] : coverage[i]]; };
#if defined(__SSE2__)
    auto load = [&](int i) {
        // _mm_set_epi32 takes the highest lane first, so the pixel for target[i + 3] is named
        // first and the one for target[i] last.
        if (mirrored)
            return _mm_set_epi32(int(colours[coverage[-i - 3]]), int(colours[coverage[-i - 2]]), int(colours[coverage[-i - 1]]), int(colours[coverage[-i]]));
        return _mm_set_epi32(int(colours[coverage[i + 3]]), int(colours[coverage[i + 2]]), int(colours[coverage[i + 1]]), int(colours[coverage[i]]));
    };
#else
    auto load = 0;
#endif
    blendWith(target, count, load, one);
}

// Replaces the target, alpha included. The rows must not overlap, as memcpy requires.
void copyRow(std::uint32_t* target, const std::uint32_t* source, int count, bool mirrored)
{
    if (!mirrored) {
        std::memcpy(target, source, std::size_t(count) * 4);
        return;
    }
    for (int i = 0; i < count; ++i)
        target[i] = source[-i];
}

// Colour 0 is written as well, so an empty part of the mask overwrites the target instead of
// leaving it.
void copyMaskRow(std::uint32_t* target, const std::uint8_t* coverage, const std::uint32_t* colours, int count, bool mirrored)
{
    for (int i = 0; i < count; ++i)
        target[i] = colours[mirrored ? coverage[-i] : coverage[i]];
}

// An empty target means the surface cannot be written directly: it is null, needs locking, or is
// not 32-bit with red, green and blue in these places. A surface without an alpha mask is
// accepted. The result points into the surface's own pixels and is good only as long as they are;
// its stride counts pixels, where SDL's pitch counts bytes.
BlitTarget blitTarget(SDL_Surface* surface)
{
    if (!surface || !surface->pixels || SDL_MUSTLOCK(surface) || surface->pitch % 4 != 0)
        return {};
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000u || f->Gmask != 0x0000FF00u || f->Bmask != 0x000000FFu
        || (f->Amask != 0 && f->Amask != 0xFF000000u))
        return {};
    return { static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h };
}

// Never scales: source and at must be the same size, or nothing is drawn. The source rectangle
// must lie inside the texture, since only the target side is clipped.
void blit(const BlitTarget& target, const BlitSource& texture, PixelRect source, PixelRect at, PixelRect clip, bool flipX, bool flipY, BlitMode mode)
{
    const PixelRect shown = at.intersected(clip).intersected({ 0, 0, target.width, target.height });
    if (shown.isEmpty() || source.width != at.width || source.height != at.height)
        return;
    for (int y = shown.y; y < shown.bottom(); ++y) {
        const int row = source.y + (flipY ? at.bottom() - 1 - y : y - at.y);
        // The source column under the leftmost shown pixel. Flipped, with at 8 wide from x = 10
        // and clipped to start at 12, it is 18 - 1 - 12 = 5, read on towards 0: the two columns
        // cut off are the source's last two.
        const int column = source.x + (flipX ? at.right() - 1 - shown.x : shown.x - at.x);
        const std::ptrdiff_t from = std::ptrdiff_t(row) * texture.stride + column;
        std::uint32_t* to = target.pixels + std::ptrdiff_t(y) * target.stride + shown.x;
        if (texture.pixels && mode == BlitMode::Blend)
            blendRow(to, texture.pixels + from, shown.width, flipX);
        else if (texture.pixels)
            copyRow(to, texture.pixels + from, shown.width, flipX);
        else if (mode == BlitMode::Blend)
            blendMaskRow(to, texture.coverage + from, texture.colours, shown.width, flipX);
        else
            copyMaskRow(to, texture.coverage + from, texture.colours, shown.width, flipX);
    }
}

}
