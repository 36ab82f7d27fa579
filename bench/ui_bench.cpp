// Costs of the widgets' text editing: a key typed into a text area holding a character
// code, and pasting a megabyte into each text control.

#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/VectorPicture.h"
#include "platform/FakeClipboard.h"
#include "render/Backend.h"
#include "render/Offscreen.h"
#include "ui/TextArea.h"
#include "ui/TextInput.h"
#include "ui/TileList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

using namespace orv;

namespace {

// A code like the app's: numbers separated by commas, no spaces, about 3,000 characters.
std::string codeText(std::size_t size)
{
    std::string code = "Aldric,magoF,1,0";
    for (unsigned k = 0; code.size() < size; ++k)
        code += "," + std::to_string((k * 2654435761u) % 16777216u);
    code.resize(size);
    return code;
}

// Words picked by a pseudo-random sequence, so that no line or paragraph repeats and the
// text engine's cache of layouts cannot answer for the shaper.
std::string proseText(std::size_t size)
{
    static const char* words[] = { "the", "hero", "took", "up", "a", "gleaming", "sword", "and", "walked", "into", "dark", "forest,",
        "where", "old", "trees", "whispered", "of", "dragons", "gold", "and", "ruin." };
    std::string text;
    std::uint32_t seed = 12345;
    while (text.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        text += words[(seed >> 8) % 21];
        text += (seed >> 24) % 50 == 0 ? '\n' : ' ';
    }
    text.resize(size);
    return text;
}

struct Scene {
    engine::Stage stage { 640, 960 };
    platform::FakeClipboard clipboard;
    ui::TextArea* area { nullptr };
    ui::TextInput* input { nullptr };

    Scene()
    {
        render::installDefaultBackend();
        area = &stage.add<ui::TextArea>("code", 600, 420, &clipboard);
        area->setPosition(20, 100);
        input = &stage.add<ui::TextInput>("name", 400, 56, &clipboard);
        input->setPosition(20, 600);
    }
    void focus(engine::Node& n) { stage.setFocus(&n); }
    // Frames until the fields have laid out all their text; each frame's time goes to `frame`.
    template<class OnFrame>
    int settle(OnFrame frame)
    {
        int frames = 0;
        while (!area->flow().settled() || !input->flow().settled()) {
            auto start = std::chrono::steady_clock::now();
            stage.advance(1.0 / 60);
            frame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        }
        return frames;
    }
    int settle()
    {
        return settle([](double) { });
    }
};

// One key a round: a digit typed in the middle of the code, then backspace on the next
// round, so the text keeps its size.
void TypingIntoA3000CharacterCode(benchmark::State& state)
{
    Scene scene;
    scene.area->setText(codeText(3000));
    scene.focus(*scene.area);
    scene.area->setCaret(1500);
    bool type = true;
    for (auto _ : state) {
        if (type)
            scene.stage.textInput({ engine::TextInputEvent::Kind::Commit, "7" });
        else
            scene.stage.key({ engine::Key::Backspace });
        type = !type;
    }
    state.counters["lines"] = double(scene.area->flow().lineCount());
}
BENCHMARK(TypingIntoA3000CharacterCode)->Unit(benchmark::kMicrosecond);

// The same key with the area drawn offscreen after it, as a frame would.
void TypingIntoA3000CharacterCodeAndDrawing(benchmark::State& state)
{
    Scene scene;
    scene.area->setText(codeText(3000));
    scene.focus(*scene.area);
    scene.area->setCaret(1500);
    bool type = true;
    for (auto _ : state) {
        if (type)
            scene.stage.textInput({ engine::TextInputEvent::Kind::Commit, "7" });
        else
            scene.stage.key({ engine::Key::Backspace });
        type = !type;
        benchmark::DoNotOptimize(render::renderToImage(*scene.area, 600, 420, {}));
    }
}
BENCHMARK(TypingIntoA3000CharacterCodeAndDrawing)->Unit(benchmark::kMicrosecond);

// Typing stays cheap however much the area holds: a key near the top of a megabyte.
void TypingIntoAMegabyte(benchmark::State& state)
{
    Scene scene;
    scene.area->setText(proseText(1 << 20));
    scene.settle();
    scene.focus(*scene.area);
    scene.area->setCaret(5000);
    bool type = true;
    for (auto _ : state) {
        if (type)
            scene.stage.textInput({ engine::TextInputEvent::Kind::Commit, "w" });
        else
            scene.stage.key({ engine::Key::Backspace });
        type = !type;
    }
}
BENCHMARK(TypingIntoAMegabyte)->Unit(benchmark::kMicrosecond);

template<class Field>
void pasteMegabyte(benchmark::State& state, Field* Scene::*which, const std::string& text)
{
    Scene scene;
    Field& field = *(scene.*which);
    scene.focus(field);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.setText("");
        scene.settle();
        // A different text each round: every line is shaped afresh.
        scene.clipboard.put(std::to_string(round++) + " " + text);
        state.ResumeTiming();
        scene.stage.key({ engine::Key::V, engine::ModCtrl });
    }
    state.counters["bytes"] = double(field.text().size());
    state.counters["lines"] = double(field.flow().lineCount());
}

void PastingAMegabyteOfProseIntoTheTextArea(benchmark::State& state) { pasteMegabyte(state, &Scene::area, proseText(1 << 20)); }
BENCHMARK(PastingAMegabyteOfProseIntoTheTextArea)->Unit(benchmark::kMillisecond)->Iterations(3);

void PastingAMegabyteOfCodeIntoTheTextArea(benchmark::State& state) { pasteMegabyte(state, &Scene::area, codeText(1 << 20)); }
BENCHMARK(PastingAMegabyteOfCodeIntoTheTextArea)->Unit(benchmark::kMillisecond)->Iterations(3);

void PastingAMegabyteIntoTheTextInput(benchmark::State& state) { pasteMegabyte(state, &Scene::input, proseText(1 << 20)); }
BENCHMARK(PastingAMegabyteIntoTheTextInput)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole of a paste as the app lives it: the paste's own step, then the frames that lay
// out the rest a slice at a time. The counters are the longest single step of each.
template<class Field>
void pasteMegabyteAndSettle(benchmark::State& state, Field* Scene::*which, const std::string& text)
{
    Scene scene;
    Field& field = *(scene.*which);
    scene.focus(field);
    int round = 0;
    double pasteMs = 0, longestFrameMs = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.setText("");
        scene.settle();
        scene.clipboard.put(std::to_string(round++) + " " + text);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        scene.stage.key({ engine::Key::V, engine::ModCtrl });
        pasteMs = std::max(pasteMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        frames = scene.settle([&](double ms) { longestFrameMs = std::max(longestFrameMs, ms); });
    }
    state.counters["paste_ms"] = pasteMs;
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["frames"] = frames;
    state.counters["lines"] = double(field.flow().lineCount());
}

void PastingAMegabyteOfProseIntoTheTextAreaAndSettling(benchmark::State& state) { pasteMegabyteAndSettle(state, &Scene::area, proseText(1 << 20)); }
BENCHMARK(PastingAMegabyteOfProseIntoTheTextAreaAndSettling)->Unit(benchmark::kMillisecond)->Iterations(3);

void PastingAMegabyteOfCodeIntoTheTextAreaAndSettling(benchmark::State& state) { pasteMegabyteAndSettle(state, &Scene::area, codeText(1 << 20)); }
BENCHMARK(PastingAMegabyteOfCodeIntoTheTextAreaAndSettling)->Unit(benchmark::kMillisecond)->Iterations(3);

void PastingAMegabyteIntoTheTextInputAndSettling(benchmark::State& state) { pasteMegabyteAndSettle(state, &Scene::input, proseText(1 << 20)); }
BENCHMARK(PastingAMegabyteIntoTheTextInputAndSettling)->Unit(benchmark::kMillisecond)->Iterations(3);

// Filling a list of n tiles: each add should cost the same however long the list is, so
// the time per tile stays flat from 500 to 8,000 (it grows with n when every add lays out
// the tiles before it again).
void FillingATileList(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        ui::TileList list("fresh", 100, 90);
        for (int i = 0; i < n; ++i)
            list.addItem(std::make_unique<engine::Shape>(
                engine::PictureBuilder().fillRect(0, 0, 20, 20, engine::Rgba { 40, 120, 200, 255 }).build(), "thumb"));
        benchmark::DoNotOptimize(list.itemCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(FillingATileList)->Arg(500)->Arg(8000)->Unit(benchmark::kMillisecond);

}
