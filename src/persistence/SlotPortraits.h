#pragma once

#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "catalogue/FigureDescription.h"
#include "persistence/SaveSlots.h"
#include "platform/AssetLoader.h"
#include "platform/Pictures.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orv::persistence {

// The portraits on the slot buttons: each filled slot of the current model shows the head
// and shoulders of its character, drawn from its stored code on the model's own assets. A
// figure of its own (never on the stage) is dressed in each code in turn and handed to the
// pictures service, which draws it off the app thread; the same picture goes on the slot's
// button of both lists.
//
// The portraits follow every slot refresh: a slot whose code changed loses its portrait at
// once and gets the new one as soon as it is drawn; a model choice builds that model's
// figure and draws all twenty again once its assets are in. While the figure shown on the
// stage is still arriving, the portraits wait for it: it comes first, whole, and their own
// figure's loads start behind it. An empty slot, a code the reader refuses and a code of
// another model than the slot's show none.
class SlotPortraits {
public:
    // The picture's side in pixels for each unit of the side it shows at: sharp on a
    // screen of twice the design area's density.
    static constexpr double kPixelsPerUnit = 2;
    // Portraits asked for and not yet back. Each is taken from the figure on the app thread
    // (a fraction of a millisecond) when asked for: a few at a time, the next as earlier
    // ones come back, keep the frame that brings the assets short and the painters busy.
    static constexpr int kInFlight = 6;

    // shown: the figure on the stage, which the portraits let arrive first.
    SlotPortraits(SaveSlots& slots, catalogue::EditorState& state, platform::AssetLoader& loader, platform::Pictures& pictures,
        catalogue::Figure& shown);
    ~SlotPortraits();
    SlotPortraits(const SlotPortraits&) = delete;
    SlotPortraits& operator=(const SlotPortraits&) = delete;

    // Brings the portraits in line with the stores of the current model's slots.
    void refresh();

    // The picture slot n (1..20) shows, or null.
    std::shared_ptr<const engine::Picture> portrait(int n) const;
    // Whether a portrait of a filled slot is still to come.
    bool drawing() const;

    // The part of the figure a code's portrait shows, in the figure's own coordinates.
    static engine::Rect frameOf(const catalogue::FigureDescription& figure);

private:
    struct Slot {
        // The code the portrait stands for (none for an empty slot), and which request
        // of it is the latest: an answer to an older one is dropped.
        std::optional<std::string> code;
        std::uint64_t request { 0 };
        bool waiting { false };
        std::shared_ptr<const engine::Picture> picture;
    };

    void show(int n, std::shared_ptr<const engine::Picture> picture);
    // Builds the portraits' figure of the current model if need be, and draws the waiting
    // slots once it is complete.
    void prepare();
    // Dresses the figure in each waiting slot's code and asks for its picture.
    void drawWaiting();

    SaveSlots& m_slots;
    catalogue::EditorState& m_state;
    platform::Pictures& m_pictures;
    engine::Node m_stage { "retratos" };
    catalogue::Figure& m_shown;
    catalogue::Figure m_figure;
    std::array<Slot, catalogue::kSlotsPerModel> m_slotState {};
    // The model whose slots were listed last.
    std::optional<catalogue::ModelId> m_listed;
    std::uint64_t m_nextRequest { 1 };
    int m_inFlight { 0 };
    bool m_queued { false };
    // Answers that arrive after this object is gone find it expired.
    std::shared_ptr<SlotPortraits*> m_self;
};

}
