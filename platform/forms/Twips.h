// Units and colours of the forms runtime. Forms and most controls are placed in twips, 15 to a
// pixel (96 dots per inch); a form or picture box in pixel scale places its children in pixels.
// Colours are 0xBBGGRR numbers.
#pragma once

#include <cmath>
#include <cstdint>

namespace vb {

inline constexpr int kTwipsPerPixel = 15;

enum ScaleModeConstants : int { vbTwips = 1, vbPixels = 3 };

// Pixel count of a length in twips, to the nearest pixel (halves to even).
inline int TwipsToPixels(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }
inline double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

using OLE_COLOR = std::uint32_t;
inline constexpr OLE_COLOR RGB(int r, int g, int b) {
    return static_cast<OLE_COLOR>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr OLE_COLOR vbBlack = 0x000000;
inline constexpr OLE_COLOR vbWhite = 0xFFFFFF;
inline constexpr OLE_COLOR vbGreen = 0x00FF00;
inline constexpr OLE_COLOR vbButtonFace = 0xC8D0D4;  // the dialog grey of the classic desktop

// Mouse buttons and the Shift mask of mouse and key events.
enum MouseButtonConstants : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftConstants : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Mouse pointers.
enum MousePointerConstants : int { vbDefault = 0, vbArrow = 1, vbHourglass = 11, vbCustom = 99 };

// Form display and window states.
enum FormShowConstants : int { vbModeless = 0, vbModal = 1 };
enum WindowStateConstants : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
enum QueryUnloadConstants : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };

}  // namespace vb
