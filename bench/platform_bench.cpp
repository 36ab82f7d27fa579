// Start-up and save costs of the desktop platform: opening the 120 slot stores, saving
// one slot, and writing an exported image atomically.

#include "BenchFolder.h"
#include "platform/FakeLog.h"
#include "platform/desktop/DesktopDocuments.h"
#include "platform/desktop/SqliteStoreProvider.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace orv::platform;

namespace {

using orv::bench::BenchFolder;

std::vector<std::string> slotStoreNames()
{
    std::vector<std::string> names;
    for (const char* model : { "GuerreiroM", "GuerreiroF", "MagoM", "MagoF", "LadinoM", "LadinoF" })
        for (int n = 1; n <= 20; ++n)
            names.push_back(std::string("slot") + model + std::to_string(n));
    return names;
}

// A code of the size the app writes: 440 comma-separated fields.
std::string characterCode()
{
    std::string code = "Bob,magoF";
    for (int i = 2; i < 440; ++i)
        code += "," + std::to_string(i * 7919 % 16777216);
    return code;
}

// The start-up work: make the provider over a database with every slot filled, open
// all 120 stores and read each one's code, as the slot refresh does.
void BM_OpenAllSlotStores(benchmark::State& state)
{
    BenchFolder folder;
    const std::string db = folder / "stores.sqlite3";
    FakeLog log;
    {
        SqliteStoreProvider provider(db, log);
        for (const auto& name : slotStoreNames()) {
            Store& store = provider.open(name);
            store.set("savedScore", characterCode());
            store.flush();
        }
    }
    const auto names = slotStoreNames();
    for (auto _ : state) {
        SqliteStoreProvider provider(db, log);
        std::size_t bytes = 0;
        for (const auto& name : names)
            bytes += provider.open(name).get("savedScore").value_or("").size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_OpenAllSlotStores)->Unit(benchmark::kMillisecond);

void BM_SaveOneSlot(benchmark::State& state)
{
    BenchFolder folder;
    FakeLog log;
    SqliteStoreProvider provider(folder / "stores.sqlite3", log);
    for (const auto& name : slotStoreNames())
        provider.open(name);
    Store& store = provider.open("slotMagoF3");
    std::string code = characterCode();
    for (auto _ : state) {
        code[0] = code[0] == 'B' ? 'R' : 'B';
        store.set("savedScore", code);
        benchmark::DoNotOptimize(store.flush());
    }
}
BENCHMARK(BM_SaveOneSlot)->Unit(benchmark::kMillisecond);

// An exported image of typical size, written and synced through a temporary file.
void BM_WriteExportedImage(benchmark::State& state)
{
    BenchFolder folder;
    FakeLog log;
    DesktopDocuments documents(log, folder / "Documents");
    documents.createFolders("Images");
    std::vector<std::uint8_t> png(std::size_t(state.range(0)), 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(documents.writeBytes("Images/Bob7.png", png));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WriteExportedImage)->Arg(300 * 1024)->Unit(benchmark::kMillisecond);

}
