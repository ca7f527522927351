#pragma once
// The update screens the boot state shows after the version check, with
// the server's answer (HttpCommunication::VersionInfo::Result, tip text
// already unescaped) as parameter; `title` shows the tip text when there
// is one.
//   UI_Update_Force  "UpdateBtn" (line) opens the download page; the screen
//                    never goes away, so an outdated game cannot be played.
//   UI_Update_Weak   "UpdateBtn" (line) opens the page and stays;
//                    "CancelBtn" (line) closes and unloads it (the boot
//                    goes on).
// The page is opened only through UrlOpener (http/https, no shell).
#include "ui/UIBase.h"

#include "platform/HttpCommunication.h"

#include "engine/core/Object.h"
#include "engine/widgets/Label.h"

namespace orvane::indiegame {

class UI_Update_Force : public UIBase {
public:
    engine::Ref<engine::Label> title;
    HttpCommunication::VersionInfo::Result result;

    void OnShow() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;

protected:
    void OpenDownloadPage() const;
};

class UI_Update_Weak : public UI_Update_Force {
public:
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;
};

}  // namespace orvane::indiegame
