#include "ui/UiLinks.h"

#include "assets/AudioAssetManager.h"
#include "game/RuntimeGlobalValue_C.h"

#include "engine/codec/Json.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

#include <typeinfo>

namespace orvane::indiegame {

namespace {

engine::Component* BlurEffect() { return pellum::common::RuntimeGlobalValue_C::BlurBox.Get(); }

const engine::FieldInfo* BlurField(engine::Component* c) {
    // Looks up the object's runtime class, not Component. This dereferences c, so callers test it
    // for null first.
    const engine::TypeInfo* t = engine::FindTypeInfo(typeid(*c));
    return t ? t->FindField("BlurSize") : nullptr;
}

}  // namespace

void UiAudio::SetScale(float scale, bool exceptBackground) {
    if (installed_) return installed_->SetScale(scale, exceptBackground);
    if (AudioAssetManager* audio = AudioAssetManager::Instance()) audio->SetScale(scale, exceptBackground);
}

void UiAudio::PauseBackground(bool paused) {
    if (installed_) return installed_->PauseBackground(paused);
    if (AudioAssetManager* audio = AudioAssetManager::Instance()) audio->SetPauseBackground(paused);
}

bool UiAudio::IsPlayBackground() {
    if (installed_) return installed_->IsPlayBackground();
    AudioAssetManager* audio = AudioAssetManager::Instance();
    return audio && audio->IsPlayBackground();
}

void UiBlur::Enable(bool enabled) {
    if (engine::Component* c = BlurEffect()) c->SetEnabled(enabled);
}

void UiBlur::SetSize(float size) {
    engine::Component* c = BlurEffect();
    if (!c) return;
    // Named from the codec's side: read takes JSON into the component, write in Size() gives its
    // value back as JSON.
    if (const engine::FieldInfo* f = BlurField(c)) f->read(c, engine::JsonValue(size), {});
}

float UiBlur::Size() {
    engine::Component* c = BlurEffect();
    if (!c) return 0.f;
    const engine::FieldInfo* f = BlurField(c);
    if (!f) return 0.f;
    engine::JsonValue v = f->write(c, {});
    return v.IsNumber() ? static_cast<float>(v.AsNumber()) : 0.f;
}

engine::Tween UiBlur::FadeIn(float to, float seconds) {
    engine::Component* c = BlurEffect();
    if (!c) return {};
    Enable(true);
    // Set before the tween is made, so the fade starts from 0 and not from a strength left by an
    // earlier blur.
    SetSize(0.f);
    return engine::Tweens::To<float>([] { return Size(); }, [](float v) { SetSize(v); }, to, seconds)
        .SetUpdate(true)
        .SetTarget(c);
}

}  // namespace orvane::indiegame
