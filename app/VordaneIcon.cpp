#include "app/VordaneIcon.h"

#include "complex/MathConstants.h"
#include "kit/interface/InterfaceDefs.h"

#include <cmath>
#include <vector>

namespace {

const rgb_color kCard = {0xfa, 0xfa, 0xf5, 255};
const rgb_color kCardEdge = {0x3a, 0x3a, 0x3a, 255};
const rgb_color kGrid = {0xb5, 0xb5, 0xb5, 255};
const rgb_color kAxes = {0x6a, 0x6a, 0x6a, 255};
// #dcdc00 at 85 % over the card, and #ff3030 at 80 % over that.
const rgb_color kSector = {224, 224, 37, 255};
const rgb_color kSectorEdge = {0x5a, 0x5a, 0x00, 255};
const rgb_color kSquare = {249, 83, 46, 255};
const rgb_color kSquareEdge = {0x80, 0x20, 0x20, 255};
const rgb_color kFirstCorner = {0x00, 0x00, 0xff, 255};
const rgb_color kSecondCorner = {0x00, 0xb0, 0x00, 255};

const BPoint kCentre(64, 64);

// Points along the arc of radius `radius` about `centre` from angle `from` to angle `to`
// (radians, counter-clockwise on the screen, whose y axis points down).
void AddArc(std::vector<BPoint>* points, BPoint centre, float radius, double from, double to)
{
    const int steps = 12;
    for (int i = 0; i <= steps; i++) {
        const double angle = from + (to - from) * i / steps;
        points->push_back(BPoint(centre.x + radius * static_cast<float>(std::cos(angle)),
                                 centre.y - radius * static_cast<float>(std::sin(angle))));
    }
}

} // namespace

VordaneIcon::VordaneIcon()
    : BView(BRect(0, 0, kSide - 1, kSide - 1), "icon", B_FOLLOW_NONE, B_WILL_DRAW)
{
    SetViewColor(B_TRANSPARENT_COLOR);
}

void VordaneIcon::Draw(BRect)
{
    // The card: a square from 4 to 124 with corners of radius 16, its edge 3 wide.
    const float inner = 4 + 16;
    const float outer = 124 - 16;
    std::vector<BPoint> card;
    AddArc(&card, BPoint(outer, inner), 16, 0, kHalfPi);
    AddArc(&card, BPoint(inner, inner), 16, kHalfPi, kPi);
    AddArc(&card, BPoint(inner, outer), 16, kPi, kPi + kHalfPi);
    AddArc(&card, BPoint(outer, outer), 16, kPi + kHalfPi, kTwoPi);
    SetHighColor(kCard);
    FillPolygon(card.data(), static_cast<int32>(card.size()));
    SetPenSize(3);
    SetHighColor(kCardEdge);
    StrokePolygon(card.data(), static_cast<int32>(card.size()));

    SetPenSize(1.5f);
    SetHighColor(kGrid);
    for (float radius : {16.0f, 32.0f, 48.0f})
        StrokeEllipse(kCentre, radius, radius);

    SetPenSize(2);
    SetHighColor(kAxes);
    StrokeLine(BPoint(10, 64), BPoint(118, 64));
    StrokeLine(BPoint(64, 10), BPoint(64, 118));

    // The image sector: from the centre out along the real axis, and round by an eighth turn.
    std::vector<BPoint> sector{kCentre};
    AddArc(&sector, kCentre, 44, 0, kPi / 4);
    SetHighColor(kSector);
    FillPolygon(sector.data(), static_cast<int32>(sector.size()));
    SetHighColor(kSectorEdge);
    StrokePolygon(sector.data(), static_cast<int32>(sector.size()));

    const BRect square(74, 38, 93, 57);
    SetHighColor(kSquare);
    FillRect(square);
    SetHighColor(kSquareEdge);
    StrokeRect(square);

    SetHighColor(kFirstCorner);
    FillEllipse(BPoint(108, 64), 4, 4);
    SetHighColor(kSecondCorner);
    FillEllipse(BPoint(95, 33), 4, 4);
}
