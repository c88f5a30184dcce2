// Component pins: which aperture a pin flashes on a layer (CompPin).
#include "model/records.h"

int pin_dcode_on_layer(CompPin* pin, LayerRec* layer)
{
    if (!pin || !layer)
        return -1;
    if (pin->kind == 2)
        return pst_dcode_of_layer(pin->padstack, layer);
    int type = lyr_type(layer);
    if ((pin->side == 1 && type == 3) || (pin->side == 0 && type == 0))
        return pin->smt_dcode;
    return -1;
}

int pin_dcode_on_layer_placed(AppState*, Component* component, CompPin* pin, LayerRec* layer)
{
    if (!layer)
        return -1;
    if (component && component->mirror)
        layer = lyr_partner(layer);
    return pin_dcode_on_layer(pin, layer);
}
