#pragma once
// The drawable area in pixels (high-DPI aware: real pixels, not window
// points). Follows the window; 1280 x 720 by default without one.
namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static bool FullScreen();
    // Asks the window to switch; takes effect within the frame.
    static void SetFullScreen(bool fullScreen);
    // Set by the render backend when the size changes.
    static void SetSize(int width, int height, float dpi);
};

}  // namespace engine
