#pragma once

#include "engine/Node.h"
#include "engine/Shape.h"
#include "engine/TextField.h"

#include <functional>
#include <string>

namespace orv::ui {

class Button;

// A short message on a dark pill that shows for a few seconds and fades, without taking
// taps: what an app says about an outcome the user should know of ("Could not save the
// character."). Its place is its parent's business; the pill is centred on x 0. A message
// may offer one action (an undo) on a button at the pill's end, for a little longer; the
// button is the only part that takes taps, and a tap on it runs the action once and hides
// the message.
class Notice : public engine::Node {
public:
    enum class Tone { Info, Alert };
    struct Action {
        std::string label;
        std::function<void()> run;
    };

    explicit Notice(std::string name, double maxWidth = 560);

    void show(std::string text, Tone tone = Tone::Info);
    void show(std::string text, Tone tone, Action action);
    const std::string& text() const { return m_field.text(); }
    Tone tone() const { return m_tone; }
    // The action's button ("acao"), shown only with a message that offers one.
    Button& actionButton() { return m_action; }
    // Whether it shows now.
    bool showing() const { return visible() && m_left > 0; }

    void advance(double dt) override;
    bool animating() const override { return m_left > 0; }

    static constexpr double kSeconds = 3.5;
    static constexpr double kActionSeconds = 6;
    static constexpr double kFadeSeconds = 0.4;

private:
    void present(std::string text, Tone tone, double actionWidth);
    void hide();

    double m_maxWidth;
    engine::Shape& m_pill;
    engine::TextField& m_field;
    Button& m_action;
    std::function<void()> m_run;
    Tone m_tone { Tone::Info };
    double m_left { 0 };
};

}
