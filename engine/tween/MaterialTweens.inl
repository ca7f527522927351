// Material tween templates of Tweens.h (included from there).
#pragma once

namespace engine {

template <class M>
Tween Tweens::MaterialColor(const std::shared_ptr<M>& material, const std::string& property, Color to,
                            float duration) {
    if (!material) return {};
    M* m = material.get();  // used only while the weak target lives
    Tween t = To<Color>([m, property] { return m->GetColor(property); },
                        [m, property](Color c) { m->SetColor(property, c); }, to, duration);
    t.SetTarget(material);
    tween_detail::MarkKind(t, TweenKind::Material);
    return t;
}

template <class M>
Tween Tweens::MaterialFade(const std::shared_ptr<M>& material, const std::string& property, float alpha,
                           float duration) {
    if (!material) return {};
    M* m = material.get();
    Tween t = To<float>([m, property] { return m->GetColor(property).a; },
                        [m, property](float a) {
                            Color c = m->GetColor(property);
                            c.a = a;
                            m->SetColor(property, c);
                        },
                        alpha, duration);
    t.SetTarget(material);
    tween_detail::MarkKind(t, TweenKind::Material);
    return t;
}

template <class M>
Tween Tweens::MaterialFloat(const std::shared_ptr<M>& material, const std::string& property, float to,
                            float duration) {
    if (!material) return {};
    M* m = material.get();
    Tween t = To<float>([m, property] { return m->GetFloat(property); },
                        [m, property](float v) { m->SetFloat(property, v); }, to, duration);
    t.SetTarget(material);
    tween_detail::MarkKind(t, TweenKind::Material);
    return t;
}

template <class M>
Tween Tweens::MaterialOffset(const std::shared_ptr<M>& material, const std::string& property, Vector2 to,
                             float duration) {
    if (!material) return {};
    M* m = material.get();
    Tween t = To<Vector2>([m, property] { return m->GetTextureOffset(property); },
                          [m, property](Vector2 v) { m->SetTextureOffset(property, v); }, to, duration);
    t.SetTarget(material);
    tween_detail::MarkKind(t, TweenKind::Material);
    return t;
}

}  // namespace engine
