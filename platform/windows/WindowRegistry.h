// The per-user window registry: stands in for the window functions that the two programs use on
// each other's top-level windows. Every top-level form registers its handle (a positive 32-bit
// number that stays valid while the window lives), title, owning process and visibility in one
// SQLite database per user; window properties live beside them. A message to a window of another
// process travels over that process's local socket (user-only access) and is delivered on its UI
// thread; a message to a window of this process is handled at once. Only the fixed message numbers
// below are carried; nothing received names a path or runs a command.
//
// The database folder is vb::RuntimeFolderPath() ($TONEWRIGHT_WINDOW_REGISTRY in tests, else
// $XDG_RUNTIME_DIR/tonewright-windows, else a folder in the user's own home), opened once as
// vb::OpenRuntimeFolder() does and then reached only as opened, never by its name again. The folder
// must be a real directory of the running user closed to group and others (and $XDG_RUNTIME_DIR the
// user's own); otherwise there is no registry (no window is found, properties and messages fail). An entry whose process has ended is never a
// window: it is not found, has no properties and takes no messages; its entry, its properties and
// its message socket are removed when a window registers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vb {

using HWND = std::int32_t;

// Window messages and position flags the programs send.
inline constexpr std::uint32_t WM_CLOSE = 0x10;
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x18;
inline constexpr std::uint32_t WM_FONTCHANGE = 0x1D;
inline constexpr std::uint32_t WM_NCLBUTTONDOWN = 0xA1;
inline constexpr std::intptr_t HTCAPTION = 2;
inline constexpr HWND HWND_BROADCAST = 0xFFFF;
inline constexpr HWND HWND_TOPMOST = -1;
inline constexpr HWND HWND_NOTOPMOST = -2;
inline constexpr std::uint32_t SWP_NOSIZE = 0x1;
inline constexpr std::uint32_t SWP_NOMOVE = 0x2;
inline constexpr std::uint32_t SWP_SHOWWINDOW = 0x40;

struct POINTAPI {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A polygon region in window pixels, filled by the even-odd rule (ALTERNATE).
struct Region {
    std::vector<POINTAPI> Points;
};
inline constexpr int ALTERNATE = 1;

// What a window of this process does when a message reaches it. Forms implement it.
class WindowTarget {
public:
    virtual ~WindowTarget() = default;
    // WM_CLOSE: a close request (ends the form as its close button would).
    virtual void OnCloseRequest() = 0;
    // WM_SHOWWINDOW: show (true) or hide (false).
    virtual void OnShowRequest(bool show) = 0;
    // SetWindowPos: show when asked, bring to front and activate, set or clear keep-on-top.
    virtual void OnPositionRequest(HWND insertAfter, std::uint32_t flags) = 0;
    // CloseWindow: minimise.
    virtual void OnMinimiseRequest() = 0;
    // WM_NCLBUTTONDOWN with HTCAPTION: let the window manager move the window with the mouse.
    virtual void OnCaptionDrag() = 0;
    // SetWindowRgn: shape the window by a region, or remove the shape (nullptr).
    virtual void OnRegion(const Region* region) = 0;
};

// Registration, for the forms runtime. RegisterWindow gives a new handle (never 0).
HWND RegisterWindow(WindowTarget* target, const std::string& title, bool visible);
void UpdateWindowEntry(HWND hWnd, const std::string& title, bool visible);
void UnregisterWindow(HWND hWnd);

// The live top-level window titled `title` (case-insensitive, hidden windows too), or 0.
// `className` is ignored, as the programs pass none.
HWND FindWindowA(const char* className, const std::string& title);
bool IsWindow(HWND hWnd);
// The title of a live window; the empty text when the handle names none.
std::string GetWindowTextA(HWND hWnd);
bool IsWindowVisible(HWND hWnd);

// Window properties: numbers stored under a name (case-insensitive) on a live window.
bool SetPropA(HWND hWnd, const std::string& name, std::int32_t value);
std::int32_t GetPropA(HWND hWnd, const std::string& name);  // 0 when absent or the window is gone
std::int32_t RemovePropA(HWND hWnd, const std::string& name);

// Sends a message and returns 0 once the window has handled it (a window of another process is
// waited for a few seconds at most). Carried: WM_CLOSE, WM_SHOWWINDOW (wParam 0 hides, else shows),
// WM_NCLBUTTONDOWN/HTCAPTION (own windows only); WM_FONTCHANGE and its broadcast are dropped.
std::intptr_t SendMessageA(HWND hWnd, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam);
bool SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, std::uint32_t flags);
bool CloseWindow(HWND hWnd);
bool ReleaseCapture();
HWND GetDesktopWindow();  // 0: there is no desktop window to own anything

Region CreatePolygonRgn(const POINTAPI* points, int count, int fillMode);
// Applies a region to a window of this process (nullptr removes the shape); false otherwise.
bool SetWindowRgn(HWND hWnd, const Region* region, bool redraw);

}  // namespace vb
