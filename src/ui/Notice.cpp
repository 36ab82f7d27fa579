/*
 * Shows a short message on a pill sized to its text, then fades it out and hides it. Both show()
 * overloads set up or clear the action, then hand over to present(), which measures the text,
 * draws the pill and starts the countdown in m_left. advance() runs that countdown down and ends
 * in hide(), as does a tap on the action's button.
 */
#include "ui/Notice.h"

#include "engine/VectorPicture.h"
#include "ui/Button.h"
#include "ui/Theme.h"

#include <algorithm>
#include <utility>

namespace orv::ui {

namespace {

constexpr double kPadX = 24;
constexpr double kPadY = 14;
constexpr double kTextSize = 24;
// The action's button: a finger's reach high, and its gap from the text.
constexpr double kActionWidth = 150;
constexpr double kActionHeight = 48;
constexpr double kActionGap = 16;

}

Notice::Notice(std::string name, double maxWidth)
    : engine::Node(std::move(name))
    , m_maxWidth(maxWidth)
    , m_pill(add<engine::Shape>())
    , m_field(add<engine::TextField>("texto"))
    , m_action(add<Button>("acao", std::string(), ButtonStyle { ButtonTone::Secondary, kActionWidth, kActionHeight, 14, 22 }))
{
    setTappable(false);
    m_pill.setTappable(false);
    m_field.setTappable(false);
    engine::TextStyle style;
    style.size = kTextSize;
    style.bold = true;
    style.color = theme::kCream;
    style.align = engine::TextAlign::Center;
    style.wrap = true;
    m_field.setStyle(style);
    m_action.setVisible(false);
    m_action.onTap([this](engine::TapEvent& e) {
        e.stopPropagation();
        // The callback is taken out first because hide() clears m_run. It runs last, so a message
        // it shows itself is not hidden again.
        auto run = std::exchange(m_run, {});
        hide();
        if (run)
            run();
    });
    setVisible(false);
}

void Notice::show(std::string text, Tone tone)
{
    m_run = {};
    m_action.setVisible(false);
    setTappable(false);
    present(std::move(text), tone, 0);
}

void Notice::show(std::string text, Tone tone, Action action)
{
    m_run = std::move(action.run);
    m_action.setLabel(std::move(action.label));
    m_action.setVisible(true);
    setTappable(true);
    present(std::move(text), tone, kActionWidth + kActionGap);
    // Must follow present(), which sets the shorter kSeconds.
    m_left = kActionSeconds;
}

void Notice::hide()
{
    m_left = 0;
    m_run = {};
    setTappable(false);
    setVisible(false);
}

void Notice::present(std::string text, Tone tone, double actionWidth)
{
    m_tone = tone;
    // The text is first wrapped at the widest it may get: at 560 that is 512, or 346 beside a
    // button.
    double textWidth = m_maxWidth - 2 * kPadX - actionWidth;
    m_field.setBox(textWidth, 0);
    m_field.setText(std::move(text));
    auto layout = m_field.layout();
    engine::Size size = layout ? layout->size() : engine::Size { textWidth, kTextSize * 1.2 };
    double w = std::min(m_maxWidth, std::max(160.0, size.width + 2 * kPadX + actionWidth));
    double h = std::max(size.height, actionWidth > 0 ? kActionHeight : 0.0) + 2 * kPadY;
    // Narrowed to the final pill, so centred text sits in its middle: text 50 wide gets the
    // minimum pill of 160 and a box of 112.
    m_field.setBox(w - 2 * kPadX - actionWidth, size.height);
    m_field.setPosition(-w / 2 + kPadX, (h - size.height) / 2);
    // Half the padding lies right of the button, so its gap from the text box is 16 + 12 = 28.
    m_action.setPosition(w / 2 - kPadX / 2 - kActionWidth, (h - kActionHeight) / 2);
    engine::Rgba face = tone == Tone::Alert ? engine::Rgba { 150, 28, 32, 235 } : engine::Rgba { 28, 22, 44, 235 };
    m_pill.setPicture(engine::PictureBuilder()
            .fillRoundedRect(-w / 2 + 2, 4, w - 4, h, h / 2, engine::Rgba { 0, 0, 0, 60 })
            .fillRoundedRect(-w / 2, 0, w, h, h / 2, face)
            .strokeRoundedRect(-w / 2 + 2, 2, w - 4, h - 4, h / 2 - 2, theme::kGold.withAlpha(160), 1.5)
            .build());
    m_left = kSeconds;
    setAlpha(1);
    setVisible(true);
}

void Notice::advance(double dt)
{
    if (m_left <= 0)
        return;
    m_left -= dt;
    if (m_left <= 0) {
        hide();
        return;
    }
    // Stays at 1 until the last 0.4 seconds; with 0.1 left it is 0.25.
    setAlpha(std::min(1.0, m_left / kFadeSeconds));
}

}
