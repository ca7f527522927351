/*
 * Copies the server's version answer out of the show parameter and turns button clicks into
 * opening the download page or, on the weak screen, closing it. The weak screen handles its cancel
 * button itself and passes other clicks to the forced screen's handler.
 */
#include "ui/UI_Update.h"

#include "ui/UIManager.h"

#include "platform/UrlOpener.h"

#include "engine/core/Log.h"

namespace orvane::indiegame {

using Result = HttpCommunication::VersionInfo::Result;

void UI_Update_Force::OnShow() {
    UIBase::OnShow();
    if (const auto* r = std::any_cast<Result>(&_parameterExtend)) {
        result = *r;
    } else if (const auto* p = std::any_cast<std::shared_ptr<Result>>(&_parameterExtend); p && *p) {
        result = **p;
    } else {
        engine::Log::Error(ScreenName() + ": shown without the version answer");
        // Drops the answer of an earlier show; with an empty tip the title keeps the text it has.
        result = {};
    }
    if (title && !result.tiptxt.empty()) title->SetText(result.tiptxt);
}

void UI_Update_Force::OpenDownloadPage() const {
    if (!UrlOpener::OpenURL(result.download_url))
        engine::Log::Warning("The download page could not be opened: " + result.download_url);
}

void UI_Update_Force::OnClickEventEntry(engine::SceneObject* clickedObj) {
    if (!clickedObj || clickedObj->Name() != "UpdateBtn") return;
    // The callback holds a Ref and tests it when it runs, as the screen may be gone by then.
    engine::Ref<UI_Update_Force> self(this);
    ClickLine(clickedObj, [self] {
        if (self) self->OpenDownloadPage();
    });
}

void UI_Update_Weak::OnClickEventEntry(engine::SceneObject* clickedObj) {
    if (clickedObj && clickedObj->Name() == "CancelBtn") {
        engine::Ref<UI_Update_Weak> self(this);
        ClickLine(clickedObj, [self] {
            if (!self) return;
            if (UIManager* ui = UIManager::Instance()) ui->CloseUI(self->ScreenName(), true);
        });
        return;
    }
    UI_Update_Force::OnClickEventEntry(clickedObj);
}

}  // namespace orvane::indiegame
