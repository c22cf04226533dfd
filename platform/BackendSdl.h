// Between the SDL files of the layer only.
#pragma once

struct SDL_Window;

namespace platform_internal {

// The game's window on the desktop backend, or null (headless, or before it is made).
SDL_Window* SdlMainWindow();

}  // namespace platform_internal
