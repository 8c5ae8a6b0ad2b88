// Points and affine transforms in pixel space: x grows to the right, y downwards, and
// pixel (i, j) covers the square [i, i+1) x [j, j+1), so its centre is (i + 0.5, j + 0.5).
#pragma once

#include <cmath>

namespace assets {

struct Point {
  double x = 0, y = 0;
};

inline Point operator+(Point p, Point q) { return {p.x + q.x, p.y + q.y}; }
inline Point operator-(Point p, Point q) { return {p.x - q.x, p.y - q.y}; }
inline Point operator*(Point p, double s) { return {p.x * s, p.y * s}; }
inline double Dot(Point p, Point q) { return p.x * q.x + p.y * q.y; }
inline double Cross(Point p, Point q) { return p.x * q.y - p.y * q.x; }
inline double Length(Point p) { return std::sqrt(Dot(p, p)); }

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  double Right() const { return x + w; }
  double Bottom() const { return y + h; }
  Point Centre() const { return {x + w / 2, y + h / 2}; }
  Rect Inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
  Rect Offset(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
};

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Point Apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }

  static Affine Translate(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
  static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Clockwise on screen for positive degrees, since y grows downwards.
  static Affine Rotate(double degrees) {
    double r = degrees * 3.14159265358979323846 / 180.0;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
  }
  static Affine RotateAbout(double degrees, Point centre) {
    return Translate(centre.x, centre.y) * Rotate(degrees) * Translate(-centre.x, -centre.y);
  }

  // (m * n) applies n first, then m.
  friend Affine operator*(const Affine& m, const Affine& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,
            m.a * n.c + m.c * n.d, m.b * n.c + m.d * n.d,
            m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
  }

  // Singular transforms have no inverse; callers never build them, so identity is returned.
  Affine Inverse() const {
    double det = a * d - b * c;
    if (det == 0) return {};
    return {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
  }
};

}  // namespace assets
