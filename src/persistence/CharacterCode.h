#pragma once

#include "catalogue/FigureDescription.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::persistence {

// The character code: one line of 440 comma-separated fields, the app's only storage and
// exchange format for a figure. The writer and the reader are pure functions over the plain
// description of the figure; the app collects and applies that description.
inline constexpr std::size_t kCodeFieldCount = 440;

// The line for a figure. A sub-layer without a tint is written as an empty field, so it reads
// back showing the asset's own colours; any comma in the name becomes a space, because the
// format has no escape.
std::string writeCode(const catalogue::FigureDescription& figure);

// The layer whose block dresses a layer: the main layer of a companion, any other layer itself.
catalogue::LayerId blockLayerOf(catalogue::LayerId layer);

enum class CodeOutcome : std::uint8_t {
    Read,
    // Field 1 is not one of the six model ids: not meant as a code, and nothing is said.
    NotACode,
    // It names a model but something else is wrong: refused whole, and the user is told.
    Malformed,
};

struct CodeReading {
    CodeOutcome outcome { CodeOutcome::NotACode };
    // The figure the code describes; meaningful only when it was read. Companion layers carry
    // their main layer's values, and the background its variant alone.
    catalogue::FigureDescription figure;
    // For the log: the first field refused, or -1 when the number of fields is wrong (or the
    // code was read).
    int badField { -1 };
};

// The model a code names in its field 1, when it is one of the six ids: a code of another model
// than the one on the stage needs that model's figure built (and its frame counts known) before
// it can be read.
std::optional<catalogue::ModelId> modelOfCode(std::string_view code);

// Reads a code without ever looking outside its fields. A variant must lie within 1 and the
// frame count of every layer it dresses, as `frames` gives them; a layer whose count is 0 has
// no asset (its picture is empty whatever its frame) and bounds the variant only from below.
CodeReading readCode(std::string_view code, const catalogue::FrameCounts& frames);

}
