// soundgen: synthesises the game's sounds (effects, instrument notes and
// music) as mono 22050 Hz OGG Vorbis files under content/Resources/Audio.
//   soundgen [--out DIR] [--only PATH] [--quality Q]
#include "Catalog.h"

#include <CLI/CLI.hpp>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

bool WriteOgg(const fs::path& file, const Buffer& samples, double quality) {
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = kRate;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    // libsndfile reads the format from info when writing, so its fields must be filled before this
    // call.
    SNDFILE* f = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!f) {
        // No handle exists after a failed open, so the error is asked for with a null one.
        std::fprintf(stderr, "soundgen: cannot write %s: %s\n", file.string().c_str(), sf_strerror(nullptr));
        return false;
    }
    // Must come before the first samples are written, or the encoder has already started with its
    // default quality.
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    // Clamping a copy leaves main's buffer as it was for the level report.
    Buffer clipped = samples;
    for (float& x : clipped) x = std::fmax(-1.f, std::fmin(1.f, x));
    sf_writef_float(f, clipped.data(), static_cast<sf_count_t>(clipped.size()));
    sf_close(f);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sounds into content/Resources/Audio"};
    std::string out = QR_SOURCE_DIR "/content/Resources/Audio";
    std::string only;
    double quality = 0.2;
    app.add_option("--out", out, "Audio folder to write into");
    app.add_option("--only", only, "Write just this clip (\"effect/lagan\")");
    app.add_option("--quality", quality, "Vorbis quality 0..1")->check(CLI::Range(0.0, 1.0));
    // Returns from main here on a bad option or after --help.
    CLI11_PARSE(app, argc, argv);

    int written = 0;
    uintmax_t total = 0;
    for (const ClipRecipe& r : Catalog()) {
        // The match is on the whole path, and skipped clips are not synthesised at all.
        if (!only.empty() && r.path != only) continue;
        Buffer b = r.make();
        NormalizePeak(b, r.peak);
        fs::path file = fs::path(out) / (r.path + ".ogg");
        fs::create_directories(file.parent_path());
        // The first failure ends the run; clips already written stay on disk.
        if (!WriteOgg(file, b, quality)) return 1;
        // WriteOgg has closed the file by now, so this is the finished size.
        uintmax_t size = fs::file_size(file);
        total += size;
        ++written;
        // Levels are converted to decibels: a peak of 0.5 prints as -6.0.
        std::printf("%-36s %6.2f s  peak %5.1f dBFS  rms %5.1f dBFS  %7ju bytes\n", r.path.c_str(),
                    static_cast<double>(b.size()) / kRate, 20 * std::log10(Peak(b)), 20 * std::log10(Rms(b)), size);
    }
    if (written == 0) {
        std::fprintf(stderr, "soundgen: no clip named \"%s\"\n", only.c_str());
        return 1;
    }
    std::printf("%d clips, %ju bytes\n", written, total);
    return 0;
}
