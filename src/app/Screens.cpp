/*
 * Turns the kScreens and kSlides tables into tweens and start positions, and later works out from
 * the same tables which screens cover the editor. setUpScreens has to run first, since
 * screensInView relies on the tweens and hidden places it sets up. A slide whose element has no
 * row in kScreens is never made.
 */
#include "app/Screens.h"

#include "engine/Clip.h"
#include "engine/Require.h"

namespace orv::app {

std::size_t setUpScreens(engine::Stage& stage, catalogue::Animations& animations)
{
    std::size_t made = 0;
    for (const auto& screen : kScreens) {
        auto& node = engine::require(stage, screen.element);
        double ownWidth = node.width();
        double sheetHeight = 0;
        if (auto* folha = node.find("folha"))
            sheetHeight = folha->height();
        for (const auto& slide : kSlides) {
            if (slide.element != screen.element)
                continue;
            // With a width of 640, desapareceSalvar runs from 0 to -640; a Fixed slide is
            // multiplied by 1 and keeps its 460 and 680.
            double extent = slide.extent == SlideSpec::Extent::OwnWidth ? ownWidth
                : slide.extent == SlideSpec::Extent::SheetHeight        ? sheetHeight
                                                                        : 1;
            animations.add(std::string(slide.animation),
                std::make_unique<engine::Tween>(stage.timeline(), node, slide.property, slide.from * extent, slide.to * extent, kSlideSeconds));
            ++made;
        }
        if (screen.look == StartLook::StopOnSome)
            engine::require<engine::Clip>(stage, screen.element).gotoAndStop("some");
        switch (screen.rest) {
        case Rest::AsLaidOut:
            break;
        case Rest::LeftOfView:
            // The same place where the slide away ends, so the slide in starts without a jump.
            node.setX(-ownWidth);
            break;
        case Rest::AboveView:
            node.setY(-sheetHeight);
            break;
        }
    }
    return made;
}

std::vector<std::string_view> screensInView(engine::Stage& stage, const catalogue::Animations& animations)
{
    std::vector<std::string_view> covering;
    for (const auto& screen : kScreens) {
        auto& node = engine::require(stage, screen.element);
        bool inView = false;
        for (const auto& slide : kSlides) {
            if (slide.element != screen.element || slide.extent == SlideSpec::Extent::Fixed)
                continue;
            // A slide in starts at the hidden place, so the position alone would miss its first
            // moment.
            if (auto* tween = animations.find(slide.animation); tween && tween->running())
                inView = true;
            // The slide away ends at the hidden place: one own width to the left, or one
            // sheet height above.
            if (slide.from == 0 && slide.to < 0) {
                double extent = slide.extent == SlideSpec::Extent::OwnWidth ? node.width() : node.find("folha")->height();
                double at = slide.property == engine::Property::X ? node.x() : node.y();
                // The half unit absorbs rounding: at width 640 a screen at -640 is hidden, one at
                // -639 is in view.
                inView = inView || at > slide.to * extent + 0.5;
            }
        }
        if (inView)
            covering.push_back(screen.element);
    }
    return covering;
}

}
