/*
 * Puts the editor's component types into the shared type registry under full dotted names, so that
 * code holding only such a name can reach the type and its listed fields.
 */
#include "editor/EditorTypes.h"

#include "editor/DownloadHelper.h"
#include "editor/EditorGizmos.h"
#include "editor/EditorPanel.h"
#include "editor/LevelEditor.h"
#include "editor/LevelItem.h"
#include "editor/LevelMaker.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace pellum::levelmaker {

void RegisterEditorTypes() {
    auto& r = engine::TypeRegistry::Instance();
    // Field pairs a text name with a member pointer. Renaming a member leaves the registered name
    // as it was until the string is changed too.
    r.Register<LevelMaker>("pellum.levelmaker.LevelMaker")
        .Field("recentFiles", &LevelMaker::recentFiles)
        .Field("recentFileId", &LevelMaker::recentFileId)
        .Field("configFileName", &LevelMaker::configFileName)
        .Field("multiSelectFlag", &LevelMaker::multiSelectFlag);
    r.Register<LevelItem>("pellum.levelmaker.LevelItem")
        .Field("enableCollider", &LevelItem::enableCollider)
        .Field("enableMove", &LevelItem::enableMove)
        .Field("enableCamera", &LevelItem::enableCamera)
        .Field("enableDrawLine", &LevelItem::enableDrawLine);
    r.Register<DownloadHelper>("pellum.levelmaker.DownloadHelper")
        .Field("currentScene", &DownloadHelper::currentScene)
        .Field("localLoad", &DownloadHelper::localLoad)
        .Field("extName", &DownloadHelper::extName);
    // These three go in by name alone: values such as the editor's level or filePath are not
    // registered as fields.
    r.Register<LevelEditor>("pellum.levelmaker.LevelEditor");
    r.Register<EditorGizmos>("pellum.levelmaker.EditorGizmos");
    r.Register<EditorPanel>("pellum.levelmaker.EditorPanel");
}

}  // namespace pellum::levelmaker
