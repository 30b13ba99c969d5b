#pragma once

#include "complex/PlainTypes.h"

// Point-in-region tests in complex-plane units, with the imaginary axis pointing up: a point's
// x is the real part and y the imaginary part, and a rectangle's top is its larger imaginary
// value. The mapping drivers use them to find which branch points and poles a region holds.

// -1 when p lies outside r, 0 when it lies on r's boundary, 1 when strictly inside. r must be
// given with bottom <= top; a rectangle in pixel orientation holds no point.
int PointInRect(PlaneRect* r, PlanePoint p);

// 1 when p lies inside the closed outline q[0..n-1] by the non-zero winding rule, 0 otherwise.
// An outline of fewer than two points holds no point.
int PointInPolygon(PlanePoint p, PlanePoint* q, long n);

double PointDotProduct(PlanePoint* a, PlanePoint* b);
double PointCrossProduct(PlanePoint* a, PlanePoint* b);
