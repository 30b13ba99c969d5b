#pragma once

#include "core/TransformEntry.h"

// The entries of the catalogue, each defined beside the functions of its map, in the file of
// its family; TransformCatalogue puts them in order. Adding a map is adding one entry here
// and in its family's file, and its row in the catalogue.

// Powers and roots.
extern const TransformEntry kSquareEntry;
extern const TransformEntry kCubeEntry;
extern const TransformEntry kSqrtEntry;
extern const TransformEntry kCbrtEntry;
extern const TransformEntry kSqrtSquarePlusCEntry;
extern const TransformEntry kSqrtProductEntry;

// The exponential and the logarithm.
extern const TransformEntry kExpEntry;
extern const TransformEntry kLogEntry;

// The trigonometric and hyperbolic functions.
extern const TransformEntry kSinEntry;
extern const TransformEntry kCosEntry;
extern const TransformEntry kTanEntry;
extern const TransformEntry kSinhEntry;
extern const TransformEntry kCoshEntry;
extern const TransformEntry kTanhEntry;

// Reciprocals, conjugates, translations, the rotation and the Moebius maps.
extern const TransformEntry kCOverZEntry;
extern const TransformEntry kConjugateEntry;
extern const TransformEntry kCOverConjugateEntry;
extern const TransformEntry kTimesCEntry;
extern const TransformEntry kPlusCEntry;
extern const TransformEntry kRotateEntry;
extern const TransformEntry kMobiusEntry;
extern const TransformEntry kMobiusInverseEntry;
extern const TransformEntry kZPlusCOverZEntry;

// The inverse trigonometric and hyperbolic functions, and z +- sqrt(z^2 - 1).
extern const TransformEntry kAsinEntry;
extern const TransformEntry kAcosEntry;
extern const TransformEntry kAtanEntry;
extern const TransformEntry kAsinhEntry;
extern const TransformEntry kAcoshEntry;
extern const TransformEntry kAtanhEntry;
extern const TransformEntry kZPlusRootEntry;
extern const TransformEntry kZMinusRootEntry;
