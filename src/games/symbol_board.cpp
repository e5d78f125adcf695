#include "games/symbol_board.h"

#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tonmarra {

namespace {

constexpr double kMargin = 60;
constexpr double kGapX = 120; // at least this much ground between two symbols side by side
constexpr double kGapY = 90;  // and between two rows
constexpr double kSmallestScale = 0.25;

// Which symbols go in which row, for one scale; empty when they do not all fit.
std::vector<std::vector<int>> fillRows(const std::vector<int>& order, const std::vector<double>& need,
                                       const std::vector<double>& capacity, bool balanced) {
    const double total = std::accumulate(need.begin(), need.end(), 0.0);
    const double offered = std::accumulate(capacity.begin(), capacity.end(), 0.0);
    std::vector<std::vector<int>> rows(capacity.size());
    std::vector<double> used(capacity.size(), 0);
    std::size_t r = 0;
    for (const int k : order) {
        const auto full = [&] {
            if (used[r] + need[std::size_t(k)] > capacity[r]) return true;
            // Balanced: each row takes its share of the symbols, so they spread over the board.
            return balanced && used[r] >= total * capacity[r] / offered;
        };
        while (r < rows.size() && full())
            ++r;
        if (r == rows.size()) return {};
        rows[r].push_back(k);
        used[r] += need[std::size_t(k)];
    }
    return rows;
}

} // namespace

QRectF LabelGrid::cell(int index) const {
    return {width * (index % columns), height * (index / columns), width, height};
}

double LabelGrid::bottom(int count) const {
    return height * ((count + columns - 1) / columns);
}

LabelGrid labelGridFor(int symbolsInPlay) {
    if (symbolsInPlay <= 32) return {4, 2415, 300};
    return {6, 1600, 270};
}

QRectF symbolButtonArea() {
    return QRectF(QPointF(8150, 4850), QPointF(kSymbolBoardWidth, kSymbolBoardHeight));
}

QRectF symbolBoard(int symbolsInPlay) {
    const double top = labelGridFor(symbolsInPlay).bottom(symbolsInPlay) + 100;
    return QRectF(QPointF(kMargin, top), QPointF(kSymbolBoardWidth - kMargin, kSymbolBoardHeight - kMargin));
}

std::vector<QRectF> layOutSymbols(const std::vector<QSizeF>& sizes, const QRectF& board,
                                  const QRectF& keepClear, Random& random) {
    const std::size_t n = sizes.size();
    std::vector<QRectF> placed(n);
    if (n == 0) return placed;

    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t i = n - 1; i > 0; --i)
        std::swap(order[i], order[std::size_t(random.rnd() * double(i + 1))]);

    double tallest = 0;
    for (const QSizeF& s : sizes)
        tallest = std::max(tallest, s.height());

    for (double scale = 1.0; scale >= kSmallestScale - 1e-9; scale -= 0.05) {
        const int rowCount = int(board.height() / (tallest * scale + kGapY));
        if (rowCount < 1) continue;
        const double pitch = board.height() / rowCount;
        std::vector<double> rowLeft(std::size_t(rowCount), board.left());
        std::vector<double> capacity(static_cast<std::size_t>(rowCount));
        for (int r = 0; r < rowCount; ++r) {
            const double top = board.top() + r * pitch;
            const bool blocked = top + pitch > keepClear.top() && top < keepClear.bottom();
            const double right = blocked ? std::min(board.right(), keepClear.left()) : board.right();
            capacity[std::size_t(r)] = right - board.left();
        }
        std::vector<double> need(n);
        for (std::size_t k = 0; k < n; ++k)
            need[k] = sizes[k].width() * scale + kGapX;

        auto rows = fillRows(order, need, capacity, true);
        if (rows.empty()) rows = fillRows(order, need, capacity, false);
        if (rows.empty()) continue;

        for (int r = 0; r < rowCount; ++r) {
            const auto& row = rows[std::size_t(r)];
            if (row.empty()) continue;
            double used = 0;
            for (const int k : row)
                used += need[std::size_t(k)];
            // Every slot gets an equal share of the spare width; the symbol wanders inside it.
            const double extra = (capacity[std::size_t(r)] - used) / double(row.size());
            double x = rowLeft[std::size_t(r)];
            const double top = board.top() + r * pitch;
            for (const int k : row) {
                const QSizeF size = sizes[std::size_t(k)] * scale;
                const double left = x + kGapX / 2 + random.rnd() * extra;
                const double y = top + kGapY / 2 + random.rnd() * std::max(0.0, pitch - kGapY - size.height());
                placed[std::size_t(k)] = QRectF(QPointF(left, y), size);
                x += need[std::size_t(k)] + extra;
            }
        }
        return placed;
    }
    // Nothing fits even at the smallest size: a board this small is not one the game makes.
    for (std::size_t k = 0; k < n; ++k)
        placed[k] = QRectF(board.topLeft(), sizes[k] * kSmallestScale);
    return placed;
}

int symbolAt(const std::vector<SymbolShape>& shapes, QPointF at, double reach) {
    for (std::size_t k = shapes.size(); k-- > 0;) {
        const SymbolShape& s = shapes[k];
        if (!s.visible || s.frame.isEmpty()) continue;
        if (!s.frame.adjusted(-reach, -reach, reach, reach).contains(at)) continue;
        if (s.picture.isNull()) {
            if (s.frame.contains(at)) return int(k);
            continue;
        }
        // The point in picture pixels, and the reach as a radius there.
        const double sx = s.picture.width() / s.frame.width();
        const double sy = s.picture.height() / s.frame.height();
        const double px = (at.x() - s.frame.left()) * sx;
        const double py = (at.y() - s.frame.top()) * sy;
        const double rx = reach * sx, ry = reach * sy;
        const int x0 = std::max(0, int(std::floor(px - rx)));
        const int x1 = std::min(s.picture.width() - 1, int(std::floor(px + rx)));
        const int y0 = std::max(0, int(std::floor(py - ry)));
        const int y1 = std::min(s.picture.height() - 1, int(std::floor(py + ry)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double dx = (x + 0.5 - px) / std::max(rx, 0.5);
                const double dy = (y + 0.5 - py) / std::max(ry, 0.5);
                if (dx * dx + dy * dy > 1.0) continue;
                if (qAlpha(s.picture.pixel(x, y)) >= 64) return int(k);
            }
    }
    return -1;
}

} // namespace tonmarra
