// The desktop backend: one SDL window showing the 800x600 picture scaled to the screen, and
// SDL's events turned into our messages. SDL is only touched from the main thread.
#include "BackendSdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "PlatformInternal.h"
#include "Surface.h"

namespace platform_internal {
namespace {

// Input flows from SDL's queue through Pump and Translate into pending_, and PollEvent hands it
// out one event at a time, pumping again only when pending_ is empty. Typed text joins the
// key-down at the back of pending_ while textTarget_ is set, and otherwise becomes MSG_CHAR
// messages. Output goes the other way: Present copies a 16-bit picture into a streaming texture
// and draws that. MakeSdlBackend starts SDL's video before it makes the object, and the destructor
// stops it again.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// A copy of the backend's window_ for SdlMainWindow. It is set only once the renderer and texture
// exist, so a window that is half made is not handed out.
SDL_Window* gWindow = nullptr;

uint32_t KeyFromSdl(SDL_Keycode code) {
    // SDL names letter keys by their lower-case character, so SDLK_c becomes 'C' whether or not
    // Shift is held.
    if (code >= SDLK_a && code <= SDLK_z) return uint32_t('A' + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return uint32_t(code);
    if (code >= SDLK_F1 && code <= SDLK_F12) return KEY_F1 + uint32_t(code - SDLK_F1);
    switch (code) {
        case SDLK_BACKSPACE:
            return KEY_BACKSPACE;
        case SDLK_TAB:
            return KEY_TAB;
        case SDLK_RETURN:
            return KEY_RETURN;
        case SDLK_ESCAPE:
            return KEY_ESCAPE;
        case SDLK_SPACE:
            return KEY_SPACE;
        case SDLK_LEFT:
            return KEY_LEFT;
        case SDLK_UP:
            return KEY_UP;
        case SDLK_RIGHT:
            return KEY_RIGHT;
        case SDLK_DOWN:
            return KEY_DOWN;
        case SDLK_HOME:
            return KEY_HOME;
        case SDLK_END:
            return KEY_END;
        case SDLK_PAGEUP:
            return KEY_PAGEUP;
        case SDLK_PAGEDOWN:
            return KEY_PAGEDOWN;
        case SDLK_INSERT:
            return KEY_INSERT;
        case SDLK_DELETE:
            return KEY_DELETE;
        case SDLK_KP_PLUS:
            return KEY_KP_PLUS;
        case SDLK_KP_MINUS:
            return KEY_KP_MINUS;
        case SDLK_KP_ENTER:
            return KEY_KP_ENTER;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KEY_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KEY_CTRL;
        case SDLK_LALT:
        case SDLK_RALT:
            return KEY_ALT;
        // The other printing keys are their unshifted character, as SDL's key codes are.
        case SDLK_QUOTE:
        case SDLK_COMMA:
        case SDLK_MINUS:
        case SDLK_PERIOD:
        case SDLK_SLASH:
        case SDLK_SEMICOLON:
        case SDLK_EQUALS:
        case SDLK_LEFTBRACKET:
        case SDLK_BACKSLASH:
        case SDLK_RIGHTBRACKET:
        case SDLK_BACKQUOTE:
            return uint32_t(code);
        default:
            // Zero means the key has no code here, and Translate then drops both its press and its
            // release.
            return 0;
    }
}

uint32_t ModsFromSdl(Uint16 mod) {
    uint32_t mods = 0;
    if (mod & KMOD_SHIFT) mods |= KEYMOD_SHIFT;
    if (mod & KMOD_CTRL) mods |= KEYMOD_CTRL;
    if (mod & KMOD_ALT) mods |= KEYMOD_ALT;
    return mods;
}

// The limit itself is excluded: with 800, -5 becomes 0 and 812 becomes 799, so a position outside
// the picture lands on its nearest edge pixel.
int16_t Clamp(int v, int limit) {
    return int16_t(std::clamp(v, 0, limit - 1));
}

class SdlBackend final : public Backend {
public:
    // The window, renderer and texture must go while the video subsystem is still running. The
    // quit pairs with SDL_InitSubSystem in MakeSdlBackend.
    ~SdlBackend() override {
        DestroyWindow();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Each step that fails leaves through Fail, which tears down what was already made, so window_
    // is null again and a later call can start afresh. A call while a window exists is refused and
    // leaves that window alone.
    bool CreateWindow(const char* title) override {
        if (window_) return false;
        const bool windowed = GetPlatformOptions().windowed;
        const Uint32 flags = windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP;
        const std::string utf8Title = Cp1252ToUtf8(title);
        window_ = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                   kScreenHeight, flags);
        if (!window_) return Fail("SDL_CreateWindow");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Without an accelerated renderer the picture is drawn in software, this time without
        // asking for vsync.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return Fail("SDL_CreateRenderer");
        // Mouse events then arrive in 800x600 screen pixels, whatever the window's size.
        SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                     kScreenHeight);
        if (!texture_) return Fail("SDL_CreateTexture");
        gWindow = window_;
        // SDL sends SDL_TEXTINPUT only while text input is on, and TranslateText depends on those
        // events.
        SDL_StartTextInput();
        Repaint();
        return true;
    }

    void DestroyWindow() override {
        // The order matters: destroying a renderer also frees its textures, so the texture has to
        // go before it. The null checks let this run on a partly made window or a second time.
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        gWindow = nullptr;
        pending_.clear();
    }

    void RaiseWindow() override {
        if (!window_) return;
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }

    bool PollEvent(InputEvent& out) override {
        if (pending_.empty()) Pump();
        if (pending_.empty()) return false;
        out = std::move(pending_.front());
        pending_.pop_front();
        return true;
    }

    void WaitForInput(uint32_t maxMs) override {
        // The null pointer leaves the event in SDL's queue for the next Pump. Events already in
        // pending_ mean no wait at all, and a request for 5000 ms returns after 1000 at the
        // latest.
        if (pending_.empty()) SDL_WaitEventTimeout(nullptr, int(std::min<uint32_t>(maxMs, 1000)));
    }

    void Present(const uint16_t* pixels, int32_t pitch) override {
        if (!renderer_) return;
        // The pitch is in bytes, not pixels. Null pixels skip both the upload and the copy, which
        // leaves a black frame.
        if (pixels) SDL_UpdateTexture(texture_, nullptr, pixels, pitch);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // Clearing also blackens the bars left beside the picture when the window is not 4:3.
        SDL_RenderClear(renderer_);
        if (pixels) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void ShowCursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

private:
    // SDL's error text is read before DestroyWindow, whose own SDL calls could replace it. The
    // result is always false, so a caller can return it directly.
    bool Fail(const char* what) {
        SDL_Log("%s failed: %s", what, SDL_GetError());
        DestroyWindow();
        return false;
    }

    void Repaint() {
        if (HasDisplay())
            PresentFront();
        else
            Present(nullptr, 0);
    }

    // Each new event ends the claim of an earlier key-down to text. Translate therefore sets
    // textTarget_ after pushing the key-down, since setting it first would be undone here.
    void Push(uint32_t type, uint32_t wParam = 0, uint32_t lParam = 0, int16_t x = 0, int16_t y = 0) {
        InputEvent event;
        event.msg.type = type;
        event.msg.wParam = wParam;
        event.msg.lParam = lParam;
        event.msg.x = x;
        event.msg.y = y;
        pending_.push_back(std::move(event));
        textTarget_ = false;
    }

    // All the events there are now, so that the text SDL sends after a key-down joins that key.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e);
    }

    void Translate(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                Push(MSG_CLOSE);
                break;  // a signal, or the session ending
            case SDL_WINDOWEVENT:
                TranslateWindowEvent(e.window);
                break;
            case SDL_MOUSEMOTION:
                Push(MSG_MOUSEMOVE, 0, 0, Clamp(e.motion.x, kScreenWidth), Clamp(e.motion.y, kScreenHeight));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // The type stays 0 for buttons other than left and right, and those are ignored.
                uint32_t type = 0;
                if (e.button.button == SDL_BUTTON_LEFT) type = down ? MSG_LBUTTONDOWN : MSG_LBUTTONUP;
                if (e.button.button == SDL_BUTTON_RIGHT) type = down ? MSG_RBUTTONDOWN : MSG_RBUTTONUP;
                if (type) Push(type, 0, 0, Clamp(e.button.x, kScreenWidth), Clamp(e.button.y, kScreenHeight));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const uint32_t key = KeyFromSdl(e.key.keysym.sym);
                if (key == 0) break;
                uint32_t mods = ModsFromSdl(e.key.keysym.mod);
                if (e.type == SDL_KEYDOWN && e.key.repeat) mods |= KEYMOD_REPEAT;
                Push(e.type == SDL_KEYDOWN ? MSG_KEYDOWN : MSG_KEYUP, key, mods);
                // AltGr (right Alt) types characters on many layouts; Ctrl or left Alt make a command.
                if (e.type == SDL_KEYDOWN && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_LALT))) textTarget_ = true;
                break;
            }
            case SDL_TEXTINPUT:
                TranslateText(e.text.text);
                break;
            default:
                break;
        }
    }

    void TranslateText(const char* utf8) {
        std::string chars;
        // Control characters are dropped, so Tab or Backspace arrives only as a key. The cast
        // matters where char is signed: 0xE9 would otherwise be negative and fail the comparison
        // with 0x20.
        for (char c : Utf8ToCp1252(utf8))
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) chars += c;
        if (chars.empty()) return;
        // Pressing A gives a key-down and then the text "a", which leave here as one event with
        // key 'A' and chars "a". The checks on the queue matter because the key-down may already
        // have been handed out by PollEvent.
        if (textTarget_ && !pending_.empty() && pending_.back().msg.type == MSG_KEYDOWN) {
            pending_.back().chars += chars;
            return;
        }
        // Text without its key (an input method, or a key we have no code for) is typed as is.
        for (unsigned char c : chars) Push(MSG_CHAR, c);
    }

    void TranslateWindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Push(MSG_ACTIVATE, 1);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Push(MSG_ACTIVATE, 0);
                break;
            // The window stays open until DestroyWindow. As the quit hint is turned off in
            // MakeSdlBackend, SDL adds no SDL_QUIT for the last window, and one close request
            // gives one MSG_CLOSE.
            case SDL_WINDOWEVENT_CLOSE:
                Push(MSG_CLOSE);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The window is redrawn at once, without waiting for MSG_PAINT to be read from the
                // queue.
                Repaint();
                Push(MSG_PAINT);
                break;
            default:
                break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::deque<InputEvent> pending_;
    bool textTarget_ = false;  // the last event pending is a key-down that may still get text
};

const char kNoDisplay[] = "no display to open a window on; run headless with --headless (or KELVORN_VIDEO=headless)";

}  // namespace

// The backend keeps ownership, and the pointer is dead after DestroyWindow, so it should be
// fetched again rather than stored.
SDL_Window* SdlMainWindow() {
    return gWindow;
}

std::unique_ptr<Backend> MakeSdlBackend(const PlatformOptions&, std::string& error) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset, and one usable name is enough. The check comes before SDL
    // starts, so SDL gets no chance to settle on a driver that needs neither.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        error = kNoDisplay;
        return nullptr;
    }
    // Closing the window is the game's own decision (it may ask first): only report it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that gives the window focus is then also delivered as a button press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A texture takes its scaling filter from this hint when it is created, so it has to be set
    // before CreateWindow.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = kNoDisplay;
        return nullptr;
    }
    return std::make_unique<SdlBackend>();
}

}  // namespace platform_internal
