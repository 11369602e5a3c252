/*
 * Edits a picture's pixels in place and tells the caller which area may have changed. PaintSegment
 * and FloodFill return a rectangle clipped to the picture, and Union merges such rectangles, with
 * an empty one standing for no change. ColourAt only reads.
 */
#include "CanvasEdits.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessel {

namespace {

bool Inside(const orb::Image& picture, const orb::Point& p) {
    return p.x >= 0 && p.y >= 0 && static_cast<std::uint32_t>(p.x) < picture.width() &&
        static_cast<std::uint32_t>(p.y) < picture.height();
}

// Clamps a coordinate given as a double into a range wide enough for any picture and reach.
std::int64_t Whole(double v) {
    // Only NaN differs from itself. std::clamp would let it through, and converting it to an
    // integer is undefined.
    if (!(v == v)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::clamp(v, -1.0e9, 1.0e9));
}

} // namespace

orb::Rect Union(const orb::Rect& a, const orb::Rect& b) {
    // An empty rectangle is ignored, as its corner would otherwise stretch the result. {2, 3, 4,
    // 5} and {10, 1, 2, 2} give {2, 1, 10, 7}.
    if (a.w <= 0 || a.h <= 0) {
        return b;
    }
    if (b.w <= 0 || b.h <= 0) {
        return a;
    }
    const std::int32_t left = std::min(a.x, b.x);
    const std::int32_t top = std::min(a.y, b.y);
    const std::int32_t right = std::max(a.x + a.w, b.x + b.w);
    const std::int32_t bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

orb::Rect PaintSegment(orb::Image& picture, const orb::Vec2& from, const orb::Vec2& to, std::int32_t size,
                       orb::Color colour) {
    orb::Line(from, to).paint(picture, size, colour);
    // The line's end points are truncated toward zero; a round pen reaches about half its size
    // around them. Two pixels more cover the rasteriser's rounding.
    const std::int64_t reach = size / 2 + 2;
    const std::int64_t left = std::max<std::int64_t>(0, std::min(Whole(from.x), Whole(to.x)) - reach);
    const std::int64_t top = std::max<std::int64_t>(0, std::min(Whole(from.y), Whole(to.y)) - reach);
    const std::int64_t right = std::min<std::int64_t>(picture.width(), std::max(Whole(from.x), Whole(to.x)) + reach + 1);
    const std::int64_t bottom =
        std::min<std::int64_t>(picture.height(), std::max(Whole(from.y), Whole(to.y)) + reach + 1);
    if (right <= left || bottom <= top) {
        return {};
    }
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right - left),
            static_cast<std::int32_t>(bottom - top)};
}

orb::Rect FloodFill(orb::Image& picture, const orb::Point& at, orb::Color colour) {
    if (!Inside(picture, at)) {
        return {};
    }
    const orb::Color target = picture[at.y][at.x];
    // Needed for the loop to end: filled pixels would still match the target and be seeded again
    // and again.
    if (target == colour) {
        return {};
    }
    const std::int32_t width = static_cast<std::int32_t>(picture.width());
    const std::int32_t height = static_cast<std::int32_t>(picture.height());
    std::int32_t left = at.x, right = at.x, top = at.y, bottom = at.y;
    // Scan lines: each popped seed fills its run left and right, then seeds the runs of the
    // target colour above and below it.
    std::vector<orb::Point> seeds{at};
    while (!seeds.empty()) {
        const orb::Point seed = seeds.back();
        seeds.pop_back();
        orb::Color* row = picture[seed.y];
        // Another run may have filled this pixel since it was seeded.
        if (!(row[seed.x] == target)) {
            continue;
        }
        std::int32_t runStart = seed.x;
        while (runStart > 0 && row[runStart - 1] == target) {
            --runStart;
        }
        std::int32_t runEnd = seed.x; // inclusive
        while (runEnd + 1 < width && row[runEnd + 1] == target) {
            ++runEnd;
        }
        std::fill(row + runStart, row + runEnd + 1, colour);
        left = std::min(left, runStart);
        right = std::max(right, runEnd);
        top = std::min(top, seed.y);
        bottom = std::max(bottom, seed.y);
        // Only the rows directly above and below are searched within the run's columns, so areas
        // touching just at a corner stay unfilled.
        for (const std::int32_t y : {seed.y - 1, seed.y + 1}) {
            if (y < 0 || y >= height) {
                continue;
            }
            const orb::Color* next = picture[y];
            bool inRun = false;
            for (std::int32_t x = runStart; x <= runEnd; ++x) {
                const bool matches = next[x] == target;
                // One seed per run is enough, since a popped seed widens to both sides. Matches at
                // x = 3, 4 and 6 push seeds at 3 and 6.
                if (matches && !inRun) {
                    seeds.push_back({x, y});
                }
                inRun = matches;
            }
        }
    }
    // The bounds are inclusive, hence the +1; a single filled pixel gives a 1 x 1 rectangle.
    return {left, top, right - left + 1, bottom - top + 1};
}

std::optional<orb::Color> ColourAt(const orb::Image& picture, const orb::Point& at) {
    // Outside the picture there is no colour to report, which differs from a transparent pixel.
    if (!Inside(picture, at)) {
        return std::nullopt;
    }
    return picture[at.y][at.x];
}

} // namespace tessel
