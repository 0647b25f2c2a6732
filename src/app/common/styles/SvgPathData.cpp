#include "common/styles/SvgPathData.h"

#include <QVarLengthArray>
#include <QtMath>

#include <array>
#include <charconv>
#include <cmath>

namespace vantora {

namespace {

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Walks the text one token at a time; every read either succeeds and moves on, or leaves the
// position where the fault is.
class Reader {
public:
    explicit Reader(QStringView text)
        : m_text(text) {}

    qsizetype pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }
    void advance() { ++m_pos; }

    void skipSpaces() {
        while (!atEnd() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    // Between two arguments: spaces, at most one comma, spaces. Returns the comma's offset, or -1.
    qsizetype skipSeparator() {
        skipSpaces();
        qsizetype comma = -1;
        if (peek() == u',') {
            comma = m_pos++;
            skipSpaces();
        }
        return comma;
    }

    bool atNumber() const {
        const QChar c = peek();
        return isDigit(c) || c == u'.' || c == u'-' || c == u'+';
    }

    // sign? (digits ("." digits?)? | "." digits) (("e" | "E") sign? digits)?
    bool readNumber(double* value) {
        const qsizetype start = m_pos;
        qsizetype p = m_pos;
        const auto at = [this](qsizetype i) { return i < m_text.size() ? m_text[i] : QChar(); };
        if (at(p) == u'-' || at(p) == u'+')
            ++p;
        const qsizetype intStart = p;
        while (isDigit(at(p)))
            ++p;
        bool digits = p > intStart;
        if (at(p) == u'.') {
            const qsizetype fracStart = ++p;
            while (isDigit(at(p)))
                ++p;
            digits = digits || p > fracStart;
        }
        if (!digits)
            return false;
        if (at(p) == u'e' || at(p) == u'E') {
            qsizetype q = p + 1;
            if (at(q) == u'-' || at(q) == u'+')
                ++q;
            const qsizetype expStart = q;
            while (isDigit(at(q)))
                ++q;
            if (q == expStart)
                return false;
            p = q;
        }
        // The characters are plain ASCII by now; from_chars reads them exactly, without the
        // locale machinery of QString's conversion (ten times the work, for thousands of numbers).
        const qsizetype from = at(start) == u'+' ? start + 1 : start;
        QVarLengthArray<char, 32> ascii(p - from);
        for (qsizetype i = from; i < p; ++i)
            ascii[i - from] = char(m_text[i].unicode());
        double v = 0;
        const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
        if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(v))
            return false;
        *value = v;
        m_pos = p;
        return true;
    }

    // An arc's flag is one character, so "110" reads as 1, 1 and then 0.
    bool readFlag(bool* value) {
        const QChar c = peek();
        if (c != u'0' && c != u'1')
            return false;
        *value = c == u'1';
        ++m_pos;
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// QPainterPath refuses points beyond about 1e128; far below that, every sum or product of the
// arc's geometry stays finite.
constexpr double kCoordinateLimit = 1e100;

bool inRange(QPointF p) {
    return std::abs(p.x()) < kCoordinateLimit && std::abs(p.y()) < kCoordinateLimit;
}

// The arguments each command takes; for the arc, which of them are flags.
int argumentCount(QChar upper) {
    switch (upper.unicode()) {
    case u'M':
    case u'L':
    case u'T':
        return 2;
    case u'H':
    case u'V':
        return 1;
    case u'C':
        return 6;
    case u'S':
    case u'Q':
        return 4;
    case u'A':
        return 7;
    case u'Z':
        return 0;
    default:
        return -1;
    }
}

// The endpoint parameterisation of an elliptical arc, turned into its centre form and drawn as
// cubic Béziers of at most a quarter turn each. Returns false when the numbers are too large to
// give a finite curve.
bool arcTo(QPainterPath& path, QPointF from, double rx, double ry, double angleDegrees,
           bool largeArc, bool sweep, QPointF to) {
    if (from == to)
        return true;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return true;
    }
    const double phi = qDegreesToRadians(std::fmod(angleDegrees, 360.0));
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;

    // Radii too small to join the two points grow, keeping their ratio, until they just do.
    // The centre's distance from the chord follows from lambda alone, (1 - lambda) / lambda being
    // the SVG formula's quotient divided through by rx^2 ry^2.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    double coef = 0;
    if (lambda > 1) {
        const double grow = std::sqrt(lambda);
        rx *= grow;
        ry *= grow;
    } else if (lambda > 0) {
        coef = std::sqrt((1 - lambda) / lambda);
    }
    if (largeArc == sweep)
        coef = -coef;
    const double cxPrime = coef * rx * y1 / ry;
    const double cyPrime = -coef * ry * x1 / rx;
    const double cx = cosPhi * cxPrime - sinPhi * cyPrime + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cxPrime + cosPhi * cyPrime + (from.y() + to.y()) / 2;

    const double start = std::atan2((y1 - cyPrime) / ry, (x1 - cxPrime) / rx);
    const double end = std::atan2((-y1 - cyPrime) / ry, (-x1 - cxPrime) / rx);
    double delta = end - start;
    if (sweep && delta < 0)
        delta += 2 * M_PI;
    else if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(delta) || !std::isfinite(rx) ||
        !std::isfinite(ry))
        return false;

    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / segments;
    const double handle = 4.0 / 3.0 * std::tan(step / 4);
    const auto onEllipse = [&](double x, double y) {
        return QPointF(cx + rx * cosPhi * x - ry * sinPhi * y,
                       cy + rx * sinPhi * x + ry * cosPhi * y);
    };
    // At most four quarter turns of three points each, all checked before any is drawn.
    std::array<QPointF, 12> points;
    double theta = start;
    for (int i = 0; i < segments; ++i) {
        const double next = theta + step;
        const double c0 = std::cos(theta);
        const double s0 = std::sin(theta);
        const double c1 = std::cos(next);
        const double s1 = std::sin(next);
        points[3 * i] = onEllipse(c0 - handle * s0, s0 + handle * c0);
        points[3 * i + 1] = onEllipse(c1 + handle * s1, s1 - handle * c1);
        points[3 * i + 2] = i == segments - 1 ? to : onEllipse(c1, s1);
        if (!inRange(points[3 * i]) || !inRange(points[3 * i + 1]) || !inRange(points[3 * i + 2]))
            return false;
        theta = next;
    }
    for (int i = 0; i < segments; ++i)
        path.cubicTo(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    return true;
}

} // namespace

namespace {

SvgPathData readPathData(QStringView data) {
    SvgPathData result;
    QPainterPath& path = result.path;
    Reader in(data);
    QPointF current;
    QPointF subpathStart;
    // The second control point of the last C/S and the control point of the last Q/T, which
    // S and T mirror; unset when the last command was another one.
    QPointF lastCubic;
    QPointF lastQuad;
    QChar previous;

    in.skipSpaces();
    while (!in.atEnd()) {
        const qsizetype commandAt = in.pos();
        const QChar command = in.peek();
        const QChar upper = command.toUpper();
        const int count = command.isLetter() ? argumentCount(upper) : -1;
        // A path starts with a move.
        if (count < 0 || (previous.isNull() && upper != u'M')) {
            result.errorAt = commandAt;
            return result;
        }
        in.advance();
        in.skipSpaces();
        const bool relative = command.isLower();
        QChar active = upper;
        while (true) {
            const qsizetype setAt = in.pos();
            std::array<double, 7> a{};
            bool flags[2] = {false, false};
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    in.skipSeparator();
                const bool read = (upper == u'A' && (i == 3 || i == 4)) ? in.readFlag(&flags[i - 3])
                                                                        : in.readNumber(&a[i]);
                if (!read) {
                    result.errorAt = in.pos();
                    return result;
                }
            }
            // The segment's points, absolute; nothing is drawn unless all of them are finite
            // (a relative step can run past the largest number).
            const QPointF origin = relative ? current : QPointF();
            const auto at = [&](int i) {
                return QPointF(origin.x() + a[i], origin.y() + a[i + 1]);
            };
            std::array<QPointF, 3> pts;
            int used = 1;
            QChar draw = active;
            switch (active.unicode()) {
            case u'M':
            case u'L':
                pts[0] = at(0);
                break;
            case u'H':
                pts[0] = QPointF(origin.x() + a[0], current.y());
                draw = u'L';
                break;
            case u'V':
                pts[0] = QPointF(current.x(), origin.y() + a[0]);
                draw = u'L';
                break;
            case u'C':
                pts = {at(0), at(2), at(4)};
                used = 3;
                break;
            case u'S': {
                const bool mirrors = previous == u'C' || previous == u'S';
                pts = {mirrors ? 2 * current - lastCubic : current, at(0), at(2)};
                used = 3;
                draw = u'C';
                break;
            }
            case u'Q':
                pts = {at(0), at(2)};
                used = 2;
                break;
            case u'T': {
                const bool mirrors = previous == u'Q' || previous == u'T';
                pts = {mirrors ? 2 * current - lastQuad : current, at(0)};
                used = 2;
                draw = u'Q';
                break;
            }
            case u'A':
                pts[0] = at(5);
                break;
            case u'Z':
                used = 0;
                break;
            }
            for (int i = 0; i < used; ++i) {
                if (!inRange(pts[i])) {
                    result.errorAt = setAt;
                    return result;
                }
            }
            QPointF nextCubic;
            QPointF nextQuad;
            switch (draw.unicode()) {
            case u'M':
                path.moveTo(pts[0]);
                subpathStart = pts[0];
                // Pairs after a move's first one are lines.
                active = u'L';
                break;
            case u'L':
                path.lineTo(pts[0]);
                break;
            case u'C':
                path.cubicTo(pts[0], pts[1], pts[2]);
                nextCubic = pts[1];
                break;
            case u'Q':
                path.quadTo(pts[0], pts[1]);
                nextQuad = pts[0];
                break;
            case u'A':
                if (!arcTo(path, current, a[0], a[1], a[2], flags[0], flags[1], pts[0])) {
                    result.errorAt = setAt;
                    return result;
                }
                break;
            case u'Z':
                path.closeSubpath();
                break;
            }
            current = used > 0 ? pts[used - 1] : subpathStart;
            lastCubic = nextCubic;
            lastQuad = nextQuad;
            previous = upper;
            if (count == 0) {
                in.skipSpaces();
                break;
            }
            // The same command again without its letter, or the next command; a comma is only
            // allowed between two numbers.
            const qsizetype comma = in.skipSeparator();
            if (in.atNumber())
                continue;
            if (comma >= 0) {
                result.errorAt = comma;
                return result;
            }
            break;
        }
    }
    return result;
}

} // namespace

SvgPathData parseSvgPathData(QStringView data) {
    SvgPathData result = readPathData(data);
    // Only a path with elements keeps a fill rule (setting one adds a first move).
    if (result.path.elementCount() > 0)
        result.path.setFillRule(Qt::OddEvenFill);
    return result;
}

} // namespace vantora
