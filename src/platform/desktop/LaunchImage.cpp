#include "platform/desktop/LaunchImage.h"

#include "platform/desktop/Files.h"

#include <SDL.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

namespace orv::platform {

namespace {

// The file: this mark (its last byte the format's version), the key's length and text,
// the width and height, the pixels' checksum, then the pixels. Numbers are little-endian.
constexpr std::string_view kMark { "ORVLIMG\x01", 8 };
// Far above any window's key; a longer one is not a key this code wrote.
constexpr std::uint32_t kMaxKeyLength = 4096;

// Writes into a buffer sized for everything in advance.
class Writer {
public:
    explicit Writer(std::size_t size) : m_out(size) { }

    void number(std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_out[m_at++] = std::uint8_t(value >> (8 * i));
    }
    void run(const void* data, std::size_t size)
    {
        if (size)
            std::memcpy(m_out.data() + m_at, data, size);
        m_at += size;
    }
    std::vector<std::uint8_t> done() { return std::move(m_out); }

private:
    std::vector<std::uint8_t> m_out;
    std::size_t m_at { 0 };
};

// Reads little-endian numbers and byte runs off the front of the content; every read past
// the end fails, and so does every one after it.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_rest(bytes) { }

    std::optional<std::uint64_t> number(int bytes)
    {
        auto run = take(std::size_t(bytes));
        if (!run)
            return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t((*run)[std::size_t(i)]) << (8 * i);
        return value;
    }
    std::optional<std::span<const std::uint8_t>> take(std::size_t size)
    {
        if (size > m_rest.size())
            return std::nullopt;
        auto run = m_rest.first(size);
        m_rest = m_rest.subspan(size);
        return run;
    }
    std::size_t left() const { return m_rest.size(); }

private:
    std::span<const std::uint8_t> m_rest;
};

bool same(std::span<const std::uint8_t> run, std::string_view text)
{
    return run.size() == text.size() && std::memcmp(run.data(), text.data(), text.size()) == 0;
}

}

std::string LaunchImage::Key::text() const
{
    return "build " + build + "\nlanguage " + language + "\nwindow " + std::to_string(width) + "x" + std::to_string(height) + "\npixels "
        + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) + "\nrenderer " + renderer + "\n";
}

LaunchImage::Key LaunchImage::keyOf(const OpenedWindow& window, std::string build, std::string language)
{
    WindowSizes sizes = windowSizes(window);
    return { std::move(build), std::move(language), sizes.width, sizes.height, sizes.pixelWidth, sizes.pixelHeight,
        rendererName(window.renderer) };
}

std::string LaunchImage::buildOf(const std::string& file)
{
    namespace fs = std::filesystem;
    std::error_code error;
    auto size = fs::file_size(file, error);
    if (error)
        return {};
    auto written = fs::last_write_time(file, error);
    if (error)
        return {};
    return std::to_string(size) + "@" + std::to_string(written.time_since_epoch().count());
}

std::uint64_t LaunchImage::checksum(std::span<const std::uint8_t> rgba)
{
    // A word at a time, each mixed in by a multiply and a shift: enough to tell a damaged
    // picture, and a small part of a millisecond for a window's frame.
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ rgba.size();
    std::size_t i = 0;
    for (; i + 8 <= rgba.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, rgba.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 32;
    }
    for (; i < rgba.size(); ++i)
        hash = (hash ^ rgba[i]) * 0x100000001B3ULL;
    return hash;
}

bool LaunchImage::needsWriting(const Key& key, std::optional<std::uint64_t> shown, int width, int height, std::span<const std::uint8_t> rgba)
{
    if (width != key.pixelWidth || height != key.pixelHeight || width <= 0 || height <= 0
        || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
        return false;
    return !shown || *shown != checksum(rgba);
}

std::vector<std::uint8_t> LaunchImage::encode(const Key& key, int width, int height, std::span<const std::uint8_t> rgba)
{
    std::string keyText = key.text();
    Writer out(kMark.size() + 4 + keyText.size() + 16 + rgba.size());
    out.run(kMark.data(), kMark.size());
    out.number(keyText.size(), 4);
    out.run(keyText.data(), keyText.size());
    out.number(std::uint32_t(width), 4);
    out.number(std::uint32_t(height), 4);
    out.number(checksum(rgba), 8);
    out.run(rgba.data(), rgba.size());
    return out.done();
}

namespace {

struct Header {
    int width { 0 };
    int height { 0 };
    std::uint64_t sum { 0 };
    std::size_t pixelBytes() const { return std::size_t(width) * std::size_t(height) * 4; }
};

// How long the header of a file written under this key is.
std::size_t headerSize(const std::string& keyText) { return kMark.size() + 4 + keyText.size() + 16; }

// The header at the front of a file's content when it was written under this key. The key
// names the output's size, so a picture of any other is damaged; that also bounds what is
// read after it.
std::optional<Header> readHeader(Reader& in, const LaunchImage::Key& key, const std::string& keyText)
{
    auto mark = in.take(kMark.size());
    if (!mark || !same(*mark, kMark))
        return std::nullopt;
    auto keyLength = in.number(4);
    if (!keyLength || *keyLength > kMaxKeyLength)
        return std::nullopt;
    auto written = in.take(std::size_t(*keyLength));
    if (!written || !same(*written, keyText))
        return std::nullopt;
    auto width = in.number(4);
    auto height = in.number(4);
    auto sum = in.number(8);
    if (!sum || key.pixelWidth <= 0 || key.pixelHeight <= 0 || *width != std::uint64_t(key.pixelWidth)
        || *height != std::uint64_t(key.pixelHeight))
        return std::nullopt;
    return Header { key.pixelWidth, key.pixelHeight, *sum };
}

}

std::optional<LaunchImage> LaunchImage::decode(std::span<const std::uint8_t> bytes, const Key& key)
{
    Reader in(bytes);
    auto header = readHeader(in, key, key.text());
    if (!header)
        return std::nullopt;
    auto pixels = in.take(header->pixelBytes());
    if (!pixels || in.left() != 0 || checksum(*pixels) != header->sum)
        return std::nullopt;
    return LaunchImage { header->width, header->height, std::vector<std::uint8_t>(pixels->begin(), pixels->end()), header->sum };
}

std::optional<LaunchImage> LaunchImage::read(const std::string& path, const Key& key)
{
    // The header, then the pixels straight into the picture: a window's frame is read
    // once and copied nowhere on its way to the screen.
    // Opened without blocking and only when it is a regular file of no more than the
    // picture this key names: a FIFO or a device in its place is never waited on.
    std::string keyText = key.text();
    std::uint64_t most = headerSize(keyText) + std::uint64_t(std::max(key.pixelWidth, 0)) * std::uint64_t(std::max(key.pixelHeight, 0)) * 4;
    std::string failure;
    auto file = files::RegularFile::open(path, {}, most, failure);
    if (!file)
        return std::nullopt;
    std::vector<std::uint8_t> front(headerSize(keyText));
    if (!file->read(front.data(), front.size()))
        return std::nullopt;
    Reader in(front);
    auto header = readHeader(in, key, keyText);
    if (!header)
        return std::nullopt;
    LaunchImage image { header->width, header->height, std::vector<std::uint8_t>(header->pixelBytes()), header->sum };
    if (!file->read(image.rgba.data(), image.rgba.size()) || !file->atEnd() || checksum(image.rgba) != image.sum)
        return std::nullopt;
    return image;
}

bool LaunchImage::show(const OpenedWindow& window) const
{
    SDL_Texture* texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture)
        return false;
    bool drawn = SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4) == 0 && SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE) == 0
        && SDL_RenderSetViewport(window.renderer, nullptr) == 0 && SDL_RenderCopy(window.renderer, texture, nullptr, nullptr) == 0;
    if (drawn)
        SDL_RenderPresent(window.renderer);
    SDL_DestroyTexture(texture);
    return drawn;
}

}
