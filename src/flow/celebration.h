// flow/celebration.h — a short burst of stars: 過關's results and a first clear on the path.
//
// Celebration, on an object, throws its pieces (text labels; Pieces, or else every child) out
// from where they stand each time it shows: for Frames frames each piece flies along its own
// direction, Reach canvas pixels in all, and fades out; then they hide, and with HideWhenDone
// the object itself hides too (a banner that the burst comes with). It counts frames, not time,
// so it plays through a stage's stopped clock and takes no press.
#pragma once

#include <vector>

#include "host/component.h"
#include "host/geometry.h"
#include "host/refs.h"

class Celebration : public host::Component {
public:
    int Frames = 80;
    float Reach = 260;
    std::vector<host::ObjectRef> Pieces;
    bool HideWhenDone = false;

    void enabled() override;
    void every_frame() override;
    bool playing() const { return frame_ < Frames; }

private:
    struct Piece {
        host::ObjectRef object;
        host::Vec3 from;
        host::Vec2 towards;
    };
    std::vector<Piece> pieces_;
    int frame_ = 0;
};
