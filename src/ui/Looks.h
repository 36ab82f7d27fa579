#pragma once

#include "engine/Color.h"
#include "engine/TextEngine.h"
#include "engine/VectorPicture.h"
#include "ui/ButtonStyle.h"

#include <memory>

// The vector pictures the widgets are dressed in. Each is drawn from (0, 0) in the size
// given; shadows and focus rings reach a few units outside it.

namespace orv::ui::looks {

using PicturePtr = std::shared_ptr<const engine::VectorPicture>;

enum class Press { Up, Down };
enum class Focus { Off, On };
enum class Alert { Off, On };

PicturePtr buttonFace(ButtonTone tone, double w, double h, double radius, Press press);
engine::Rgba buttonTextColour(ButtonTone tone);
// How far the face sinks when pressed; content moves with it.
inline constexpr double kPressDepth = 2;

PicturePtr fieldBox(double w, double h, double radius, Focus focus, Alert alert);
PicturePtr caretBar(double height);
PicturePtr scrollTrack(double w, double h);
PicturePtr scrollThumb(double w, double h);

PicturePtr tileSlot(double w, double h);
PicturePtr tileHighlight(double w, double h);
PicturePtr tileRing(double w, double h);
// The "in use" mark of a tile, a disc of diameter d.
PicturePtr tileBadge(double d);

// The colour picker's button: its frame, the white well that the selected colour tints
// (so a new colour costs no drawing), and the tab that says it opens a palette.
PicturePtr swatchButton(double w, double h, Press press);
PicturePtr swatchWell(double w, double h);
PicturePtr swatchTab(double w, double h);
PicturePtr panel(double w, double h, double radius);
PicturePtr swatchMark(double w, double h);

engine::TextStyle labelStyle(double size, engine::Rgba colour);

// Marks for the buttons that lead to the maker's pages, each a plain picture of what
// the page holds, drawn in one colour in an s x s square: never a company's logo, so
// they can stand on any face colour and need no one's leave.
enum class PageMark {
    Website,   // a globe
    Community, // two people, the page where followers meet
    Photos,    // a framed picture of hills under a sun
    Messages,  // a speech bubble with three dots
    Videos,    // a clapperboard
};
PicturePtr pageMark(PageMark mark, double s, engine::Rgba colour);

}
