#pragma once

#include <cstddef>

namespace orv::platform {

// What an asset file may claim, shared by the loader and the artwork checker so that a file
// the checker passes always loads. A frame stands for one variant and one tile of the item
// browser: an id like "frame-2000000000" must not make the app build two billion of them.
inline constexpr int kMaxAssetFrames = 1000;
// The design area is 640 x 960: a canvas far larger than that is a broken file. It is still
// drawn, since its pieces stand where their coordinates say, but it is named in the log.
inline constexpr double kMaxAssetCanvas = 16384;
// A file larger than this is no asset; reading it whole would only waste memory.
inline constexpr std::size_t kMaxAssetFileBytes = 64u << 20;

}
