# The executable is "game" (the target is game_bin: "game" is the library
# of the game/ folder).
add_executable(game_bin main.cpp GameTypes.cpp)
target_link_libraries(game_bin PRIVATE ${QR_ENGINE_LIBS} ${QR_GAME_LIBS} qr_build_settings)
set_target_properties(game_bin PROPERTIES OUTPUT_NAME game RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
