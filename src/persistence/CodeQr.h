#pragma once

#include "engine/VectorPicture.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::persistence {

// The modules of a QR code, row by row from the top left: true where a module is dark.
struct QrMatrix {
    int size { 0 };
    std::vector<bool> dark;

    bool at(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};

// The quiet zone a scanner needs around the modules, in modules.
inline constexpr int kQrQuietModules = 4;

// The text as a QR code at the lowest error correction (a screen is never smudged, so the
// modules stay as large as they can): digits and upper-case runs in their compact modes,
// the rest as bytes, so a scanner reads back exactly the text's bytes. Nothing when the text
// does not fit the largest code.
std::optional<QrMatrix> encodeQr(std::string_view text);

// The code drawn on a white square `side` units wide, quiet zone included; the dark
// modules are one path, so no seam shows between neighbours at any scale.
std::shared_ptr<const engine::VectorPicture> qrPicture(const QrMatrix& matrix, double side);

}
