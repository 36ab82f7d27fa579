#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Shape.h"
#include "engine/TextField.h"
#include "engine/VectorPicture.h"
#include "ui/Theme.h"

#include <memory>
#include <string>

// The shared look of the layout: the house colours, text styles and every vector picture
// the screens are dressed with (panels, backdrops, icons, slot and card looks).

namespace orv::house {

using PicturePtr = std::shared_ptr<const engine::VectorPicture>;

// The house colours shared with the widgets, and the layout's own few beside them.
using ui::theme::kParchment;
using ui::theme::kParchmentMid;
using ui::theme::kParchmentDark;
using ui::theme::kBronze;
using ui::theme::kBronzeDark;
using ui::theme::kGold;
using ui::theme::kGoldLight;
using ui::theme::kInk;
using ui::theme::kInkSoft;
using ui::theme::kIndigo;
using ui::theme::kIndigoDeep;
using ui::theme::kCream;
inline constexpr engine::Rgba kTeal { 28, 118, 120, 255 };
inline constexpr engine::Rgba kTealLight { 72, 182, 170, 255 };
inline constexpr engine::Rgba kShadow { 0, 0, 0, 255 };

enum class Tone { Ink, InkSoft, Cream, Gold };
enum class Weight { Regular, Bold };

engine::Rgba toneColour(Tone tone);
engine::TextStyle textStyle(double size, Tone tone, Weight weight = Weight::Regular,
    engine::TextAlign align = engine::TextAlign::Left);

enum class Wrap { No, Yes };
enum class Taps { Yes, No };

// A text field standing in a box: it wraps inside the box width when asked to, else a line
// too long for the box ends in an ellipsis; a box keeps the measured size fixed whatever
// text the app writes later.
std::unique_ptr<engine::TextField> makeText(std::string name, std::string text, engine::TextStyle style,
    engine::Rect box, Wrap wrap = Wrap::No);
std::unique_ptr<engine::Shape> makeShape(PicturePtr picture, std::string name = {}, double x = 0, double y = 0,
    Taps taps = Taps::Yes);

// Backdrops, 640 x 960.
PicturePtr editorBackdrop();
PicturePtr screenBackdrop();
PicturePtr titleScene();
// A veil that darkens what lies beneath a dialog and takes its taps.
PicturePtr dialogVeil();
// Fully transparent: gives a container measurable bounds without drawing anything.
PicturePtr clearRect(double w, double h);

// Panels and cards, drawn from (0, 0).
PicturePtr parchmentPanel(double w, double h, double radius = 14);
PicturePtr controlBar(double w, double h);
PicturePtr dialogCard(double w, double h);
PicturePtr nameBar(double w, double h);
PicturePtr menuSheet(double w, double h);
PicturePtr textWell(double w, double h);
PicturePtr portraitFrame(double w, double h);
PicturePtr namePlate(double w, double h);
PicturePtr comingSoonPlate(double w, double h);
PicturePtr promoCard(double w, double h);

enum class SlotLook { Empty, Filled };
PicturePtr slotLook(SlotLook look, double w, double h);
PicturePtr slotBadge(double diameter, SlotLook look);
// The frame of a filled slot's portrait, side x side, the picture inset by kSlotPortraitInset.
inline constexpr double kSlotPortraitInset = 3;
PicturePtr slotPortraitFrame(double side);

enum class CardState { Up, Down };
// A card w wide from x = left: a button whose text zone starts inside its face draws the
// face from a negative left.
PicturePtr modelCard(double w, double h, CardState state, double left = 0);
// A tab fixed to the left edge of the design area: square on the left, round on the right.
PicturePtr edgeTab(double w, double h, engine::Rgba face, CardState state);
// A pressed medallion: the face sinks and darkens.
PicturePtr medallionDown(double diameter, engine::Rgba face);

// The side panel's back button: an arrow tab ("algum") or a dimmed empty tab ("nenhum").
PicturePtr backTab(double w, double h, bool withArrow);

// The body-type size indicator for preset 1..4: a readout on the control bar, a figure of
// that build over four dots, with no button face.
PicturePtr sizeIndicator(double w, double h, int preset);
PicturePtr headerPlate(double w, double h);

// A gold rule with a diamond in the middle, 16 high.
PicturePtr divider(double w);
// A soft gold halo, brightest in the middle: the highlight of an open screen.
PicturePtr halo(double w, double h);
// A shield crest with a star: the emblem at the head of a screen.
PicturePtr crest(double w, double h);
// A framed landscape: the emblem of the image export.
PicturePtr pictureEmblem(double w, double h);
PicturePtr loadingRing(double radius);
PicturePtr progressTrack(double w, double h);
PicturePtr progressFill(double w, double h);

// Icons in a square of the given size, from (0, 0).
PicturePtr iconMenu(double s, engine::Rgba colour);
PicturePtr iconClose(double s, engine::Rgba colour);
PicturePtr iconEye(double s, engine::Rgba colour);
PicturePtr iconHelp(double s, engine::Rgba colour);
PicturePtr iconStore(double s, engine::Rgba colour);
// A curved arrow turning back (undo), and its mirror (redo).
PicturePtr iconUndo(double s, engine::Rgba colour);
PicturePtr iconRedo(double s, engine::Rgba colour);
// A die showing five.
PicturePtr iconDice(double s, engine::Rgba colour);
// A die showing three over a splash of paint: the dice of colours alone.
PicturePtr iconColourDice(double s, engine::Rgba colour);
// A head and shoulders in a square frame, and the same in a ring: the portrait and token.
PicturePtr iconPortrait(double s, engine::Rgba colour);
PicturePtr iconToken(double s, engine::Rgba colour);
// The gold ring of a token `side` wide, `width` thick, inside its square.
PicturePtr tokenRing(double side, double width);
// A closed padlock: a group the dice leaves as it is.
PicturePtr iconLock(double s, engine::Rgba colour);
// Body type 1 normal, 2 tall and strong, 3 slim, 4 small.
PicturePtr iconBody(double s, int preset, engine::Rgba colour);
// A round medallion behind a link icon.
PicturePtr medallion(double diameter, engine::Rgba face);

}
