/*
 * Checks how a view places a zoomed picture in the window and maps client pixels back to picture
 * pixels. Zoom and picture size together give the displayed size, which is laid out around the
 * centre; after writing zoom directly, the tests call changeZoom or setCanvasSize to bring that
 * size up to date. The broad sweep compares two independent paths, the drawn rectangle with its
 * texture coordinates and the mapping used for painting, and demands the same pixel from both. The
 * list of save filters is checked at the end.
 */
#include "CanvasView.hpp"
#include "SaveFlow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tessel::CanvasView;

TEST(CanvasView, ZoomStepsAndLimits) {
    struct Case {
        double start;
        int in, out;
        double zoom;
        int displayed;
    };
    // The displayed sizes come from the default side of 128: 128 × 1.5 = 192. At 0.5 and 20 a
    // further step changes nothing, and a step in together with a step out cancels.
    const Case cases[] = {
        {1.0, 1, 0, 1.5, 192},    {1.0, 0, 1, 0.5, 64},  {0.5, 0, 1, 0.5, 64},
        {20.0, 1, 0, 20.0, 2560}, {1.0, 1, 1, 1.0, 128}, {2.5, 0, 0, 2.5, 320},
    };
    for (const Case& c : cases) {
        CanvasView view;
        view.zoom = c.start;
        view.changeZoom(c.in, c.out);
        EXPECT_DOUBLE_EQ(view.zoom, c.zoom) << c.start;
        EXPECT_EQ(view.displayedWidth, c.displayed) << c.start;
        EXPECT_EQ(view.displayedHeight, c.displayed) << c.start;
    }
}

TEST(CanvasView, RectangleAndMappingIntoCanvasPixels) {
    CanvasView view;
    view.centre = {320, 240};
    view.changeZoom(0, 0);
    EXPECT_EQ(view.canvasRect(), (orb::Rect{256, 176, 128, 128}));
    EXPECT_EQ(view.toCanvas({256, 176}), (orb::Vec2{0.0, 0.0}));

    view.zoom = 2.5;
    // With no step either way the call only recomputes the displayed size from the zoom.
    view.changeZoom(0, 0); // displayed 320 × 320
    EXPECT_EQ(view.canvasRect(), (orb::Rect{160, 80, 320, 320}));
    // The canvas pixel shown there, 2.5 client pixels to a canvas pixel.
    EXPECT_EQ(view.toCanvas({160 + 26, 80 + 5}), (orb::Vec2{10.0, 2.0}));
    // 24 / 2.5 is 9.6 and 2 / 2.5 is 0.8; the mapping gives the whole pixels 9 and 0, not the
    // nearest ones.
    EXPECT_EQ(view.toCanvas({160 + 24, 80 + 2}), (orb::Vec2{9.0, 0.0}));
}

TEST(CanvasView, AnOpenedPictureIsShownAtItsOwnSizeAroundTheSameCentre) {
    CanvasView view;
    view.centre = {320, 240};
    view.zoom = 1.5;
    view.setCanvasSize(301, 200);
    EXPECT_EQ(view.displayedWidth, 451) << "301 × 1.5, truncated";
    EXPECT_EQ(view.displayedHeight, 300);
    // Half of the odd width 451 is cut to 225, so the picture reaches one pixel further to the
    // right of the centre than to the left.
    EXPECT_EQ(view.canvasRect(), (orb::Rect{320 - 225, 240 - 150, 451, 300}));
    EXPECT_EQ(view.toCanvas({320 - 225 + 3, 240 - 150 + 3}), (orb::Vec2{2.0, 2.0}));
    view.changeZoom(1, 0);
    EXPECT_EQ(view.displayedWidth, 602);
    EXPECT_EQ(view.displayedHeight, 400);
    // The new size keeps the zoom of 2.0 reached above, so a side of 1 shows as 2 and a side of
    // 1024 as 2048.
    view.setCanvasSize(1, 1024);
    EXPECT_EQ(view.displayedWidth, 2);
    EXPECT_EQ(view.displayedHeight, 2048);
}

// The picture pixel a client pixel shows, as a rasteriser fills the drawn rectangle: a pixel is
// covered when its centre lies inside the rectangle, and shows the texel under its centre
// (nearest sampling). `ambiguous` is set when the centre lies exactly on an edge of the
// rectangle or between two picture pixels, where the GPU's rounding decides.
std::optional<orb::Point> ShownPixel(const CanvasView& view, const orb::Point& client, bool& ambiguous) {
    const CanvasView::PictureOnScreen shown = view.pictureOnScreen();
    // Works out one axis at a time. The flag is only ever set, never cleared, so one variable can
    // gather the result of many calls.
    const auto axis = [&ambiguous](double centre, double start, double length, double t0, double t1,
                                   int texels) -> std::optional<int> {
        if (centre == start || centre == start + length) {
            ambiguous = true;
        }
        if (centre < start || centre >= start + length) {
            return std::nullopt;
        }
        // Interpolates the texture coordinate and scales it to texels. With t0 = 0, t1 = 1, a
        // length of 10 and 5 texels, a centre 2.5 past the start gives 1.25, which is texel 1.
        const double texel = (t0 + (centre - start) / length * (t1 - t0)) * texels;
        // The tolerance also catches positions that miss a texel border only through
        // floating-point error.
        if (std::abs(texel - std::round(texel)) < 1e-4) {
            ambiguous = true;
        }
        return static_cast<int>(std::floor(texel));
    };
    // A pixel's centre lies half a pixel past its integer coordinate.
    const auto x = axis(client.x + 0.5, shown.rect.x, shown.rect.w, shown.uLeft, shown.uRight, view.canvasWidth);
    const auto y = axis(client.y + 0.5, shown.rect.y, shown.rect.h, shown.vTop, shown.vBottom, view.canvasHeight);
    if (!x || !y) {
        return std::nullopt;
    }
    return orb::Point{*x, *y};
}

// The picture pixel the editor paints for a press at a client pixel (the canvas rectangle
// decides whether it paints; the line painter truncates the mapped position).
std::optional<orb::Point> PaintedPixel(const CanvasView& view, const orb::Point& client) {
    // Must come before the cast below, which truncates towards zero and would turn a position just
    // left of or above the picture into pixel 0.
    if (!tessel::Contains(view.canvasRect(), client)) {
        return std::nullopt;
    }
    const orb::Vec2 at = view.toCanvas(client);
    return orb::Point{static_cast<int>(at.x), static_cast<int>(at.y)};
}

std::string Describe(const std::optional<orb::Point>& p) {
    std::ostringstream out;
    if (p) {
        out << "(" << p->x << "," << p->y << ")";
    } else {
        out << "nothing";
    }
    return out.str();
}

TEST(CanvasView, ThePixelUnderTheCursorIsThePixelPaintedForEverySizeAndZoom) {
    struct Size {
        int w, h;
    };
    // Widths 1 to 9 at height 4, then heights 1 to 9 at width 5, so odd and even sides meet on
    // both axes.
    std::vector<Size> sizes;
    for (int side = 1; side <= 9; ++side) {
        sizes.push_back({side, 4});
        sizes.push_back({5, side});
    }
    for (const Size size : sizes) {
        for (double zoom = CanvasView::MinZoom; zoom <= 3.0; zoom += CanvasView::ZoomStep) {
            // An even and an odd centre, in case halving the displayed size rounds differently
            // against them.
            for (const orb::Point centre : {orb::Point{100, 80}, orb::Point{101, 81}}) {
                CanvasView view;
                view.centre = centre;
                view.zoom = zoom;
                view.setCanvasSize(size.w, size.h);
                std::ostringstream which;
                which << size.w << "x" << size.h << " at zoom " << zoom << " around (" << centre.x << "," << centre.y
                      << ")";
                int covered = 0;
                bool ambiguous = false;
                std::string firstMismatch;
                // The largest side, 9 at zoom 3, shows as 27 pixels, about 13 each way, so 20 also
                // takes in pixels outside the picture.
                for (int y = centre.y - 20; y <= centre.y + 20; ++y) {
                    for (int x = centre.x - 20; x <= centre.x + 20; ++x) {
                        const std::optional<orb::Point> shown = ShownPixel(view, {x, y}, ambiguous);
                        const std::optional<orb::Point> painted = PaintedPixel(view, {x, y});
                        covered += shown ? 1 : 0;
                        // Empty results are compared too: painting where nothing is shown, or the
                        // reverse, is a mismatch. Only the first is kept, to keep the message
                        // short.
                        if (shown != painted && firstMismatch.empty()) {
                            firstMismatch = "client (" + std::to_string(x) + "," + std::to_string(y) + ") shows " +
                                Describe(shown) + " but paints " + Describe(painted);
                        }
                    }
                }
                EXPECT_TRUE(firstMismatch.empty()) << which.str() << ": " << firstMismatch;
                // If a centre fell on an edge, agreement here would prove nothing about what the
                // GPU draws.
                EXPECT_FALSE(ambiguous) << which.str() << ": a pixel centre lies on an edge";
                // A side of 1 at zoom 0.5 comes to half a pixel, yet the picture must still cover
                // something. Otherwise both paths could agree on nothing and pass.
                EXPECT_GT(covered, 0) << which.str() << ": the picture covers no pixel";
            }
        }
    }
}

TEST(CanvasView, ContainsExcludesTheRightAndBottomEdges) {
    // Covers columns 10 to 14 and rows 20 to 24; 15 and 25 are already outside.
    const orb::Rect r{10, 20, 5, 5};
    EXPECT_TRUE(tessel::Contains(r, {10, 20}));
    EXPECT_TRUE(tessel::Contains(r, {14, 24}));
    EXPECT_FALSE(tessel::Contains(r, {15, 22}));
    EXPECT_FALSE(tessel::Contains(r, {12, 25}));
    EXPECT_FALSE(tessel::Contains(r, {9, 22}));
}

// Odd sizes round down: 641 / 2 gives 320.
TEST(CanvasView, WindowCentreIsHalfTheClientSize) { EXPECT_EQ(tessel::WindowCentre(641, 481), (orb::Point{320, 240})); }

TEST(SaveFlow, ElevenFiltersWithPngFirst) {
    const auto filters = tessel::SaveFilters();
    // Stops the test on a wrong count, because the loop below indexes the eleven descriptions by
    // the size of the filter list.
    ASSERT_EQ(filters.size(), 11u);
    const std::wstring descriptions[] = {
        L"PNG (*.png)",         L"BMP (*.bmp)", L"JPEG (*.jpg;*.jpeg)",  L"GIF (*.gif)",
        L"TGA (*.tga)",         L"DDS (*.dds)", L"WebP (*.webp)",        L"JPEG2000 (*.jp2)",
        L"TIFF (*.tif;*.tiff)", L"PPM (*.ppm)", L"すべての画像ファイル",
    };
    for (std::size_t i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(filters[i].description, descriptions[i]) << i;
    }
    // The last entry joins the extensions of the ten formats, twelve in all since JPEG and TIFF
    // have two each. Here BMP stands before PNG, unlike in the list itself.
    EXPECT_EQ(filters[10].pattern, L"*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tga;*.dds;*.webp;*.jp2;*.tif;*.tiff;*.ppm");
}

} // namespace
