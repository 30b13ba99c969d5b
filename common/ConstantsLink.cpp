/*
 * Turns the domain's corners and grid spacing into fixed-width text and writes it into the string
 * views of another window. The text functions need neither window nor lock. ShowCorners and
 * ShowGrid pass their results to Put while they hold that window's lock, and Watch replaces the
 * stored messenger under the same lock. OpenFormulaDialog takes no lock and only forwards its
 * target to a callback.
 */
#include "common/ConstantsLink.h"

#include "core/DomainShape.h"

#include "kit/app/Looper.h"
#include "kit/app/Messenger.h"
#include "kit/interface/StringView.h"

#include <cstdio>

namespace {

// Each part is rounded to floats first, as the domain's units are everywhere it is shown.
std::string CornerText(double re, double im)
{
    const float x = static_cast<float>(re);
    float y = static_cast<float>(im);
    char sign = '+';
    // The sign is printed apart from the magnitude, so 1.5 and -2 give "  1.5000 -  2.0000 i"
    // rather than "+ -2.0000".
    if (y < 0) {
        sign = '-';
        y = -y;
    }
    char text[128];
    snprintf(text, sizeof text, "%8.4f %c%8.4f i", x, sign, y);
    return text;
}

std::string Figure(const char* format, float value)
{
    char text[64];
    snprintf(text, sizeof text, format, value);
    return text;
}

// A missing view is passed over, so ShowCorners and ShowGrid return true once they got the lock,
// even if a view was null.
void Put(BStringView* view, const std::string& text)
{
    if (view != nullptr)
        view->SetText(text.c_str());
}

} // namespace

std::string ConstantsLink::TopLeftText(const DomainShape& shape)
{
    return CornerText(shape.edges.left, shape.edges.top);
}

std::string ConstantsLink::BottomRightText(const DomainShape& shape)
{
    return CornerText(shape.edges.right, shape.edges.bottom);
}

std::string ConstantsLink::GridSizeText(float units)
{
    return Figure("%8.4f", units);
}

std::string ConstantsLink::GridPixelsText(float pixels)
{
    return Figure("%8.2f", pixels);
}

bool ConstantsLink::ShowCorners(const DomainShape& shape) const
{
    if (fParts.window == nullptr || !fParts.window->Lock())
        return false;
    Put(fParts.topLeft, TopLeftText(shape));
    Put(fParts.bottomRight, BottomRightText(shape));
    fParts.window->Unlock();
    return true;
}

bool ConstantsLink::ShowGrid(double gridPixels, double pixelsPerUnit) const
{
    if (fParts.window == nullptr || !fParts.window->Lock())
        return false;
    Put(fParts.gridPixels, GridPixelsText(static_cast<float>(gridPixels)));
    // The division is done in double and only the quotient is rounded: 50 pixels at 100 per unit
    // show as "  0.5000".
    Put(fParts.gridSize, GridSizeText(static_cast<float>(gridPixels / pixelsPerUnit)));
    fParts.window->Unlock();
    return true;
}

bool ConstantsLink::Watch(const BMessenger& watcher) const
{
    // Both pointers are tested before Lock, so no early return leaves the window locked.
    if (fParts.window == nullptr || fParts.watcher == nullptr || !fParts.window->Lock())
        return false;
    *fParts.watcher = watcher;
    fParts.window->Unlock();
    return true;
}

void ConstantsLink::OpenFormulaDialog(BLooper* target) const
{
    if (fParts.openFormula != nullptr)
        fParts.openFormula(target);
}
