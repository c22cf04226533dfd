// Modal message boxes: SDL's over the game's window, or a line on stderr when headless.
#include <SDL.h>

#include <cstdio>

#include "BackendSdl.h"
#include "PlatformInternal.h"

using namespace platform_internal;

namespace {

MsgBoxResult Answer(MsgBoxKind kind) {
    return kind == MSGBOX_YESNO ? MSGBOX_RESULT_YES : MSGBOX_RESULT_OK;
}

MsgBoxResult WriteToStderr(const std::string& caption, const std::string& text, MsgBoxKind kind) {
    std::fprintf(stderr, "MessageBox [%s]: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return Answer(kind);
}

}  // namespace

MsgBoxResult ShowMessageBox(const char* caption, const char* text, MsgBoxKind kind) {
    const std::string utf8Caption = Cp1252ToUtf8(caption ? caption : "");
    const std::string utf8Text = Cp1252ToUtf8(text ? text : "");
    // Before the desktop is up (or off the main thread) there is no SDL to ask.
    if (IsHeadless() || !CurrentBackend() || !IsMainThread()) return WriteToStderr(utf8Caption, utf8Text, kind);

    const SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MSGBOX_RESULT_OK, "OK"},
    };
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MSGBOX_RESULT_YES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MSGBOX_RESULT_NO, "No"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SdlMainWindow();
    box.title = utf8Caption.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = kind == MSGBOX_YESNO ? 2 : 1;
    box.buttons = kind == MSGBOX_YESNO ? yesNoButtons : okButtons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return WriteToStderr(utf8Caption, utf8Text, kind);
    if (pressed == MSGBOX_RESULT_YES) return MSGBOX_RESULT_YES;
    if (pressed == MSGBOX_RESULT_NO) return MSGBOX_RESULT_NO;
    // Closed without a button: the safe answer is "no" to a question.
    return kind == MSGBOX_YESNO ? MSGBOX_RESULT_NO : MSGBOX_RESULT_OK;
}
