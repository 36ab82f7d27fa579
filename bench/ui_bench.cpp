// Costs of the widgets' text editing: a key typed into a text area holding a character
// code, and pasting a megabyte into each text control.

#include "engine/Stage.h"
#include "platform/FakeClipboard.h"
#include "render/Backend.h"
#include "render/Offscreen.h"
#include "ui/TextArea.h"
#include "ui/TextInput.h"

#include <benchmark/benchmark.h>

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

}
