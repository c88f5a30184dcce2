// The overlay recorder: recording exclusive-or drawing commands with their
// extent, and replaying them on the surface.
#include "uidraw.h"

#include <cstdlib>
#include <cstring>
#include <string>

UI_DrawArea* UI_DrawArea::s_pMainDrawArea = nullptr;

namespace {
// The command list is flat: an opcode, then its operand words, so pen size 5 is stored as 1, 5.
// Operand counts are fixed except for kXorText and kPolyPolyline, which store their own. Changing
// what a recorder pushes needs the same change in Redraw.
enum Opcode : int32_t {
    kPenColor = 0,
    kPenSize = 1,
    kXorBox = 2,
    kXorOval = 3,
    kFillRect = 4,
    kXorText = 5,
    kLine = 6,
    kArc = 7,
    kPenCap = 8,
    kPolyPolyline = 9,
};

SYS_Box Normalized(SYS_Box b)
{
    b.Normalize();
    return b;
}
}  // namespace

// The pointer is nulled first because Install returns early on a null area; commands can still be
// recorded without a surface.
CDynamic::CDynamic(UI_DrawArea* area) : m_drawArea(nullptr), m_batchDepth(0) { Install(area); }

CDynamic::~CDynamic()
{
    // Emptied before disconnecting, so a Redraw reached during Disconnect would replay nothing.
    m_commands.clear();
    Disconnect();
}

void CDynamic::Install(UI_DrawArea* area)
{
    if (!area) return;
    m_drawArea = area;
    area->InstallDynamic(this);
}

// Without a surface it returns at once and keeps the recorded commands.
void CDynamic::Clear()
{
    if (!m_drawArea) return;
    // Must run before the list and extent are emptied: the extent is passed by address, and Redraw
    // can only replay commands that are still there.
    m_drawArea->RedrawDynamic(this, &m_extent, 0);
    m_commands.clear();
    m_extent.SetEmpty();
}

void CDynamic::StartBatchDraw()
{
    // Starting a batch discards everything recorded so far, including the commands of an enclosing
    // batch.
    Clear();
    ++m_batchDepth;
}

void CDynamic::EndBatchDraw()
{
    // An end without a matching start does nothing, so the depth never drops below zero.
    if (m_batchDepth > 0 && m_drawArea) {
        m_drawArea->RedrawDynamic(this, &m_extent, 1);
        --m_batchDepth;
    }
}

void CDynamic::StartScreenDraw()
{
    if (m_drawArea) m_drawArea->StartScreenDraw();
}

int CDynamic::OnNotification(int code, UI_DrawArea::RedrawBlock*)
{
    if (code == 0 || code == 1)
        Redraw();
    else if (code == 2)
        m_drawArea = nullptr;  // the surface is going away
    return 0;
}

// A point-sized extent (such as the zero box) is replaced, otherwise combined.
void CDynamic::AddExtent(const SYS_Box& box)
{
    // Both sizes must be zero: a horizontal line from (0, 0) to (10, 0) has no height but is still
    // combined.
    if (m_extent.GetWidth() == 0 && m_extent.GetHeight() == 0)
        m_extent = box;
    else
        m_extent.Combine(box);
}

// Lower left before upper right is the order in which Redraw rebuilds the box.
void CDynamic::PushBox(const SYS_Box& b)
{
    m_commands.insert(m_commands.end(), {b.lowerLeft.x, b.lowerLeft.y, b.upperRight.x, b.upperRight.y});
}

void CDynamic::PenColor(int colour) { m_commands.insert(m_commands.end(), {kPenColor, colour}); }

void CDynamic::PenSize(long size) { m_commands.insert(m_commands.end(), {kPenSize, static_cast<int32_t>(size)}); }

void CDynamic::PenCap(int cap) { m_commands.insert(m_commands.end(), {kPenCap, cap}); }

void CDynamic::FillRect(SYS_Box box, int colour)
{
    // Ordered before recording, so that the replayed box and the extent use the same corners.
    box.Normalize();
    m_commands.push_back(kFillRect);
    PushBox(box);
    m_commands.push_back(colour);
    AddExtent(box);
}

void CDynamic::DrawXorBox(SYS_Box box)
{
    // The two-point form records its corners as given, so they are put in order here.
    box.Normalize();
    DrawXorBox(box.lowerLeft, box.upperRight);
}

void CDynamic::DrawXorBox(SYS_Point p1, SYS_Point p2)
{
    m_commands.insert(m_commands.end(), {kXorBox, p1.x, p1.y, p2.x, p2.y});
    AddExtent(SYS_Box(p1, p2));
}

void CDynamic::DrawXorOval(SYS_Box box)
{
    box.Normalize();
    m_commands.push_back(kXorOval);
    PushBox(box);
    AddExtent(box);
}

// A text longer than the replay buffer is recorded cut to fit it.
SYS_Box CDynamic::DrawXorText(const char* s, int a, int b, long x, long y, int)
{
    // A null text is recorded as an empty one, with a count of 1 for its NUL.
    if (!s) s = "";
    size_t len = std::strlen(s);
    if (len > static_cast<size_t>(MaxText - 1)) len = MaxText - 1;
    // The count includes the NUL, which lets Redraw find the next command: "AB" is stored as 5, x,
    // y, a, b, 3, 65, 66, 0.
    m_commands.insert(m_commands.end(), {kXorText, static_cast<int32_t>(x), static_cast<int32_t>(y), a, b,
                                         static_cast<int32_t>(len + 1)});
    // One word per character; going through unsigned char keeps bytes above 127 from becoming
    // negative words.
    for (size_t i = 0; i < len; ++i) m_commands.push_back(static_cast<unsigned char>(s[i]));
    m_commands.push_back(0);
    SYS_Box box;
    // The text's size is known only from the box the surface returns on drawing it. Without a
    // surface the text is recorded, but the extent does not grow.
    if (m_drawArea) {
        // Draws the shortened text, so the extent matches what the replay will show.
        std::string cut(s, len);
        box = m_drawArea->DrawXorText(cut.c_str(), a, b, x, y, 0);
        AddExtent(box);
    }
    return box;
}

SYS_Box CDynamic::DrawXorText(const char* s, int a, int b, SYS_Point p, int)
{
    return DrawXorText(s, a, b, p.x, p.y, 1);
}

void CDynamic::DrawLine(const SYS_Point& p1, const SYS_Point& p2, long width, int colour)
{
    m_commands.insert(m_commands.end(), {kLine, p1.x, p1.y, p2.x, p2.y, static_cast<int32_t>(width), colour});
    // The end points may come in any order, so only the extent is normalised; the recorded line
    // keeps its direction.
    AddExtent(Normalized(SYS_Box(p1, p2)));
}

void CDynamic::DrawArc(SYS_Box box, const SYS_Point& start, const SYS_Point& end, long width, int colour)
{
    box.Normalize();
    m_commands.push_back(kArc);
    PushBox(box);
    m_commands.insert(m_commands.end(), {start.x, start.y, end.x, end.y, static_cast<int32_t>(width), colour});
    // Uses the box of the whole oval, which is larger than needed for a short arc but contains it.
    AddExtent(box);
}

// counts must hold n entries and points their sum. Polylines of 2 and 3 points are stored as 9, 2,
// 2, 3 and then ten coordinate words.
void CDynamic::FastPolyPolyline(SYS_Point* points, const unsigned long* counts, int n)
{
    if (n < 0) n = 0;
    m_commands.push_back(kPolyPolyline);
    m_commands.push_back(n);
    unsigned long total = 0;
    for (int i = 0; i < n; ++i) {
        m_commands.push_back(static_cast<int32_t>(counts[i]));
        total += counts[i];
    }
    for (unsigned long i = 0; i < total; ++i) {
        m_commands.push_back(points[i].x);
        m_commands.push_back(points[i].y);
        AddExtent(SYS_Box(points[0], points[i]));
    }
}

// Replays the command list on the surface; a list cut short ends the replay.
void CDynamic::Redraw()
{
    if (!m_drawArea) return;
    UI_DrawArea& a = *m_drawArea;
    // Several commands switch the pen mode to 2, so the caller's mode is kept and set again at the
    // end. Pen colour, size and cap are not restored.
    const int savedMode = a.GetPenMode();
    const std::vector<int32_t>& w = m_commands;
    const size_t n = w.size();
    // Each case calls this before reading operands, so a shortened list never leads to a read past
    // its end.
    auto has = [&](size_t at, size_t count) { return at + count <= n; };
    auto box = [&](size_t at) { return SYS_Box(w[at], w[at + 1], w[at + 2], w[at + 3]); };
    size_t i = 0;
    while (i < n) {
        // From here i stands on the first operand, and each known command must advance it by
        // exactly its operand count, or the next operand is read as an opcode.
        const int32_t op = w[i++];
        switch (op) {
        case kPenColor:
        case kPenSize:
        case kPenCap:
            if (!has(i, 1)) goto done;
            if (op == kPenColor) a.PenColor(w[i]);
            if (op == kPenSize) a.PenSize(w[i]);
            if (op == kPenCap) a.PenCap(w[i]);
            i += 1;
            break;
        case kXorBox:
            if (!has(i, 4)) goto done;
            a.DrawXorBox(box(i));
            i += 4;
            break;
        case kXorOval: {
            if (!has(i, 4)) goto done;
            const SYS_Box b = box(i);
            const int sx = a.Scale2ScreenX(w[i + 2] - w[i]), sy = a.Scale2ScreenY(w[i + 3] - w[i + 1]);
            // An oval less than 2 screen units wide or high is drawn as a box instead.
            if (std::abs(sx) < 2 || std::abs(sy) < 2) {
                a.DrawXorBox(b);
            } else {
                a.PenMode(2);
                a.FastFrameOval(b);
            }
            i += 4;
            break;
        }
        case kFillRect:
            if (!has(i, 5)) goto done;
            a.PenMode(2);
            a.FillRect(box(i), w[i + 4]);
            i += 5;
            break;
        case kXorText: {
            if (!has(i, 5)) goto done;
            const long k = w[i + 4];
            if (k < 0 || !has(i + 5, static_cast<size_t>(k))) goto done;
            char text[MaxText] = {};
            // The buffer starts zeroed and at most MaxText - 1 characters go in, so it stays
            // terminated. A count of 0 gives -1 here and the loop does not run.
            const long copy = k - 1 < MaxText - 1 ? k - 1 : MaxText - 1;  // the characters before the NUL
            for (long c = 0; c < copy; ++c) text[c] = static_cast<char>(w[i + 5 + static_cast<size_t>(c)]);
            a.DrawXorText(text, w[i + 2], w[i + 3], SYS_Point(w[i], w[i + 1]), 1);
            // Advances by the full stored count, even where fewer characters were copied.
            i += 5 + static_cast<size_t>(k);
            break;
        }
        case kLine:
            if (!has(i, 6)) goto done;
            a.PenMode(2);
            a.PenColor(w[i + 5]);
            a.PenSize(w[i + 4]);
            a.DrawLine(SYS_Point(w[i], w[i + 1]), SYS_Point(w[i + 2], w[i + 3]), w[i + 4], w[i + 5]);
            i += 6;
            break;
        case kArc: {
            if (!has(i, 10)) goto done;
            a.PenMode(2);
            a.PenColor(w[i + 9]);
            a.PenSize(w[i + 8]);
            const int sx = a.Scale2ScreenX(w[i + 2] - w[i]), sy = a.Scale2ScreenY(w[i + 3] - w[i + 1]);
            const SYS_Point start(w[i + 4], w[i + 5]), end(w[i + 6], w[i + 7]);
            // An arc this small on the screen is replaced by the straight line between its ends.
            if (std::abs(sx) < 2 || std::abs(sy) < 2)
                a.DrawLine(start, end, w[i + 8], w[i + 9]);
            else
                a.FastFrameArc(box(i), start, end);
            i += 10;
            break;
        }
        case kPolyPolyline: {
            if (!has(i, 1)) goto done;
            const int32_t count = w[i];
            // Checked before the loop, so a damaged count cannot make it read beyond the list.
            if (count < 0 || !has(i + 1, static_cast<size_t>(count))) goto done;
            std::vector<unsigned long> counts;
            size_t total = 0;
            for (int32_t c = 0; c < count; ++c) {
                const int32_t v = w[i + 1 + static_cast<size_t>(c)];
                // A negative length would turn into a huge unsigned count, so the replay ends
                // here.
                if (v < 0) goto done;
                counts.push_back(static_cast<unsigned long>(v));
                total += static_cast<size_t>(v);
            }
            const size_t at = i + 1 + static_cast<size_t>(count);
            // Each point takes two words, so counts of 2 and 3 need ten more.
            if (!has(at, 2 * total)) goto done;
            std::vector<SYS_Point> points;
            for (size_t p = 0; p < total; ++p) points.emplace_back(w[at + 2 * p], w[at + 2 * p + 1]);
            a.FastPolyPolyline(points.data(), counts.data(), count);
            i = at + 2 * total;
            break;
        }
        default:
            break;  // unknown words are stepped over
        }
    }
done:
    // Reached both at the normal end and from a shortened list, so the pen mode is restored either
    // way.
    a.PenMode(savedMode);
}
