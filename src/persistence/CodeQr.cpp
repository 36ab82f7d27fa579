/*
 * Turns text into a matrix of modules with libqrencode, then a matrix into a vector picture. The
 * two steps share only the QrMatrix, so one matrix can be drawn at several sizes. Empty text or a
 * failed encoding gives no matrix.
 */
#include "persistence/CodeQr.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace orv::persistence {

namespace {

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}

std::optional<QrMatrix> encodeQr(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::unique_ptr<QRcode, QrFree> code;
    if (text.find('\0') == std::string_view::npos) {
        // The encoder reads up to a NUL, which a string_view does not promise at its end.
        std::string terminated(text);
        code.reset(QRcode_encodeString(terminated.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
    } else {
        // The mode-splitting encoder stops at a NUL; bytes alone carry every value.
        code.reset(QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_L));
    }
    if (!code)
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    // Only the lowest bit of a module's byte is its colour; the others mark its role.
    for (std::size_t i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = (code->data[i] & 1) != 0;
    return matrix;
}

std::shared_ptr<const engine::VectorPicture> qrPicture(const QrMatrix& matrix, double side)
{
    engine::PictureBuilder builder;
    builder.fillRect(0, 0, side, side, engine::Rgba { 255, 255, 255, 255 });
    const int modules = matrix.size + 2 * kQrQuietModules;
    // A 21-module matrix spans 29 with both margins, so a side of 290 gives units of 10.
    const double unit = side / modules;
    engine::Path path;
    for (int y = 0; y < matrix.size; ++y) {
        for (int x = 0; x < matrix.size;) {
            if (!matrix.at(x, y)) {
                ++x;
                continue;
            }
            // Dark modules at 2, 3 and 4 end at 5 and become one rectangle three units wide.
            int end = x;
            while (end < matrix.size && matrix.at(end, y))
                ++end;
            path.rect((x + kQrQuietModules) * unit, (y + kQrQuietModules) * unit, (end - x) * unit, unit);
            x = end;
        }
    }
    if (!path.isEmpty())
        builder.fill(std::move(path), engine::Rgba { 0, 0, 0, 255 });
    return builder.build();
}

}
