// The record controls of the check section's layer data types.
#include "dff_controls.h"

void dff_make_layer_controls()
{
    const auto scan = static_cast<SDB_ScanType>(1);
    dff_make_control<ODB_DFF_Copper, DB_DFF_Copper, DB_DFF_CopperData>(scan);
    dff_make_control<ODB_DFF_Mask, DB_DFF_Mask, DB_DFF_MaskData>(scan);
    dff_make_control<ODB_DFF_ThermalTemplate, DB_DFF_ThermalTemplate, DB_DFF_ThermalTemplateData>(
        static_cast<SDB_ScanType>(0));
    dff_make_control<ODB_DFF_Thermal, DB_DFF_Thermal, DB_DFF_ThermalData>(scan);
}
