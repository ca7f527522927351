# Libraries each benchmark program links, by program name.
set(QR_BENCH_DEPS_bench_core engine_core)
set(QR_BENCH_DEPS_bench_math engine_math)
set(QR_BENCH_DEPS_bench_gamedata game levelmaker engine_codec engine_core)
set(QR_BENCH_DEPS_bench_framework framework)
set(QR_BENCH_DEPS_bench_widgets engine_widgets)
set(QR_BENCH_DEPS_bench_tween engine_tween engine_animation engine_core)
set(QR_BENCH_DEPS_bench_render engine_render SDL2 epoxy)
set(QR_BENCH_DEPS_bench_physics engine_physics)
set(QR_BENCH_DEPS_bench_navigation engine_navigation)
set(QR_BENCH_DEPS_bench_assets assets framework engine_core)
set(QR_BENCH_DEPS_bench_game game_types)
set(QR_BENCH_DEPS_bench_enemies controls_enemies controls_points characters_camera effects characters ui platform
    storymaker game framework engine_physics engine_navigation engine_animation engine_render engine_widgets
    engine_resources)
set(QR_BENCH_DEPS_bench_story storymaker engine_animation engine_render engine_resources engine_core)
set(QR_BENCH_DEPS_bench_scenes game_types engine_render SDL2 epoxy)
