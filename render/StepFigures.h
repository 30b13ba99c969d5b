#pragma once

#include "complex/PlainTypes.h"
#include "core/ImageRecord.h"

#include <string>
#include <vector>

// The figures of one mapping step, as the desktop program holds them: what the log window
// shows for the step, and what the new image window's record holds.
struct StepFigures {
    // 1 for the image of the domain, k + 1 for the image of step k.
    int32 step = 0;
    int32 code = 0;
    std::string title;

    // The log entries ", NP=", " nC=" and " copies=" of the step, and " N=", which only the
    // mapping of the domain writes.
    bool logged = false;
    int32 logNP = 0;
    int32 logNC = 0;
    int32 logCopies = 0;
    bool hasN = false;
    int32 logN = 0;

    // The record.
    int32 passes = 0;
    int32 copies = 0;
    bool imageOutside = false;
    int32 outlineCount = 0;
    int32 cornerCount = 0;
    std::vector<PlanePoint> corners;
    std::vector<PlanePoint> outline;
    // The points of the coordinate lines' images, by family, then by copy in the order the
    // painter draws them (the principal image first), then by piece.
    using Pieces = std::vector<std::vector<PlanePoint>>;
    std::vector<std::vector<Pieces>> lines;

    // The image was traced only in part: the mapping ran out of room and said so ("Max # pts
    // exceeded").
    bool partial = false;

    // Reads the entries of one step from the text the log gained while the step was mapped.
    // False when the three plan entries are not all there.
    bool ReadLog(const std::string& piece);

    // Takes the points of the record's line images, in every copy it draws: the branch copies
    // placed from the principal image, and a formula's further sheets with their own lines.
    void TakeLines(const ImageRecord& record);
};
