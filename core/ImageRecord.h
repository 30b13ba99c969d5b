#pragma once

#include "complex/PlainTypes.h"
#include "core/GridLines.h"
#include "core/MapChoice.h"

#include <memory>
#include <optional>
#include <vector>

// The image of a boundary under a map: kept as a polygon in pixels for drawing and as the
// sample points in complex units for mapping again and for translation; the images of the
// boundary's special points (its corners); the scale it is placed at; and what drawing needs
// to know of the map (which map made the image, how many branch copies to draw, whether the
// image is the outside of its outline).
//
// A mapping fills a fresh record; from then on its owner moves, zooms and draws it. Vertex i
// of `outline` lies at the pixel of `outlinePoints` entry i under the current `origin` and
// `pixelsPerUnit`.
class ImageRecord {
public:
    // The capacities: sample points allowed per pass, corner images per pass, and how many
    // times the mapping traverses its source boundary. `origin` is the pixel of 0.
    ImageRecord(long outlineLimit, long cornersPerPass, long passes, PlanePoint origin,
                double pixelsPerUnit);
    ~ImageRecord();

    ImageRecord(const ImageRecord&) = delete;
    ImageRecord& operator=(const ImageRecord&) = delete;

    // Exchanges the whole image, room included, with another record: an image window that
    // maps its step again takes the fresh record's image this way and keeps its own object.
    void Swap(ImageRecord& other);
    // A record of the same room holding the same image, for another thread to map again while
    // this one goes on being moved and zoomed.
    std::unique_ptr<ImageRecord> Copy() const;

    // How many entries `outlinePoints` and `cornerPoints` have room for.
    long OutlineCapacity() const { return fOutlineCapacity; }
    long CornerCapacity() const { return fCornerCapacity; }

    // The room a record of these capacities gets: perPass times passes plus `extra`, at most
    // `ceiling`.
    static long Capacity(long perPass, long passes, long extra, long ceiling);

    // The largest record any mapping may ask for. An image mapped again and again by roots that
    // wind around their branch point doubles at every step; past this size it is traced only
    // in part rather than exhausting memory.
    static constexpr long kMaxOutlinePoints = 1L << 20;

    // Makes room for at least `points` entries in `outlinePoints`, keeping those stored: an
    // image mapped again cannot know before its walk how often it will cross a cut. The room
    // at least doubles, so that a walk growing point by point copies each point a few times
    // only. False, with nothing changed, when more than kMaxOutlinePoints are asked for.
    bool GrowOutline(long points);

    // Places `outline` anew from the stored points after the scale, the origin or the points
    // changed. Working from the points in units keeps every vertex exact and lets a
    // non-finite sample (a pole on the boundary) spoil only its own vertex.
    void PlaceOutline();

    // Scales the image about the origin by `factor`, as a zoom step does, and puts 0 at
    // another pixel, as a view resized about its centre does; both place the outline anew.
    void ScaleBy(double factor);
    void MoveOrigin(PlanePoint to);

    // Moves the stored image by d along the real axis, and by -d along the imaginary axis
    // (d downwards on the screen), and places the outline anew.
    void MoveImage(double d);
    void MoveImage_i(double d);

    PlanePoint origin;
    // The polygon in pixels, none until a mapping has filled the record.
    std::optional<std::vector<PlanePoint>> outline;
    PlanePoint* outlinePoints;
    PlanePoint* cornerPoints;
    double pixelsPerUnit;
    // The map that made the image: its catalogue entry (whose copy rule the copies follow,
    // and whose code a later root's plan reads), or its formula.
    MapChoice map;
    int32 copies;
    int32 outlineCount;
    int32 iteration;
    int32 cornerCount;
    bool imageOutside;
    // The index in `outlinePoints` of the sample that each corner image is, so that mapping
    // the image again can carry the corner images along the same continuous walk.
    int32* cornerSamples;
    // The images of the domain's coordinate lines, when the image was made with them.
    GridLines lines;
    // The indexes in `outlinePoints`, in increasing order, of the points that are cut
    // excursions rather than samples of the boundary: they mark where the image runs off to
    // infinity, so mapping the image again does not take them for samples.
    std::vector<int32> excursions;

    // The further sheets of an image mapped by a formula, each the walk started on another
    // combination of the formula's branches; they move, zoom and draw with this record.
    std::vector<std::unique_ptr<ImageRecord>> sheets;

private:
    long fOutlineCapacity;
    long fCornerCapacity;
};
