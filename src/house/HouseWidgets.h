#pragma once

// The widget makers the layouts share, so every control of the house has the same look,
// and the frames every screen and dialog shows and hides on.

#include "engine/Clip.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "ui/Button.h"
#include "house/HouseLooks.h"

#include <memory>
#include <string>

namespace orv::platform {
class Clipboard;
}

namespace orv::house {

// The fixed portrait design area every screen is laid out in.
inline constexpr double kDesignWidth = 640;
inline constexpr double kDesignHeight = 960;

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

// A screen's instruction text `instrucoes`, wrapped and centred in its box.
engine::TextStyle instructionStyle();
std::unique_ptr<engine::TextField> instructions(std::string text, engine::Rect box, engine::TextStyle style = instructionStyle());
// The back button `btnVoltar` of the screens and dialogs over the editor, bottom centre.
std::unique_ptr<engine::Node> backButton();

// The frames of a screen or dialog that the app stops on "some" and "aparece": frame 1
// "some", frame 2 "aparece", then closing frames in which the highlight of the open look
// fades, ending on the look of "some" where playing stops. The highlight is a child of
// the clip shown on the open and closing frames only.
void addShowHideFrames(engine::Clip& clip, PicturePtr highlight, double x, double y);

}
