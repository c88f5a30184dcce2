// The record controls of the check section's error types.
#include "dff_controls.h"

// Makes one record control for each of the five result types, all with scan type 1; a type that
// finds no memory is skipped and the later ones are still tried.
void dff_make_error_controls()
{
    const auto scan = static_cast<SDB_ScanType>(1);
    dff_make_control<ODB_DFF_AcidTrap, DB_DFF_AcidTrap, DB_DFF_AcidTrapData>(scan);
    dff_make_control<ODB_DFF_Sliver, DB_DFF_Sliver, DB_DFF_SliverData>(scan);
    dff_make_control<ODB_DFF_SolderBridge, DB_DFF_SolderBridge, DB_DFF_SolderBridgeData>(scan);
    dff_make_control<ODB_DFF_StarvedThermal, DB_DFF_StarvedThermal, DB_DFF_StarvedThermalData>(scan);
    dff_make_control<ODB_DFF_PinHole, DB_DFF_PinHole, DB_DFF_PinHoleData>(scan);
}
