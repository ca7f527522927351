#pragma once
// One screen, in its JSON template form, drawn by both render tests: labels
// in English, Chinese and Japanese, a half-filled sprite and a button with
// a caption, on a dark full-screen backdrop (1280x720, UI scale 1).
namespace widget_test {

inline constexpr const char* kTestScreen = R"({
  "name": "UI_Test",
  "components": [{"type": "engine.Panel", "depth": 1}],
  "children": [
    {"name": "bg", "components": [{"type": "engine.TextureWidget", "width": 1280, "height": 720,
                                   "color": [0.1, 0.1, 0.2, 1]}]},
    {"name": "title_en", "position": [0, 250, 0],
     "components": [{"type": "engine.Label", "text": "Quiet Rooms", "fontSize": 48}]},
    {"name": "title_zh", "position": [0, 150, 0],
     "components": [{"type": "engine.Label", "text": "简体中文 安静的房间", "fontSize": 40}]},
    {"name": "title_ja", "position": [0, 50, 0],
     "components": [{"type": "engine.Label", "text": "日本語 しずかな部屋", "fontSize": 40}]},
    {"name": "line", "position": [0, -50, 0],
     "components": [{"type": "engine.Sprite", "width": 400, "height": 10, "spriteType": 2,
                     "fillDirection": 0, "fillAmount": 0.5, "color": [1, 0.8, 0, 1]}]},
    {"name": "StartBtn", "position": [0, -200, 0],
     "components": [{"type": "engine.Sprite", "width": 300, "height": 80, "color": [0.2, 0.5, 0.9, 1]},
                    {"type": "engine.Button"}],
     "children": [{"name": "caption", "components": [{"type": "engine.Label", "text": "Start", "fontSize": 32}]}]}
  ]
})";

}  // namespace widget_test
