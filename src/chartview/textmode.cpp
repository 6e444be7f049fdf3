/*
 * Fits code lines into the width of a TEXT mode cell. fit_lines breaks each trimmed line at the
 * last blank inside the widest prefix that fits, which fitting_prefix finds. It stops at max_lines
 * and elides the last kept line when text is left over.
 */
#include "chartview/textmode.h"

#include <algorithm>

namespace corvanta::chart {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// The most characters of `line` whose advance fits `width`, at least one, never
// ending between the two halves of a surrogate pair.
qsizetype fitting_prefix(const QString& line, const QFontMetricsF& metrics, qreal width) {
    // Binary search over prefix lengths. low starts at 1, so a line whose first character is
    // already wider than width still gives one character and fit_lines keeps moving forward. mid
    // rounds up so that low = mid always changes the range.
    qsizetype low = 1, high = line.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(line.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // Steps back one so a surrogate pair is not split; low > 1 keeps the result at least one
    // character.
    if (low < line.size() && low > 1 && line[low - 1].isHighSurrogate()) --low;
    return low;
}

} // namespace

QFont text_mode_font() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    return font;
}

QStringList fit_lines(const QStringList& lines, bool more, const QFontMetricsF& metrics,
                      qreal width, int max_lines) {
    QStringList out;
    bool left_over = false;
    for (const QString& source : lines) {
        QString line = source.trimmed();
        while (!line.isEmpty()) {
            if (out.size() >= max_lines) {
                left_over = true;
                break;
            }
            if (metrics.horizontalAdvance(line) <= width) {
                out << line;
                break;
            }
            qsizetype n = fitting_prefix(line, metrics, width);
            // Searches backwards from n for a blank. A blank at 0 cannot occur in a trimmed line,
            // so a word wider than width is cut at n itself.
            const qsizetype blank = line.lastIndexOf(QLatin1Char(' '), n);
            if (blank > 0) n = blank;
            out << line.left(n).trimmed();
            line = line.mid(n).trimmed();
        }
        if (left_over) break;
    }
    if ((left_over || more) && !out.isEmpty())
        out.last() = metrics.elidedText(out.last() + QLatin1Char(' ') + kEllipsis, Qt::ElideRight,
                                        std::max<qreal>(width, 1));
    return out;
}

} // namespace corvanta::chart
