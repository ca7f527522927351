// The version service's answer: any body gives an answer or none without a
// crash, and the decision taken from it is one of the three the boot knows.
// The version comparison is tried against a few app versions, the build's
// own among them, and the download address is opened only when it is a web
// address.
#include <cctype>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/codec/Json.h"
#include "engine/codec/UrlCoding.h"
#include "engine/core/TypeRegistry.h"
#include "platform/HttpCommunication.h"
#include "platform/PlatformTypes.h"
#include "platform/UrlOpener.h"

using orvane::indiegame::HttpCommunication;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    orvane::indiegame::RegisterPlatformTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    // As the boot reads it: the answer record overwritten from the JSON.
    auto parsed = engine::ParseJson(body);
    HttpCommunication::VersionInfo info;
    if (!parsed || !engine::FromJsonOverwrite(info, *parsed.value)) return 0;
    for (const char* app : {"", "0", "1.0.0", "0.3.0", "2147483647.1", "1.x"}) {
        auto d = HttpCommunication::DecideUpdate(&info, app);
        using P = HttpCommunication::UpdatePrompt;
        fuzzing::Check(d.prompt == P::None || d.prompt == P::Force || d.prompt == P::Weak, "unknown prompt");
        if (d.prompt != P::None) fuzzing::Check(info.result.NeedUpdate(app), "a prompt without a newer version");
    }
    // The update screen hands the download address to the desktop's opener.
    if (orvane::indiegame::UrlOpener::IsOpenableUrl(info.result.download_url)) {
        std::string scheme = info.result.download_url.substr(0, info.result.download_url.find(':'));
        for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        fuzzing::Check(scheme == "http" || scheme == "https", "a non-web address would be opened");
    }
    (void)HttpCommunication::DecideUpdate(&info);
    (void)engine::PercentUnescape(info.result.msg);
    return 0;
}
