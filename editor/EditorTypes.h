#pragma once
// Registers the level editor's components with the type registry:
//   pellum.levelmaker.LevelMaker, pellum.levelmaker.LevelItem,
//   pellum.levelmaker.DownloadHelper (fields currentScene, localLoad, extName),
//   pellum.levelmaker.LevelEditor, pellum.levelmaker.EditorGizmos, pellum.levelmaker.EditorPanel.
// Calling again is harmless.
namespace pellum::levelmaker {

void RegisterEditorTypes();

}  // namespace pellum::levelmaker
