// The ellipse outline used by the ellipse aperture and the drawing tools.
#include <cmath>

#include "model/model.h"
#include "tools/tools.h"

namespace {

constexpr double kToolEllipseRadPerDeg = 3.14159265358979323846 / 180.0;

}  // namespace

ListHead* ellipse_vertices(std::int32_t width, std::int32_t height, double step)
{
    if (width == 0 || height == 0 || step == 0.0 || !std::isfinite(step))
        return nullptr;
    // Rounds up so the outline is fully covered, leaving a shorter last side: step 100 gives n =
    // 4, vertices at 0, 100, 200 and 300 degrees.
    int n = int(std::ceil(360.0 / std::fabs(step)));
    ListHead* list = vtx_list_new();
    double rx = width * 0.5, ry = height * 0.5;
    vtx_append_merge_collinear(list, std::int32_t(rx), 0, 0);
    for (int k = 1; k < n; ++k) {
        // The step keeps its sign here, so a negative one walks the outline the other way round.
        double a = k * step * kToolEllipseRadPerDeg;
        vtx_append_merge_collinear(list, std::int32_t(std::cos(a) * rx), std::int32_t(std::sin(a) * ry), 0);
    }
    return list;
}
