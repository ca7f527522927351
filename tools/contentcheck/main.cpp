// contentcheck [--content DIR]: lists what the content lacks; exit status 1 when anything.
#include "game/GameInfo.h"
#include "ContentCheck.h"
#include "GameTypes.h"
#include "engine/core/Log.h"
#include "engine/resources/AppPaths.h"

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    engine::AppInfo::Set(orvane::indiegame::GameAppInfo());
    CLI::App cli{"contentcheck: names the code asks for that the content lacks"};
    std::string content;
    cli.add_option("--content", content, "Content root (default: the source tree's content/)");
    // Returns from main here for --help or a bad argument.
    CLI11_PARSE(cli, argc, argv);
    if (content.empty()) content = engine::AppPaths::FindDefaultContentRoot();
    // Keeps log lines out of the console, leaving the list of problems as the output.
    engine::Log::SetConsoleEnabled(false);
    // Must come before CheckContent, which looks component and controller classes up in the
    // registry; with it empty, they would be reported as unknown or missing.
    game_main::RegisterAllTypes();
    auto problems = contentcheck::CheckContent(content);
    for (auto& p : problems) std::printf("%s: %s\n", p.file.c_str(), p.what.c_str());
    if (problems.empty()) std::printf("contentcheck: nothing missing\n");
    return problems.empty() ? 0 : 1;
}
