/*
 * Builds the scrolling list of numbered slot buttons and the save screen around it, then finds the
 * parts of a built screen again by name. Building hands ownership up the tree: each button goes
 * into the list, the list into its scroll pane, and the pane into the screen. The find functions
 * run afterwards on the finished tree and return plain pointers into it, so their results are good
 * only while that tree lives. The names given while building are the link between the two halves
 * and must change on both sides together.
 */
#include "persistence/SlotsLayout.h"

#include "engine/Require.h"
#include "engine/Shape.h"
#include "ui/Button.h"
#include "house/HouseWidgets.h"
#include "ui/ScrollPane.h"

namespace orv::persistence {

using namespace house;
using engine::Clip;
using engine::Node;
using engine::TextAlign;
using engine::require;

namespace {

constexpr double kBadge = 48;
// The portrait's frame stands at the right end of the button, over the filled look's scroll.
constexpr double kPortraitRight = 8;

// The looks are shared by all the slot buttons of a list.
struct SlotPictures {
    SlotPictures(double width, double height)
        : empty(slotLook(SlotLook::Empty, width, height))
        , filled(slotLook(SlotLook::Filled, width, height))
        , emptyBadge(slotBadge(kBadge, SlotLook::Empty))
        , filledBadge(slotBadge(kBadge, SlotLook::Filled))
    {
    }
    PicturePtr empty;
    PicturePtr filled;
    PicturePtr emptyBadge;
    PicturePtr filledBadge;
};

// The looks and badges belong to one frame each, so moving the clip between frames 1 and 2 swaps
// them. The number, label and portrait are plain children, outside that swap.
std::unique_ptr<Clip> slotButton(std::string name, int number, const SlotPictures& pictures, double width, double height)
{
    auto slot = std::make_unique<Clip>(std::move(name), 2);
    slot->addFrameChild(makeShape(pictures.empty), 1);
    slot->addFrameChild(makeShape(pictures.filled), 2);
    double badgeY = (height - kBadge) / 2;
    slot->addFrameChild(makeShape(pictures.emptyBadge, {}, 12, badgeY), 1);
    slot->addFrameChild(makeShape(pictures.filledBadge, {}, 12, badgeY), 2);
    auto numberStyle = textStyle(22, Tone::Cream, Weight::Bold, TextAlign::Center);
    auto badgeText = makeText({}, std::to_string(number), numberStyle, { 12, badgeY, kBadge, kBadge });
    badgeText->setCentreVertically(true);
    // The number, label and portrait take no taps, so that a tap on them counts for the button
    // beneath.
    badgeText->setTappable(false);
    slot->addChild(std::move(badgeText));

    // The label reads on both looks: cream over the empty slot, ink over the filled one.
    auto label = makeText("labelBotao", "-----", textStyle(28, Tone::Cream, Weight::Bold), { 76, 0, width - 150, height });
    label->setCentreVertically(true);
    label->setTappable(false);
    // Taken before the move below empties the pointer. The frame handler keeps this reference,
    // which holds because the slot owns both the field and the handler.
    engine::TextField& field = *label;
    slot->addChild(std::move(label));
    // The portrait, hidden until the slot's character has one: its frame, then the picture.
    double side = kSlotPortraitSide + 2 * kSlotPortraitInset;
    auto portrait = std::make_unique<Node>("retrato");
    portrait->setPosition(width - side - kPortraitRight, (height - side) / 2);
    portrait->addChild(makeShape(slotPortraitFrame(side), {}, 0, 0, Taps::No));
    // Starts without a picture; SlotPortraits later sets one, scales it to kSlotPortraitSide and
    // shows the frame around it.
    auto picture = std::make_unique<engine::Shape>(nullptr, "imagem");
    picture->setPosition(kSlotPortraitInset, kSlotPortraitInset);
    picture->setTappable(false);
    portrait->addChild(std::move(picture));
    portrait->setVisible(false);
    slot->addChild(std::move(portrait));

    slot->onFrameChanged = [&field](int frame) {
        auto style = field.style();
        style.color = toneColour(frame == 2 ? Tone::Ink : Tone::Cream);
        field.setStyle(style);
    };
    slot->gotoAndStop(1);
    return slot;
}

}


std::unique_ptr<Node> slotList(std::string buttonPrefix, engine::Rect frame)
{
    constexpr double buttonHeight = 74, step = 84, inset = 4, scrollbarRoom = 20;
    // In the save screen's 560-wide frame this gives 560 - 4 - 20 = 536, so a label starts at 76
    // and is 386 wide, ending at 462.
    const double width = frame.width - inset - scrollbarRoom;
    const SlotPictures pictures(width, buttonHeight);
    auto slots = std::make_unique<Node>("slots");
    for (int n = 1; n <= catalogue::kSlotsPerModel; ++n) {
        auto slot = slotButton(buttonPrefix + std::to_string(n), n, pictures, width, buttonHeight);
        // Slots start 84 apart and are 74 high, which leaves gaps of 10: slot 1 stands at 0, slot
        // 2 at 84 and slot 20 at 1596.
        slot->setPosition(inset, (n - 1) * step);
        slots->addChild(std::move(slot));
    }
    auto resize = std::make_unique<Node>("scrollResize");
    resize->setPosition(frame.x, frame.y);
    resize->addChild(scrollPane("scrollModelos", { 0, 0, frame.width, frame.height }, ScrollAxis::Vertical, std::move(slots)));
    return resize;
}

std::unique_ptr<Node> buildSaveScreen()
{
    auto screen = std::make_unique<Node>("telaSalvar");
    screen->addChild(makeShape(screenBackdrop()));
    screen->addChild(makeShape(crest(60, 72), {}, 290, 38, Taps::No));
    screen->addChild(instructions("Select a slot to save your character.", { 50, 118, 540, 70 }));
    screen->addChild(slotList("btnSalvar", { 40, 200, 560, 644 }));
    screen->addChild(backButton());
    return screen;
}

// The prefix must be the one slotList was given, since each button is looked up as prefix plus
// number, such as btnSalvar7, and stored at index 6.
SlotButtons SlotButtons::find(const Node& root, std::string_view screenPath, std::string_view prefix)
{
    std::string list = std::string(screenPath) + ".scrollResize.scrollModelos";
    SlotButtons s;
    s.pane = &require<ui::ScrollPane>(root, list);
    s.content = &require(root, std::string(screenPath) + ".slots");
    for (int n = 1; n <= catalogue::kSlotsPerModel; ++n) {
        auto& button = require<Clip>(*s.content, std::string(prefix) + std::to_string(n));
        s.buttons[std::size_t(n - 1)] = &button;
        s.labels[std::size_t(n - 1)] = &require<engine::TextField>(button, "labelBotao");
        auto& portrait = require(button, "retrato");
        s.portraits[std::size_t(n - 1)] = { &portrait, &require<engine::Shape>(portrait, "imagem") };
    }
    return s;
}

SaveScreenElements SaveScreenElements::find(const Node& root)
{
    SaveScreenElements e;
    e.screen = &require(root, "telaSalvar");
    e.slots = SlotButtons::find(root, "telaSalvar", "btnSalvar");
    e.btnVoltar = &require<ui::Button>(*e.screen, "btnVoltar");
    return e;
}

}
