#pragma once
// Registers the platform subsystem's classes with the engine's type
// registry: the bridges "orvane.indiegame.ISDK", ".SDK_Android", ".SDK_IOS",
// ".SDK_Editor", ".SDK_OSX", ".SDK_Windows"; "orvane.indiegame.HttpCommunication";
// and the answer records "orvane.indiegame.SornetInfo", ".VersionInfo",
// ".VersionInfo.Result". Call at start-up after the framework's and the
// assets' registration; calling again is harmless.
namespace orvane::indiegame {

void RegisterPlatformTypes();

}  // namespace orvane::indiegame
