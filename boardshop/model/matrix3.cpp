// Matrix3: the affine placement of step-and-repeat images and drawing passes,
// a 3x3 matrix of doubles built by premultiplying rotations and translations,
// applied to integer points and boxes with rounding half away from zero.
#include <cmath>

#include "model/geo_internal.h"
#include "model/model.h"

Matrix3* m3_identity(Matrix3* matrix)
{
    for (int i = 0; i < 9; ++i)
        matrix->m[i] = (i % 4 == 0) ? 1.0 : 0.0;
    return matrix;
}

Matrix3* m3_reset(Matrix3* matrix)
{
    Matrix3 identity;
    m3_identity(&identity);
    return m3_copy(matrix, &identity);
}

Matrix3* m3_copy(Matrix3* matrix, const Matrix3* source)
{
    *matrix = *source;
    return matrix;
}

Matrix3* m3_set_rotation(Matrix3* matrix, double radians)
{
    m3_identity(matrix);
    double c = std::cos(radians), s = std::sin(radians);
    matrix->m[0] = c;
    matrix->m[1] = -s;
    matrix->m[3] = s;
    matrix->m[4] = c;
    return matrix;
}

Matrix3* m3_set_translation(Matrix3* matrix, double tx, double ty)
{
    m3_identity(matrix);
    matrix->m[2] = tx;
    matrix->m[5] = ty;
    return matrix;
}

Matrix3* m3_premultiply(Matrix3* matrix, const Matrix3* other)
{
    Matrix3 copy = *matrix;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += other->m[r * 3 + k] * copy.m[k * 3 + c];
            matrix->m[r * 3 + c] = sum;
        }
    return matrix;
}

Matrix3* m3_rotate_rad(Matrix3* matrix, double radians)
{
    Matrix3 rotation;
    return m3_premultiply(matrix, m3_set_rotation(&rotation, radians));
}

Matrix3* m3_rotate_deg(Matrix3* matrix, double degrees)
{
    return m3_rotate_rad(matrix, degrees * std::acos(-1.0) * 0.005555555555555556);
}

Matrix3* m3_translate_f(Matrix3* matrix, double dx, double dy)
{
    Matrix3 translation;
    return m3_premultiply(matrix, m3_set_translation(&translation, dx, dy));
}

Matrix3* m3_translate(Matrix3* matrix, std::int32_t dx, std::int32_t dy)
{
    return m3_translate_f(matrix, dx, dy);
}

void m3_apply_f(const Matrix3* matrix, double* x, double* y)
{
    const double* m = matrix->m;
    double px = *x, py = *y;
    *x = m[0] * px + m[1] * py + m[2];
    *y = m[3] * px + m[4] * py + m[5];
}

void m3_apply(const Matrix3* matrix, std::int32_t* x, std::int32_t* y)
{
    double fx = *x, fy = *y;
    m3_apply_f(matrix, &fx, &fy);
    *x = geo::round32(fx);
    *y = geo::round32(fy);
}

void m3_apply_point(const Matrix3* matrix, DbPoint* point)
{
    m3_apply(matrix, &point->x, &point->y);
}

void m3_apply_box(const Matrix3* matrix, Box* box)
{
    m3_apply(matrix, &box->minx, &box->miny);
    m3_apply(matrix, &box->maxx, &box->maxy);
    geo_box_normalize(box);
}
