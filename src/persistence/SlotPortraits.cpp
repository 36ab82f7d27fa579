#include "persistence/SlotPortraits.h"

#include "catalogue/FigureDescription.h"
#include "catalogue/ZoomTable.h"
#include "persistence/CharacterCode.h"
#include "persistence/SlotsLayout.h"
#include "house/HouseWidgets.h"

#include <cmath>
#include <utility>

namespace orv::persistence {

SlotPortraits::SlotPortraits(SaveSlots& slots, catalogue::EditorState& state, platform::AssetLoader& loader, platform::Pictures& pictures,
    catalogue::Figure& shown)
    : m_slots(slots)
    , m_state(state)
    , m_pictures(pictures)
    , m_shown(shown)
    , m_figure(loader)
    , m_self(std::make_shared<SlotPortraits*>(this))
{
    m_slots.refreshed = [this] { refresh(); };
}

SlotPortraits::~SlotPortraits()
{
    m_slots.refreshed = nullptr;
    m_self.reset();
}

engine::Rect SlotPortraits::frameOf(const catalogue::FigureDescription& figure)
{
    const auto& head = figure.layer(catalogue::LayerId::rosto);
    return catalogue::headAndShoulders(figure.model, { head.x, head.y }, house::kDesignWidth, house::kDesignHeight);
}

void SlotPortraits::refresh()
{
    auto model = m_state.model();
    if (!model)
        return;
    bool newModel = m_listed != model;
    m_listed = model;
    bool anyWaiting = false;
    for (int n = 1; n <= catalogue::kSlotsPerModel; ++n) {
        Slot& slot = m_slotState[std::size_t(n - 1)];
        auto code = m_slots.store(*model, n).get(std::string(kSlotKey));
        if (!newModel && code == slot.code) {
            anyWaiting = anyWaiting || slot.waiting;
            continue;
        }
        // A changed slot never shows the character it held before.
        slot.code = std::move(code);
        slot.request = 0;
        slot.waiting = slot.code.has_value();
        show(n, nullptr);
        anyWaiting = anyWaiting || slot.waiting;
    }
    if (!anyWaiting)
        return;
    // The figure on the stage first: its loads were started before these would be, and
    // its frame carries none of the portraits' work. Its next assembly drops this action,
    // and the refresh that comes with it asks again.
    if (m_shown.model() == model && !m_shown.complete()) {
        std::weak_ptr<SlotPortraits*> self = m_self;
        m_shown.whenComplete([self] {
            if (auto alive = self.lock())
                (*alive)->prepare();
        });
        return;
    }
    prepare();
}

void SlotPortraits::prepare()
{
    auto model = m_state.model();
    if (!model)
        return;
    // The figure is built only once a slot of its model has a character to show. Its assets
    // arrive through the loader, which parsed them once for the figure on the stage. The
    // waiting action of a figure it replaces is dropped with it.
    if (m_figure.model() != model) {
        m_figure.assemble(*model, m_stage);
        m_queued = false;
    }
    if (!m_queued) {
        m_queued = true;
        m_figure.whenComplete([this] {
            m_queued = false;
            drawWaiting();
        });
    }
}

void SlotPortraits::drawWaiting()
{
    auto model = m_figure.model();
    if (!model || !m_figure.complete())
        return;
    const auto frames = catalogue::frameCounts(m_figure);
    for (int n = 1; n <= catalogue::kSlotsPerModel; ++n) {
        if (m_inFlight >= kInFlight)
            return;
        Slot& slot = m_slotState[std::size_t(n - 1)];
        if (!std::exchange(slot.waiting, false) || !slot.code)
            continue;
        // What the reader refuses, or a code of another model than the figure's, shows none.
        auto reading = readCode(*slot.code, frames);
        if (reading.outcome != CodeOutcome::Read || reading.figure.model != *model)
            continue;
        catalogue::apply(reading.figure, m_figure, m_stage);
        int pixels = int(std::lround(kSlotPortraitSide * kPixelsPerUnit));
        std::uint64_t request = m_nextRequest++;
        slot.request = request;
        ++m_inFlight;
        std::weak_ptr<SlotPortraits*> self = m_self;
        // The pictures service takes what the figure shows now: the next code may dress it
        // at once.
        m_pictures.drawPicture(m_stage, frameOf(reading.figure), pixels, pixels,
            [self, n, request](std::shared_ptr<const engine::Picture> picture) {
                auto alive = self.lock();
                if (!alive)
                    return;
                SlotPortraits& portraits = **alive;
                --portraits.m_inFlight;
                // The next ones are asked for as these come back, a few in each frame.
                portraits.drawWaiting();
                Slot& answered = portraits.m_slotState[std::size_t(n - 1)];
                if (answered.request != request)
                    return;
                answered.request = 0;
                portraits.show(n, std::move(picture));
            });
    }
}

void SlotPortraits::show(int n, std::shared_ptr<const engine::Picture> picture)
{
    auto i = std::size_t(n - 1);
    m_slotState[i].picture = picture;
    for (const auto* list : { &m_slots.loadList(), &m_slots.saveList() }) {
        const auto& shown = list->portraits[i];
        if (picture && picture->bounds().width > 0)
            shown.picture->setScale(kSlotPortraitSide / picture->bounds().width);
        shown.picture->setPicture(picture);
        shown.frame->setVisible(picture != nullptr);
    }
}

std::shared_ptr<const engine::Picture> SlotPortraits::portrait(int n) const { return m_slotState.at(std::size_t(n - 1)).picture; }

bool SlotPortraits::drawing() const
{
    for (const auto& slot : m_slotState) {
        if (slot.waiting || slot.request != 0)
            return true;
    }
    return false;
}

}
