#include "splash/splash_window.h"

#include "app/util/threads.h"
#include "messages/error_reporter.h"
#include "splash/splash_picture.h"

const char kSplashWindowClass[] = "SplashScreenWindow";

namespace {

// Ties the window to its SplashScreenWindow. WM_NCCREATE brings the pointer given to
// CreateWindowExA; it is stored along with the handle before handleMessage runs, as that uses the
// window member while CreateWindowExA has not returned yet. Messages without a stored pointer get
// default handling. WM_NCDESTROY is the last message, so the link is cut only after it has been
// handled.
LRESULT CALLBACK splashWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* object = static_cast<SplashScreenWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        object->window = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    }
    auto* object = reinterpret_cast<SplashScreenWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!object) return DefWindowProcA(hwnd, message, wParam, lParam);
    LRESULT result = object->handleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        object->window = nullptr;
    }
    return result;
}

// Once per process; registering again is a no-op. Without the class, no window can be created.
void registerSplashClass(bool shadow) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DROPSHADOW | CS_SAVEBITS | CS_DBLCLKS;
    if (!shadow) windowClass.style &= ~CS_DROPSHADOW;
    windowClass.lpfnWndProc = splashWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kSplashWindowClass;
    // Done when the class now exists, or when there was no shadow to leave out of a second
    // attempt.
    if (RegisterClassExA(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS || !shadow) return;
    // Some systems refuse the drop shadow.
    windowClass.style &= ~CS_DROPSHADOW;
    RegisterClassExA(&windowClass);
}

void renderPicture(SplashScreenWindow& window, SplashPicture& picture) {
    UniqueScreenDc screen(GetDC(nullptr));
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a monochrome
    // bitmap, and a bitmap matching it would lose the colours.
    window.splashBitmap.reset(CreateCompatibleBitmap(screen.get(), picture.width(), picture.height()));
    UniqueMemoryDc memoryDc(CreateCompatibleDC(screen.get()));
    if (!memoryDc) return;
    SelectedObject bitmap(memoryDc.get(), window.splashBitmap.get());
    picture.draw(memoryDc.get(), 0, 0, picture.width(), picture.height());
}

}  // namespace

LRESULT SplashScreenWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        UniqueMemoryDc memoryDc(CreateCompatibleDC(dc));
        BITMAP info = {};
        // GetObjectA gives 0 for a missing bitmap, and nothing is copied. BeginPaint and EndPaint
        // still run, since without them Windows would keep sending WM_PAINT.
        if (memoryDc && GetObjectA(splashBitmap.get(), sizeof info, &info)) {
            SelectedObject bitmap(memoryDc.get(), splashBitmap.get());
            BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, memoryDc.get(), 0, 0, SRCCOPY);
        }
        memoryDc.reset();
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, so the class brush does not flash before the bitmap is
        // copied.
        return 1;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

SplashWindow::~SplashWindow() { closeSplashWindow(*this); }

void startSplashWindow(SplashWindow& splash, const std::string& image, bool shadow, const std::string& bytes) {
    splash.image = image;
    splash.picture = bytes;
    splash.shadow = shadow;
    splash.window.reset(new SplashScreenWindow);
    splash.thread.reset(CreateThread(nullptr, 0, splashThreadMain, &splash, 0, &splash.threadId));
}

HWND createSplashWindow(SplashScreenWindow& window, const std::string& fileName, bool shadow,
                        const std::string& bytes) {
    registerSplashClass(shadow);
    SplashPicture picture;
    if (bytes.empty()) picture.loadFile(fileName);
    else picture.loadMemory(bytes.data(), static_cast<DWORD>(bytes.size()));
    renderPicture(window, picture);

    // Centred on the full primary screen; a larger picture overlaps both edges (division toward zero).
    int w = picture.width(), h = picture.height();
    int left = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    return CreateWindowExA(WS_EX_TOOLWINDOW, kSplashWindowClass, nullptr, WS_POPUP, left, top, w, h, nullptr,
                           nullptr, GetModuleHandleA(nullptr), &window);
}

DWORD WINAPI splashThreadMain(void* parameter) {
    SplashWindow& splash = *static_cast<SplashWindow*>(parameter);
    HWND window = createSplashWindow(*splash.window, splash.image, splash.shadow, splash.picture);
    setMessageOwner(window);
    if (window) {
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // Message boxes after this must not name a destroyed owner: Windows would not show them.
    setMessageOwner(nullptr);
    if (window) DestroyWindow(window);
    return 0;
}

void closeSplashWindow(SplashWindow& splash) {
    if (!splash.window) return;
    if (splash.thread) stopThread(splash.thread.get(), splash.threadId);
    splash.thread.reset();
    splash.window.reset();
}
