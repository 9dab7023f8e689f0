#include "Colors.h"

namespace zorva::ui {
namespace {

// The classic desktop palette: what the system roles paint with on the machines the screens
// were drawn for.
QColor systemColor(int index)
{
    switch (index) {
    case 4: return QColor(0xF0, 0xF0, 0xF0);   // menu
    case 5: return Qt::white;                   // window
    case 8: return Qt::black;                   // window text
    case 11: return QColor(0xF4, 0xF7, 0xFC);  // inactive border
    case 13: return QColor(0x00, 0x78, 0xD7);  // highlight
    case 14: return Qt::white;                  // highlight text
    case 15: return QColor(0xF0, 0xF0, 0xF0);  // button face
    case 17: return QColor(0x6D, 0x6D, 0x6D);  // grey text
    case 24: return QColor(0xFF, 0xFF, 0xE1);  // tool-tip background
    default: return QColor(0xC8, 0xC8, 0xC8);
    }
}

} // namespace

QColor toQColor(TColor color)
{
    if (color == clDefault)
        return systemColor(5);
    if ((color & clSystemColor) == clSystemColor)
        return systemColor(color & 0xFF);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor fromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace zorva::ui
