# game_types registers every class with the type registry; the game binary
# and the content checker both link it.
add_library(game_types STATIC GameTypes.cpp DevKeys.cpp EditorMode.cpp)
target_include_directories(game_types PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(game_types PUBLIC ${QR_ENGINE_LIBS} ${QR_GAME_LIBS} qr_build_settings)

# The executable is "game" (the target is game_bin: "game" is the library
# of the game/ folder).
add_executable(game_bin main.cpp)
target_link_libraries(game_bin PRIVATE game_types)
set_target_properties(game_bin PROPERTIES OUTPUT_NAME game RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
