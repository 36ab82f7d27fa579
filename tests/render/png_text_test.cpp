// The text a PNG carries: written by the encoder as an iTXt chunk, read back through
// libspng without the image being decoded.
#include "render/Png.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace orv;
using Outcome = render::PngTextReading::Outcome;

namespace {

// The keyword is 23 bytes long, within the 79 that PNG allows. The byte offsets in the tests of
// broken files depend on this length.
constexpr std::string_view kKeyword = "Orvandel character code";
// Holds characters of two and four bytes in UTF-8, 16 bytes in all. The four-byte one has no place
// in Latin-1, the character set of a tEXt chunk.
const std::string kName = "Zoë \xF0\x9F\xA7\x99 Ærwyn";

using Bytes = std::vector<std::uint8_t>;

// Gives the same pixels on each call, so a test can compare a decoded image with a fresh one.
// Every third pixel is transparent but keeps its colour, which has to survive as well.
render::Image smallImage()
{
    render::Image image { 6, 4, {} };
    for (int i = 0; i < 6 * 4; ++i)
        image.rgba.insert(image.rgba.end(), { std::uint8_t(i * 9), 40, std::uint8_t(255 - i), std::uint8_t(i % 3 ? 255 : 0) });
    return image;
}

// PNG stores its numbers with the highest byte first: 0x01020304 goes out as 1, 2, 3, 4.
void put32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

// Builds a complete chunk: length, type, data, CRC. The type must have four characters, because
// the checksum reads exactly four.
Bytes chunk(std::string_view type, const Bytes& data)
{
    Bytes out;
    // The length counts the data alone, without the type or the CRC.
    put32(out, std::uint32_t(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The checksum runs over type and data but not the length; the second call continues from the
    // first one's result.
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type.data()), 4);
    crc = crc32(crc, data.data(), uInt(data.size()));
    put32(out, std::uint32_t(crc));
    return out;
}

// The length comes from the view and not from a terminator, so NUL bytes inside the text are kept.
Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// An iTXt chunk's data: keyword, NUL, the compression flag and method, an empty language
// tag and translated keyword, the text (deflated when compressed).
Bytes iTxt(std::string_view keyword, std::string_view text, bool compressed = false)
{
    Bytes data = bytes(keyword);
    // The flag sits at keyword.size() + 1, right after the keyword's NUL. The cases with a wrong
    // flag below overwrite that byte.
    data.insert(data.end(), { 0, std::uint8_t(compressed ? 1 : 0), 0, 0, 0 });
    if (!compressed) {
        data.insert(data.end(), text.begin(), text.end());
        return data;
    }
    // The buffer is sized for the worst case. compress() then sets size to the length really used,
    // and only that many bytes are appended.
    uLongf size = compressBound(uLong(text.size()));
    Bytes deflated(size);
    compress(deflated.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    data.insert(data.end(), deflated.begin(), deflated.begin() + long(size));
    return data;
}

// A PNG of the small image whose chunks between IHDR and the image data are `middle`.
Bytes pngWith(const std::vector<Bytes>& middle)
{
    // IHDR takes 25 bytes: 4 of length, 4 of type, 13 of data and 4 of CRC. The cut at 33
    // therefore falls exactly between two chunks.
    Bytes plain = render::encodePng(smallImage());
    // Signature and IHDR: 8 + 25 bytes.
    Bytes out(plain.begin(), plain.begin() + 33);
    for (const auto& c : middle)
        out.insert(out.end(), c.begin(), c.end());
    out.insert(out.end(), plain.begin() + 33, plain.end());
    return out;
}

}

TEST(PngText, TheEncoderWritesAnITxtChunkThatTheReaderAndLibspngReadBack)
{
    const std::string code = kName + ",magoF,1,0,,,,,,,1";
    // The wanted text comes second, so the reader has to pass over a chunk with another keyword
    // first.
    Bytes png = render::encodePng(smallImage(), {}, { { "Other", "not this one" }, { std::string(kKeyword), code } });
    ASSERT_FALSE(png.empty());

    auto reading = render::readPngText(png, kKeyword);
    EXPECT_EQ(reading.outcome, Outcome::Found);
    EXPECT_EQ(reading.text, code);
    EXPECT_EQ(render::readPngText(png, "Author").outcome, Outcome::Missing);

    // The library's own reader sees an uncompressed iTXt chunk under the keyword, and the
    // image is the one given.
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    std::uint32_t count = 0;
    // With a null array libspng only reports the number of texts; the second call fills an array
    // of that size.
    ASSERT_EQ(spng_get_text(ctx, nullptr, &count), 0);
    std::vector<spng_text> texts(count);
    ASSERT_EQ(spng_get_text(ctx, texts.data(), &count), 0);
    ASSERT_EQ(count, 2u);
    // The strings belong to the context, so they are compared before it is freed. Index 1 relies
    // on the texts being kept in the order given.
    EXPECT_STREQ(texts[1].keyword, std::string(kKeyword).c_str());
    EXPECT_EQ(texts[1].type, SPNG_ITXT);
    EXPECT_EQ(texts[1].compression_flag, 0);
    EXPECT_EQ(std::string(texts[1].text, texts[1].length), code);
    Bytes decoded(6 * 4 * 4);
    EXPECT_EQ(spng_decode_image(ctx, decoded.data(), decoded.size(), SPNG_FMT_RGBA8, 0), 0);
    spng_ctx_free(ctx);
    EXPECT_EQ(decoded, smallImage().rgba);

    // The streaming encoder writes the same bytes.
    render::PngEncoder encoder(6, 4, {}, { { "Other", "not this one" }, { std::string(kKeyword), code } });
    // The temporary image lives until the end of this statement, so its pixel pointer is valid
    // just for the call.
    encoder.addRows(smallImage().rgba.data(), 4);
    EXPECT_EQ(encoder.finish(), png);
}

TEST(PngText, TextsTheFormatCannotHoldFailThePicture)
{
    // A keyword has 1 to 79 bytes, so 80 is one too many, and the text must not contain a NUL. The
    // explicit length 3 keeps the NUL in the string, which would otherwise end at "a".
    for (const render::PngText& text : std::vector<render::PngText> {
             { "", "no keyword" }, { std::string(80, 'k'), "keyword too long" }, { "Key", std::string("a\0b", 3) } }) {
        SCOPED_TRACE(text.keyword.substr(0, 8) + " / " + std::to_string(text.text.size()));
        EXPECT_TRUE(render::encodePng(smallImage(), {}, { text }).empty());
    }
}

TEST(PngText, TheReaderTakesTheFirstChunkUnderItsKeywordCompressedOrNot)
{
    // A run of one letter deflates to a tiny stream, so the reader must make room for far more
    // output than the chunk's own length suggests.
    std::string big(200000, 'x');
    struct Case {
        const char* what;
        std::vector<Bytes> middle;
        Outcome outcome;
        std::string text;
    };
    const Case cases[] = {
        { "compressed", { chunk("iTXt", iTxt(kKeyword, kName, true)) }, Outcome::Found, kName },
        { "a large text compressed", { chunk("iTXt", iTxt(kKeyword, big, true)) }, Outcome::Found, big },
        { "after other chunks, a damaged one among them",
            { chunk("gAMA", { 0, 0, 0xB1, 0x8F }), [] {
                 // Only the last CRC byte is spoiled and the length stays right, so the reader can
                 // still step over the chunk to the ones behind it.
                 Bytes c = chunk("pHYs", Bytes(9, 1));
                 c.back() ^= 1;
                 return c;
             }(),
                chunk("iTXt", iTxt("XML:com.adobe.xmp", std::string(5000, 'm'))), chunk("iTXt", iTxt(kKeyword, "first")) },
            Outcome::Found, "first" },
        { "the first of two", { chunk("iTXt", iTxt(kKeyword, "first")), chunk("iTXt", iTxt(kKeyword, "second")) }, Outcome::Found,
            "first" },
        { "an empty text", { chunk("iTXt", iTxt(kKeyword, "")) }, Outcome::Found, "" },
        { "a tEXt chunk is no iTXt", { chunk("tEXt", bytes(std::string(kKeyword) + '\0' + "latin")) }, Outcome::Missing, "" },
        { "a keyword that only begins the same", { chunk("iTXt", iTxt(std::string(kKeyword) + " 2", "no")) }, Outcome::Missing, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto reading = render::readPngText(pngWith(c.middle), kKeyword);
        EXPECT_EQ(reading.outcome, c.outcome);
        EXPECT_EQ(reading.text, c.text);
    }
    // A text after the image data is never looked for.
    Bytes plain = render::encodePng(smallImage());
    // The last 12 bytes are IEND: length, type and CRC of 4 bytes each, with no data. The text
    // goes in front of it, behind the image data.
    Bytes late(plain.begin(), plain.end() - 12);
    Bytes text = chunk("iTXt", iTxt(kKeyword, "late"));
    late.insert(late.end(), text.begin(), text.end());
    late.insert(late.end(), plain.end() - 12, plain.end());
    EXPECT_EQ(render::readPngText(late, kKeyword).outcome, Outcome::Missing);
}

TEST(PngText, BrokenFilesAndOtherKindsAreToldApart)
{
    // The offsets below follow this layout: signature from 0, IHDR from 8, and the text chunk from
    // 33 with its length at 33, its type at 37 and its data at 41.
    Bytes good = pngWith({ chunk("iTXt", iTxt(kKeyword, kName)) });
    // Alters one byte in a copy and leaves the checksums as they were, so a change inside a
    // chunk's data also makes its CRC wrong.
    auto changed = [&](std::size_t at, std::uint8_t to) {
        Bytes b = good;
        b[at] = to;
        return b;
    };
    Bytes signature(good.begin(), good.begin() + 8);
    Bytes ihdr(good.begin() + 8, good.begin() + 33);
    Bytes textChunk = chunk("iTXt", iTxt(kKeyword, kName));
    auto png = [&](std::vector<Bytes> parts) {
        Bytes out;
        for (auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // A zlib stream that inflates past the bound: a megabyte and a bit of zeros.
    std::string bomb(render::kMaxPngTextBytes + 1, '\0');
    Bytes cut = chunk("iTXt", iTxt(kKeyword, kName, true));
    // Removes the six bytes before the CRC: the zlib stream's four-byte checksum and the last two
    // bytes of deflated data. Length and CRC no longer fit, so only the data is taken from this
    // chunk later.
    cut.erase(cut.end() - 10, cut.end() - 4);
    struct Case {
        const char* what;
        Bytes file;
        Outcome outcome;
    };
    // Byte 30 lies in IHDR's CRC, which fills 29 to 32. Offset 33 + 8 + 40 falls in the name,
    // since keyword and flags take the first 28 data bytes. Writing 0x80 at 33 sets the top bit of
    // the length, and PNG lengths end at 2^31 - 1.
    const Case cases[] = {
        { "empty", {}, Outcome::NotPng },
        { "a JPEG", { 0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0 }, Outcome::NotPng },
        { "text", bytes("Name,magoF,1,0,,,,,,,1"), Outcome::NotPng },
        { "the signature's first bytes only", Bytes(good.begin(), good.begin() + 5), Outcome::Broken },
        { "the signature only", signature, Outcome::Broken },
        { "cut inside IHDR", Bytes(good.begin(), good.begin() + 20), Outcome::Broken },
        { "cut inside the text", Bytes(good.begin(), good.begin() + 33 + 30), Outcome::Broken },
        { "cut before the image data", png({ signature, ihdr, textChunk }), Outcome::Broken },
        { "IHDR's CRC", changed(30, good[30] ^ 0x40), Outcome::Broken },
        { "the text's CRC", changed(33 + 8 + 40, good[33 + 8 + 40] ^ 1), Outcome::Broken },
        { "IHDR not first", png({ signature, textChunk, ihdr, Bytes(good.begin() + 33 + long(textChunk.size()), good.end()) }),
            Outcome::Broken },
        { "a length beyond the format", changed(33, 0x80), Outcome::Broken },
        { "a chunk type that is no name", changed(33 + 4, '1'), Outcome::Broken },
        { "a stream that inflates past the bound", pngWith({ chunk("iTXt", iTxt(kKeyword, bomb, true)) }), Outcome::Broken },
        // A text chunk that breaks the format is dropped as any broken ancillary chunk is:
        // the picture carries no text.
        { "a keyword without its NUL", pngWith({ chunk("iTXt", bytes(std::string(kKeyword) + "x")) }), Outcome::Missing },
        { "no NUL after the language tag", pngWith({ chunk("iTXt", [] {
              Bytes d = bytes(kKeyword);
              // After the NUL, flag and method comes "en", and the data ends without the NUL that
              // would close the language tag.
              d.insert(d.end(), { 0, 0, 0, 'e', 'n' });
              return d;
          }()) }),
            Outcome::Missing },
        { "an unknown compression", pngWith({ chunk("iTXt", [] {
              Bytes d = iTxt(kKeyword, "x");
              // The format defines only 0 and 1 for this flag. The CRC is computed afterwards and
              // matches, so the content alone is at fault and the outcome is Missing, not Broken.
              d[kKeyword.size() + 1] = 2;
              return d;
          }()) }),
            Outcome::Missing },
        { "a stream that is no zlib", pngWith({ chunk("iTXt", [] {
              Bytes d = iTxt(kKeyword, "plain text, not deflated");
              // Claims compression for bytes that were stored plain, so inflating them has to
              // fail.
              d[kKeyword.size() + 1] = 1;
              return d;
          }()) }),
            Outcome::Missing },
        { "a stream cut short", pngWith({ [&] {
              // Rebuilt with a fresh CRC, so that only the stream is wrong.
              Bytes data(cut.begin() + 8, cut.end() - 4);
              return chunk("iTXt", data);
          }() }),
            Outcome::Missing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto reading = render::readPngText(c.file, kKeyword);
        EXPECT_EQ(reading.outcome, c.outcome);
        EXPECT_TRUE(reading.text.empty());
    }
    // The unaltered file still reads, which shows that the failures above come from the changes
    // and not from the way the file is put together.
    EXPECT_EQ(render::readPngText(good, kKeyword).text, kName);
}

TEST(PngText, TheReaderStopsAtTheImageDataAndTellsAFailingSource)
{
    // A large image: the reader reads the header chunks and the image data's header, no more.
    render::Image image { 512, 512, std::vector<std::uint8_t>(512 * 512 * 4) };
    // The fixed seed repeats the same noise on each run. Noise hardly compresses, so the file
    // stays large enough for an early stop to show.
    std::mt19937 noise(7);
    for (auto& byte : image.rgba)
        byte = std::uint8_t(noise());
    Bytes png = render::encodePng(image, {}, { { std::string(kKeyword), kName } });
    ASSERT_GT(png.size(), 500000u);
    std::size_t at = 0;
    auto reading = render::readPngText(
        [&](std::uint8_t* into, std::size_t size) -> std::optional<std::size_t> {
            // The source hands out what is left, down to 0 at the end. A count means a successful
            // read, even a short one; nullopt means failure.
            std::size_t n = std::min(size, png.size() - at);
            std::memcpy(into, png.data() + at, n);
            at += n;
            return n;
        },
        kKeyword);
    EXPECT_EQ(reading.outcome, Outcome::Found);
    EXPECT_EQ(reading.text, kName);
    // Signature, IHDR and the text chunk take 8 + 25 + 56 = 89 bytes and the next chunk's header 8
    // more, so 200 leaves some room while reading on into the image data would exceed it.
    EXPECT_LT(at, 200u);

    // A source that fails partway is not a broken file.
    std::size_t given = 0;
    auto failing = render::readPngText(
        [&](std::uint8_t* into, std::size_t size) -> std::optional<std::size_t> {
            // Twenty bytes end inside IHDR. A file cut at that point is Broken in the test above;
            // here the source itself reports the failure, and the outcome must be Unreadable.
            if (given >= 20)
                return std::nullopt;
            // Capping at what remains of the 20 makes the failure come at the same byte however
            // large the reader's requests are.
            std::size_t n = std::min<std::size_t>(size, 20 - given);
            std::memcpy(into, png.data() + given, n);
            given += n;
            return n;
        },
        kKeyword);
    EXPECT_EQ(failing.outcome, Outcome::Unreadable);
}
