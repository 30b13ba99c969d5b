#pragma once

#include "complex/Complex.h"
#include "complex/PlainTypes.h"

class MappingRegion;
class TransformEvaluator;
struct MappingPlan;

// The transform codes, one per map. They are the message codes of the Transform menu items,
// the argument of the mappings and the code stored with every image, so their numbers are
// fixed.
enum TransformCode : int32 {
    kSquareCode = 301,
    kCubeCode = 302,
    kSqrtCode = 303,
    kCbrtCode = 304,
    kSqrtSquarePlusCCode = 305,
    kSqrtProductCode = 306,
    kExpCode = 307,
    kLogCode = 308,
    kSinCode = 309,
    kCosCode = 310,
    kTanCode = 311,
    kCOverZCode = 312,
    kConjugateCode = 313,
    kCOverConjugateCode = 314,
    kTimesCCode = 315,
    kPlusCCode = 316,
    kRotateCode = 317,
    kMobiusCode = 318,
    kMobiusInverseCode = 319,
    kSinhCode = 320,
    kCoshCode = 321,
    kTanhCode = 322,
    kAsinCode = 323,
    kAcosCode = 324,
    kAtanCode = 325,
    kAsinhCode = 326,
    kAcoshCode = 327,
    kAtanhCode = 328,
    kZPlusRootCode = 329,
    kZMinusRootCode = 330,
    kZPlusCOverZCode = 331,
};

// The constants a map reads, as bits of TransformEntry::constants.
enum : uint32 {
    kUsesA = 1 << 0,
    kUsesB = 1 << 1,
    kUsesC = 1 << 2,
    kUsesD = 1 << 3,
};

// Which mapping asks: the domain's or an image's. The two word one of their refusal texts
// differently.
enum class MappingDriver {
    kDomain,
    kImage,
};

// The answer of a check made before mapping. When refused, the caller tells the user with
// this title and text and maps nothing.
struct TransformRefusal {
    bool refused;
    const char* title;
    const char* text;
};

// Maps z into w and updates the branch state, answering the step advice (see
// TransformEvaluator::TransformZ).
using MapFunction = int (*)(const TransformEvaluator& constants, Complex* z, Complex* w,
                            Complex* cutTrack, Complex* innerTrack, Complex* branch,
                            Complex* innerBranch);

// Sets the branch state of a walk that starts at z, over the start values (0, 0, 1, 1).
using SeedFunction = void (*)(const TransformEvaluator& constants, const Complex& z,
                              Complex* cutTrack, Complex* innerTrack, Complex* branch,
                              Complex* innerBranch);

// The check a map's constants must pass before it is applied.
using CheckFunction = TransformRefusal (*)(const TransformEvaluator& constants,
                                           MappingDriver driver);

// Decides passes, copies, the switch count, the inside bits and the pole flag from the branch
// points and poles the region holds; `plan` comes in with one pass and one copy. `sourceCode`
// is the code of the image being mapped again, 0 for the domain.
using PlanFunction = void (*)(const TransformEvaluator& constants, const MappingRegion& region,
                              int32 sourceCode, MappingPlan* plan);

// The image w of the walk's start z0 on the other sheet of the inner square root, with the
// branch state set for the pass that starts there (the branch switch point).
using SwitchFunction = void (*)(const Complex& z0, Complex* w, Complex* cutTrack,
                                Complex* innerTrack, Complex* branch, Complex* innerBranch);

// Where an image whose map reports its cut crossings would leave its sheet, the walk draws an
// excursion far out towards the image of the branch point that the region holds, one period
// along, and takes the period back off the image and the branch, so the stored outline stays
// on one sheet and closes.
struct CutExcursion {
    bool used = false;
    // Whether the crossings count only while the region does not hold both branch points.
    bool onlyWithoutPole = false;
    // The inside bits that make an upward or a downward crossing draw its excursion.
    uint32 upBits = 0;
    uint32 downBits = 0;
    // The period, added along the real axis or the imaginary one.
    double period = 0;
    bool periodAlongReal = false;
    // The coordinate on the other axis that the excursion runs out to, for an upward and a
    // downward crossing.
    double farUp = 0;
    double farDown = 0;
};

// The further branches an image view draws beside the principal image: copy k is the image
// under w -> rotation^(k-1) w + (k-1) shift.
struct CopyRule {
    bool used = false;
    Complex rotation = {1, 0};
    Complex shift = {0, 0};
};

// The strip, one period wide, that each branch of an inverse tangent fills when the region
// holds both branch points; two opposite corners in units.
struct OutsideStrip {
    bool used = false;
    Complex from = {0, 0};
    Complex to = {0, 0};
};

// One map of the catalogue and everything known of it. The texts are the ones the user sees
// and are matched exactly by menu lookups; a code that no menu offers has no labels and no
// titles (null pointers). Every part the map does not need stays at its default.
struct TransformEntry {
    int32 code;
    const char* name;        // short name for scripts and logs, e.g. "sqrt"
    const char* domainLabel; // item in the domain window's Transform menu
    const char* imageLabel;  // item in an image window's Transform menu
    const char* domainTitle; // title of an image of the domain, used unchanged
    const char* imageTitle;  // title of an image of an image, after its iteration number
    uint32 constants = 0;    // kUsesA | kUsesB | ...

    MapFunction map = nullptr;
    SeedFunction seed = nullptr;
    CheckFunction check = nullptr;
    // The map turns by the rotation values, derived from a and b once the check passes.
    bool derivesRotation = false;

    PlanFunction plan = nullptr;
    SwitchFunction switchPoint = nullptr;
    // An image mapped again with several passes walks the later ones with the inner square
    // root on its other sheet.
    bool turnsInnerBranch = false;
    // The walk of the domain starts at its second special point, off the map's cut.
    bool startsAtSecondCorner = false;
    // For a root: how many roots there are. A walk planned for several passes whose first
    // pass comes back on the branch it started on has closed: the region does not wind
    // around the branch point after all (it only touched it, or winds around it an even
    // number of times), so the walk ends there and the other roots are drawn as copies.
    int32 roots = 0;

    CutExcursion excursion = {};
    CopyRule copies = {};
    OutsideStrip strip = {};
};
