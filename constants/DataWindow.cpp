/*
 * Holds the constants and carries changes to the views and windows that depend on them. A field's
 * Enter writes into the evaluator, then calls DrawConstants to rewrite the fields and
 * ConstantsEntered to post to the watcher. The grid figures come in from other threads, which hold
 * this window's lock while the read-outs are set.
 */
#include "constants/DataWindow.h"

#include "constants/DataParmView.h"
#include "constants/DataView.h"
#include "constants/FormulaDialog.h"
#include "core/TransformCatalogue.h"
#include "log/Write.h"

#include "kit/interface/StringView.h"

#include <cstdio>

DataWindow::DataWindow(BRect frame, const DomainShape& domain)
    : ReturningWindow(frame, "Data", B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE), view(nullptr),
      gridView(nullptr), pixelsView(nullptr)
{
    ComplexSet(&constants.a, 1, 0);
    ComplexSet(&constants.b, 3, 0);
    ComplexSet(&constants.c, 1, 0);
    ComplexSet(&constants.d, 0, 1);
    // The order matters: SetConstants finds this window through Window() and reads its constants,
    // so the starting values must be set and the view attached before it runs.
    view = new DataView(Bounds(), domain);
    AddChild(view);
    view->SetConstants();
    gridView = dynamic_cast<BStringView*>(view->FindView("grid"));
    pixelsView = dynamic_cast<BStringView*>(view->FindView("pixels"));
}

ConstantsLink DataWindow::DomainLink()
{
    ConstantsLink::Parts parts;
    parts.window = this;
    parts.topLeft = view->TopCorner();
    parts.bottomRight = view->BottomCorner();
    parts.gridSize = gridView;
    parts.gridPixels = pixelsView;
    // The link gets the address of the messenger itself, so a watcher set through it is the one
    // ConstantsEntered tells. The address is good only while this window exists.
    parts.watcher = &fConstantsWatcher;
    parts.openFormula = [](BLooper* target) { (new FormulaDialog(target, true))->Show(); };
    return ConstantsLink(parts);
}

void DataWindow::DrawConstants()
{
    const double parts[DataView::kFieldCount] = {
        constants.a.real, constants.a.imag, constants.b.real, constants.b.imag,
        constants.c.real, constants.c.imag, constants.d.real, constants.d.imag,
    };
    for (int i = 0; i < DataView::kFieldCount; ++i) {
        char text[64];
        // The width of eight pads 3 to two blanks and 3.0000; sscanf skips such blanks when Enter
        // reads the text back.
        snprintf(text, sizeof text, "%8.4f", parts[i]);
        if (view->fields[i])
            view->fields[i]->SetText(text);
    }
}

void DataWindow::ConstantsEntered()
{
    if (fConstantsWatcher.IsValid())
        fConstantsWatcher.SendMessage(kConstantsEntered);
}

void DataWindow::DrawGridSize(float units)
{
    if (gridView)
        gridView->SetText(ConstantsLink::GridSizeText(units).c_str());
}

void DataWindow::DrawPixels(float pixels)
{
    if (pixelsView)
        pixelsView->SetText(ConstantsLink::GridPixelsText(pixels).c_str());
}

int DataWindow::TransformZ(Complex* z, Complex* w, Complex* cutTrack, Complex* innerTrack,
                           Complex* branch, Complex* innerBranch, long code) const
{
    const TransformEntry* entry = TransformCatalogue::Find(code);
    // A null entry is logged but still passed on, so the evaluator settles the return value in
    // that case too.
    if (entry == nullptr)
        Write(" bad code ");
    return constants.TransformZ(z, w, cutTrack, innerTrack, branch, innerBranch, entry);
}
