// The shapes the wrapper draws on a sheet.
#include "clsExcel.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using platform::excel::Shape;
using platform::excel::Sheet;

namespace {

double NormalAngle(double degrees) {
    const double turned = std::fmod(degrees, 360.0);
    return turned < 0 ? turned + 360 : turned;
}

// The box of a shape drawn from one corner to the other, either way round.
Shape Spanning(Shape::Kind kind, double beginX, double beginY, double endX, double endY, double weight) {
    Shape shape;
    shape.kind = kind;
    shape.left = std::min(beginX, endX);
    shape.top = std::min(beginY, endY);
    shape.width = std::abs(endX - beginX);
    shape.height = std::abs(endY - beginY);
    shape.flipH = endX < beginX;
    shape.flipV = endY < beginY;
    shape.lineWeight = weight;
    return shape;
}

} // namespace

long clsExcel::AddShape(long sheet, Shape shape, bool toBack) {
    Sheet* s = SheetAt(sheet);
    if (!s)
        return 0;
    mChanged = true;
    if (toBack) {
        s->shapes.insert(s->shapes.begin(), std::move(shape));
        return 1;
    }
    s->shapes.push_back(std::move(shape));
    return long(s->shapes.size());
}

Shape* clsExcel::ShapeAt(long sheet, long number) {
    Sheet* s = SheetAt(sheet);
    return s && number >= 1 && number <= long(s->shapes.size()) ? &s->shapes[size_t(number - 1)] : nullptr;
}


long clsExcel::AddLine(long sheet, double beginX, double beginY, double endX, double endY) {
    return AddShape(sheet, Spanning(Shape::Kind::Line, beginX, beginY, endX, endY, 1.2));
}

long clsExcel::AddLightLine(long sheet, double beginX, double beginY, double endX, double endY) {
    return AddShape(sheet, Spanning(Shape::Kind::Line, beginX, beginY, endX, endY, 0.75));
}

long clsExcel::AddRectangle(long sheet, double beginX, double beginY, double endX, double endY) {
    return AddShape(sheet, Spanning(Shape::Kind::Rectangle, beginX, beginY, endX, endY, 1.2));
}

long clsExcel::AddEllipse(long sheet, double beginX, double beginY, double endX, double endY) {
    return AddShape(sheet, Spanning(Shape::Kind::Ellipse, beginX, beginY, endX, endY, 1.2));
}

long clsExcel::AddArc(long sheet, double leftRect, double topRect, double rightRect, double bottomRect, double xStart,
                      double yStart, double xEnd, double yEnd) {
    // The points tell which quarter of the rectangle's ellipse to draw: one
    // further apart across than down makes the arc over the top, else the
    // arc down the side.
    Shape arc;
    arc.kind = Shape::Kind::Arc;
    arc.width = std::abs(rightRect - leftRect) / 2;
    arc.height = std::abs(bottomRect - topRect) / 2;
    arc.left = (leftRect + rightRect - 2) / 2;
    arc.lineWeight = 1.2;
    arc.adjustments = {NormalAngle(-90), NormalAngle(0)}; // the arc shape's own start and end
    if (std::abs(yStart - yEnd) < std::abs(xStart - xEnd)) {
        arc.top = topRect;
        arc.adjustments[0] = NormalAngle(180);
        arc.flipV = xStart < xEnd;
    } else {
        arc.top = topRect - 1;
        arc.adjustments[1] = NormalAngle(-90);
        if (yStart < yEnd) {
            arc.flipH = true;
            arc.left -= std::abs(rightRect - leftRect) / 2;
        }
    }
    return AddShape(sheet, std::move(arc));
}

long clsExcel::AddText(long sheet, double beginX, double beginY, const QString& text) {
    Shape box;
    box.kind = Shape::Kind::TextBox;
    box.left = beginX;
    box.top = beginY;
    box.text = text;
    box.fontSize = 9;
    // The box takes the size of its text: wide characters a full size wide,
    // others a little over half, inside the box's inner margins.
    constexpr double kSideInset = 7.2, kEndInset = 3.6, kLineSpacing = 1.2;
    const QStringList lines = text.split(QLatin1Char('\n'));
    double widest = 0;
    for (const QString& line : lines) {
        double width = 0;
        for (QChar c : line)
            width += box.fontSize * (c.unicode() >= 0x2E80 ? 1.0 : 0.55);
        widest = std::max(widest, width);
    }
    box.width = widest + 2 * kSideInset;
    box.height = double(lines.size()) * box.fontSize * kLineSpacing + 2 * kEndInset;
    box.fontColor = platform::excel::PaletteColor(5);
    box.fillColor = 0xFFFFFF;
    box.fillTransparency = 0.5;
    box.lineVisible = false;
    return AddShape(sheet, std::move(box), true);
}
