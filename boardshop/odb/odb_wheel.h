// The translators of the job's symbols and wheels directories: a user
// symbol (attributes and features) and an aperture wheel (attributes and
// the D-code of each symbol).
#pragma once

#include <cstdint>

#include "odb/odb_attr.h"
#include "odb/odb_context.h"
#include "odb/odb_features.h"
#include "odb/odb_profile.h"

struct ApertureTable;
class OdbSymbolCache;

class OdbSymbol : public OdbTranslator {
public:
    using OdbTranslator::OdbTranslator;
    void Clear() override;
    // symbols/<name>: attrlist (when not empty), features (when not empty)
    int Write() override;
    // both files optional
    int Read() override;
    OdbAttrList* Attributes() override { return &attributes; }

    OdbAttrList attributes;
    OdbFeaturesFile features;
    std::int32_t aperture_index = -1;  // the table entry exported from; -1 on import
};

class OdbWheel : public OdbTranslator {
public:
    using OdbTranslator::OdbTranslator;
    void Clear() override;
    // wheels/<name>: attrlist (when not empty), dcodes
    int Write() override;
    int write_dcodes();
    // both files optional
    int Read() override;
    OdbAttrList* Attributes() override { return &attributes; }
    // tells the symbol mapping the D-code each symbol carries
    int convert(OdbSymbolCache* symbols);
    // One code per standard aperture of the table, in table order (custom
    // apertures and entries without a symbol name left out), sizes in mils
    // or with metric in millimetres; then the dcodes file is written. 0
    // when memory ran out or the file could not be written.
    int from_aperture_table(ApertureTable* table, int metric);

    OdbAttrList attributes;
    OdbWheelFile dcodes;
};
