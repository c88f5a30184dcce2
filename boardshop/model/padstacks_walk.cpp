// Walking a padstack table from outside the model: the next record and a
// record's number.
#include "model/model.h"
#include "model/records.h"

Padstack* pst_next(Padstack* padstack)
{
    return padstack ? padstack->next : nullptr;
}

int pst_number(Padstack* padstack)
{
    return padstack ? padstack->number : -1;
}
