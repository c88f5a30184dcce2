// A candidate search over boxes for "which of these boxes may hold that
// one" and "which may meet that one": the boxes in a grid of about one cell
// per box, each box listed, in the order added, in every cell it covers.
// The cell of a point lists, in order, every box that holds the point (and
// some that do not); a box that holds another holds its lower left corner,
// and a box that meets another shares a cell with it, so the others can be
// skipped. Boxes over many cells are kept apart and given with every
// answer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

class SAS_BoxGrid {
public:
    // Adds the next box; boxes are numbered from 0 in the order added.
    void Add(double x0, double y0, double x1, double y1) { boxes_.push_back({x0, y0, x1, y1}); }

    // Makes the cells once every box is added.
    void Build()
    {
        first_.clear();
        ids_.clear();
        wide_.clear();
        if (boxes_.empty())
            return;
        // The cells span the boxes' centres: a few huge boxes do not spread
        // them over empty room (beyond the span the edge cells go on).
        Box all{1e300, 1e300, -1e300, -1e300};
        for (const Box& b : boxes_) {
            const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
            all.x0 = std::min(all.x0, cx), all.y0 = std::min(all.y0, cy);
            all.x1 = std::max(all.x1, cx), all.y1 = std::max(all.y1, cy);
        }
        side_ = std::max(1, static_cast<int>(std::sqrt(double(boxes_.size()))));
        x0_ = all.x0, y0_ = all.y0;
        cw_ = std::max((all.x1 - all.x0) / side_, 1.0);
        ch_ = std::max((all.y1 - all.y0) / side_, 1.0);
        // A box over more cells than kWideCells is not listed in them but
        // among the wide boxes, which every answer holds: many huge boxes
        // would otherwise fill every cell.
        std::vector<bool> wide(boxes_.size(), false);
        for (size_t k = 0; k < boxes_.size(); ++k) {
            const Box& b = boxes_[k];
            const double cells = double(Col(b.x1) - Col(b.x0) + 1) * double(Row(b.y1) - Row(b.y0) + 1);
            if (cells > kWideCells) {
                wide[k] = true;
                wide_.push_back(static_cast<uint32_t>(k));
            }
        }
        // Two passes: the count of every cell, then the lists.
        first_.assign(size_t(side_) * size_t(side_) + 1, 0);
        std::vector<uint32_t> fill;
        for (int pass = 0; pass < 2; ++pass) {
            if (pass) {
                for (size_t c = 1; c < first_.size(); ++c)
                    first_[c] += first_[c - 1];
                ids_.resize(first_.back());
                fill.assign(first_.begin(), first_.end() - 1);
            }
            for (size_t k = 0; k < boxes_.size(); ++k) {
                if (wide[k])
                    continue;
                const Box& b = boxes_[k];
                const int cx0 = Col(b.x0), cx1 = Col(b.x1), cy0 = Row(b.y0), cy1 = Row(b.y1);
                for (int cy = cy0; cy <= cy1; ++cy)
                    for (int cx = cx0; cx <= cx1; ++cx) {
                        const size_t c = size_t(cy) * size_t(side_) + size_t(cx);
                        if (pass)
                            ids_[fill[c]++] = static_cast<uint32_t>(k);
                        else
                            ++first_[c + 1];
                    }
            }
        }
    }

    // The boxes, in the order added, that may hold the point.
    void At(double x, double y, std::vector<uint32_t>* out) const
    {
        out->clear();
        if (first_.empty())
            return;
        const size_t c = size_t(Row(y)) * size_t(side_) + size_t(Col(x));
        std::merge(ids_.data() + first_[c], ids_.data() + first_[c + 1], wide_.begin(), wide_.end(),
                   std::back_inserter(*out));
    }

    // The boxes, in the order added and each once, that may meet the box
    // given: those listed in the cells it covers and the wide ones.
    void Meeting(double x0, double y0, double x1, double y1, std::vector<uint32_t>* out) const
    {
        out->clear();
        if (first_.empty())
            return;
        const int cx0 = Col(x0), cx1 = Col(x1), cy0 = Row(y0), cy1 = Row(y1);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                const size_t c = size_t(cy) * size_t(side_) + size_t(cx);
                out->insert(out->end(), ids_.data() + first_[c], ids_.data() + first_[c + 1]);
            }
        out->insert(out->end(), wide_.begin(), wide_.end());
        std::sort(out->begin(), out->end());
        out->erase(std::unique(out->begin(), out->end()), out->end());
    }

private:
    struct Box {
        double x0, y0, x1, y1;
    };

    // Cells a box may cover before it goes among the wide boxes.
    static constexpr double kWideCells = 64;

    // A cell's column and row, clamped to the grid; both grow with the
    // coordinate, so a box is listed in the cells of all the points it holds.
    // Clamped before the conversion, which truncates toward zero.
    int Col(double x) const { return static_cast<int>(std::clamp((x - x0_) / cw_, 0.0, double(side_ - 1))); }
    int Row(double y) const { return static_cast<int>(std::clamp((y - y0_) / ch_, 0.0, double(side_ - 1))); }

    std::vector<Box> boxes_;
    int side_ = 0;
    double x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1;
    std::vector<uint32_t> first_;  // a cell's first entry in ids_, and one past the last cell's
    std::vector<uint32_t> ids_;    // the boxes of each cell in turn
    std::vector<uint32_t> wide_;   // the boxes over many cells, in order
};
