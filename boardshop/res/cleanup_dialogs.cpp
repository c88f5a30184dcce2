// Dialog templates of the cleanup tools: Redundant Pad Removal
// (PAD_REMOVE_DLG), Pad Snap (PAD_SNAP_DLG) and QuickPart's reference
// designator and pattern renaming (QPART_REFDES_DLG, QPART_RENAME_PATTERN_DLG),
// Teardrop (TEARDROP_DLG with its pictures), Remove Covered Data
// (CVD_DATA_REMOVAL_INIT) and Over/Under Size (OVER_UNDER_DLG).
#include <utility>
#include <vector>

#include "plat/plat.h"
#include "res/dialog_items.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// Builds dialog templates as plain data and passes them to the platform layer's registry. Each
// builder fills a local DialogTemplate with name, caption, size and items and returns it by value;
// res_register_cleanup_templates at the end calls the builders and registers what they return. One
// further function computes two small bitmaps pixel by pixel and registers them under names of
// their own. Control ids repeat between the dialogs (1001 occurs in Pad Snap, Over/Under Size and
// Teardrop), so an id has meaning only together with its template. Texts and frames with id -1
// share that id and cannot be told apart by it.
DialogTemplate cleanup_res_pad_remove()
{
    DialogTemplate t;
    t.name = "PAD_REMOVE_DLG";
    t.caption = "Redundant Pad Removal";
    t.cx = 180;
    t.cy = 104;
    // A group box is only a frame, and what it holds is decided by coordinates. The filter frame
    // spans y 26 to 60 and encloses the label at 36 and the edit field ending at 57, so all three
    // have to move together.
    t.items = {
        res_item(-1, "STATIC", "This command will delete extra pads of the same dcode", 6, 4, 168, 9),
        res_item(-1, "STATIC", "at the same location on the same layer.", 6, 13, 168, 9),
        res_item(-1, "BUTTON", "Dcode Filter:", 6, 26, 168, 34, BS_GROUPBOX),
        res_item(-1, "STATIC", "Dcodes to process (Blank does all)", 12, 36, 156, 9),
        res_item(104, "EDIT", "", 12, 45, 156, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Location Tol:", 6, 68, 50, 9),
        res_item(100, "EDIT", "", 58, 66, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(101, "STATIC", "", 122, 68, 40, 9),
        res_item(102, "BUTTON", "OK", 34, 86, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(103, "BUTTON", "Cancel", 96, 86, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// ten slave rows of label, type and check box beside a scroll bar
DialogTemplate cleanup_res_pad_snap()
{
    DialogTemplate t;
    t.name = "PAD_SNAP_DLG";
    t.caption = "Pad Snap";
    t.cx = 240;
    t.cy = 236;
    // The Advisory frame and its two lines carry ids 1008 to 1010, unlike the plain captions with
    // -1, so code can address the whole notice. The combo box's height of 80 includes its
    // drop-down list, not just the closed field.
    t.items = {
        res_item(-1, "STATIC", "Master Layer:", 6, 6, 50, 9),
        res_item(1001, "COMBOBOX", "", 58, 4, 176, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Tolerance:", 6, 22, 50, 9),
        res_item(1002, "EDIT", "", 58, 20, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1003, "STATIC", "", 122, 22, 40, 9),
        res_item(1008, "BUTTON", "Advisory", 6, 36, 228, 30, BS_GROUPBOX),
        res_item(1009, "STATIC", "Padstacks have been detected, pads in padstacks", 12, 46, 216, 9),
        res_item(1010, "STATIC", "will not be moved.", 12, 55, 216, 9),
        res_item(-1, "STATIC", "Slave Layers:", 6, 70, 100, 9),
        res_item(1004, "SCROLLBAR", "", 224, 80, 10, 120, SBS_VERT),
        res_item(1005, "BUTTON", "Select All", 6, 214, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1006, "BUTTON", "OK", 110, 214, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1007, "BUTTON", "Cancel", 174, 214, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    // The row number is added to three id bases, so k = 0 gives 2001, 3001 and 4001 and k = 9
    // gives 2010, 3010 and 4010. Code that walks the rows depends on the three offsets staying
    // equal.
    for (int k = 0; k < 10; ++k) {
        // Rows are 12 units apart: the first starts at 80 and the last at 80 + 12 * 9 = 188, its
        // check box ending at 198. The scroll bar covers 80 to 200, so changing the row count or
        // the pitch also means changing its height of 120 and the buttons at 214.
        const int y = 80 + 12 * k;
        t.items.push_back(res_item(2001 + k, "STATIC", "", 6, y + 1, 110, 9));
        t.items.push_back(res_item(3001 + k, "STATIC", "", 118, y + 1, 80, 9));
        t.items.push_back(res_item(4001 + k, "BUTTON", "", 202, y, 12, 10, BS_AUTOCHECKBOX | WS_TABSTOP));
    }
    return t;
}

// OK is the default push button, so Enter in the edit field accepts the text. Ids 2001, 1998 and
// 1999 serve the edit field, OK and Cancel here and in the pattern renaming dialog too.
DialogTemplate cleanup_res_qpart_refdes()
{
    DialogTemplate t;
    t.name = "QPART_REFDES_DLG";
    t.caption = "Quick Part";
    t.cx = 150;
    t.cy = 48;
    t.items = {
        res_item(-1, "STATIC", "Ref. Des. :", 6, 8, 40, 9),
        res_item(2001, "EDIT", "", 48, 6, 96, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 20, 28, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 80, 28, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate cleanup_res_qpart_rename()
{
    DialogTemplate t;
    t.name = "QPART_RENAME_PATTERN_DLG";
    t.caption = "Rename Pin Pattern";
    t.cx = 160;
    t.cy = 150;
    // OK is a plain push button here, so the template names no default button and Enter is not
    // tied to id 1998. That leaves the key free for the renaming which the edit field's label
    // announces. LBS_NOTIFY makes the list report selection changes and double clicks to the
    // dialog.
    t.items = {
        res_item(-1, "STATIC", "Select Pattern to Rename", 6, 4, 148, 9),
        res_item(1997, "LISTBOX", "", 6, 14, 148, 76, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "New Name (<ENTER> to Rename):", 6, 94, 148, 9),
        res_item(2001, "EDIT", "", 6, 104, 148, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 24, 128, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 86, 128, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate cleanup_res_covered_data()
{
    DialogTemplate t;
    t.name = "CVD_DATA_REMOVAL_INIT";
    t.caption = "Remove Covered Data";
    t.cx = 200;
    t.cy = 124;
    // The check boxes and radio buttons use the styles without AUTO, which do not change state
    // when clicked. The dialog's code has to set the marks itself, and for the pairs 5007/5008 and
    // 5005/5006 also clear the other button. The ids do not follow the order of the items, as the
    // pair 5007/5008 is listed first.
    t.items = {
        res_item(-1, "STATIC", "Tolerance:", 6, 8, 44, 9),
        res_item(5001, "EDIT", "", 52, 6, 70, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(5002, "STATIC", "", 126, 8, 60, 9),
        res_item(5003, "BUTTON", "Delete Pads Covered by Graphics", 6, 24, 188, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(5004, "BUTTON", "Delete Graphics Covered by Pads", 6, 36, 188, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Redundant Data", 6, 50, 90, 44, BS_GROUPBOX),
        res_item(5007, "BUTTON", "Move to New Layer", 12, 62, 80, 10, BS_RADIOBUTTON | WS_TABSTOP),
        res_item(5008, "BUTTON", "Delete", 12, 76, 80, 10, BS_RADIOBUTTON),
        res_item(-1, "BUTTON", "Search Control", 102, 50, 92, 44, BS_GROUPBOX),
        res_item(5005, "BUTTON", "Process Entire Layer", 108, 62, 84, 10, BS_RADIOBUTTON | WS_TABSTOP),
        res_item(5006, "BUTTON", "Window Area to Process", 108, 76, 84, 10, BS_RADIOBUTTON),
        res_item(5009, "BUTTON", "OK", 40, 102, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(5010, "BUTTON", "Cancel", 110, 102, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate cleanup_res_over_under()
{
    DialogTemplate t;
    t.name = "OVER_UNDER_DLG";
    t.caption = "Over/Under Size";
    t.cx = 220;
    t.cy = 130;
    // WS_GROUP on 1005 and 1007 starts two separate radio groups, so Amount or Percent is chosen
    // independently of Enlarge or Reduce. These are not AUTO buttons, so the dialog's code must
    // move the mark within each pair. The texts 1010 and 1013 start out empty and have ids through
    // which they can be filled.
    t.items = {
        res_item(1001, "BUTTON", "Template Layer...", 6, 6, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1002, "EDIT", "", 80, 7, 134, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1003, "BUTTON", "Target Layer...", 6, 24, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1004, "EDIT", "", 80, 25, 134, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1005, "BUTTON", "Amount", 6, 44, 60, 10, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1006, "BUTTON", "Percent", 6, 56, 60, 10, BS_RADIOBUTTON),
        res_item(1007, "BUTTON", "Enlarge by", 80, 44, 60, 10, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1008, "BUTTON", "Reduce by", 80, 56, 60, 10, BS_RADIOBUTTON),
        res_item(1009, "EDIT", "", 80, 72, 70, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1010, "STATIC", "", 154, 74, 60, 9),
        res_item(1013, "STATIC", "", 6, 92, 208, 9),
        res_item(1011, "BUTTON", "OK", 50, 110, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1012, "BUTTON", "Cancel", 120, 110, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate cleanup_res_teardrop()
{
    DialogTemplate t;
    t.name = "TEARDROP_DLG";
    t.caption = "Teardrop";
    t.cx = 250;
    t.cy = 170;
    // The three modes are AUTO radio buttons in one group opened by WS_GROUP on 1000, so clicking
    // one clears the other two without help from the dialog's code. Each DRC row pairs an edit
    // field with an empty text to its right: 1010 with 1015, 1012 with 1016 and 1014 with 1017.
    // Items 100 and 101 are two empty black frames of equal size.
    t.items = {
        res_item(1000, "BUTTON", "&Line Teardrops", 6, 6, 90, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1001, "BUTTON", "&Pad Teardrops", 6, 20, 90, 10, BS_AUTORADIOBUTTON),
        res_item(1002, "BUTTON", "&Delete Old Teardrops", 6, 34, 90, 10, BS_AUTORADIOBUTTON),
        res_item(1005, "STATIC", "Line Offset Multiple", 6, 52, 70, 9),
        res_item(1006, "EDIT", "", 80, 50, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1008, "BUTTON", "Apply DRC to Teardrop", 6, 70, 110, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1009, "STATIC", "Track to Track", 12, 86, 60, 9),
        res_item(1010, "EDIT", "", 74, 84, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1015, "STATIC", "", 118, 86, 24, 9),
        res_item(1011, "STATIC", "Track to Pad", 12, 102, 60, 9),
        res_item(1012, "EDIT", "", 74, 100, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1016, "STATIC", "", 118, 102, 24, 9),
        res_item(1013, "STATIC", "Pad to Pad", 12, 118, 60, 9),
        res_item(1014, "EDIT", "", 74, 116, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1017, "STATIC", "", 118, 118, 24, 9),
        res_item(100, "STATIC", "", 150, 6, 94, 60, SS_BLACKFRAME),
        res_item(101, "STATIC", "", 150, 72, 94, 60, SS_BLACKFRAME),
        res_item(1998, "BUTTON", "OK", 66, 148, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 134, 148, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// The dialog's two pictures, 96 x 64 pixels on white: a round pad with a
// track running into it through a teardrop's V (lines), and a round pad with
// a smaller round pad overlapping it where the track joins (pads).
void cleanup_register_teardrop_picture(const char* name, bool snowman)
{
    constexpr int kW = 96, kH = 64;
    // Four bytes per pixel give 96 * 64 * 4 = 24576 bytes. Filling them with 0xFF makes the
    // background white, so the loop below writes only the pixels inside the shape.
    std::vector<BYTE> px(std::size_t(kW * kH * 4), 0xFF);
    // Tells whether a point belongs to the copper shape. The pad and the track are common to both
    // pictures and are tested first; snowman then decides which joining piece is tested last.
    auto inside = [snowman](double x, double y) {
        const double pad = (x - 28) * (x - 28) + (y - 32) * (y - 32);
        // The pad has its centre at (28, 32) and radius 18, so it reaches from x = 10 to x = 46.
        // Comparing squares avoids a square root.
        if (pad <= 18.0 * 18.0)
            return true;
        if (x >= 28 && x <= 96 && y >= 29 && y <= 35)
            return true;  // the track
        // The smaller circle spans x = 40 to 60 and so overlaps the pad, which ends at 46.
        // Returning here keeps the V out of this picture.
        if (snowman)
            return (x - 50) * (x - 50) + (y - 32) * (y - 32) <= 10.0 * 10.0;
        // the V from the track's sides at x = 62 back to the pad's tangents
        const double half = 3 + (62 - x) * 0.45;
        // At x = 62 half is 3, the track's own half width, and at x = 28 it is 3 + 34 * 0.45 =
        // 18.3, just over the pad's radius. The limits on x matter because the formula keeps
        // growing to the left: at x = 10 it would give 26.4 and stick out past the pad.
        return x >= 28 && x <= 62 && y >= 32 - half && y <= 32 + half;
    };
    // Adding 0.5 tests the centre of each pixel. The track, from 29 to 35, therefore covers the
    // six rows 29 to 34.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (inside(x + 0.5, y + 0.5)) {
                // Rows are stored one after another without padding, so pixel (28, 32) starts at
                // byte (32 * 96 + 28) * 4 = 12400. The fourth byte is left at 0xFF.
                BYTE* p = &px[std::size_t((y * kW + x) * 4)];
                p[0] = 0x00;  // blue
                p[1] = 0x80;  // green
                p[2] = 0xC0;  // red: copper
            }
    // The buffer is moved rather than copied, so px must not be used after this call.
    register_bitmap(name, kW, kH, std::move(px));
}

}  // namespace

void res_register_cleanup_templates()
{
    register_dialog_template(cleanup_res_teardrop());
    // The flag has to match the name: false draws the V, true the second circle.
    cleanup_register_teardrop_picture("TeardropBmp", false);
    cleanup_register_teardrop_picture("SnowmanBmp", true);
    register_dialog_template(cleanup_res_pad_remove());
    register_dialog_template(cleanup_res_pad_snap());
    register_dialog_template(cleanup_res_qpart_refdes());
    register_dialog_template(cleanup_res_qpart_rename());
    register_dialog_template(cleanup_res_covered_data());
    register_dialog_template(cleanup_res_over_under());
}
