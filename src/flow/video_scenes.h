// flow/video_scenes.h — the components of the scenes that play a video.
//
// StreamVideo shows the picture of the VideoPlayer on its own object, by UI (fixed on the
// first frame):
//   RawImage  the player only offers its current frame, and every frame that texture is set on
//             the object's RawImage (no copy; until the first frame the raw image keeps what it
//             had);
//   Image     the player draws every frame into `movie`, a 512 x 512 render texture made when
//             the component is created, and every frame a new texture is read from it, cut into
//             a sprite (pivot at the centre) and set on the object's Image. The image holds only
//             the newest copy: the previous texture and sprite go when it is replaced;
//   None      nothing: the player keeps the render mode its scene gave it.
//
// Restart loads the menu page "S0_Menu222" once its player is paused, and fail1 deactivates
// `fail` on every frame while its player is paused. A clip that ends stops in the paused state,
// so both act when the video is over (or paused by any other means); a looping player never
// triggers them.
#pragma once

#include <memory>

#include "host/component.h"
#include "host/refs.h"
#include "host/texture.h"
#include "host/ui.h"
#include "host/video.h"

class StreamVideo : public host::Component {
public:
    enum class UIMode : int { None = 0, Image = 1, RawImage = 2 };

    UIMode UI = UIMode::None;

    void created() override;
    void first_frame() override;
    void every_frame() override;

private:
    void show_copy();

    std::shared_ptr<host::Texture> movie;
    host::ComponentRef<host::Image> image;
    host::ComponentRef<host::RawImage> rawImage;
    host::ComponentRef<host::VideoPlayer> player;
};

class Restart : public host::Component {
public:
    host::ComponentRef<host::VideoPlayer> PlayingVideo;

    void every_frame() override;
};

class fail1 : public host::Component {
public:
    host::ObjectRef fail;
    host::ComponentRef<host::VideoPlayer> PlayingVideo;

    void every_frame() override;
};
