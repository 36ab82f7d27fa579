#pragma once

// The builders the layout files share: one per screen or panel, and the widget makers
// that give every control of the layout the same look.

#include "app/LayoutKit.h"
#include "engine/Clip.h"
#include "engine/Node.h"
#include "ui/Button.h"

#include <memory>
#include <string>
#include <string_view>

namespace orv::platform {
class Clipboard;
}

namespace orv::app {

inline constexpr double kDesignWidth = 640;
inline constexpr double kDesignHeight = 960;

// The English text the app writes into the field at that path, as its default until it
// does; empty for a path the app writes nothing to.
std::string englishText(std::string_view path);

enum class ButtonLook { Primary, Secondary, Danger, Entry, Group };

// A ui::Button with a centred text in its `label` field.
std::unique_ptr<engine::Node> textButton(std::string name, std::string text, ButtonLook look, engine::Rect frame);
// A button with an icon and, when text is not empty, a text beside it.
std::unique_ptr<engine::Node> iconButton(std::string name, PicturePtr icon, std::string text, ButtonLook look, engine::Rect frame);
// A round link button: an icon on a medallion.
std::unique_ptr<engine::Node> medallionButton(std::string name, PicturePtr icon, engine::Rgba face, double x, double y, double diameter);
// A button drawn with its own pictures for the up and the pressed look; its size is the
// up picture's right and bottom edge, and its label is centred in that box.
std::unique_ptr<ui::Button> pictureButton(std::string name, PicturePtr up, PicturePtr down, double x, double y);

enum class ScrollAxis { Vertical, Horizontal };
// A scroll pane over the content, scrolling along one axis only.
std::unique_ptr<engine::Node> scrollPane(std::string name, engine::Rect frame, ScrollAxis axis, std::unique_ptr<engine::Node> content);
std::unique_ptr<engine::Node> tileList(std::string name, engine::Rect frame, double columnWidth, double rowHeight);
std::unique_ptr<engine::Node> colorPicker(std::string name, double x, double y, double size, platform::Clipboard* clipboard);
std::unique_ptr<engine::Node> nameInput(std::string name, std::string text, engine::Rect frame, platform::Clipboard* clipboard);
std::unique_ptr<engine::Node> codeArea(std::string name, engine::Rect frame, platform::Clipboard* clipboard);

// The frames of a screen or dialog that the app stops on "some" and "aparece": frame 1
// "some", frame 2 "aparece", then closing frames in which the highlight of the open look
// fades, ending on the look of "some" where playing stops. The highlight is a child of
// the clip shown on the open and closing frames only.
void addShowHideFrames(engine::Clip& clip, PicturePtr highlight, double x, double y);

// The twenty slots of the save or load list stacked in `slots`, in `scrollModelos`, in
// `scrollResize`. Each slot is a clip: frame 1 the empty look, frame 2 the filled one,
// the text field `labelBotao` and a badge with the slot number.
std::unique_ptr<engine::Node> slotList(std::string buttonPrefix, engine::Rect frame);

// The editor, from the backdrop to the menu buttons, in stacking order.
void buildEditor(engine::Node& root, platform::Clipboard* clipboard);
void buildMenu(engine::Node& root);
void buildMenuButtons(engine::Node& root);

// Screens and dialogs above the editor.
std::unique_ptr<engine::Node> buildSaveScreen();
std::unique_ptr<engine::Node> buildExportScreen();
std::unique_ptr<engine::Node> buildCodeScreen(platform::Clipboard* clipboard);
std::unique_ptr<engine::Node> buildQuestion(std::string name);
std::unique_ptr<engine::Node> buildPromotion();
std::unique_ptr<engine::Node> buildCredits();

// The main road, on top of everything.
std::unique_ptr<engine::Node> buildLoadScreen();
std::unique_ptr<engine::Node> buildModelScreen();
std::unique_ptr<engine::Node> buildStartScreen();

}
