#pragma once

#include "engine/Clip.h"
#include "engine/Picture.h"
#include "engine/Shape.h"
#include "engine/TextField.h"
#include "ui/ButtonStyle.h"

#include <memory>
#include <string>

namespace orv::ui {

// A push button: a clip on frame "up", showing "down" while pressed with the pointer over
// it. It takes taps anywhere in its bounds (setHitsBounds(false) makes only drawn pixels
// count), and its tap is the engine's: listeners added with onTap hear it.
//
// Its face is drawn from a ButtonStyle, or given as one picture per state for buttons of
// any look. A text field named `label` is centred on the face; content (an icon, a
// picture) can sit beside it, or alone on the face when the label is empty.
class Button : public engine::Clip {
public:
    static constexpr int kUpFrame = 1;
    static constexpr int kDownFrame = 2;

    Button(std::string name, std::string label, ButtonStyle style = {});
    // A button whose face is one picture per state; its size is the up picture's bounds.
    Button(std::string name, std::shared_ptr<const engine::Picture> up, std::shared_ptr<const engine::Picture> down);

    engine::TextField& label() { return *m_label; }
    const engine::TextField& label() const { return *m_label; }
    void setLabel(std::string text) { m_label->setText(std::move(text)); }

    const ButtonStyle& style() const { return m_style; }
    void setStyle(ButtonStyle style);
    void setFaces(std::shared_ptr<const engine::Picture> up, std::shared_ptr<const engine::Picture> down);
    engine::Size size() const { return m_size; }

    // An icon or a picture on the face: at the left with a label, centred without one.
    engine::Node& setContent(std::unique_ptr<engine::Node> content);
    engine::Node* content() const { return m_content; }

    bool pressed() const { return m_pressed; }

    void handlePointer(engine::PointerEvent& event) override;
    engine::Rect contentBounds() const override { return { 0, 0, m_size.width, m_size.height }; }
    bool hitsSelf(engine::Point local) const override;

private:
    void build();
    void placeContent();
    void showPressed(bool pressed);
    bool over(engine::Point stagePoint) const;

    ButtonStyle m_style;
    engine::Size m_size;
    engine::Shape* m_upFace { nullptr };
    engine::Shape* m_downFace { nullptr };
    engine::TextField* m_label { nullptr };
    engine::Node* m_content { nullptr };
    bool m_pressed { false };
    bool m_tracking { false };
};

}
