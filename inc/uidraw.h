// The abstract drawing surface (every operation has an empty default, a
// window implements what it supports) and CDynamic, the overlay recorder
// that keeps exclusive-or drawing commands and replays them on a surface
// whenever the surface announces a redraw.
#pragma once

#include <cstdint>
#include <vector>

#include "scc.h"
#include "sysgeom.h"

// Lets drawing code work against one interface, whether its output goes to a window or into a list
// that can be replayed. The recorder is itself a drawing surface, so the calls that paint can be
// pointed at it instead, and it is also an event node for the redraw payload, which is how a
// surface's redraw reaches it. It holds a plain pointer to its target, which may be null and can
// be exchanged while the recorded commands stay. Operations the recorder does not override keep
// the base's empty bodies and leave no trace in its list.
class CDynamic;

// No operation is pure, so a surface that lacks one still compiles and the call silently does
// nothing. Mark overrides as such: a parameter type that differs slightly then fails to compile
// instead of adding a function that callers through the base do not reach.
class UI_DrawArea {
public:
    // Payload of a surface's redraw event; its contents belong to the surface.
    struct RedrawBlock {
        SYS_Box area;
        int flag = 0;
    };

    UI_DrawArea() = default;
    UI_DrawArea(const UI_DrawArea&) = default;
    UI_DrawArea& operator=(const UI_DrawArea&) = default;
    virtual ~UI_DrawArea() = default;

    // One pointer serves the whole program and is not owned. The base destructor does not reset
    // it, so it has to be replaced or set to null before the main surface goes away.
    static UI_DrawArea* GetMainDrawArea() { return s_pMainDrawArea; }
    static void SetMainDrawArea(UI_DrawArea* area) { s_pMainDrawArea = area; }

    // The default leaves the box unwritten, so a caller should initialise it before asking.
    virtual void GetVP(SYS_Box&) {}
    virtual void GetUserVP(SYS_Box&) {}
    virtual void SetVP(SYS_Box&) {}
    virtual void SetUserVP(SYS_Box&) {}
    // The default drops the hook; a recorder placed on such a surface gets no redraw event from
    // it.
    virtual void RegisterRedrawHook(SCC_EventHook<RedrawBlock>*) {}
    virtual void FitRectToWindow(SYS_Box&) {}
    virtual void PenCap(int) {}
    virtual void PenColor(int) {}
    virtual void PenMode(int) {}
    virtual int GetPenMode() { return 0; }
    virtual void PenSize(long) {}
    virtual void BackColor(int) {}
    virtual int GetBackColor() { return 0; }
    virtual int RegisterBrush(unsigned int) { return 0; }
    virtual void EraseRect(SYS_Box) {}
    virtual void FillRect(SYS_Box, int) {}
    virtual void MoveCursor(long, long) {}
    // The answer is 1 whatever the length, for 0 as for 5000, so it is a placeholder and not a
    // measure.
    virtual int Scale2ScreenX(long) { return 1; }
    virtual int Scale2ScreenY(long) { return 1; }
    virtual double GetScale(SYS_Point*) { return 1.0; }
    virtual int SetScale(double, SYS_Point*, int) { return 0; }
    virtual double GetWorldScale() { return 1.0; }
    virtual void SetBitmapRedraw(int) {}
    virtual void SetRgnRedraw(SYS_Box*, int) {}
    virtual void Redraw(SYS_Box) {}
    virtual void Redraw() {}
    virtual void RedrawRect(SYS_Box) {}
    virtual void InvalidateRect(const SYS_Box*) {}
    virtual void StartResize() {}
    virtual void EndResize() {}
    // A pointer to the still incomplete type is enough here; the recorder derives from this class
    // and can only be defined after it.
    virtual void InstallDynamic(CDynamic*) {}
    virtual void RedrawDynamic(CDynamic*, SYS_Box*, int) {}
    virtual void DrawXorBox(SYS_Box) {}
    virtual void DrawXorBox(SYS_Point, SYS_Point) {}
    virtual SYS_Box DrawXorText(const char*, int, int, long, long, int) { return SYS_Box(); }
    virtual SYS_Box DrawXorText(const char*, int, int, SYS_Point, int) { return SYS_Box(); }
    virtual void DrawOriginMark(SYS_Point) {}
    virtual void DrawOriginMark(long, long) {}
    virtual void RefreshCursor(SYS_Point*) {}
    virtual void StartBatchDraw() {}
    virtual void EndBatchDraw() {}
    virtual void StartScreenDraw() {}
    virtual void EndScreenDraw() {}
    virtual void FastMoveTo(const SYS_Point&) {}
    virtual void FastLineTo(const SYS_Point&) {}
    virtual void FastPaintOval(SYS_Box) {}
    virtual void FastPaintOval(const SYS_Point&, long, int) {}
    virtual void FrameArc(SYS_Box, double, double) {}
    virtual void FastFrameOval(const SYS_Box&) {}
    virtual void FastPolyPolyline(SYS_Point*, const unsigned long*, int) {}
    virtual void FastPolyPolygon(SYS_Point*, const int*, int) {}
    virtual void FastFrameArc(const SYS_Box&, const SYS_Point&, const SYS_Point&) {}
    virtual void FastPolyLine(int, SYS_Point*, long, int) {}
    virtual void TextAlign(int, int) {}
    virtual void TextExtra(int) {}
    virtual void TextFace(int) {}
    virtual void TextPath(double) {}
    virtual void TextSize(int, int) {}
    virtual int StrokeTextLen(const char*, int, int) { return 0; }
    virtual int StrokeTextLen(const char*) { return 0; }
    virtual int StrokeTextAscendingHeight() { return 0; }
    virtual int StrokeTextDescendingHeight() { return 0; }
    virtual int StrokeTextFontHeight() { return 0; }
    virtual void DrawString(const char*) {}
    virtual void DrawLine(const SYS_Point&, const SYS_Point&, long, int) {}
    virtual void StartXORDraw() {}
    virtual void XORCross(const SYS_Point&) {}
    virtual void XORFrameArc(const SYS_Box&, const SYS_Point&, const SYS_Point&) {}
    virtual void XORFrameOval(const SYS_Point&, const long&) {}
    virtual void XORPaintOval(const SYS_Point&, const long&) {}
    virtual void XORLineTo(const SYS_Point&) {}
    virtual void XORMoveTo(const SYS_Point&) {}
    virtual void XORPenColor(const long&) {}
    virtual void EndXORDraw() {}
    // Answers 0 colours and leaves the array untouched.
    virtual long GetDefaultPaletteColors(unsigned long*) const { return 0; }
    virtual long GetCurrentPaletteColors(unsigned long*) const { return 0; }
    virtual void SetCurrentPaletteColors(unsigned long*) {}
    virtual void SetPixel(const SYS_Point&) {}
    virtual void DrawDotGrid(SYS_Point&, long, long, SYS_Box&) {}
    // Unlike the scale queries, which default to 1.0, this defaults to 0, so test it before
    // dividing by it.
    virtual long GetPixelSize() { return 0; }

private:
    static UI_DrawArea* s_pMainDrawArea;
};

// Records exclusive-or drawing as a list of 32-bit words (an opcode and its
// operands) and the extent it covers, and replays it on its surface.
class CDynamic : public SCC_EventNode<UI_DrawArea::RedrawBlock>, public UI_DrawArea {
public:
    // Longest text of a text command, its NUL included (the replay buffer).
    static const int MaxText = 1024;

    // Explicit because a recorder's own address converts to a surface pointer, which would
    // otherwise turn silently into a new recorder.
    explicit CDynamic(UI_DrawArea* area = nullptr);
    CDynamic(const CDynamic&) = delete;
    CDynamic& operator=(const CDynamic&) = delete;
    ~CDynamic() override;

    void Install(UI_DrawArea* area);
    // Changes the target alone: commands, extent and open batches stay, and no redraw hook is
    // registered here.
    void SetDrawArea(UI_DrawArea* area) { m_drawArea = area; }
    UI_DrawArea* GetDrawArea() const { return m_drawArea; }
    void Clear();
    // A reference to the live list, so later recording can invalidate iterators into it. A word
    // does not show whether it is opcode or operand; read from the start.
    const std::vector<int32_t>& GetCommands() const { return m_commands; }
    const SYS_Box& GetExtent() const { return m_extent; }

    int OnNotification(int code, UI_DrawArea::RedrawBlock*) override;

    void PenCap(int cap) override;
    void PenColor(int colour) override;
    // The mode is dropped and reads back as 0, so saving and restoring it around a drawing has no
    // effect on the recording.
    void PenMode(int) override {}
    int GetPenMode() override { return 0; }
    void PenSize(long size) override;
    void FillRect(SYS_Box box, int colour) override;
    void Redraw() override;
    void InvalidateRect(const SYS_Box*) override {}
    void DrawXorBox(SYS_Box box) override;
    void DrawXorBox(SYS_Point p1, SYS_Point p2) override;
    SYS_Box DrawXorText(const char* s, int a, int b, long x, long y, int flag) override;
    SYS_Box DrawXorText(const char* s, int a, int b, SYS_Point p, int flag) override;
    void StartBatchDraw() override;
    void EndBatchDraw() override;
    void StartScreenDraw() override;
    void FastPolyPolyline(SYS_Point* points, const unsigned long* counts, int n) override;
    void DrawLine(const SYS_Point& p1, const SYS_Point& p2, long width, int colour) override;

    // This and the arc below are not part of the surface interface, so they need a recorder and
    // not just a surface pointer.
    void DrawXorOval(SYS_Box box);
    void DrawArc(SYS_Box box, const SYS_Point& start, const SYS_Point& end, long width, int colour);

private:
    void AddExtent(const SYS_Box& box);
    void PushBox(const SYS_Box& box);

    std::vector<int32_t> m_commands;  // the recorded command list
    UI_DrawArea* m_drawArea;          // the surface replayed on, or null
    int m_batchDepth;                 // open batches
    // Zero is a mark for empty, not a region: uniting it with a box from (100,100) to (200,200)
    // would stretch the result to the origin.
    SYS_Box m_extent;                 // region covered; the zero box when empty
};
