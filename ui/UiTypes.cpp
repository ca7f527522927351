/*
 * Enters the UI's component classes in the type registry, each under a name string, with the
 * members that a template can fill. Register opens a type and the chained Field calls pair a
 * string with a member pointer. Screens also name their base class as second template argument,
 * and a base is registered above the classes that name it. Keep that order when adding a screen.
 */
#include "ui/UiTypes.h"

#include "ui/GirlUIPosUpdate.h"
#include "ui/LineButton.h"
#include "ui/UICompatibility.h"
#include "ui/UIManager.h"
#include "ui/UI_About.h"
#include "ui/UI_BlackBottom.h"
#include "ui/UI_BlackScreen.h"
#include "ui/UI_Chapter.h"
#include "ui/UI_ChatBubbles.h"
#include "ui/UI_LevelMap.h"
#include "ui/UI_Loading.h"
#include "ui/UI_Localization.h"
#include "ui/UI_Logo.h"
#include "ui/UI_Main.h"
#include "ui/UI_MessageBox.h"
#include "ui/UI_Controls.h"
#include "ui/UI_Option.h"
#include "ui/UI_PauseMenu.h"
#include "ui/UI_Restart.h"
#include "ui/UI_StartMenu.h"
#include "ui/UI_Talk.h"
#include "ui/UI_Update.h"

#include "game/RuntimeGlobalValue_C.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace orvane::indiegame {

// The strings are data names, apart from the C++ ones: a renamed member can keep its string here,
// while a changed string no longer matches templates that use the old one.
void RegisterUiTypes() {
    auto& r = engine::TypeRegistry::Instance();
    // Dotted where C++ has "::", so UIBase is registered as "orvane.indiegame.UIBase".
    const std::string ns = "orvane.indiegame.";

    r.Register<UIManager>(ns + "UIManager").Field("UIRoot", &UIManager::UIRoot);
    r.Register<UI_BlackBottom>(ns + "UI_BlackBottom").Field("backSprite", &UI_BlackBottom::backSprite);
    r.Register<UI_Localization>(ns + "UI_Localization");
    r.Register<UICompatibility>(ns + "UICompatibility")
        .Field("applyOnEnable", &UICompatibility::applyOnEnable)
        .Field("compatibleOnEnable", &UICompatibility::compatibleOnEnable);
    r.Register<LineButton>(ns + "LineButton")
        .Field("lineSprite", &LineButton::lineSprite)
        .Field("showLineAtStart", &LineButton::showLineAtStart);
    r.Register<GirlUIPosUpdate>(ns + "GirlUIPosUpdate");

    // Settings common to the screens. The entries below name UIBase, or a class registered on top
    // of it, as their base and do not repeat these four fields.
    r.Register<UIBase>(ns + "UIBase")
        .Field("useBlackBottom", &UIBase::useBlackBottom)
        .Field("blackBottomAlpha", &UIBase::blackBottomAlpha)
        .Field("uiBottom", &UIBase::uiBottom)
        .Field("useLocalization", &UIBase::useLocalization);

    r.Register<UI_MessageBox, UIBase>(ns + "UI_MessageBox")
        .Field("_buttons", &UI_MessageBox::_buttons)
        .Field("messageLabel", &UI_MessageBox::messageLabel)
        .Field("buttonGrid", &UI_MessageBox::buttonGrid);

    // Has no fields of its own and is registered as the base of the next two cards, which each
    // list their own logoLabel. UI_Logo_Sornet is no such card and names UIBase directly.
    r.Register<UI_LogoCard, UIBase>(ns + "UI_LogoCard");
    r.Register<UI_Logo_Warning, UI_LogoCard>(ns + "UI_Logo_Warning").Field("logoLabel", &UI_Logo_Warning::logoLabel);
    r.Register<UI_Logo, UI_LogoCard>(ns + "UI_Logo").Field("logoLabel", &UI_Logo::logoLabel);
    r.Register<UI_Logo_Sornet, UIBase>(ns + "UI_Logo_Sornet")
        .Field("foreground", &UI_Logo_Sornet::foreground)
        .Field("videoTexture", &UI_Logo_Sornet::videoTexture);

    // The order of the objects a template puts in btnList matters, since the screen takes the
    // first one for its continue entry.
    r.Register<UI_StartMenu, UIBase>(ns + "UI_StartMenu")
        .Field("btnList", &UI_StartMenu::btnList)
        .Field("grid", &UI_StartMenu::grid)
        .Field("versionLabel", &UI_StartMenu::versionLabel)
        .Field("popList", &UI_StartMenu::popList)
        .Field("touchPanel", &UI_StartMenu::touchPanel)
        .Field("menuPanel", &UI_StartMenu::menuPanel)
        .Field("girlObj", &UI_StartMenu::girlObj);
    r.Register<UI_LevelMap, UIBase>(ns + "UI_LevelMap")
        .Field("chapterList", &UI_LevelMap::chapterList)
        .Field("levelList", &UI_LevelMap::levelList)
        .Field("title", &UI_LevelMap::title)
        .Field("selectChapter", &UI_LevelMap::selectChapter);
    // A widget member added to a screen needs its line here too, as the registry knows just the
    // fields listed.
    r.Register<UI_Option, UIBase>(ns + "UI_Option")
        .Field("musicToggle", &UI_Option::musicToggle)
        .Field("soundToggle", &UI_Option::soundToggle)
        .Field("musicVolume", &UI_Option::musicVolume)
        .Field("effectsVolume", &UI_Option::effectsVolume)
        .Field("languageValue", &UI_Option::languageValue)
        .Field("fullScreenToggle", &UI_Option::fullScreenToggle)
        .Field("vsyncToggle", &UI_Option::vsyncToggle)
        .Field("frameCapValue", &UI_Option::frameCapValue)
        .Field("subtitlesToggle", &UI_Option::subtitlesToggle)
        .Field("sightToggle", &UI_Option::sightToggle)
        .Field("gentleToggle", &UI_Option::gentleToggle)
        .Field("motionToggle", &UI_Option::motionToggle)
        .Field("colourToggle", &UI_Option::colourToggle);
    r.Register<UI_Controls, UIBase>(ns + "UI_Controls")
        .Field("walkModeValue", &UI_Controls::walkModeValue)
        .Field("deadZone", &UI_Controls::deadZone)
        .Field("message", &UI_Controls::message);
    r.Register<UI_About, UIBase>(ns + "UI_About").Field("content", &UI_About::content);
    r.Register<UI_About_End, UIBase>(ns + "UI_About_End")
        .Field("content", &UI_About_End::content)
        .Field("panel", &UI_About_End::panel);
    // The other public member, result, is left out because OnShow fills it from the show
    // parameter, so it is not template data.
    r.Register<UI_Update_Force, UIBase>(ns + "UI_Update_Force").Field("title", &UI_Update_Force::title);
    // Differs from its base in click handling alone; title is inherited and registered there.
    r.Register<UI_Update_Weak, UI_Update_Force>(ns + "UI_Update_Weak");

    r.Register<UI_Main, UIBase>(ns + "UI_Main")
        .Field("aBtn", &UI_Main::aBtn)
        .Field("joystick", &UI_Main::joystick)
        .Field("pauseBtn", &UI_Main::pauseBtn)
        .Field("touchControlRoot", &UI_Main::touchControlRoot);
    r.Register<UI_PauseMenu, UIBase>(ns + "UI_PauseMenu")
        .Field("btnList", &UI_PauseMenu::btnList)
        .Field("grid", &UI_PauseMenu::grid);
    r.Register<UI_Lose, UIBase>(ns + "UI_Lose").Field("resultLabel", &UI_Lose::resultLabel);
    r.Register<UI_Restart, UIBase>(ns + "UI_Restart");
    // Holds the fields for the black and white variants below, which name UI_Chapter as their base
    // and add none.
    r.Register<UI_Chapter, UIBase>(ns + "UI_Chapter")
        .Field("title1", &UI_Chapter::title1)
        .Field("title2", &UI_Chapter::title2)
        .Field("line", &UI_Chapter::line)
        .Field("bg", &UI_Chapter::bg)
        .Field("panel", &UI_Chapter::panel);
    r.Register<UI_Chapter_Black, UI_Chapter>(ns + "UI_Chapter_Black");
    r.Register<UI_Chapter_White, UI_Chapter>(ns + "UI_Chapter_White");
    r.Register<UI_BlackScreen, UIBase>(ns + "UI_BlackScreen").Field("bg", &UI_BlackScreen::bg);
    r.Register<UI_Loading, UIBase>(ns + "UI_Loading").Field("textLabel", &UI_Loading::textLabel);
    r.Register<UI_ChatBubbles, UIBase>(ns + "UI_ChatBubbles").Field("chatTemplate", &UI_ChatBubbles::chatTemplate);
    // The label is the one member listed: kLargeScale is a constant, and authoredFontSize_ is
    // private and read from the label at run time.
    r.Register<UI_Talk, UIBase>(ns + "UI_Talk").Field("content", &UI_Talk::content);
}

}  // namespace orvane::indiegame
