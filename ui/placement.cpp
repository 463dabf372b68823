#include "placement.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace calvaro::ui {

namespace {

// Room left between the preview and what it keeps clear of.
constexpr int kGap = 8;

// The four places around a rectangle.
enum class Side { Right, Left, Below, Above };

bool across(Side side)
{
    return side == Side::Right || side == Side::Left;
}

// at moved so that size from it lies between low and high, as far as it can.
int inside(int at, int size, int low, int high)
{
    return std::max(low, std::min(at, high - size));
}

// Places the preview next to one rectangle, inside the screen; a place to the
// right or left is as high as the preview (and no higher than the screen) and
// level with the main window where it can be, one below or above as wide and
// in line with the main window's left edge.
class Around {
public:
    Around(const Rect& anchor, const Rect& main_frame, Size preview, const Rect& screen)
        : anchor_(anchor), main_(main_frame), preview_(preview), screen_(screen)
    {}

    // The room on that side: a width to the right or left, a height below or above.
    int room(Side side) const
    {
        switch (side) {
        case Side::Right: return screen_.x + screen_.width - (anchor_.x + anchor_.width + kGap);
        case Side::Left: return anchor_.x - kGap - screen_.x;
        case Side::Below: return screen_.y + screen_.height - (anchor_.y + anchor_.height + kGap);
        case Side::Above: return anchor_.y - kGap - screen_.y;
        }
        return 0;
    }

    // What the preview wants of the room on that side.
    int wanted(Side side, Size size) const { return across(side) ? size.width : size.height; }

    // The frame on that side, taking extent of its room.
    Rect frame(Side side, int extent) const
    {
        if (across(side)) {
            const int height = std::min(preview_.height, screen_.height);
            const int x = side == Side::Right ? anchor_.x + anchor_.width + kGap : anchor_.x - kGap - extent;
            return {x, inside(main_.y, height, screen_.y, screen_.y + screen_.height), extent, height};
        }
        const int width = std::min(preview_.width, screen_.width);
        const int y = side == Side::Below ? anchor_.y + anchor_.height + kGap : anchor_.y - kGap - extent;
        return {inside(main_.x, width, screen_.x, screen_.x + screen_.width), y, width, extent};
    }

    // Whole on the first side of order where it fits; else shrunk on the
    // roomiest side of the first pair (of order's two pairs) that holds its
    // smallest size.
    std::optional<Rect> place(const std::array<Side, 4>& order, Size smallest) const
    {
        for (const Side side : order)
            if (wanted(side, preview_) <= room(side))
                return frame(side, wanted(side, preview_));
        for (const std::size_t pair : {0u, 2u}) {
            const Side a = order[pair], b = order[pair + 1];
            const Side roomier = room(a) >= room(b) ? a : b;
            if (room(roomier) >= wanted(roomier, smallest))
                return frame(roomier, room(roomier));
        }
        return std::nullopt;
    }

    // The side whose frame, shrunk to its room, is the largest.
    Rect largest() const
    {
        Rect best;
        long long best_area = 0;
        for (const Side side : {Side::Below, Side::Above, Side::Right, Side::Left}) {
            const int room_there = std::min(room(side), wanted(side, preview_));
            if (room_there <= 0)
                continue;
            const Rect there = frame(side, room_there);
            const long long area = static_cast<long long>(there.width) * there.height;
            if (area > best_area) {
                best = there;
                best_area = area;
            }
        }
        return best;
    }

private:
    Rect anchor_;
    Rect main_;
    Size preview_;
    Rect screen_;
};

}  // namespace

Rect preview_frame(const Rect& main_frame, const Rect& fields, Size preview, Size smallest, const Rect& screen)
{
    const Around main_window(main_frame, main_frame, preview, screen);
    if (const auto frame = main_window.place({Side::Right, Side::Left, Side::Below, Side::Above}, smallest))
        return *frame;
    const Around clear_of_fields(fields, main_frame, preview, screen);
    if (const auto frame = clear_of_fields.place({Side::Below, Side::Above, Side::Right, Side::Left}, smallest))
        return *frame;
    if (const Rect frame = clear_of_fields.largest(); frame.width > 0)
        return frame;
    // The fields leave no room at all (they cover the screen): on the right, inside the screen.
    const Rect frame = main_window.frame(Side::Right, std::min(preview.width, screen.width));
    return {inside(frame.x, frame.width, screen.x, screen.x + screen.width), frame.y, frame.width, frame.height};
}

}  // namespace calvaro::ui
