/*
 * Tells the type registry the names under which bridges are created and answers are parsed.
 * ISDK::Instance() finds its class through these entries, and HttpCommunication::StartHttp fills
 * the records from JSON, so this has to run before either is used.
 */
#include "platform/PlatformTypes.h"

#include "platform/HttpCommunication.h"
#include "platform/ISDK.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace orvane::indiegame {

void RegisterPlatformTypes() {
    auto& r = engine::TypeRegistry::Instance();
    // These strings must match those in ISDK::BridgeClassFor exactly; a differing name makes
    // Instance() log an error and return null.
    r.Register<ISDK>("orvane.indiegame.ISDK");
    r.Register<SDK_Android, ISDK>("orvane.indiegame.SDK_Android");
    r.Register<SDK_IOS, ISDK>("orvane.indiegame.SDK_IOS");
    r.Register<SDK_Editor, ISDK>("orvane.indiegame.SDK_Editor");
    r.Register<SDK_OSX, ISDK>("orvane.indiegame.SDK_OSX");
    r.Register<SDK_Windows, ISDK>("orvane.indiegame.SDK_Windows");
    r.Register<HttpCommunication>("orvane.indiegame.HttpCommunication");

    using Info = HttpCommunication::SornetInfo;
    using Version = HttpCommunication::VersionInfo;
    using Result = Version::Result;
    r.RegisterRecord<Info>("orvane.indiegame.SornetInfo").Field("code", &Info::code);
    r.RegisterRecord<Result>("orvane.indiegame.VersionInfo.Result")
        .Field("msg", &Result::msg)
        .Field("download_url", &Result::download_url)
        .Field("tiptxt", &Result::tiptxt)
        .Field("force_update", &Result::force_update)
        .Field("last_client_version", &Result::last_client_version);
    // code is inherited, so &Info::code is a pointer to a member of SornetInfo; the cast turns it
    // into one of VersionInfo, the type this record describes.
    r.RegisterRecord<Version>("orvane.indiegame.VersionInfo")
        .Field("code", static_cast<std::string Version::*>(&Info::code))
        .Field("result", &Version::result);
}

}  // namespace orvane::indiegame
