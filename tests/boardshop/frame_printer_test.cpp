// The printer record's file layout, the damaged device-mode sizes and the fit
// scale of a printout of the display.
#include <gtest/gtest.h>

#include "frame/printer.h"

namespace {

struct PrinterFitCase {
    std::int32_t page_w, page_h;
    int dpi;
    std::int32_t view_w, view_h;
    double scale;
};

TEST(FramePrinter, FitScaleIsTheNarrowerSideRoundedDownToHundredths)
{
    const PrinterFitCase cases[] = {
        // 2 x 1 inches on 8 x 10 inches at 600 dpi: the width limits it
        {4800, 6000, 600, 25400000, 12700000, 4.00},
        // 1.239 computed
        {1239, 5000, 1000, 12700000, 12700000, 1.23},
        // the height limits it: 1 x 4 inches on 8 x 10 inches
        {4800, 6000, 600, 12700000, 50800000, 2.50},
        // a page wider than 16 bits holds
        {40000, 40000, 1000, 12700000, 12700000, 40.00},
    };
    for (const PrinterFitCase& c : cases)
        EXPECT_DOUBLE_EQ(print_fit_scale(c.page_w, c.page_h, c.dpi, c.view_w, c.view_h), c.scale)
            << c.page_w << " x " << c.page_h;
    EXPECT_EQ(print_fit_scale(4800, 6000, 0, 1, 1), 0.0);
}

TEST(FramePrinter, DeviceModeSizesThatCannotBeRightAreDamaged)
{
    EXPECT_EQ(printer_mode_size_damaged(kPrinterNoMode, 0), 0);
    EXPECT_EQ(printer_mode_size_damaged(148, 148), 0);
    EXPECT_EQ(printer_mode_size_damaged(0, 0), 0);
    EXPECT_EQ(printer_mode_size_damaged(-1, 100), 1);
    EXPECT_EQ(printer_mode_size_damaged(-32767, 100), 1);
    EXPECT_EQ(printer_mode_size_damaged(149, 148), 1);
}

TEST(FramePrinter, RecordWithoutAMatchingDeviceModeIsNotIntact)
{
    PrinterRecord record{};
    record.mode_size = kPrinterNoMode;
    EXPECT_EQ(printer_record_intact(&record), 0);
    EXPECT_EQ(sizeof(record.device) + sizeof(record.driver) + sizeof(record.port), 768u);
}

}  // namespace
