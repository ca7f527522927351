// Cost of the math the frame runs most: world matrices, view inverses,
// rotating vectors, turning towards a facing.
//   BM_WorldMatrices/1000     TRS and a parent product for 1,000 objects
//   BM_Inverse/1000           1,000 TRS inverses (views, world-to-local)
//   BM_RotateVectors/1000     1,000 quaternion * vector
//   BM_TurnTowards/1000       1,000 LookRotation then Slerp by a frame's step
#include "engine/math/Matrix4x4.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {
// Input for one TRS. The initialiser in Poses follows the declaration order t, s, r, while TRS
// takes t, r, s, so reordering these members would break that initialiser.
struct Pose {
    Vector3 t, s;
    Quaternion r;
};
std::vector<Pose> Poses(int n) {
    std::vector<Pose> out;
    for (int i = 0; i < n; ++i) {
        float f = static_cast<float>(i);
        // Values follow from the index alone, so runs are comparable. Pose 10 has t (5, 1, -10), s
        // (1, 1.01, 1) and Euler angles (30, 70, 110). The y scale differs from the others from
        // pose 1 on, so the matrices are not pure rotation and translation.
        out.push_back({{f * 0.5f, 1, -f}, {1, 1 + f * 0.001f, 1}, Quaternion::Euler(f * 3, f * 7, f * 11)});
    }
    return out;
}
}  // namespace

static void BM_WorldMatrices(benchmark::State& state) {
    auto poses = Poses(static_cast<int>(state.range(0)));
    Matrix4x4 parent = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 30, 0), Vector3::One());
    // Sized ahead of the loop, so the timed part only overwrites elements and does not allocate.
    std::vector<Matrix4x4> out(poses.size());
    for (auto _ : state) {
        for (size_t i = 0; i < poses.size(); ++i) out[i] = parent * Matrix4x4::TRS(poses[i].t, poses[i].r, poses[i].s);
        // Exposes the buffer to the optimiser as used; otherwise the results, which nobody reads,
        // could be dropped together with the work.
        benchmark::DoNotOptimize(out.data());
    }
    // Iterations times objects, so the reported rate is per matrix and stays comparable if the
    // argument changes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldMatrices)->Arg(1000);

static void BM_Inverse(benchmark::State& state) {
    auto poses = Poses(static_cast<int>(state.range(0)));
    std::vector<Matrix4x4> in, out(poses.size());
    // The matrices are composed here, outside the timing, which leaves only Inverse in the loop.
    for (const Pose& p : poses) in.push_back(Matrix4x4::TRS(p.t, p.r, p.s));
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i) out[i] = in[i].Inverse();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Inverse)->Arg(1000);

static void BM_RotateVectors(benchmark::State& state) {
    auto poses = Poses(static_cast<int>(state.range(0)));
    std::vector<Vector3> out(poses.size());
    for (auto _ : state) {
        for (size_t i = 0; i < poses.size(); ++i) out[i] = poses[i].r * poses[i].t;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RotateVectors)->Arg(1000);

static void BM_TurnTowards(benchmark::State& state) {
    auto poses = Poses(static_cast<int>(state.range(0)));
    std::vector<Quaternion> out(poses.size());
    for (auto _ : state) {
        for (size_t i = 0; i < poses.size(); ++i) {
            // The offset gives each direction a horizontal part. Pose 0 has t (0, 1, 0), straight
            // up, which leaves a look rotation no heading; with the offset it becomes (0, 1, 1).
            Quaternion to = Quaternion::LookRotation(poses[i].t + Vector3(0, 0, 1));
            // Slerp starts from the stored pose, which is not updated, so each pass repeats the
            // same 1,000 turns instead of converging on the target.
            out[i] = Quaternion::Slerp(poses[i].r, to, 0.15f);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TurnTowards)->Arg(1000);

BENCHMARK_MAIN();
