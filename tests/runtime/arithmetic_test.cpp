// Computed positions: the checked single-precision arithmetic, and twips turned into pixels.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>

#include "runtime_error.h"
#include "twips.h"

namespace {

// volatile, so that every computation happens at run time, where the status flags see it.
volatile double g_big = 1e308, g_infinity = std::numeric_limits<double>::infinity(), g_zero = 0,
                g_tiny = 1e-300;

// One computation with its expected outcome. Cases that expect an error leave result out, since it
// is compared only when nothing is thrown.
struct CheckedCase {
    const char* what;
    std::function<double()> compute;
    int error;  // 0: no error
    float result = 0;
};

TEST(CheckedSingle, GivesTheResultOrRaisesTheMatchingError) {
    // Two traced cases: 615 * 1.5 + 1920 = 2842.5, and 1e308 / 1e268 = 1e40, which a double holds
    // but a float, ending near 3.4e38, does not.
    const CheckedCase cases[] = {
        {"a hotspot's top",
         [] {
             volatile double h = 615;
             return h * 1.5 + 1920;
         },
         0, 2842.5f},
        {"twice the height",
         [] {
             volatile double h = 735;
             return h + h + 2880;
         },
         0, 4350},
        {"negative",
         [] {
             volatile double w = 615;
             return -w / 2 - 100;
         },
         0, -407.5f},
        {"underflow is no fault", [] { return g_tiny * g_tiny; }, 0, 0},
        {"the largest float",
         [] {
             volatile double m = FLT_MAX;
             return m;
         },
         0, FLT_MAX},
        {"overflow of double", [] { return g_big * 10; }, frt::kOverflow},
        {"beyond single precision", [] { return g_big / 1e268; }, frt::kOverflow},
        {"below single precision", [] { return -g_big / 1e268; }, frt::kOverflow},
        {"infinity minus infinity", [] { return g_infinity - g_infinity; }, frt::kInvalidCall},
        {"zero divided by zero", [] { return g_zero / g_zero; }, frt::kInvalidCall},
        {"division by zero", [] { return 615 / g_zero; }, frt::kDivisionByZero},
    };
    for (const CheckedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before compute(), so that each case is judged by its own floating-point flags
        // and not by those of the case before.
        frt::beginChecked();
        try {
            const float result = frt::checkedSingle(c.compute());
            EXPECT_EQ(c.error, 0) << "no error raised";
            EXPECT_EQ(result, c.result);
        } catch (const frt::RuntimeError& error) {
            // An error in a case that expects none fails here too, because its number is compared
            // with 0.
            EXPECT_EQ(error.number(), c.error);
        }
    }
}

TEST(CheckedSingle, OnlyWhatFollowsBeginCheckedCounts) {
    // Floating-point status flags stay set until cleared, so this overflow would spoil the good
    // sum below if beginChecked() did not discard it.
    volatile double spoiled = g_big * 10;  // an overflow before the computation starts
    (void)spoiled;
    frt::beginChecked();
    volatile double fine = 2040;
    EXPECT_EQ(frt::checkedSingle(fine + 307.5), 2347.5f);
}

TEST(TwipsToPixels, EdgesRoundHalfAwayFromZero) {
    struct Case {
        double twips;
        int pixels;
    };
    // A pixel is 15 twips: 22.5 / 15 = 1.5 gives 2, and -7.5 / 15 = -0.5 gives -1. The last two
    // cases show that huge values are limited to 100000000 either way instead of overflowing int.
    const Case cases[] = {
        {0, 0},
        {7, 0},
        {7.5, 1},
        {22.4, 1},
        {22.5, 2},
        {2347.5, 157},
        {2842.5, 190},
        {-7.4, 0},
        {-7.5, -1},
        {-22.5, -2},
        {15375, 1025},
        {1e30, 100000000},
        {-1e30, -100000000},
    };
    for (const Case& c : cases) EXPECT_EQ(frt::toPixels(c.twips), c.pixels) << c.twips;
}

TEST(TwipsToPixels, RectanglesThatTouchInTwipsTouchInPixels) {
    // Neighbours 15 twips apart and half-pixel edges: no gap and no overlap after rounding.
    const float edges[] = {0, 7.5f, 1800, 2347.5f, 2355, 2362.5f, 3000};
    // Takes every pair i < j that still has an edge after j: the left rectangle runs from i to j,
    // the right one from j to the next edge.
    for (std::size_t i = 0; i + 1 < std::size(edges); ++i) {
        for (std::size_t j = i + 1; j + 1 < std::size(edges); ++j) {
            const QRect left = frt::toPixelRect(edges[i], 0, edges[j] - edges[i], 15);
            const QRect right = frt::toPixelRect(edges[j], 0, edges[j + 1] - edges[j], 15);
            // x() + width() is the edge itself; QRect::right() would be one pixel less.
            EXPECT_EQ(left.x() + left.width(), right.x()) << edges[i] << " " << edges[j];
        }
    }
    EXPECT_EQ(frt::toPixelRect(1440, 1440, 15375, 5535), QRect(96, 96, 1025, 369));
    // The far edge is 22.5 twips, which rounds to 2, so the width is 2 - 1 = 1.
    EXPECT_EQ(frt::toPixelRect(7.5f, 7.5f, 15, 15), QRect(1, 1, 1, 1));
}

}  // namespace
