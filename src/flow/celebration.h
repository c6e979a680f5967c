// flow/celebration.h — a short burst of stars, for 過關.
//
// Celebration, on an object whose children are the pieces (text labels), throws them out from
// where they stand each time it shows: for Frames frames each piece flies along its own
// direction, Reach canvas pixels in all, and fades out; then they hide. It counts frames, not
// time, so it plays through a stage's stopped clock and takes no press.
#pragma once

#include <vector>

#include "host/component.h"
#include "host/geometry.h"
#include "host/refs.h"

class Celebration : public host::Component {
public:
    int Frames = 80;
    float Reach = 260;

    void enabled() override;
    void every_frame() override;
    bool playing() const { return frame_ < Frames; }

private:
    struct Piece {
        host::Object* object;
        host::Vec3 from;
        host::Vec2 towards;
    };
    std::vector<Piece> pieces_;
    int frame_ = 0;
};
