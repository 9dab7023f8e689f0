#pragma once
// Colours as the screens name them: a TColor is either an RGB value stored as $00BBGGRR, or a
// system colour role ($FF0000nn) that follows the desktop's palette. Roles are kept as roles,
// so a control painted with clMenu still says clMenu even where menu and button face look alike.
#include <QColor>
#include <cstdint>

namespace zorva::ui {

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clSystemColor = TColor(0xFF000000);
inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clDefault = TColor(0x20000000);

// The RGB value a colour paints with.
QColor toQColor(TColor color);
// An RGB colour as a TColor value.
TColor fromQColor(const QColor& color);
inline constexpr TColor RGB(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

} // namespace zorva::ui
