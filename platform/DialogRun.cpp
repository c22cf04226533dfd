// The modal loop of a dialog: the screen kept and put back, the dialog drawn over it whenever it
// changed, and the window's messages fed to it until it closes.
#include "DialogInternal.h"

using namespace platform_internal;

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kDialogFontHeight = 12;

// Both flip buffers as they were when the dialog opened. The dialog is composed over the picture
// that was showing and flipped in; at the end both buffers get their old pixels back, so the
// game's own record of what each buffer holds stays true.
class KeptScreen {
public:
    KeptScreen() {
        if (!HasDisplay() || !CreateDisplay(&front_, &back_)) return;
        savedFront_ = CreateSurface(kScreenWidth, kScreenHeight);
        savedBack_ = CreateSurface(kScreenWidth, kScreenHeight);
        if (!savedFront_ || !savedBack_ || BltFast(savedFront_, 0, 0, front_, nullptr, BLT_WAIT) != SurfResult::Ok ||
            BltFast(savedBack_, 0, 0, back_, nullptr, BLT_WAIT) != SurfResult::Ok) {
            Release();
        }
    }
    ~KeptScreen() {
        if (savedFront_) {
            BltFast(front_, 0, 0, savedFront_, nullptr, BLT_WAIT);
            BltFast(back_, 0, 0, savedBack_, nullptr, BLT_WAIT);
            PresentFront();
        }
        Release();
    }
    KeptScreen(const KeptScreen&) = delete;
    KeptScreen& operator=(const KeptScreen&) = delete;

    void Show(const Dialog& dialog) {
        if (!savedFront_) return;
        if (BltFast(back_, 0, 0, savedFront_, nullptr, BLT_WAIT) != SurfResult::Ok) return;
        DrawDialog(dialog, back_);
        FlipDisplay(BLT_WAIT);
    }

private:
    void Release() {
        ReleaseSurface(savedFront_);
        ReleaseSurface(savedBack_);
        savedFront_ = savedBack_ = nullptr;
    }

    Surface* front_ = nullptr;
    Surface* back_ = nullptr;
    Surface* savedFront_ = nullptr;
    Surface* savedBack_ = nullptr;
};

void TakeMessage(Dialog& dialog, const Msg& msg) {
    switch (msg.type) {
        case MSG_QUIT:
        case MSG_CLOSE:
            // The window is going: the dialog gives way, and the loop that owns the window still
            // has to hear of it.
            PostMsg(msg);
            CloseDialog(&dialog, kDialogCancel);
            return;
        case MSG_TIMER:
        case MSG_ACTIVATE:
            DispatchMsg(msg);
            return;
        case MSG_PAINT:
            dialog.dirty = true;
            return;
        case MSG_KEYDOWN:
            TranslateMsg(msg);
            HandleDialogMessage(dialog, msg);
            return;
        default:
            HandleDialogMessage(dialog, msg);
            return;
    }
}

}  // namespace

int32_t RunModalDialog(const DialogTemplate& dialogTemplate, DialogProc proc, void* context) {
    Dialog dialog;
    if (!LayOutDialog(dialogTemplate, dialog)) return -1;
    dialog.proc = proc;
    dialog.context = context;
    dialog.font = CreateGameFont(kDialogFontHeight, false);
    dialog.focus = NextTabStop(dialog, -1, false);
    KeptScreen screen;
    NotifyDialog(dialog, DialogEventKind::Init, 0, NOTIFY_CLICKED);
    for (DialogControl& control : dialog.controls) {
        if (control.kind == ControlKind::Edit) ScrollEditToCaret(control, dialog.font);
    }
    while (dialog.running) {
        if (dialog.dirty) {
            screen.Show(dialog);
            dialog.dirty = false;
        }
        Msg msg;
        WaitMsg(msg);
        TakeMessage(dialog, msg);
    }
    ReleaseGameFont(dialog.font);
    return dialog.result;
}
