// Game data: the save store (200 keys) and level lists (500 records).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/SaveDataHelper.h"
#include "game/IDataCell.h"
#include "game/IIParam_Collider.h"
#include "game/IIParam_Move.h"
#include "game/InteractItem.h"

using namespace orvane::indiegame;
using namespace pellum::levelmaker;

namespace {

// 200 keys as a long play leaves them: progress and options, story and
// chapter flags, and per-level enemy tables.
void FillSaveTable() {
    // The cache is shared by the save benchmarks in this process. Starting from an empty table
    // keeps keys left by an earlier benchmark from raising the count past 200.
    SaveDataHelper::Cache() = SaveTable();
    SaveDataHelper::SetInt("CurrentChapter", 5);
    SaveDataHelper::SetInt("CurrentLevel", 3);
    SaveDataHelper::SetString("LastPlayLevel", "Level-5-3");
    SaveDataHelper::SetBool("MusicOff", false);
    SaveDataHelper::SetBool("SoundOff", true);
    // Counts the five entries set above. The loops below add to this by hand, so a new SetInt,
    // SetString or SetBool call here must raise it too.
    int keys = 5;
    for (int c = 1; c <= 6 && keys < 200; ++c)
        for (int l = 1; l <= 6 && keys < 200; ++l) {
            // Six chapters of six levels give 36 names, "1-1" to "6-6".
            std::string level = std::to_string(c) + "-" + std::to_string(l);
            SaveTable* t = SaveDataHelper::GetTable("Level-" + level);
            // A level's four entries, ECL_0 to ECL_3, hold 1 to 4. They sit inside the nested
            // table, so they do not count towards the 200 top-level keys.
            for (int e = 0; e < 4; ++e) t->Set("ECL_" + std::to_string(e), 1 + e % 4);
            SaveDataHelper::SetBool("Story-" + level, true);
            // One for the level's table and one for its story flag. After 36 levels keys is 5 + 72
            // = 77.
            keys += 2;
        }
    // Tops the table up with plain integers: 200 - 77 leaves 123 keys, Stat_0 to Stat_122, the
    // last holding 122 * 37 = 4514. If more keys are set above, fewer are added here and the total
    // stays 200.
    for (int i = 0; keys < 200; ++i, ++keys) SaveDataHelper::SetInt("Stat_" + std::to_string(i), i * 37);
}

// Builds the records in memory and returns them through the game's own writer, so the read
// benchmarks parse the format that SerializeList produces. Nothing is random, so a given record
// count yields the same input on each run.
std::string LevelListText(int records) {
    std::vector<std::shared_ptr<InteractItem>> items;
    for (int i = 0; i < records; ++i) {
        auto it = std::make_shared<InteractItem>();
        // Types cycle through 1 to 30: record 0 gets 1, record 29 gets 30 and record 30 gets 1
        // again. Zero is not used.
        it->type = static_cast<InteractItemType>(1 + i % 30);
        it->position = {i * 0.25f, 0, -i * 0.5f};
        it->rotation = {0, static_cast<float>(i % 360), 0};
        it->scale = {1, 1, 1};
        it->simpleData = std::to_string(i);
        auto col = it->AddParam<IIParam_Collider>();
        col->colliderType = IIParam_Collider::ColliderType::Box;
        col->size = {1, 2, 1};
        // One record in five carries a second parameter, so a 500-record list has 500 colliders
        // and 100 moves.
        if (i % 5 == 0) {
            auto mv = it->AddParam<IIParam_Move>();
            mv->points = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
            // Four strings to match the four points above; keep the two lists the same length when
            // changing either.
            mv->pointParams = {"1", "0.5", "1", "0.5"};
        }
        items.push_back(it);
    }
    return IDataCell::SerializeList(items);
}

// Scoped folder for the benchmarks that touch the disk. It must be constructed before Save or Load
// is called, because its constructor is what points SaveDataHelper at the folder. The process id
// in the name keeps two runs at the same time apart, and the destructor deletes the folder with
// its contents.
struct TempFolder {
    TempFolder() {
        path = std::filesystem::temp_directory_path() / ("qr_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        SaveDataHelper::SetDataFolder(path.string());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The whole Save: encode, encrypt, write a temp file, fsync, rename.
void BM_SaveStore_Save200Keys(benchmark::State& state) {
    TempFolder folder;
    FillSaveTable();
    for (auto _ : state) benchmark::DoNotOptimize(SaveDataHelper::Save());
}
BENCHMARK(BM_SaveStore_Save200Keys)->Unit(benchmark::kMicrosecond);

void BM_SaveStore_Load200Keys(benchmark::State& state) {
    TempFolder folder;
    FillSaveTable();
    // Puts the file in place that the timed loop reads; each Load below depends on it.
    SaveDataHelper::Save();
    for (auto _ : state) {
        SaveDataHelper::Load();
        benchmark::DoNotOptimize(SaveDataHelper::Cache().Size());
    }
}
BENCHMARK(BM_SaveStore_Load200Keys)->Unit(benchmark::kMicrosecond);

// Without the file system: the JSON, DES and Base64 layers only.
void BM_SaveStore_EncodeInMemory(benchmark::State& state) {
    FillSaveTable();
    for (auto _ : state) benchmark::DoNotOptimize(SaveDataHelper::EncodeSaveText(SaveDataHelper::Cache()));
}
BENCHMARK(BM_SaveStore_EncodeInMemory)->Unit(benchmark::kMicrosecond);

void BM_SaveStore_DecodeInMemory(benchmark::State& state) {
    FillSaveTable();
    // Encoded once ahead of the loop, so only decoding is timed. The counter below gives the
    // text's length, to relate the time to the input size.
    std::string text = SaveDataHelper::EncodeSaveText(SaveDataHelper::Cache());
    state.counters["file_bytes"] = static_cast<double>(text.size());
    for (auto _ : state) benchmark::DoNotOptimize(SaveDataHelper::DecodeSaveText(text));
}
BENCHMARK(BM_SaveStore_DecodeInMemory)->Unit(benchmark::kMicrosecond);

void BM_LevelList_Read500(benchmark::State& state) {
    std::string text = LevelListText(500);
    state.counters["text_bytes"] = static_cast<double>(text.size());
    for (auto _ : state) benchmark::DoNotOptimize(IDataCell::DeserializeList<InteractItem>(text));
}
BENCHMARK(BM_LevelList_Read500)->Unit(benchmark::kMicrosecond);

void BM_LevelList_Write500(benchmark::State& state) {
    // The list is written and parsed back before timing, so the loop serialises records as a
    // reader creates them.
    auto list = IDataCell::DeserializeList<InteractItem>(LevelListText(500));
    for (auto _ : state) benchmark::DoNotOptimize(IDataCell::SerializeList(list));
}
BENCHMARK(BM_LevelList_Write500)->Unit(benchmark::kMicrosecond);

// What a level start does with its list: read, then clone every record.
void BM_LevelList_Read500AndClone(benchmark::State& state) {
    std::string text = LevelListText(500);
    for (auto _ : state) {
        // The list is local to the iteration, so destroying it is part of the measured time, along
        // with reading and cloning.
        auto list = IDataCell::DeserializeList<InteractItem>(text);
        for (auto& item : list) benchmark::DoNotOptimize(item->Clone());
    }
}
BENCHMARK(BM_LevelList_Read500AndClone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Switched off before any benchmark runs, so that console logging neither adds to the timings
    // nor mixes with the result table.
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
